#include <gtest/gtest.h>
#include "game/assembly/MarimboAssembly.h"
#include "game/progression/ProfileManager.h"

#include "engine/physics/BoxTrigger.h"
#include "game/player/DebugRevive.h"
#include "game/progression/MissionManager.h"
#include "game/world/SceneManager.h"
#include "world/PursuerHarness.h"

using namespace mr;
using mr::test::PursuerHarness;

namespace {

// Runs until the revive sequence has finished and the ape runs again; the frames it took.
int reviveAndWait(PursuerHarness& h) {
    h.logic->playRebirthAnimation();
    return h.framesUntil([&] { return h.logic->isGameRunning(); }, 600);
}

}  // namespace

// A revive resumes at the old run speed; beyond 500 m at 60 % of it, recovering over 10 s.
TEST(Rebirth, ReviveAt300And800Metres) {
    struct Case {
        float meters;
        float startFactor;
        float waveSlowdown;
    };
    for (const Case c : {Case{300.0f, 1.0f, 0.0f}, Case{800.0f, 0.6f, 10.0f}}) {
        SCOPED_TRACE(c.meters);
        PursuerHarness h;
        h.startChase();
        h.frames(120);
        h.logic->meters = c.meters;
        h.stats->addValue(Stats::GRABBED_BANANAS, 7);
        h.mc().setDesiredVelocity(7.0f);
        h.dieAndWaitForGameOver();
        ASSERT_TRUE(h.logic->IsOnGameOver());
        const float metersAtDeath = h.logic->meters;
        const int distanceAtDeath = h.stats->getValue(Stats::DISTANCE);
        const float speed = h.character->getDesiredVelocity();

        ASSERT_GT(reviveAndWait(h), 0);
        EXPECT_EQ(h.stats->getValue(Stats::USED_ONE_UP), 1);
        EXPECT_TRUE(h.character->hasBeenRived());
        EXPECT_TRUE(h.powerups->isPowerDashReady());
        EXPECT_FALSE(h.rebirth->isReviving());
        EXPECT_FALSE(h.rebirth->reviveMonkey()->activeSelf());
        EXPECT_FALSE(h.rebirth->glow()->activeSelf());
        // The distance and the run's statistics carry on.
        EXPECT_GE(h.logic->meters, metersAtDeath);
        EXPECT_LT(h.logic->meters, metersAtDeath + 1.0f);
        EXPECT_GE(h.stats->getValue(Stats::DISTANCE), distanceAtDeath);
        EXPECT_LE(h.stats->getValue(Stats::DISTANCE), distanceAtDeath + 1);
        EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS), 7);
        // Dropped in 6 above the area's bottom at the start x, at the old run speed.
        EXPECT_NEAR(h.character->getPosition().y, -3.1f + 6.0f, 0.1f);
        EXPECT_NEAR(h.apeX(), h.character->startPos().x, 0.2f);
        EXPECT_NEAR(h.mc().getDesiredVelocity(), speed, 0.01f);
        EXPECT_NEAR(h.wave->velocityReductionTimer(), c.waveSlowdown, 0.05f);
        EXPECT_TRUE(h.wave->isChasing());
        if (c.startFactor < 1.0f) {
            EXPECT_NEAR(h.mc().getVelocity().x, speed * c.startFactor, 0.02f);
        }
        // Half way through the slowdown's 10 s it runs at 80 % of the old speed (beyond
        // 500 m); without the slowdown it is back at full speed by then.
        const float expectedAt5s = c.startFactor < 1.0f ? 0.8f * speed : speed;
        float t = 0.0f;
        while (t < 5.0f) {
            h.frame();
            t += h.dt();
        }
        EXPECT_NEAR(h.mc().getVelocity().x, expectedAt5s, 0.05f * speed);
        // The ape falls in and runs on; the dash is ready at once.
        h.frames(60);
        EXPECT_TRUE(h.character->isAlive());
        EXPECT_TRUE(h.mc().dashAction());
    }
}

// The glow starts once the angel reaches the top of the ape, or comes far enough below the
// area's camera height: 3.0 after drowning, 2.2 after any other death.
TEST(Rebirth, TheAngelComesDownFartherAfterDrowning) {
    struct Case {
        DeathType type;
        float diff;
    };
    for (const Case c : {Case{DeathType::Crash, 2.2f}, Case{DeathType::Water, 3.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PursuerHarness h;
        h.startChase();
        h.frames(30);
        h.dieAndWaitForGameOver();
        h.character->setDeathType(c.type);
        // The body lies far below, so the angel stops at the area's limit.
        auto& ape = h.character->gameObject();
        ape.setPosition({ape.position().x, -8.0f, 0.0f});
        h.logic->playRebirthAnimation();
        ASSERT_TRUE(h.rebirth->isReviving());
        EXPECT_FLOAT_EQ(h.rebirth->areaOffsetDiff(), c.diff);
        EXPECT_NEAR(h.rebirth->charTopPos, -8.0f + 0.882f, 1e-4f);
        EXPECT_TRUE(h.rebirth->reviveMonkey()->activeSelf());
        EXPECT_TRUE(h.heard("rebirthSound"));
        float lastAngelY = h.rebirth->angel()->position().y;
        ASSERT_GT(h.framesUntil([&] {
            if (!h.rebirth->isGlowing()) {
                lastAngelY = h.rebirth->angel()->position().y;
            }
            return h.rebirth->isGlowing();
        }),
                  0);
        const float limit = h.rebirth->areaOffset() - c.diff;
        EXPECT_LT(h.rebirth->angel()->position().y, limit);
        EXPECT_GE(lastAngelY, limit);
        EXPECT_TRUE(h.rebirth->glow()->activeSelf());
        EXPECT_FLOAT_EQ(h.rebirth->glow()->position().y, -8.0f);
        EXPECT_TRUE(h.heard("rebirthGlow"));
        EXPECT_TRUE(h.logic->IsOnGameOver());  // the world waits during the sequence
    }
}

TEST(Rebirth, TheGlowStaysAThirdOfASecondBeforeTheRunResumes) {
    PursuerHarness h;
    h.startChase();
    h.frames(30);
    h.dieAndWaitForGameOver();
    h.logic->playRebirthAnimation();
    ASSERT_GT(h.framesUntil([&] { return h.rebirth->isGlowing(); }), 0);
    float glowing = 0.0f;
    while (!h.logic->isGameRunning()) {
        h.frame();
        glowing += h.dt();
        ASSERT_LT(glowing, 1.0f);
    }
    EXPECT_NEAR(glowing, 0.3f, 0.04f);
    EXPECT_FLOAT_EQ(h.rebirth->angel()->localPosition().y, 0.0f);
}

TEST(Rebirth, APausedGameStallsTheSequence) {
    PursuerHarness h;
    h.startChase();
    h.frames(30);
    h.dieAndWaitForGameOver();
    h.logic->Pause(true);
    h.logic->playRebirthAnimation();
    const float angelY = h.rebirth->angel()->position().y;
    h.frames(120);
    EXPECT_TRUE(h.rebirth->isReviving());
    EXPECT_FLOAT_EQ(h.rebirth->angel()->position().y, angelY);
    EXPECT_TRUE(h.logic->IsOnGameOver());
    h.logic->Pause(false);
    EXPECT_GT(h.framesUntil([&] { return h.logic->isGameRunning(); }, 600), 0);
}

TEST(Rebirth, TheDebugKeyPaysTheRevivePriceWhenThePlayerCan) {
    PursuerHarness h;
    auto& keyObject = h.game.scene().createObject("DebugRevive");
    keyObject.addComponent<DebugRevive>(h.game);
    h.startChase();
    h.frames(30);
    // Before the run is over the key does nothing.
    h.platform.queueKey(engine::Key::Debug2);
    h.frame();
    EXPECT_FALSE(h.rebirth->isReviving());

    h.dieAndWaitForGameOver();
    const int hearts = h.shop->currentHearts();
    ASSERT_EQ(hearts, 5);
    h.platform.queueKey(engine::Key::Debug2);
    h.frame();
    EXPECT_TRUE(h.rebirth->isReviving());
    EXPECT_EQ(h.shop->currentHearts(), hearts - 1);
    EXPECT_TRUE(h.game.log().contains("Revive (F2): paid 1 golden heart"));
    ASSERT_GT(h.framesUntil([&] { return h.logic->isGameRunning(); }, 600), 0);

    // Without the hearts the revive still happens, unpaid, and the log says so.
    h.shop->substractHearts(h.shop->currentHearts());
    h.frames(10);
    h.dieAndWaitForGameOver();
    h.platform.queueKey(engine::Key::Debug2);
    h.frame();
    EXPECT_TRUE(h.rebirth->isReviving());
    EXPECT_EQ(h.shop->currentHearts(), 0);
    EXPECT_TRUE(h.game.log().contains("Revive (F2): not paid"));
    EXPECT_GT(h.framesUntil([&] { return h.logic->isGameRunning(); }, 600), 0);
    EXPECT_EQ(h.stats->getValue(Stats::USED_ONE_UP), 2);
}

// The whole game from its content: F2 after a game over revives the ape and the run goes on
// with its distance, statistics, missions and world difficulty.
TEST(Rebirth, OnTheMainSceneTheRunGoesOnWithItsMissionsAndDifficulty) {
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{5, {}, test::contentDir(), false, false}, marimboAssembly());
    game.log().setCapture(true);
    ASSERT_EQ(game.boot(), "");
    game.frame();
    // A player who has done the guided first run: the run counts from its start.
    game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
    auto* logic = game.instance<GameLogic>();
    auto* stats = game.instance<GameStats>();
    auto* missions = game.instance<MissionManager>();
    auto* scenes = game.instance<SceneManager>();
    auto* wave = game.instance<BananaWave>();
    ASSERT_TRUE(logic && stats && missions && scenes && wave);
    auto* character = dynamic_cast<MainCharacter*>(logic->mainCharacter());
    ASSERT_NE(character, nullptr);
    logic->startPlaying(true);
    for (int i = 0; i < 400 && !logic->IsOnGameOver(); ++i) {
        game.frame();
    }
    EXPECT_TRUE(wave->isChasing() || logic->IsOnGameOver());
    character->deathByTrip(false, false);
    for (int i = 0; i < 600 && !logic->IsOnGameOver(); ++i) {
        game.frame();
    }
    ASSERT_TRUE(logic->IsOnGameOver());
    const auto current = missions->getCurrentMissions(false);
    const int level = scenes->currentTerciaryLevel();
    const int distance = stats->getValue(Stats::DISTANCE);
    const float meters = logic->meters;

    platform.queueKey(engine::Key::Debug2);
    int frames = 0;
    while (!logic->isGameRunning() && frames < 600) {
        game.frame();
        ++frames;
    }
    ASSERT_TRUE(logic->isGameRunning());
    EXPECT_TRUE(game.log().contains("Revive (F2): paid 1 golden heart"));
    EXPECT_TRUE(character->hasBeenRived());
    EXPECT_EQ(stats->getValue(Stats::USED_ONE_UP), 1);
    EXPECT_GE(logic->meters, meters);
    EXPECT_LT(logic->meters, meters + 1.0f);
    EXPECT_GE(stats->getValue(Stats::DISTANCE), distance);
    EXPECT_EQ(missions->getCurrentMissions(false), current);
    EXPECT_EQ(scenes->currentTerciaryLevel(), level);
    EXPECT_TRUE(wave->isChasing());
}
