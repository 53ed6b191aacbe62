/*
 * Checks the authored underwater scene files as plain JSON, without booting the game. The helper
 * loads the content folder's pieces, and the test walks them once, checking positions piece by
 * piece while it tallies pieces per category and difficulty and collects the creature ids it
 * meets. The checks after the loop then read those totals, so they cover the set as a whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/objects/MRId.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

struct Piece {
    std::string file;
    nlohmann::json scene;
};

// Parsing runs with exceptions off, so a malformed file comes back as a discarded value. It is
// reported as a test failure and left out, and the remaining files are still checked.
std::vector<Piece> underwaterPieces() {
    std::vector<Piece> pieces;
    const auto dir = test::contentDir() / "scenes" / "underwater";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
        if (data.is_discarded() || !data.contains("components")) {
            ADD_FAILURE() << entry.path() << " is not a scene";
            continue;
        }
        pieces.push_back({entry.path().filename().string(), data["components"][0]});
    }
    return pieces;
}

}  // namespace

// The swim (category 1) has three pieces for every difficulty and the turtle's ride (13)
// two, each with creatures or currents in it and bananas to follow.
TEST(UnderwaterScenes, EveryDifficultyHasItsPiecesWithCreaturesAndABananaPath) {
    std::map<std::pair<int, int>, int> count;
    std::set<int> creatures;
    for (const Piece& p : underwaterPieces()) {
        SCOPED_TRACE(p.file);
        const int category = p.scene.value("category", -1);
        if (category != 1 && category != 13) {
            continue;
        }
        // A piece without a difficulty is counted under -1, which the loop over 0 to 4 does not
        // read, so it cannot fill a gap there.
        ++count[{category, p.scene.value("difficulty", -1)}];
        const float length = p.scene.value("maxX", 0.0f);
        int dangers = 0;
        for (const char* list : {"obstacles", "other"}) {
            for (const auto& o : p.scene.value(list, nlohmann::json::array())) {
                const auto id = static_cast<MRId>(o.value("mrId", 0));
                const float x = o["pos"][0].get<float>();
                const float y = o["pos"][1].get<float>();
                EXPECT_GE(x, 0.0f);
                EXPECT_LE(x, length);
                // Seaweed is exempt from the height limits and does not count as a danger, so a
                // piece holding nothing else fails the check below.
                if (id != MRId::ALGAE_SHORT) {  // the seaweed stands on the sea bed
                    // Within the sea's band above the sea bed (0.46 .. 0.46 + 5.87).
                    EXPECT_GE(y, 0.46f) << mrIdName(id);
                    EXPECT_LE(y, 0.46f + 5.87f) << mrIdName(id);
                    ++dangers;
                    creatures.insert(static_cast<int>(id));
                }
            }
        }
        EXPECT_GE(dangers, 1);
        const auto& bananas = p.scene.value("bananas", nlohmann::json::array());
        EXPECT_GE(bananas.size(), 8u);
        for (const auto& b : bananas) {
            // Bananas only where the swimming ape reaches: up to 5.04 above the sea bed.
            EXPECT_LE(b["pos"][1].get<float>(), 0.46f + 5.04f);
            EXPECT_GE(b["pos"][1].get<float>(), 0.46f);
        }
    }
    for (int d = 0; d <= 4; ++d) {
        // The inner parentheses keep the macro from splitting its argument at the comma in the
        // key. A combination with no pieces reads as 0 and fails.
        EXPECT_GE((count[{1, d}]), 3) << "swim, difficulty " << d;
        EXPECT_GE((count[{13, d}]), 2) << "turtle, difficulty " << d;
    }
    // The pieces use every creature and current.
    for (MRId id :
         {MRId::ANGUILLA, MRId::STREAM_VERTICAL, MRId::BLOWFISH, MRId::BLOWFISH_UP,
          MRId::BLOWFISH_DOWN, MRId::SQUID, MRId::SQUID_CIRCLE, MRId::JELLY_FISH, MRId::STREAM,
          MRId::PIRANHA_UNDERWATER, MRId::PIRANHA_FROM_BEHIND, MRId::ALERT_FISH}) {
        EXPECT_TRUE(creatures.count(static_cast<int>(id))) << mrIdName(id);
    }
}
