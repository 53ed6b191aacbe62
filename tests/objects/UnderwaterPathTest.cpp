#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/player/MoveController.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "objects/UnderwaterHarness.h"

using namespace mr;
using mr::test::Sea;

namespace {

// The banana line of a piece, as (x, y) in the world, sorted by x.
std::vector<engine::Vec2> bananaLine(const MRScene& placed) {
    std::vector<engine::Vec2> line;
    const engine::Vec3 origin = placed.gameObject().position();
    for (const auto& b : placed.bananas) {
        line.push_back({origin.x + b.pos.x, origin.y + b.pos.y});
    }
    std::sort(line.begin(), line.end(), [](auto a, auto b) { return a.x < b.x; });
    return line;
}

float heightAt(const std::vector<engine::Vec2>& line, float x) {
    if (x <= line.front().x) {
        return line.front().y;
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (x <= line[i].x) {
            const float t = (x - line[i - 1].x) / (line[i].x - line[i - 1].x);
            return line[i - 1].y + t * (line[i].y - line[i - 1].y);
        }
    }
    return line.back().y;
}

}  // namespace

// Following its bananas, the ape swims through every underwater piece untouched, at both
// ends of the speeds its difficulty is met at (the slowest for difficulties 0 to 2 is the
// start speed, 3 is met from 5.2 and 4 from 7.1). The ape is held on the banana line (the
// swimming strokes are not what this checks), with his swimming box; a creature met only
// after the piece's end is the next piece's business.
TEST(UnderwaterScenes, TheBananasLeadPastEveryCreature) {
    Sea probe;
    std::vector<const MRScene*> pieces;
    for (const auto& [key, list] : probe.scenes->scenesDict()) {
        const auto [area, diff, cat] = key;
        if (area == 2 && (cat == 1 || cat == 13)) {
            for (const MRScene* s : list) {
                pieces.push_back(s);
            }
        }
    }
    ASSERT_GE(pieces.size(), 25u);
    for (const MRScene* piece : pieces) {
        const float low = piece->difficulty >= 4 ? 7.1f : piece->difficulty == 3 ? 5.2f : 4.2f;
        for (float speed : {low, 8.7f}) {
            Sea s;
            MRScene* library = nullptr;
            for (const auto& [key, list] : s.scenes->scenesDict()) {
                for (MRScene* c : list) {
                    library = c->index == piece->index ? c : library;
                }
            }
            ASSERT_TRUE(library);
            float cursor = s.ape->getPosition().x + 6.0f;
            MRScene* placed = s.scenes->addScene(*library, cursor, true);
            ASSERT_TRUE(placed);
            const std::vector<engine::Vec2> line = bananaLine(*placed);
            ASSERT_FALSE(line.empty());
            float firstHitX = -1e9f;
            const float end = placed->gameObject().position().x + library->maxX;
            for (int i = 0; i < 2000 && s.ape->getPosition().x < end; ++i) {
                s.ape->moveController()->setDesiredVelocity(speed);
                s.apeY = heightAt(line, s.ape->getPosition().x) - 0.28f;
                s.frame();
                if (firstHitX < -1e8f && s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE) > 0) {
                    firstHitX = s.ape->getPosition().x;
                }
            }
            const int hits = s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE);
            if (hits > 0) {
                ADD_FAILURE() << "piece " << library->index << " (category " << library->category
                              << ", difficulty " << library->difficulty << ") at " << speed
                              << ": blowfish " << s.stat(Stats::COLLISION_WITH_BLOWFISH)
                              << ", jellyfish " << s.stat(Stats::COLLISION_WITH_JELLYFISH)
                              << ", piranha " << s.stat(Stats::COLLISION_WITH_PIRANA) << ", squid "
                              << s.stat(Stats::COLLISION_WITH_SQUID) << ", eel "
                              << s.stat(Stats::COLLISION_WITH_EEL) << ", first "
                              << firstHitX - placed->gameObject().position().x << " into the piece";
            }
        }
    }
}
