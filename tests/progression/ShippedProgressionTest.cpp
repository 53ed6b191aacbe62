// Missions and achievements in the shipped game: content/main_scene.json booted on the
// headless backend with its own wiring, played through the touch path. Where a scenario
// needs a particular object ahead of the ape, it is taken from the game's own pools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/LinkCheck.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/assembly/ProgressionWiring.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/Obstacle.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/TwistedFlower.h"
#include "game/player/InputManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/MRAchievement.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using Gesture = engine::GestureSynth::Swipe;

// The shipped game, booted from content/. `openMissions` are the only one-run missions the
// stored profile has not finished yet, so they are the two current ones of the first run.
struct ShippedGame {
    explicit ShippedGame(std::initializer_list<Missions> openMissions = {}) {
        game.log().setCapture(true);
        if (openMissions.size() != 0) {
            for (int i = 0; i < static_cast<int>(Missions::CumulativeMission1); ++i) {
                const auto m = static_cast<Missions>(i);
                const bool open =
                    std::find(openMissions.begin(), openMissions.end(), m) != openMissions.end();
                game.settings().set(missionName(m), open ? 0 : 2);
            }
        }
        problem = game.boot();
        game.frame();
        // A player who has done the guided first run: the missions play in the normal world.
        if (auto* profile = game.find<ProfileManager>()) {
            profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
        }
        logic = game.find<GameLogic>();
        stats = game.find<GameStats>();
        missions = game.find<MissionManager>();
        scenes = game.find<SceneManager>();
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
        if (const auto* input = game.find<InputManager>()) {
            swipePixels =
                std::max(input->horizontalDistancePixels(), input->verticalDistancePixels()) * 2.5f;
        }
    }

    void startRun() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            frame();
        }
        frames(30);  // the ape takes no gesture in the first moments of a run
    }
    void frame() { game.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    Mission* current(Missions id) {
        for (Mission* m : missions->getCurrentMissions(false)) {
            if (m && m->getMissionIndex() == id) {
                return m;
            }
        }
        return nullptr;
    }
    bool won(Missions id) {
        const Mission* m = missions->findMission(id);
        return m && m->isNotResolved();
    }

    // The highest top of a surface under x, at most `below` under y, or NaN.
    float surfaceUnder(float x, float y, float below) const {
        float best = std::nanf("");
        auto consider = [&](const engine::SceneObject* o) {
            const auto* box = o ? o->getComponent<engine::BoxTrigger>() : nullptr;
            if (!box || !box->isActiveAndEnabled()) {
                return;
            }
            const engine::Rect r = box->worldRect();
            if (x >= r.left() && x <= r.right() && r.top() <= y + 0.05f && r.top() >= y - below &&
                !(best >= r.top())) {
                best = r.top();
            }
        };
        for (const MRScene* s : scenes->activeSceneList()) {
            for (const MRPlatforms& gr : s->platformGroups) {
                consider(gr.collision);
            }
        }
        return best;
    }
    // Runs until the ape runs on ground that goes on for `ahead` units; the ground's top
    // there, or NaN when none came within the bound.
    float groundAhead(float ahead) {
        for (int i = 0; i < 600; ++i) {
            const engine::Vec2 p = ape->getPosition();
            const MoveController* mc = ape->moveController();
            if (ape->getMoveState() == PlayerStates::Run && mc && mc->tackleTimer() <= 0.0f &&
                mc->tackleExtraTimer() <= 0.0f) {
                const float near = surfaceUnder(p.x + 0.5f, p.y, 0.1f);
                const float far = surfaceUnder(p.x + ahead, p.y, 0.1f);
                if (!std::isnan(near) && !std::isnan(far) && std::fabs(near - far) < 0.01f) {
                    return far;
                }
            }
            ape->hasExtraLives(true);  // the world on the way is not what this is about
            frame();
        }
        return std::nanf("");
    }
    // Puts an object of the pools on the ground `ahead` units before the ape, fills the power
    // bar and swipes right: the ape dashes into it. False when no ground was found.
    bool dashInto(MRId id, float ahead, bool dash = true) {
        clearObstaclesAhead();  // only the object placed here is met
        const float ground = groundAhead(ahead + 1.0f);
        if (std::isnan(ground)) {
            return false;
        }
        // The lucky charm every run starts with: a dash breaks what it hits only then.
        ape->hasExtraLives(true);
        const engine::Vec2 p = ape->getPosition();
        MRObject* placed =
            game.find<PoolManager>()->spawnObject(id, {p.x + ahead, ground, 0.0f}, true);
        if (!placed) {
            return false;
        }
        if (dash) {
            game.find<PowerupManager>()->setPowerDashFull();
            platform.gestures().swipe(Gesture::Right, swipePixels);
        }
        const float past = p.x + ahead + 1.0f;
        for (int i = 0; i < 240 && ape->isAlive(); ++i) {
            frame();
            if (ape->getPosition().x > past && ape->getMoveState() != PlayerStates::Tackle) {
                break;
            }
        }
        return ape->isAlive();
    }

    void tap() {
        platform.gestures().press();
        platform.gestures().release();
    }
    MRObject* place(MRId id, float x, float y) {
        return game.find<PoolManager>()->spawnObject(id, {x, y, 0.0f}, true);
    }
    // Takes the generated world's obstacles out of the way ahead: a rest scene follows the
    // camera's edge and every live obstacle right of the ape goes back to its pool.
    void clearObstaclesAhead() {
        scenes->clearOffscreenScenes(true, 0);
        auto* spawner = game.find<SpawnManager>();
        const std::vector<MRObject*> live = spawner->activeList();
        for (MRObject* o : live) {
            if (o->gameObject().getComponent<Obstacle>() &&
                o->gameObject().position().x > ape->getPosition().x) {
                spawner->removeFromList(*o);
            }
        }
    }
    // Runs on the ground (landing first) until the run has `meters` more metres.
    bool runOnGround(int meters) {
        int goal = -1;
        for (int i = 0; i < 900; ++i) {
            ape->hasExtraLives(true);
            if (ape->getMoveState() == PlayerStates::Run) {
                if (goal < 0) {
                    goal = stats->getValue(Stats::DISTANCE) + meters;
                }
                if (stats->getValue(Stats::DISTANCE) >= goal) {
                    return true;
                }
            }
            frame();
        }
        return false;
    }
    // A jump from the ground, with `ropes` lianas hung on its way one after another; the
    // number of lianas grabbed before the ape is back on the ground.
    int jumpThroughLianas(int ropes) {
        if (std::isnan(groundAhead(4.0f))) {
            return 0;
        }
        const int before = stats->getValue(Stats::GRABBED_ROPES);
        tap();
        int placed = 0;
        int sincePlaced = 0;
        for (int i = 0; i < 240; ++i) {
            ape->hasExtraLives(true);
            frame();
            const PlayerStates state = ape->getMoveState();
            if (state == PlayerStates::Rope) {
                tap();  // let go at once
            }
            const engine::Vec2 p = ape->getPosition();
            ++sincePlaced;
            if (state == PlayerStates::Jump && placed < ropes && sincePlaced > 6) {
                // The liana's catching box hangs 2.4 below its top.
                place(MRId::ROPE, p.x + 0.4f, p.y + 1.2f);
                ++placed;
                sincePlaced = 0;
            }
            if (state == PlayerStates::Run && i > 10) {
                break;
            }
        }
        return stats->getValue(Stats::GRABBED_ROPES) - before;
    }
    // A jump from the ground (or on from a bounce) onto an object of the pools put where
    // the ape comes down: `top` is the height of its top, `y` where it is placed. Whether
    // `bounces` grew.
    bool bounceOn(MRId id, float y, float top, Stats bounces) {
        const int before = stats->getValue(bounces);
        if (ape->getMoveState() == PlayerStates::Run) {
            if (std::isnan(groundAhead(4.0f))) {
                return false;
            }
            tap();
        }
        bool placed = false;
        for (int i = 0; i < 240; ++i) {
            ape->hasExtraLives(true);
            frame();
            if (stats->getValue(bounces) > before) {
                return true;
            }
            const engine::Vec2 p = ape->getPosition();
            const engine::Vec2 v = ape->moveController()->getVelocity();
            if (!placed && ape->getMoveState() == PlayerStates::Jump && v.y < 0.0f &&
                p.y < top + 1.0f) {
                // When the fall reaches the top: p + v t + g t^2 / 2 = top.
                const float g = ape->moveController()->gravity();
                const float d = v.y * v.y - 2.0f * g * (p.y - top);
                const float t = (-v.y - std::sqrt(std::max(d, 0.0f))) / g;
                place(id, p.x + v.x * t, y);
                placed = true;
            }
        }
        return false;
    }
    bool bounceOnFlower() {
        return bounceOn(MRId::TWISTED_FLOWER, TwistedFlower::FLOWER_HEIGHT,
                        TwistedFlower::FLOWER_HEIGHT + 0.5f, Stats::BOUNCES_FLOWER);
    }
    // Frogs sit on the ground; the one of the first jump is met running.
    bool bounceOnFrog(float ground) {
        return bounceOn(MRId::BEACH_FROG, ground, ground + 0.4f, Stats::BOUNCES_FROG);
    }
    MRAchievement* achievement(MRAchievements id) {
        auto* a = game.find<MRAchievementManager>();
        return a ? a->getAchievement(id) : nullptr;
    }

    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{11, {}, test::contentDir(), false, false}, marimboAssembly()};
    std::string problem;
    GameLogic* logic = nullptr;
    GameStats* stats = nullptr;
    MissionManager* missions = nullptr;
    SceneManager* scenes = nullptr;
    MainCharacter* ape = nullptr;
    float swipePixels = 100.0f;
};

TEST(ShippedProgression, EveryProgressionLinkOfTheMainSceneIsBound) {
    ShippedGame g;
    ASSERT_EQ(g.problem, "");
    UnboundLinks unbound;
    checkProgressionLinks(g.game, unbound);
    std::string names;
    for (const std::string& n : unbound.names()) {
        names += n + "\n";
    }
    EXPECT_TRUE(unbound.empty()) << names;
    // The shop's free offers are the advertising manager's: no stand-in answers them.
    EXPECT_FALSE(g.game.hasStandIn("Advertising"));
    for (const std::string& line : g.game.log().captured()) {
        EXPECT_EQ(line.find("RewardedVideoStandIn"), std::string::npos) << line;
    }
}

TEST(ShippedProgression, PowerDashesThroughCoconutsAndCrabsWinTheDashMissions) {
    ShippedGame g({Missions::BreakCoconutsDash, Missions::HitCrabsDash});
    ASSERT_EQ(g.problem, "");
    g.startRun();
    ASSERT_TRUE(g.logic->isGameRunning());
    ASSERT_NE(g.current(Missions::BreakCoconutsDash), nullptr);
    ASSERT_NE(g.current(Missions::HitCrabsDash), nullptr);
    // Running into a coconut breaks it too (the lucky charm takes the hit), but it is no
    // dash: only the two dashes count.
    ASSERT_TRUE(g.dashInto(MRId::BEACH_COCO, 3.0f, false));
    EXPECT_EQ(g.stats->getValue(Stats::COLLISION_WITH_BEACH_COCONUT), 1);
    ASSERT_TRUE(g.dashInto(MRId::BEACH_COCO, 3.0f));
    EXPECT_EQ(g.stats->getValue(Stats::COLLISION_WITH_BEACH_COCONUT), 2);
    EXPECT_FALSE(g.won(Missions::BreakCoconutsDash));
    ASSERT_TRUE(g.dashInto(MRId::BEACH_COCO, 3.0f));
    EXPECT_EQ(g.stats->getValue(Stats::COLLISION_WITH_BEACH_COCONUT), 3);
    EXPECT_TRUE(g.won(Missions::BreakCoconutsDash));
    EXPECT_FALSE(g.won(Missions::HitCrabsDash));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.dashInto(MRId::BEACH_CRAB_STATIC, 3.0f)) << "crab " << i;
    }
    EXPECT_EQ(g.stats->getValue(Stats::COLLISION_WITH_CRABS), 3);
    EXPECT_TRUE(g.won(Missions::HitCrabsDash));
}

TEST(ShippedProgression, TouchingTheGroundBreaksTheLianaStreak) {
    ShippedGame g({Missions::HangLianaInARowA});
    ASSERT_EQ(g.problem, "");
    g.startRun();
    ASSERT_NE(g.current(Missions::HangLianaInARowA), nullptr);
    // Two lianas in one jump, then a landing and two metres on the ground.
    ASSERT_EQ(g.jumpThroughLianas(2), 2);
    ASSERT_TRUE(g.runOnGround(2));
    // The streak starts again: two more in the air make two, not four.
    ASSERT_EQ(g.jumpThroughLianas(2), 2);
    EXPECT_FALSE(g.won(Missions::HangLianaInARowA));
    ASSERT_TRUE(g.runOnGround(2));
    ASSERT_EQ(g.jumpThroughLianas(3), 3);
    EXPECT_TRUE(g.won(Missions::HangLianaInARowA));
}

TEST(ShippedProgression, TouchingTheGroundBreaksTheFlowerStreakOfHoneyBee) {
    ShippedGame g({Missions::CollectBananasA});
    ASSERT_EQ(g.problem, "");
    g.startRun();
    MRAchievement* honeyBee = g.achievement(MRAchievements::HoneyBee);
    ASSERT_NE(honeyBee, nullptr);
    ASSERT_TRUE(honeyBee->isListening());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.bounceOnFlower()) << i;
    }
    ASSERT_TRUE(g.runOnGround(2));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.bounceOnFlower()) << i;
    }
    EXPECT_EQ(g.stats->getValue(Stats::BOUNCES_FLOWER), 6);
    EXPECT_FALSE(honeyBee->isComplete());
    ASSERT_TRUE(g.bounceOnFlower());
    EXPECT_TRUE(honeyBee->isComplete());
}

TEST(ShippedProgression, SonicSpeedIsEarnedWhenTheRunReachesTopSpeed) {
    ShippedGame g({Missions::CollectBananasA});
    ASSERT_EQ(g.problem, "");
    g.startRun();
    MRAchievement* sonic = g.achievement(MRAchievements::SonicSpeed);
    ASSERT_NE(sonic, nullptr);
    ASSERT_TRUE(sonic->isListening());
    // The bot plays; the lucky charm is topped up so that no obstacle ends the run before
    // the target speed builds up (about two minutes of running).
    AutoPlayer bot(g.game, g.platform.gestures());
    bot.playMenus = false;
    bool completeBelowTopSpeed = false;
    for (int i = 0; i < 60 * 180 && g.ape->getDesiredVelocity() < ConstantsMR::MAX_VELOCITY; ++i) {
        g.ape->hasExtraLives(true);
        bot.step();
        g.frame();
        completeBelowTopSpeed |=
            sonic->isComplete() && g.ape->getDesiredVelocity() < ConstantsMR::MAX_VELOCITY;
    }
    ASSERT_TRUE(g.logic->isGameRunning());
    ASSERT_GE(g.ape->getDesiredVelocity(), ConstantsMR::MAX_VELOCITY);
    EXPECT_FALSE(completeBelowTopSpeed);
    // The next metre is counted at top speed.
    g.frames(30);
    EXPECT_TRUE(sonic->isComplete());
}

// The snake ride cannot start in this build (its ride profile and the snake's catching box
// are not built yet), so StaySameRope is taken as far as the wiring goes: beach metres on
// foot keep it from being won, and the mission reads the ape's own ride state.
TEST(ShippedProgression, StaySameRopeReadsTheApesRideState) {
    ShippedGame g({Missions::StaySameRope});
    ASSERT_EQ(g.problem, "");
    g.startRun();
    ASSERT_NE(g.current(Missions::StaySameRope), nullptr);
    g.logic->switchArea(eArea::BEACH);
    const int start = g.stats->getValue(Stats::DISTANCE_BEACH);
    while (g.stats->getValue(Stats::DISTANCE_BEACH) < start + 60 && g.logic->isGameRunning()) {
        g.ape->hasExtraLives(true);
        g.frame();
    }
    ASSERT_GE(g.stats->getValue(Stats::DISTANCE_BEACH), start + 60);
    EXPECT_FALSE(g.won(Missions::StaySameRope));
    const MissionLinks& links = g.missions->links();
    EXPECT_FALSE(links.isRidingSnake());
    g.ape->setPlayerState(PlayerState::Snake);  // what a snake ride start sets
    EXPECT_TRUE(links.isRidingSnake());
    g.ape->setPlayerState(PlayerState::Normal);
    EXPECT_FALSE(links.isRidingSnake());
}

TEST(ShippedProgression, FrogBouncesInARowAreCountedAndTheGroundEndsTheCombo) {
    ShippedGame g({Missions::JumpConsecutiveFrogs1});
    ASSERT_EQ(g.problem, "");
    if (!g.game.find<ObjectManager>()->links.lastHitId) {
        GTEST_SKIP() << "the object manager's link to the ape's last hit is not connected";
    }
    g.startRun();
    ASSERT_NE(g.current(Missions::JumpConsecutiveFrogs1), nullptr);
    // Only the frogs the test places break the ape's fall: a web or a log on the way would
    // end the combo as well.
    g.clearObstaclesAhead();
    const float ground = g.groundAhead(4.0f);
    ASSERT_FALSE(std::isnan(ground));
    // Two frogs, a landing, then three frogs in a row.
    ASSERT_TRUE(g.bounceOnFrog(ground));
    ASSERT_TRUE(g.bounceOnFrog(ground));
    EXPECT_EQ(g.stats->getValue(Stats::CONSECUTIVE_FROGS), 2);
    ASSERT_TRUE(g.runOnGround(2));
    ASSERT_TRUE(g.bounceOnFrog(ground));
    ASSERT_TRUE(g.bounceOnFrog(ground));
    EXPECT_FALSE(g.won(Missions::JumpConsecutiveFrogs1));
    ASSERT_TRUE(g.bounceOnFrog(ground));
    EXPECT_EQ(g.stats->getValue(Stats::BOUNCES_FROG), 5);
    EXPECT_EQ(g.stats->getValue(Stats::CONSECUTIVE_FROGS), 3);
    EXPECT_TRUE(g.won(Missions::JumpConsecutiveFrogs1));
}

}  // namespace
}  // namespace mr
