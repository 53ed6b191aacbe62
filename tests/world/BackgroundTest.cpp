// The areas' scrolling scenery, from the real content and main scene: tile layers with
// their parallax, successor and temple rules, decoration layers, the beach's palm forest,
// and the areas switching their layers on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/GameLogic.h"
#include "game/objects/PalmTree.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/Area.h"
#include "game/world/BackgroundManager.h"
#include "game/world/CreatePalmTrees.h"
#include "game/world/PalmForest.h"
#include "game/world/ScrollingElement.h"
#include "game/world/ScrollingObject.h"
#include "support/BootedGame.h"

using namespace mr;

namespace {

// Yields null both when the scene has no object of that name and when the object lacks a T, so
// callers assert on the result before using it.
template <typename T>
T* layer(test::BootedGame& g, const std::string& name) {
    engine::SceneObject* o = g.game.scene().find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// Puts the camera's window at `centerX` and runs the camera's late step for the layers
// (the camera itself is not moved by frames here).
void cameraAt(test::BootedGame& g, float centerX) {
    // The window values are set before the event fires, because the layers that listen to it lay
    // their tiles against those values. No game frame runs, so one call is exactly one step of the
    // layers.
    auto* camera = g.game.find<MRCamera>();
    camera->updatePositionValues(centerX);
    camera->onLateUpdate.fire();
}

// A tile's position is its centre, so its edges lie one halfwidth to either side.
float leftEdge(const Background& t) {
    return t.gameObject().position().x - t.halfwidth;
}
float rightEdge(const Background& t) {
    return t.gameObject().position().x + t.halfwidth;
}

}  // namespace

TEST(Backgrounds, AHalfSpeedLayerMovesHalfAsFarAsTheCameraAndItsTilesAbut) {
    test::BootedGame g(11);
    ASSERT_EQ(g.problem, "");
    auto* rocks = layer<BackgroundManager>(g, "BG_Cave_Rocks");
    ASSERT_NE(rocks, nullptr);
    ASSERT_FLOAT_EQ(rocks->scrollingSpeed, 0.5f);
    const auto* camera = g.game.find<MRCamera>();
    rocks->setActive(true);
    cameraAt(g, 40.0f);
    ASSERT_FALSE(rocks->showingList.empty());
    // The last tile shown is the rightmost one. With the camera moving right it is the last to
    // leave the view, so it can be followed across the move.
    const Background* kept = rocks->showingList.back();
    const float nodeBefore = rocks->gameObject().position().x;
    const float tileBefore = kept->gameObject().position().x;
    cameraAt(g, 43.0f);
    // The camera goes from 40 to 43, which is 3 units; at speed 0.5 the layer's node must move
    // 1.5.
    EXPECT_NEAR(rocks->gameObject().position().x - nodeBefore, 1.5f, 1e-4f);
    // The tile must still be on show. One that had been freed and laid again would sit somewhere
    // else, and comparing its positions would say nothing about the scrolling.
    ASSERT_NE(std::find(rocks->showingList.begin(), rocks->showingList.end(), kept),
              rocks->showingList.end());
    EXPECT_NEAR(kept->gameObject().position().x - tileBefore, 1.5f, 1e-4f);
    // Along a long stretch: the view is always covered and each tile starts where the one
    // before it ends; tiles behind the view go back to the free list.
    int recycled = 0;
    for (float x = 43.0f; x < 400.0f; x += 0.37f) {
        const std::size_t freeBefore = rocks->bgList.size();
        cameraAt(g, x);
        // Counts the steps in which the free list grew, not the tiles. A step that frees one tile
        // and lays another leaves the size unchanged and is not counted, so the result is a lower
        // bound.
        recycled += rocks->bgList.size() > freeBefore ? 1 : 0;
        const auto& shown = rocks->showingList;
        ASSERT_FALSE(shown.empty());
        // The first tile must reach the view's left edge and the last one its right edge. Together
        // with the abutting check below, that means no gap anywhere in the view.
        EXPECT_LE(leftEdge(*shown.front()), camera->cameraLeft + 1e-3f) << "at " << x;
        EXPECT_GE(rightEdge(*shown.back()), camera->cameraRight - 1e-3f) << "at " << x;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            ASSERT_NEAR(leftEdge(*shown[i]), rightEdge(*shown[i - 1]), 1e-3f) << "at " << x;
        }
        // The sum stays at 15 whatever the split between the two lists. A tile lost from both
        // lists, or held in both at once, would change it.
        ASSERT_EQ(shown.size() + rocks->bgList.size(), 3u * 5u);  // every tile accounted for
    }
    EXPECT_GT(recycled, 10);
    EXPECT_EQ(g.linesContaining("not enough to cover the screen"), 0);
}

TEST(Backgrounds, TheJungleBackgroundStartsWithKindTwoAboutHalfTheTime) {
    test::BootedGame g(12);
    ASSERT_EQ(g.problem, "");
    struct Case {
        const char* layer;
        double lo, hi;  // share of starts with kind 2
    };
    // With 600 starts, a fair half strays by about 0.02 (one standard deviation), so 0.42 to 0.58
    // leaves roughly four deviations on each side. Where both bounds are 0, not a single start
    // with kind 2 is allowed.
    const Case cases[] = {{"BG_Jungle_Trees", 0.42, 0.58},
                          {"BG_Jungle_Far", 0.42, 0.58},
                          {"BG_Cave_Rocks", 0.0, 0.0},
                          {"BG_Underwater_Rocks", 0.0, 0.0}};
    for (const Case& c : cases) {
        auto* l = layer<BackgroundManager>(g, c.layer);
        ASSERT_NE(l, nullptr) << c.layer;
        l->setActive(true);
        int kindTwo = 0;
        constexpr int kStarts = 600;
        for (int i = 0; i < kStarts; ++i) {
            // The reset empties the list of shown tiles, so the camera step that follows has to
            // choose a first tile anew.
            l->resetBG(false);
            cameraAt(g, 10.0f);
            ASSERT_FALSE(l->showingList.empty());
            const int first = l->showingList.front()->index;
            ASSERT_TRUE(first == 0 || first == 2) << c.layer << " started with " << first;
            kindTwo += first == 2 ? 1 : 0;
        }
        const double share = static_cast<double>(kindTwo) / kStarts;
        EXPECT_GE(share, c.lo) << c.layer;
        EXPECT_LE(share, c.hi) << c.layer;
        // The layer is switched off and emptied before the next case, so that it does not go on
        // laying tiles during that layer's starts.
        l->setActive(false);
        l->resetBG(false);
    }
}

TEST(Backgrounds, SuccessorsAreChosenByTheRunningSumOfTheirProbabilities) {
    test::BootedGame g(13);
    ASSERT_EQ(g.problem, "");
    auto* trees = layer<BackgroundManager>(g, "BG_Jungle_Trees");
    ASSERT_NE(trees, nullptr);
    // Looks among the free tiles, so at least one kind-2 tile must not be on show at this point.
    auto temple = std::find_if(trees->bgList.begin(), trees->bgList.end(),
                               [](const Background* b) { return b->index == 2; });
    ASSERT_NE(temple, trees->bgList.end());
    Background& t = **temple;
    ASSERT_EQ(t.successorList.size(), 2u);
    ASSERT_FLOAT_EQ(t.successorList[0].probability, 0.7f);
    ASSERT_FLOAT_EQ(t.successorList[1].probability, 0.3f);
    struct Case {
        float r;
        int kind;
    };
    // The running sums are 0.7 and 1.0, and the first sum not below r wins. So 0.7 itself still
    // gives kind 0, 0.7001 passes on to kind 1, and 1.0 is still covered by the second sum.
    for (const Case& c : {Case{0.0f, 0}, Case{0.35f, 0}, Case{0.7f, 0}, Case{0.7001f, 1},
                          Case{0.95f, 1}, Case{1.0f, 1}}) {
        EXPECT_EQ(t.successorFor(c.r), c.kind) << "r = " << c.r;
    }
    // Drawn: about 70 % the first.
    int first = 0;
    // For 4000 draws the share strays by about 0.007, so the tolerance of 0.03 is some four
    // deviations wide.
    for (int i = 0; i < 4000; ++i) {
        first += t.getNextSuccesor() == 0 ? 1 : 0;
    }
    EXPECT_NEAR(first / 4000.0, 0.7, 0.03);
    // Probabilities that fall short of the draw: no kind, and a warning naming the tile.
    Background shortTable(g.game);
    shortTable.index = 0;
    // Here the sums are 0.2 and 0.4: a draw of 0.39 lands on the second entry, whose kind is 2,
    // while 0.41 lies beyond the whole table and gives -1.
    shortTable.successorList = {{"a", 0.2f, 1}, {"b", 0.2f, 2}};
    EXPECT_EQ(shortTable.successorFor(0.39f), 2);
    EXPECT_EQ(shortTable.successorFor(0.41f), -1);
    int misses = 0;
    // While the table still adds up to 1, no draw may come out empty. This has to run before the
    // second probability is changed below.
    for (int i = 0; i < 200; ++i) {
        misses += t.getNextSuccesor() < 0 ? 1 : 0;
    }
    EXPECT_EQ(misses, 0);
    t.successorList[1].probability = 0.0f;  // 0.7 in all: draws above it find nothing
    int none = 0;
    for (int i = 0; i < 400; ++i) {
        none += t.getNextSuccesor() == -1 ? 1 : 0;
    }
    // About 30 % of 400 draws, or 120, should find nothing; 80 is more than four deviations below
    // that.
    EXPECT_GT(none, 80);
    // Every empty draw logs one line with the tile's name. The equality also shows that the
    // earlier draws, made with the full table, logged none for this tile.
    EXPECT_EQ(g.linesContaining("Cant find succesor! " + t.gameObject().name()), none);
    // A tile without successors repeats its own kind.
    auto* sky = layer<BackgroundManager>(g, "BG_Cave_Sky");
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->bgList.front()->successorList.empty());
    EXPECT_EQ(sky->bgList.front()->getNextSuccesor(), sky->bgList.front()->index);
}

TEST(Backgrounds, WithATempleOnScreenAKindZeroForegroundIsFollowedByKindOne) {
    test::BootedGame g(14);
    ASSERT_EQ(g.problem, "");
    auto* trees = layer<BackgroundManager>(g, "BG_Jungle_Trees");
    auto* front = layer<BackgroundManager>(g, "BG_Jungle_Front");
    ASSERT_NE(trees, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(trees->isActive());  // the jungle is the starting area
    // Restart the trees until the temple is the first tile: then it is on screen.
    for (int i = 0; i < 100 && g.scenes->activeTemples == 0; ++i) {
        trees->resetBG(false);
        cameraAt(g, 0.0f);
    }
    ASSERT_EQ(g.scenes->activeTemples, 1);
    ASSERT_EQ(trees->showingList.front()->specialType, Background::SpecialType::Temple);
    // Any free kind-0 tile will do, since the rule depends on the kind and on the temple count;
    // the loop keeps the last one found.
    Background* zero = nullptr;
    for (Background* b : front->bgList) {
        zero = b->index == 0 ? b : zero;
    }
    ASSERT_NE(zero, nullptr);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(zero->getNextSuccesor(), 1);
    }
    // The layer itself: every kind-0 foreground tile placed while the temple shows is
    // followed by a kind-1 tile.
    int pairs = 0;
    for (int round = 0; round < 40; ++round) {
        front->resetBG(false);
        // The count is set by hand before the foreground is laid, because the choice of a
        // successor reads it while the tiles are being placed.
        g.scenes->activeTemples = 1;
        cameraAt(g, 0.0f);
        const auto& shown = front->showingList;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            if (shown[i - 1]->index == 0) {
                EXPECT_EQ(shown[i]->index, 1);
                ++pairs;
            }
        }
    }
    // The check inside the loop only runs when a kind-0 tile has a neighbour to its right. This
    // makes sure that it ran often enough to mean something.
    EXPECT_GT(pairs, 10);
    // Without a temple, kind 0 follows its own table (which has no kind 1).
    g.scenes->activeTemples = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_NE(zero->getNextSuccesor(), 1);
    }
    // Once the temple has scrolled out on the left, the count goes back down.
    for (int i = 0; i < 100 && g.scenes->activeTemples == 0; ++i) {
        trees->resetBG(false);
        cameraAt(g, 0.0f);
    }
    ASSERT_EQ(g.scenes->activeTemples, 1);
    // The tile is followed by its address, so another temple coming into view later is not
    // mistaken for this one.
    const Background* shownTemple = trees->showingList.front();
    float x = 0.0f;
    while (std::find(trees->showingList.begin(), trees->showingList.end(), shownTemple) !=
           trees->showingList.end()) {
        // The camera only moves right, half a unit a step. The limit of 200 ends the test if the
        // tile never leaves the list.
        x += 0.5f;
        cameraAt(g, x);
        ASSERT_LT(x, 200.0f);
    }
    // Other temples may have scrolled in meanwhile, so the count is compared with the temples now
    // on show rather than with 0.
    int templesShown = 0;
    for (const Background* b : trees->showingList) {
        templesShown += b->specialType == Background::SpecialType::Temple ? 1 : 0;
    }
    EXPECT_EQ(g.scenes->activeTemples, templesShown);
}

TEST(Backgrounds, ADecorationLayerWithNoFreeElementLogsAndStillSchedulesItsNextSpawn) {
    test::BootedGame g(15);
    ASSERT_EQ(g.problem, "");
    const auto* camera = g.game.find<MRCamera>();
    struct Case {
        const char* layer;
        bool scheduledByCallback;  // onSpawn lists a callback
    };
    // One layer has a callback in onSpawn and the other has none. Both must move their next spawn
    // position forward even when nothing could be spawned.
    for (const Case& c : {Case{"SO_Jungle_Mountains", true}, Case{"SO_Underwater_Rays", false}}) {
        auto* so = layer<ScrollingObject>(g, c.layer);
        ASSERT_NE(so, nullptr) << c.layer;
        EXPECT_EQ(!so->onSpawn.empty(), c.scheduledByCallback);
        so->setActive(true);
        // Each spawn takes an element from the inactive list, so the loop ends with that list
        // empty, the state the rest of the case needs.
        while (!so->inactiveSEs.empty()) {
            so->spawnSObject(1.0f, camera->cameraLeft);
        }
        const std::string line =
            std::string("Not inactive objects to spawn, ignore this spawn. Name: ") + c.layer;
        // Nothing may be logged yet: every spawn so far still had a free element.
        ASSERT_EQ(g.linesContaining(line), 0);
        for (int i = 0; i < 3; ++i) {
            // Put far behind the view, so that a position right of the left edge after the call
            // can only come from that call's own scheduling.
            so->nextSpawnPos = -1000.0f;
            const std::size_t shown = so->activeSEs.size();
            so->spawnSObject(1.0f, camera->cameraLeft);
            EXPECT_EQ(so->activeSEs.size(), shown);
            // One line for each failed spawn: 1, then 2, then 3.
            EXPECT_EQ(g.linesContaining(line), i + 1);
            EXPECT_GT(so->nextSpawnPos, camera->cameraLeft) << c.layer;
        }
        so->setActive(false);
        so->resetSO();
        EXPECT_TRUE(so->activeSEs.empty());
    }
}

// Checks single clusters first, spawned by hand with the view standing still, and then the forest
// as the moving camera drives it.
TEST(Backgrounds, ThePalmForestCyclesThroughItsClusterSizesAndSpacings) {
    test::BootedGame g(16);
    ASSERT_EQ(g.problem, "");
    auto* forest = layer<PalmForest>(g, "PalmForest");
    ASSERT_NE(forest, nullptr);
    const auto* camera = g.game.find<MRCamera>();
    forest->activatePalmForest(true);
    ASSERT_TRUE(forest->isActive());
    struct Cluster {
        int pieces;
        float screens;
        int lianas;
    };
    // Pieces counts the trunk of the cluster without its lianas, and screens is the distance to
    // the next cluster in view widths. The three rows stand twice to show that the cycle wraps
    // round to its start.
    const Cluster cycle[] = {{10, 10.0f, 4}, {5, 15.0f, 2}, {15, 8.0f, 7},
                             {10, 10.0f, 4}, {5, 15.0f, 2}, {15, 8.0f, 7}};
    float left = camera->cameraLeft;
    for (const Cluster& c : cycle) {
        // The reset clears the pieces on show but does not rewind the cycle, otherwise each round
        // would yield the first row again.
        forest->resetPalmForest();
        forest->spawnPalmForest(left);
        std::map<std::string, int> byKey;
        for (const auto& p : forest->_activeSOs) {
            ++byKey[*p.key];
        }
        // Indexing the map adds a missing key with count 0, so a cluster without lianas would read
        // as 0 here rather than fail.
        const int lianas = byKey[forest->liana];
        EXPECT_EQ(static_cast<int>(forest->_activeSOs.size()) - lianas, c.pieces);
        EXPECT_EQ(lianas, c.lianas);
        EXPECT_EQ(byKey[forest->leftPiece], 1);
        EXPECT_EQ(byKey[forest->rightPiece], 1);
        EXPECT_NEAR(forest->_nextSpawnPos - left, c.screens * camera->cameraWidth, 1e-3f);
        // Pieces every 5.12 from two screens ahead of the left edge, the right piece last.
        const auto& last = forest->_activeSOs.back();
        EXPECT_EQ(*last.key, forest->rightPiece);
        // For the cluster of 5 pieces the last one stands 4 × 5.12 = 20.48 beyond the first, which
        // itself is two view widths from the left edge.
        EXPECT_NEAR(last.object->position().x,
                    left + 2.0f * camera->cameraWidth + 5.12f * static_cast<float>(c.pieces - 1),
                    1e-3f);
        // The next cluster is laid from where this one scheduled it, so the distances add up as
        // they would in a run.
        left = forest->_nextSpawnPos;
    }
    EXPECT_EQ(g.linesContaining("palm forest"), 0);
    // Driven by the camera: the clusters come and go, and the first comes at once.
    forest->resetPalmForest();
    forest->activatePalmForest(false);
    forest->activatePalmForest(true);
    int most = 0;
    const float from = camera->cameraCenterX;
    for (float x = from; x < from + 3000.0f; x += 0.5f) {
        cameraAt(g, x);
        most = std::max(most, static_cast<int>(forest->_activeSOs.size()));
        for (const auto& p : forest->_activeSOs) {
            // A piece whose right end is already left of the view must have been removed by the
            // step just made.
            ASSERT_GE(p.object->position().x + p.width, g.game.find<MRCamera>()->cameraLeft);
        }
    }
    EXPECT_GT(most, 0);
    EXPECT_EQ(g.linesContaining("palm forest"), 0);
}

// The cave is entered with a hold and the beach without one. In both cases the new area's layers
// are on at once, so during a hold both backdrops are active together.
TEST(Backgrounds, AnAreaHoldsItsBackdropForTwoSecondsWhenTheRunMovesToASecondaryArea) {
    struct Case {
        eArea to;
        bool held;
    };
    for (const Case& c : {Case{eArea::CAVE, true}, Case{eArea::BEACH, false}}) {
        test::BootedGame g(17);
        ASSERT_EQ(g.problem, "");
        g.startRun();
        ASSERT_TRUE(g.logic->isGameRunning());
        Area* jungle = g.logic->getArea(eArea::JUNGLE);
        Area* next = g.logic->getArea(c.to);
        ASSERT_NE(jungle, nullptr);
        ASSERT_NE(next, nullptr);
        ASSERT_FALSE(jungle->scrollingBackgrounds.empty());
        // Gives the jungle's layers time to lay their tiles, as a layer counts as showing only
        // when it is active and has tiles.
        for (int i = 0; i < 30; ++i) {
            g.game.frame();
        }
        auto showing = [](const Area& a) {
            int n = 0;
            for (const BackgroundManager* l : a.scrollingBackgrounds) {
                n += l->isActive() && !l->showingList.empty() ? 1 : 0;
            }
            return n;
        };
        const int jungleLayers = static_cast<int>(jungle->scrollingBackgrounds.size());
        ASSERT_EQ(showing(*jungle), jungleLayers);
        g.logic->switchArea(c.to);
        for (BackgroundManager* l : next->scrollingBackgrounds) {
            EXPECT_TRUE(l->isActive()) << l->gameObject().name();
        }
        if (!c.held) {
            EXPECT_EQ(showing(*jungle), 0);
            for (const BackgroundManager* l : jungle->scrollingBackgrounds) {
                EXPECT_FALSE(l->isActive());
                EXPECT_TRUE(l->showingList.empty());
            }
            continue;
        }
        float elapsed = 0.0f;
        while (elapsed < 1.9f) {
            g.game.frame();
            // Time is summed from the game's own step and not from a clock, so the result does not
            // depend on how fast the test runs.
            elapsed += g.game.globals().customDt;
            ASSERT_EQ(showing(*jungle), jungleLayers) << "after " << elapsed << " s";
        }
        // The checks at 1.9 and 2.2 seconds bracket the two-second hold. What happens between them
        // is not checked, which leaves room for step size and rounding.
        while (elapsed < 2.2f) {
            g.game.frame();
            elapsed += g.game.globals().customDt;
        }
        EXPECT_EQ(showing(*jungle), 0);
        for (const BackgroundManager* l : jungle->scrollingBackgrounds) {
            EXPECT_FALSE(l->isActive());
            EXPECT_TRUE(l->showingList.empty());
        }
        // The hold ends only the old backdrop; all the layers of the new area must by now be
        // active and filled.
        EXPECT_EQ(showing(*next), static_cast<int>(next->scrollingBackgrounds.size()));
    }
}

TEST(Backgrounds, DecorationLayersMarkedForHighQualityAreLeftOutWithoutIt) {
    test::BootedGame g(18);
    ASSERT_EQ(g.problem, "");
    auto* mountains = layer<ScrollingObject>(g, "SO_Jungle_Mountains");
    ASSERT_NE(mountains, nullptr);
    ASSERT_TRUE(mountains->ignoreInLQ);
    EXPECT_TRUE(mountains->isActive());
    // Leaving the jungle first matters: the mountains must be off before quality is lowered, so
    // that finding them off after the return shows they were not switched on again.
    g.logic->switchArea(eArea::BEACH);  // two primary areas: the jungle resets at once
    EXPECT_FALSE(mountains->isActive());
    g.game.quality().useHQ = false;
    g.logic->switchArea(eArea::JUNGLE);
    EXPECT_FALSE(mountains->isActive());
    // Only the marked decoration is left out; the tile layers of the area come on regardless of
    // quality.
    for (const BackgroundManager* l : g.logic->getArea(eArea::JUNGLE)->scrollingBackgrounds) {
        EXPECT_TRUE(l->isActive());
    }
}

TEST(Backgrounds, AnAreaNamingAMissingLayerRefusesToStart) {
    test::TempDir dir;
    const auto content = test::contentDir();
    for (const auto& entry : std::filesystem::directory_iterator(content)) {
        // The scene file is not linked, because writing the altered scene through a link would
        // overwrite the real content.
        if (entry.path().filename() != "main_scene.json") {
            std::filesystem::create_symlink(entry.path(), dir.path() / entry.path().filename());
        }
    }
    nlohmann::json scene = nlohmann::json::parse(test::readFile(content / "main_scene.json"));
    for (auto& o : scene["objects"]) {
        if (o["name"] == "Area_Cave") {
            // Only the cave's list gets a name that no object in the scene bears; everything else
            // stays as in the real content, so the failure can be put down to this entry.
            o["components"][0]["scrollingBackgrounds"].push_back("BG_Cave_Nowhere");
        }
    }
    test::writeFile(dir.path() / "main_scene.json", scene.dump());
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, dir.path(), false, false}, marimboAssembly());
    const std::string problem = game.boot();
    // The message must name both the area and the layer it could not find, the latter in quotes,
    // so that whoever edits the content can locate the entry.
    EXPECT_NE(problem.find("Area_Cave"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\"BG_Cave_Nowhere\""), std::string::npos) << problem;
}

// The content gives every layer copies enough for a long stretch of every area: no tile
// layer runs short of tiles and no decoration layer of elements (either would log, and
// build a log line in a running frame).
TEST(Backgrounds, EveryAreasLayersHaveCopiesEnoughForALongRun) {
    for (eArea area :
         {eArea::JUNGLE, eArea::CAVE, eArea::TREE_TOP, eArea::UNDERWATER, eArea::BEACH}) {
        // A new game for each area, so that the log lines counted at the end belong to that area
        // alone.
        test::BootedGame g(19);
        ASSERT_EQ(g.problem, "");
        g.logic->switchArea(area);
        Area* a = g.logic->getArea(area);
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->scrollingBackgrounds.size(), 3u) << static_cast<int>(area);
        // The forest is switched on here explicitly, and only for the beach; otherwise its log
        // line could not occur in this loop.
        if (auto* forest = layer<PalmForest>(g, "PalmForest"); area == eArea::BEACH) {
            forest->activatePalmForest(true);
        }
        // About 40,000 small steps to the right, so the layers free and reuse their copies many
        // times over.
        for (float x = 0.0f; x < 6000.0f; x += 0.15f) {
            cameraAt(g, x);
        }
        for (const char* line : {"not enough to cover the screen", "Not inactive objects",
                                 "Cant find succesor", "palm forest"}) {
            EXPECT_EQ(g.linesContaining(line), 0) << line << ", area " << static_cast<int>(area);
        }
    }
}

// A rising layer (verticalSpeed) climbs by its speed and switches itself off, its tiles
// freed, once it reaches its hide height.
TEST(Backgrounds, ARisingLayerSwitchesItselfOffAtItsHideHeight) {
    test::BootedGame g(20);
    ASSERT_EQ(g.problem, "");
    auto* vines = layer<BackgroundManager>(g, "BG_Jungle_Vines");
    ASSERT_NE(vines, nullptr);
    ASSERT_TRUE(vines->isActive());
    // The content's values are replaced so that the climb is short and its length can be worked
    // out.
    vines->verticalSpeed = 1.5f;
    vines->verticalHeightToHide = 0.5f;
    const float dt = g.game.globals().customDt;
    ASSERT_GT(dt, 0.0f);
    int steps = 0;
    float lastY = 0.0f;
    while (vines->isActive() && steps < 1000) {
        // The camera stays at 0, so nothing scrolls sideways and only the climb is seen.
        cameraAt(g, 0.0f);
        // In the last step the layer switches itself off and frees its tiles, so these checks hold
        // only while it is still active.
        if (vines->isActive()) {
            EXPECT_NEAR(vines->gameObject().localPosition().y, vines->posY, 1e-5f);
            EXPECT_GT(vines->posY, lastY);
            lastY = vines->posY;
            EXPECT_FALSE(vines->showingList.empty());
        }
        ++steps;
    }
    EXPECT_FALSE(vines->isActive());
    EXPECT_GE(vines->posY, 0.5f);
    // Each step climbs 1.5 × dt. With a dt of 1/60, for instance, that is 0.025 a step and 20
    // steps to reach 0.5. The small amount taken off before rounding up keeps a quotient like
    // 20.00001 from becoming 21.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(0.5f / (1.5f * dt) - 1e-4f)));
    EXPECT_TRUE(vines->showingList.empty());
    for (const engine::SceneObject* tile : vines->gameObject().children()) {
        EXPECT_FALSE(tile->activeSelf());
    }
}

// Palm trees laid by a scene object come from the object pool at its position plus each
// offset, and never fall over.
TEST(Backgrounds, CreatePalmTreesLaysStandingPalmsFromThePool) {
    test::BootedGame g(21);
    ASSERT_EQ(g.problem, "");
    engine::SceneObject& o = g.game.scene().createObject("PalmRow");
    // The object is switched off before the component is added, so the palms are laid only at the
    // later activation, after the offsets are filled in and the active list has been counted.
    o.setActive(false);
    o.setPosition({30.0f, 3.0f, 0.0f});
    auto& creator = o.addComponent<CreatePalmTrees>(g.game);
    creator.treePositions = {{0.0f, 0.2f, 0.0f}, {2.5f, 0.0f, 0.0f}, {5.0f, 0.6f, 0.0f}};
    const std::size_t before = g.spawner->activeList().size();
    o.setActive(true);
    std::vector<const PalmTree*> palms;
    for (const MRObject* obj : g.game.find<PoolManager>()->instances(MRId::PALM_TREE)) {
        // The pool's list also holds palms that are waiting for use, and these must not be
        // counted.
        if (obj->inUse) {
            palms.push_back(dynamic_cast<const PalmTree*>(obj));
        }
    }
    ASSERT_EQ(palms.size(), 3u);
    EXPECT_EQ(g.spawner->activeList().size(), before + 3);
    for (std::size_t i = 0; i < palms.size(); ++i) {
        ASSERT_NE(palms[i], nullptr);
        EXPECT_FALSE(palms[i]->canFall);
        const engine::Vec3 p = palms[i]->gameObject().position();
        // The pool's order need not be the order of laying, so each palm may match any offset. The
        // offset 2.5, 0 for example means a palm at 32.5, 3.
        const bool matches = std::any_of(creator.treePositions.begin(), creator.treePositions.end(),
                                         [&](engine::Vec3 off) {
                                             return std::fabs(p.x - 30.0f - off.x) < 1e-4f &&
                                                    std::fabs(p.y - 3.0f - off.y) < 1e-4f;
                                         });
        EXPECT_TRUE(matches) << p.x << ", " << p.y;
    }
}

// A window that grows wider (fullscreen) widens the view to both sides: every layer is laid
// again from the new left edge, so no strip of the picture is left without its scenery.
TEST(Backgrounds, AViewThatGrowsWiderIsCoveredFromItsNewLeftEdge) {
    test::BootedGame g(11);
    ASSERT_EQ(g.problem, "");
    auto* jungle = layer<BackgroundManager>(g, "BG_Jungle_Trees");
    ASSERT_NE(jungle, nullptr);
    jungle->setActive(true);
    const auto* camera = g.game.find<MRCamera>();
    for (int i = 0; i < 30; ++i) {
        g.game.frame();
    }
    ASSERT_FALSE(jungle->showingList.empty());
    const float narrowLeft = camera->cameraLeft;
    g.platform.setScreenSize(2560, 1080);
    for (int i = 0; i < 3; ++i) {
        g.game.frame();
    }
    // Without a left edge that really moved, the tiles laid for the old view would still cover the
    // new one and the checks below would prove nothing.
    ASSERT_LT(camera->cameraLeft, narrowLeft - 0.5f) << "the view did not grow to the left";
    // The start values are far out on the wrong side, so the first tile replaces both, and the
    // extent comes out right whatever the order of the list.
    float coveredFrom = 1e9f;
    float coveredTo = -1e9f;
    for (const Background* t : jungle->showingList) {
        coveredFrom = std::min(coveredFrom, leftEdge(*t));
        coveredTo = std::max(coveredTo, rightEdge(*t));
    }
    EXPECT_LE(coveredFrom, camera->cameraLeft + 1e-3f);
    EXPECT_GE(coveredTo, camera->cameraRight - 1e-3f);
}
