// The treetop's giraffe as the player sees it in the shipped game: never floating in view
// (not during the throw up into the treetop, nor later: its feet stay below the view), its
// head up at the treetop's ground line under the ape, the ape landing on that head at a
// bounce with the giraffe's hit animation, and the giraffe sinking out of view after its
// last bounce.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assembly/MainSceneGame.h"
#include "engine/anim/Animator.h"
#include "engine/core/Hash.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/GameStats.h"
#include "game/objects/Giraffe.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"

using namespace mr;

namespace {

constexpr std::int32_t kHitState = engine::hashName("Hit");
constexpr std::int32_t kIdleState = engine::hashName("Idle");

struct GiraffeGame : test::MainSceneGame {
    explicit GiraffeGame(int giraffeLevel) {
        ok = problem.empty() && ape && startRunByTap();
        frames(30);
        if (!ok) {
            return;
        }
        logic->DebugNoDeath = true;
        game.find<ProfileManager>()->setData(ProfileData::giraffePowerup, giraffeLevel);
        object = game.scene().find("TreetopGiraffe");
        giraffe = object ? object->getComponent<Giraffe>() : nullptr;
        renderer = object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
        animator = object ? object->getComponent<engine::Animator>() : nullptr;
        ok = giraffe && renderer && animator;
    }

    float groundLine() const { return logic->currentYoffset + ConstantsMR::GROUND_HEIGHT; }
    float viewBottom() { return game.find<MRCamera>()->mainCamera().visibleBox().bottom(); }
    bool drawn() const {
        engine::Rect box;
        return object->activeInHierarchy() && renderer->isActiveAndEnabled() && renderer->visible &&
               renderer->worldBounds(box);
    }
    engine::Rect box() const {
        engine::Rect b;
        renderer->worldBounds(b);
        return b;
    }
    // A drawn giraffe shows its head and neck and never its feet: whatever is drawn reaches
    // down past the bottom of the view. Empty when that holds.
    std::string floating() {
        if (!drawn()) {
            return {};
        }
        const engine::Rect b = box();
        if (b.bottom() < viewBottom()) {
            return {};
        }
        return "drawn from " + std::to_string(b.bottom()) + " up, above the view's bottom at " +
               std::to_string(viewBottom());
    }
    int bounces() { return game.find<GameStats>()->getValue(Stats::BOUNCES_GIRAFFE); }

    bool ok = false;
    engine::SceneObject* object = nullptr;
    Giraffe* giraffe = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace

// The throw up into the treetop, a power dash on a liana: the camera glides up past the
// height where the giraffe stands, and it must not be seen hanging in the air there; once
// the treetop is on screen its head and neck come up under the ape, with the crown at the
// ground line and the feet below the view.
TEST(Giraffe, StaysOutOfSightDuringTheThrowAndThenRisesUnderTheApe) {
    GiraffeGame g(3);
    ASSERT_TRUE(g.ok) << g.problem;
    const engine::Vec2 at = g.ape->getPosition();
    ASSERT_NE(g.game.find<PoolManager>()->spawnObject(
                  MRId::ROPE, {at.x + 2.2f, g.groundLine() + 2.6f, 0.0f}, true),
              nullptr);
    g.tap();
    ASSERT_TRUE(g.framesUntil([&] { return g.ape->getMoveState() == PlayerStates::Rope; }, 90));
    g.game.find<PowerupManager>()->setPowerDashFull();
    g.swipe(engine::Swipe::Right);
    ASSERT_TRUE(g.framesUntil([&] { return g.logic->currentAreaType == eArea::TREE_TOP; }, 10));
    EXPECT_TRUE(g.object->activeInHierarchy()) << "the treetop shows its giraffe";

    const float treetopCamera = g.game.find<MRCamera>()->areaCameraOffset(eArea::TREE_TOP);
    bool drawnWhileGliding = false;
    std::string floating;
    int frame = 0;
    // Until the ape has landed in the treetop, and a second more.
    const bool landed = g.framesUntil(
        [&] {
            ++frame;
            const float cameraY = g.game.find<MRCamera>()->cameraOffset.y;
            if (g.drawn() && std::fabs(cameraY - treetopCamera) > 0.5f) {
                drawnWhileGliding = true;
            }
            if (floating.empty() && !g.floating().empty()) {
                floating = "frame " + std::to_string(frame) + ": " + g.floating();
            }
            return g.ape->getMoveState() == PlayerStates::Run &&
                   g.ape->getPosition().y > g.logic->currentYoffset;
        },
        240);
    ASSERT_TRUE(landed);
    for (int i = 0; i < 60; ++i) {
        g.frames(1);
        if (floating.empty() && !g.floating().empty()) {
            floating = "after landing: " + g.floating();
        }
    }
    EXPECT_FALSE(drawnWhileGliding) << "seen while the camera was still on its way up";
    EXPECT_EQ(floating, "");
    ASSERT_TRUE(g.drawn()) << "the head and neck are up under the ape";
    // Just under the floor he runs on, the tips of its horns level with it at most.
    EXPECT_LE(g.box().top(), g.groundLine() + 1e-3f);
    EXPECT_GT(g.object->position().y, g.groundLine() - 0.2f) << "the crown near the ground line";
    EXPECT_NEAR(g.object->position().x, g.ape->getPosition().x, 1e-3f);
    EXPECT_GT(g.box().top(), g.viewBottom() + 0.8f) << "the head and some neck show";
    // The crown is the top of the figure: only the horns stand above it.
    EXPECT_GT(g.box().top(), g.object->position().y);
    EXPECT_LT(g.box().top(), g.object->position().y + 0.25f);
}

// A fall out of the treetop: the ape is put on the ground line, which is the giraffe's
// crown under his feet, and the giraffe plays its hit; after the last one it sinks out
// of view while the ape is still up in the treetop.
TEST(Giraffe, TheApeLandsOnItsHeadAtEveryBounceAndItSinksAfterTheLast) {
    for (int level : {1, 3}) {
        GiraffeGame g(level);
        ASSERT_TRUE(g.ok) << g.problem;
        g.logic->switchArea(eArea::TREE_TOP);
        for (int bounce = 1; bounce <= level; ++bounce) {
            const std::string what =
                "level " + std::to_string(level) + ", bounce " + std::to_string(bounce);
            std::string floating;
            ASSERT_TRUE(g.framesUntil(
                [&] {
                    if (floating.empty()) {
                        floating = g.floating();
                    }
                    return g.bounces() == bounce || g.logic->currentAreaType != eArea::TREE_TOP;
                },
                900))
                << what;
            ASSERT_EQ(g.logic->currentAreaType, eArea::TREE_TOP) << what;
            EXPECT_EQ(floating, "") << what;
            const engine::Vec2 feet = g.ape->getPosition();
            EXPECT_NEAR(feet.y, g.groundLine(), 1e-3f) << what;
            EXPECT_NEAR(g.object->position().y, feet.y, 0.02f)
                << what << ": the ape is put on its head";
            EXPECT_NEAR(g.object->position().x, feet.x, 0.02f) << what;
            EXPECT_TRUE(g.drawn()) << what;
            EXPECT_TRUE(g.animator->isInState(kHitState))
                << what << ": " << g.animator->currentStateName();
            EXPECT_TRUE(g.framesUntil([&] { return g.animator->isInState(kIdleState); }, 60))
                << what << ": the hit ends";
        }
        EXPECT_EQ(g.giraffe->bounces, 0);
        const bool gone = g.framesUntil(
            [&] { return !g.drawn() || g.logic->currentAreaType != eArea::TREE_TOP; }, 600);
        ASSERT_TRUE(gone);
        EXPECT_EQ(g.logic->currentAreaType, eArea::TREE_TOP)
            << "level " << level << ": still in view when the ape fell out for good";
        EXPECT_TRUE(g.object->activeInHierarchy());
        EXPECT_TRUE(
            g.framesUntil([&] { return g.logic->currentAreaType != eArea::TREE_TOP; }, 900));
        EXPECT_EQ(g.bounces(), level);
        EXPECT_FALSE(g.object->activeInHierarchy()) << "hidden when the treetop is left";
    }
}
