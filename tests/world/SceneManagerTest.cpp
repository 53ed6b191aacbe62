/*
 * Checks how the scene manager extends the world, chooses scenes and moves its schedule. A test
 * builds a WorldHarness, puts the run in a known state through the distance, the schedule (level,
 * index within the level's row, finished cycles) and the visible window, and then triggers layout
 * through updateScenes, addRandomScene, addScene or whole frames. Results are read back from the
 * active scene list, lastScene, the counters and the captured log. Laying out a scene moves the
 * schedule on, so tests that repeat a draw set the schedule again each round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/objects/MRObject.h"
#include "world/WorldHarness.h"

using namespace mr;
using mr::test::WorldHarness;

namespace {

// Gives nullptr unless exactly one scene is active, so a test that asserts on the result also
// checks that nothing else has been laid out yet.
MRScene* onlyScene(WorldHarness& h) {
    return h.scenes->activeSceneList().size() == 1 ? h.scenes->activeSceneList().front() : nullptr;
}

// The Jungle's ordinary difficulty-1 candidates.
std::vector<MRScene*> jungleDiff1(WorldHarness& h) {
    // The vector is a copy but its pointers lead to the library's own scenes, so a write through
    // them affects later draws. An absent key gives an empty list.
    auto it = h.scenes->scenesDict().find({0, 1, 1});
    return it == h.scenes->scenesDict().end() ? std::vector<MRScene*>{} : it->second;
}

}  // namespace

TEST(SceneManager, TheGameStartsOnTheJunglesRestSceneBehindTheApe) {
    WorldHarness h;
    MRScene* rest = onlyScene(h);
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->isClone);
    EXPECT_EQ(rest->templateKey, "jungle/rest");
    // Other tests rely on this start: the first scene begins at x = -4, so the world initially
    // ends at -4 + maxX.
    EXPECT_FLOAT_EQ(rest->gameObject().position().x, -4.0f);
    EXPECT_FLOAT_EQ(rest->gameObject().position().y, -3.1f);
}

TEST(SceneManager, TheFillAddsScenesUntilTheCursorIsOneUnitBeyondTheRightEdge) {
    // Right edge at 10: a world ending at 10.5 gets one more scene, one ending at 11 none.
    const std::pair<float, std::size_t> cases[] = {{10.5f, 2u}, {11.0f, 1u}, {10.99f, 2u}};
    for (auto [end, scenesAfter] : cases) {
        WorldHarness h;
        h.freshWorld();
        MRScene* rest = onlyScene(h);
        ASSERT_NE(rest, nullptr);
        // For an end of 10.5 maxX becomes 14.5, since -4 + 14.5 = 10.5. That is less than 10 + 1,
        // so a scene is added, while an end of exactly 11 already satisfies the fill.
        rest->maxX = end + 4.0f;  // starts at -4
        h.window(-20.0f, 10.0f);
        h.scenes->updateScenes();
        EXPECT_EQ(h.scenes->activeSceneList().size(), scenesAfter) << "world ending at " << end;
    }
}

TEST(SceneManager, ScenesOfAnotherAreaDoNotStopTheFill) {
    WorldHarness h;
    h.freshWorld();
    MRScene* rest = onlyScene(h);
    // Relabelled, the scene still covers the world up to -4 + 100 = 96, far past the right edge at
    // 10. If the fill counted it, nothing would be added.
    rest->area = eArea::CAVE;  // a leftover of the area just left, reaching far ahead
    rest->maxX = 100.0f;
    h.window(-20.0f, 10.0f);
    h.scenes->updateScenes();
    ASSERT_GE(h.scenes->activeSceneList().size(), 2u);
    // With no scene of the current area to continue from, layout begins at the window's left edge.
    EXPECT_EQ(h.scenes->activeSceneList()[1]->gameObject().position().x, -20.0f);
}

TEST(SceneManager, TheLevelRisesAtTheEndOfACycleOnceTheDistanceIsReached) {
    // Level 0's cycle is 0, 1, 2: the third scene ends it.
    const std::pair<int, int> cases[] = {{250, 0}, {299, 0}, {300, 1}, {700, 1}};
    for (auto [meters, level] : cases) {
        WorldHarness h;
        h.freshWorld();
        h.setMeters(meters);
        // Level 0, index 2, no finished cycle: the next scene is the last of the row, so laying it
        // out wraps the index to 0 and makes the cycle count 1.
        h.scenes->setSchedule(0, 2, 0);
        // The edge lies 0.5 before the world's end, which is inside the one-unit margin, so the
        // fill adds a scene. Its length then carries the cursor past the margin and the fill
        // stops.
        h.window(-20.0f, -4.0f + onlyScene(h)->maxX - 0.5f);  // room for exactly one scene
        h.scenes->updateScenes();
        ASSERT_EQ(h.scenes->activeSceneList().size(), 2u);
        EXPECT_EQ(h.scenes->lastScene->difficulty, 2);
        EXPECT_EQ(h.scenes->currentTerciarySectionIndex(), 0);
        EXPECT_EQ(h.scenes->cyclesCount(), 1);
        EXPECT_EQ(h.scenes->currentTerciaryLevel(), level) << meters << " m";
    }
}

TEST(SceneManager, EveryLevelRowGivesItsDifficultiesInOrder) {
    const std::vector<std::vector<int>> rows = {
        {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 3}, {0, 1, 2, 3, 3, 4}, {0, 1, 3, 3, 4, 4}};
    for (int level = 0; level < 5; ++level) {
        WorldHarness h;
        h.freshWorld();
        // 10 m is well below the 300 m at which level 0 rises, so the row under test stays in
        // force to its end.
        h.setMeters(10);
        h.scenes->setSchedule(level, 0, 0);
        std::vector<int> seen;
        float end = -4.0f + onlyScene(h)->maxX;
        for (std::size_t i = 0; i < rows[static_cast<std::size_t>(level)].size(); ++i) {
            // The window follows the world's end, again 0.5 short of it, so one updateScenes call
            // lays out one scene and the recorded difficulties match the row entry by entry.
            h.window(end - 30.0f, end - 0.5f);
            h.scenes->updateScenes();
            seen.push_back(h.scenes->lastScene->difficulty);
            end = h.scenes->lastSceneX;
        }
        EXPECT_EQ(seen, rows[static_cast<std::size_t>(level)]) << "level " << level;
        // The row's last entry completes the cycle, whatever the row's length: three scenes at
        // level 0, six at level 4.
        EXPECT_EQ(h.scenes->cyclesCount(), 1);
    }
}

TEST(SceneManager, AfterTwoCyclesTheJungleForcesACaveBefore400m) {
    WorldHarness h;
    h.freshWorld();
    h.setMeters(200);
    for (int round = 0; round < 3; ++round) {
        // A forced entrance sets the cycle count back to 0, so two finished cycles have to be
        // restored before each round.
        h.scenes->setSchedule(0, 1, 2);
        float cursor = h.scenes->lastSceneX;
        MRScene* s = h.scenes->addRandomScene(1, cursor, -1, true);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->entrance, MRScene::eEntrance::CAVE);
        EXPECT_EQ(h.scenes->cyclesCount(), 0);
    }
    // Before two cycles no entrance is forced.
    h.scenes->setSchedule(0, 1, 1);
    int caves = 0;
    for (int i = 0; i < 40; ++i) {
        float cursor = h.scenes->lastSceneX;
        caves += h.scenes->addRandomScene(1, cursor, -1, true)->entrance == MRScene::eEntrance::CAVE
                     ? 1
                     : 0;
        // Holds the count at one finished cycle. Without the reset, completed rows could bring it
        // to two and force a cave.
        h.scenes->setSchedule(0, 1, 1);
    }
    // The draw is random, so caves may still turn up. The test only requires that not all 40 draws
    // give one.
    EXPECT_LT(caves, 40);
}

TEST(SceneManager, Beyond400mCavesAndPipesAlternate) {
    WorldHarness h;
    h.freshWorld();
    h.setMeters(450);
    std::vector<MRScene::eEntrance> seen;
    for (int i = 0; i < 4; ++i) {
        // Two finished cycles are set before each draw, so an entrance is due each time and the
        // sequence shows which kind is chosen.
        h.scenes->setSchedule(1, 1, 2);
        float cursor = h.scenes->lastSceneX;
        seen.push_back(h.scenes->addRandomScene(1, cursor, -1, true)->entrance);
    }
    using E = MRScene::eEntrance;
    // The choice depends on the entrance laid out before it: a fresh world begins with a pipe,
    // then the kinds swap.
    EXPECT_EQ(seen, (std::vector<E>{E::PIPE, E::CAVE, E::PIPE, E::CAVE}));
    EXPECT_EQ(h.scenes->lastEntrance(), E::CAVE);
}

TEST(SceneManager, APipeIsRefusedFrom50mUntil400m) {
    WorldHarness h;
    MRScene* pipe = nullptr;
    for (MRScene* s : jungleDiff1(h)) {
        pipe = s->entrance == MRScene::eEntrance::PIPE ? s : pipe;
    }
    ASSERT_NE(pipe, nullptr);
    // The lower bound is inclusive and the upper one exclusive: 50 and 399 are refused, 49 and 400
    // are allowed.
    const std::pair<int, bool> cases[] = {{0, false},  {49, false},  {50, true},
                                          {399, true}, {400, false}, {900, false}};
    for (auto [meters, refused] : cases) {
        h.setMeters(meters);
        EXPECT_EQ(h.scenes->isNotValidScene(*pipe), refused) << meters << " m";
    }
    // Drawn at random: never laid out at 200 m, laid out now and then at 20 m.
    for (auto [meters, expectPipes] : {std::pair{200, false}, std::pair{20, true}}) {
        // A new world for each distance keeps the scenes of the 200 m round out of the 20 m round.
        h.freshWorld();
        h.setMeters(meters);
        int pipes = 0;
        for (int i = 0; i < 60; ++i) {
            // Zero finished cycles keeps forced entrances out of the count, so any pipe seen here
            // comes from the ordinary draw.
            h.scenes->setSchedule(0, 1, 0);
            float cursor = h.scenes->lastSceneX;
            pipes +=
                h.scenes->addRandomScene(1, cursor, -1, true)->entrance == MRScene::eEntrance::PIPE
                    ? 1
                    : 0;
        }
        EXPECT_EQ(pipes > 0, expectPipes) << meters << " m";
    }
}

TEST(SceneManager, TheRedrawIsBoundedWhenEveryCandidateIsInvalid) {
    WorldHarness h;
    h.freshWorld();
    h.setMeters(200);
    // Changes the library scenes themselves, so at 200 m each difficulty-1 candidate fails
    // isNotValidScene and no redraw can succeed.
    for (MRScene* s : jungleDiff1(h)) {
        s->entrance = MRScene::eEntrance::PIPE;  // only pipes between 50 and 400 m
    }
    // The second round repeats the failing draw to show that the fallback works again while its
    // message is logged just once.
    for (int i = 0; i < 2; ++i) {
        h.scenes->setSchedule(0, 1, 0);
        float cursor = h.scenes->lastSceneX;
        MRScene* s = h.scenes->addRandomScene(1, cursor, -1, true);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->difficulty, 0);  // the nearest valid difficulty of the area
        EXPECT_EQ(s->category, 1);
    }
    int lines = 0;
    for (const auto& l : h.game.log().captured()) {
        lines += l == "no valid scene for area JUNGLE diff: 1 cat: 1" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST(SceneManager, MissingOrEmptyScenesFallBackAndNeverStallTheFill) {
    WorldHarness h;
    h.startRun();
    // A category the library lacks: logged once, the area's ordinary scenes stand in.
    h.scenes->setCategory(77);
    const MRScene* last = h.scenes->lastScene;
    // Runs until a new scene is laid out, with 900 frames as the limit so that a stalled fill
    // fails the test instead of hanging it.
    for (int i = 0; i < 900 && h.scenes->lastScene == last; ++i) {
        h.frames(1);
    }
    EXPECT_TRUE(h.game.log().contains("no scene chosen for area JUNGLE diff: "));
    for (MRScene* s : h.scenes->activeSceneList()) {
        EXPECT_GT(s->maxX, 0.0f);
    }
    // Every scene of length 0: the line once, and the frame loop goes on.
    h.scenes->setCategory(1);
    // The map is read-only here, but the scenes it points to are not, so this empties the whole
    // library for later draws.
    for (const auto& [key, list] : h.scenes->scenesDict()) {
        for (MRScene* s : list) {
            s->maxX = 0.0f;
        }
    }
    // Drops the messages of the first half, so the count below covers only the zero-length phase.
    h.game.log().clearCaptured();
    for (int i = 0; i < 900 && !h.game.log().contains("no usable scene"); ++i) {
        h.frames(1);
    }
    // Further frames after the failure give a repeated message the chance to show up in the count,
    // and prove that the loop still runs.
    h.frames(60);
    int zero = 0;
    for (const auto& l : h.game.log().captured()) {
        zero += l == "Scene with size 0!" ? 1 : 0;
    }
    EXPECT_EQ(zero, 1);
    EXPECT_TRUE(h.game.log().contains("no usable scene at all for area JUNGLE"));
    EXPECT_TRUE(h.logic->isGameRunning());
}

TEST(SceneManager, AnAnimalAppearsAtEveryOtherCycleStartAndEveryOneUnderWater) {
    struct Case {
        eArea area;
        std::vector<bool> placed;
    };
    const Case cases[] = {
        {eArea::JUNGLE, {true, false, false, true, false, false, true}},
        {eArea::UNDERWATER, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        WorldHarness h;
        h.startRun();
        h.logic->switchArea(c.area);
        h.scenes->setSchedule(0, 0, 0);
        // The refused call at 499 m must not use up a turn: the first call at 600 m is still
        // expected to place an animal.
        h.setMeters(499);
        EXPECT_FALSE(h.scenes->checkIfAnimalAppears()) << "before the appear distance";
        h.setMeters(600);
        std::vector<bool> seen;
        for (std::size_t i = 0; i < c.placed.size(); ++i) {
            seen.push_back(h.scenes->checkIfAnimalAppears());
        }
        EXPECT_EQ(seen, c.placed) << areaName(c.area);
        const MRId animal = h.logic->activeArea->animal;
        // No frame runs between the calls, so the animals placed are all still live: three in both
        // cases.
        EXPECT_EQ(h.countLive(animal),
                  static_cast<int>(std::count(seen.begin(), seen.end(), true)));
    }
}

TEST(SceneManager, NoAnimalWhileRidingInTheTreetopOrAwayFromACycleStart) {
    WorldHarness h;
    h.startRun();
    h.setMeters(600);
    // Only one condition is broken at a time. Here the index is 1, so the row is already under
    // way.
    h.scenes->setSchedule(0, 1, 0);
    EXPECT_FALSE(h.scenes->checkIfAnimalAppears());
    // The index is at a cycle start, but two cycles are finished, the count at which the Jungle's
    // entrance test gets a forced cave.
    h.scenes->setSchedule(0, 0, 2);
    EXPECT_FALSE(h.scenes->checkIfAnimalAppears());
    h.scenes->setSchedule(0, 0, 0);
    h.ape->state = PlayerState::Hog;
    EXPECT_FALSE(h.scenes->checkIfAnimalAppears());
    // Refused calls leave the counter where it was.
    EXPECT_EQ(h.scenes->canAppearAnimal(), 0);
    h.ape->state = PlayerState::Normal;
    h.logic->switchArea(eArea::TREE_TOP);
    // Set again after the switch, so the refusal can only come from the area and not from the
    // schedule's position.
    h.scenes->setSchedule(0, 0, 0);
    EXPECT_FALSE(h.scenes->checkIfAnimalAppears());
    // Coming back beyond the appear distance sets the counter: the third cycle start.
    h.logic->switchArea(eArea::JUNGLE);
    EXPECT_EQ(h.scenes->canAppearAnimal(), 1);
}

TEST(SceneManager, GrabbingARideClearsTheWorldAheadOfTheCamera) {
    WorldHarness h;
    h.startRun();
    h.frames(20);
    h.window(h.camera->cameraLeft, h.camera->cameraRight);
    const float right = h.camera->cameraRight;
    // Lay out well beyond the edge, with queued pieces there.
    float cursor = h.scenes->lastSceneX;
    for (int i = 0; i < 3; ++i) {
        h.scenes->addRandomScene(1, cursor, 0, true);
    }
    // Without queued pieces, the check below that the grab empties this list would prove nothing.
    ASSERT_FALSE(h.spawner->waitingList().empty());
    h.scenes->onAnimalGrabbed();
    EXPECT_EQ(h.scenes->currentCategory(), 10);
    EXPECT_EQ(h.scenes->currentTerciarySectionIndex(), 1);
    EXPECT_TRUE(h.spawner->waitingList().empty());
    for (MRScene* s : h.scenes->activeSceneList()) {
        const float x = s->gameObject().position().x;
        // A scene is placed at its start plus minX, so x - minX is where it starts. One that
        // starts beyond the edge must be gone.
        EXPECT_LE(x - s->minX, right) << "a scene beyond the edge stayed";
        // The furthest point a straddling scene may still reach. With the edge at 10, a group
        // starting at 8 with size 5 is kept whole and moves the limit to 13, while a group
        // starting at 11 is ignored.
        float cut = right;
        for (const MRPlatforms& g : s->platformGroups) {
            if (x + g.posx <= right) {
                cut = std::max(cut, x + g.posx + g.realSizeMinusRight);
            }
        }
        EXPECT_LE(x + s->maxX, cut + 1e-3f) << "the straddling scene was not cut";
    }
    // Tiles may still wait here, but only those of groups that begin at or before the edge.
    // platformId indexes the group within its scene.
    for (const auto& p : h.spawner->platformWaitingList()) {
        const auto& g = p.refScene->platformGroups[static_cast<std::size_t>(p.platformId)];
        EXPECT_LE(p.refScene->gameObject().position().x + g.posx, right) << "a cut group's tile";
    }
    // The next scene comes from the ride's category.
    const MRScene* before = h.scenes->lastScene;
    for (int i = 0; i < 300 && h.scenes->lastScene == before; ++i) {
        h.frames(1);
    }
    EXPECT_EQ(h.scenes->lastScene->category, 10);
}

TEST(SceneManager, EndingARideAddsTwoEasyScenesRightAfterTheCut) {
    WorldHarness h;
    h.startRun();
    h.frames(20);
    h.scenes->onAnimalGrabbed();
    h.setMeters(650);
    // Index 3 of level 2's row has difficulty 3, so the two scenes of difficulty 0 below can't
    // come from the schedule.
    h.scenes->setSchedule(2, 3, 0);
    // Taken after the grab has already cut the list, so the difference is what onAnimalEnd adds.
    const std::size_t before = h.scenes->activeSceneList().size();
    h.scenes->onAnimalEnd();
    const auto& list = h.scenes->activeSceneList();
    ASSERT_EQ(list.size(), before + 2 - 0);
    EXPECT_EQ(list[list.size() - 1]->difficulty, 0);
    EXPECT_EQ(list[list.size() - 2]->difficulty, 0);
    EXPECT_EQ(list[list.size() - 1]->category, 1);
    EXPECT_EQ(h.scenes->currentTerciarySectionIndex(), 1);
}

TEST(SceneManager, AReviveKeepsTheLevelANewRunStartsAtLevel0WithTheStartObjects) {
    WorldHarness h;
    h.startRun();
    h.scenes->setSchedule(3, 2, 1);
    // With the second argument false the level survives and only the cycle count is cleared. With
    // true the level returns to 0 as well.
    h.logic->restart(true, false);
    EXPECT_EQ(h.scenes->currentTerciaryLevel(), 3);
    EXPECT_EQ(h.scenes->cyclesCount(), 0);
    h.logic->restart(true, true);
    EXPECT_EQ(h.scenes->currentTerciaryLevel(), 0);
    EXPECT_EQ(h.scenes->currentTerciarySectionIndex(), 0);
    ASSERT_EQ(h.scenes->activeSceneList().size(), 1u);
    EXPECT_TRUE(h.scenes->activeSceneList().front()->isClone);
}

TEST(SceneManager, JungleAndBeachKeepTheirOwnLevels) {
    WorldHarness h;
    h.startRun();
    h.scenes->setSchedule(3, 0, 0);
    // Leaving the Jungle stores its level 3 in the area object, and the Beach loads its own, still
    // 0. Switching back does the same in reverse.
    h.logic->switchArea(eArea::BEACH);
    EXPECT_EQ(h.scenes->currentTerciaryLevel(), 0);
    EXPECT_EQ(h.logic->getArea(eArea::JUNGLE)->areaTerciaryLevel, 3);
    h.scenes->setSchedule(1, 0, 0);
    h.logic->switchArea(eArea::JUNGLE);
    EXPECT_EQ(h.scenes->currentTerciaryLevel(), 3);
    EXPECT_EQ(h.logic->getArea(eArea::BEACH)->areaTerciaryLevel, 1);
}

TEST(SceneManager, ATemplateLaidOutTwiceAtOnceGetsASecondInstanceAndBothAreReused) {
    WorldHarness h;
    h.freshWorld();
    MRScene* tmpl = jungleDiff1(h).front();
    float cursor = 0.0f;
    // addScene moves the cursor on by the scene's length, so consecutive calls lay scenes end to
    // end.
    MRScene* a = h.scenes->addScene(*tmpl, cursor, true);
    MRScene* b = h.scenes->addScene(*tmpl, cursor, true);
    ASSERT_NE(a, b);
    h.scenes->removeScene(*a);
    h.scenes->removeScene(*b);
    MRScene* c = h.scenes->addScene(*tmpl, cursor, true);
    MRScene* d = h.scenes->addScene(*tmpl, cursor, true);
    // Either order is accepted: the test requires both removed instances to be reused, not which
    // one comes first.
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
    // The cursor has already moved past d, so its start is cursor - maxX. With cursor 20, maxX 12
    // and minX 1, d stands at 1 + 8 = 9.
    EXPECT_NEAR(d->gameObject().position().x, tmpl->minX + cursor - tmpl->maxX, 1e-4f);
}

TEST(SceneManager, ToucanScenesWithoutPlatformsGetPiranhasSpacedByDistance) {
    const std::pair<int, std::pair<float, float>> cases[] = {{0, {7.2f, 10.78f}},
                                                             {1700, {2.0f, 2.98f}}};
    for (auto [meters, range] : cases) {
        WorldHarness h;
        h.setMeters(meters);
        // The distance is drawn at random, so many draws are checked against the range.
        for (int i = 0; i < 50; ++i) {
            const float d = h.scenes->getNextPiranhaDistance();
            EXPECT_GE(d, range.first - 1e-4f);
            EXPECT_LE(d, range.second + 1e-4f);
        }
        h.startRun();
        // Set again after startRun so that the scene is laid out at this case's distance.
        h.setMeters(meters);
        h.scenes->setCategory(10);
        float cursor = h.scenes->lastSceneX;
        MRScene* s = h.scenes->addRandomScene(10, cursor, 2, true);
        ASSERT_TRUE(s->noPlatforms);
        // A lower bound from the widest gap, less one for the ends: a scene 30 long needs at least
        // 2 - 1 = 1 piranha at 0 m, and 10 - 1 = 9 at 1700 m.
        EXPECT_GE(h.countLive(MRId::PIRANHA_TOUCAN), static_cast<int>(s->maxX / range.second) - 1);
    }
}
