#include <gtest/gtest.h>

#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

using namespace mr;
using S = engine::GestureSynth::Swipe;

namespace {

// The whole game booted from content/, in a run, with the keys' gestures as the desktop
// backends deliver them.
struct KeyRun {
    KeyRun() {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();
        // A player who has done the guided first run: every gesture from the start.
        game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                             ProfileManager::TURNED_OFF);
        logic = game.instance<GameLogic>();
        stats = game.instance<GameStats>();
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
    }
    bool runningOnTheGround() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            game.frame();
        }
        ape->hasExtraLives(true);
        for (int i = 0; i < 60; ++i) {
            game.frame();
        }
        return ape->getMoveState() == PlayerStates::Run;
    }
    float heightAboveGround() const {
        return ape->getPosition().y - ape->moveController()->groundHeight();
    }

    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{4, {}, test::contentDir(), false, false}, marimboAssembly()};
    std::string problem;
    GameLogic* logic = nullptr;
    GameStats* stats = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace

// The keyboard's Down on the ground is a refused fast fall, not a jump; in the air it
// fast-falls at once.
TEST(KeyControls, DownIsAFastFallNeverAJump) {
    KeyRun r;
    ASSERT_EQ(r.problem, "");
    ASSERT_NE(r.ape, nullptr);
    ASSERT_TRUE(r.runningOnTheGround());
    const int jumps = r.stats->getValue(Stats::JUMPS_PLAYER);
    r.platform.gestures().keySwipe(S::Down);
    for (int i = 0; i < 20; ++i) {
        r.game.frame();
        EXPECT_EQ(r.ape->getMoveState(), PlayerStates::Run) << "frame " << i;
        EXPECT_LT(r.heightAboveGround(), 0.05f) << "frame " << i;
    }
    EXPECT_EQ(r.stats->getValue(Stats::JUMPS_PLAYER), jumps);

    // In the air, high enough: the same key fast-falls.
    r.platform.queueTouch({1, engine::TouchPhase::Began, {640, 360}});
    r.game.frame();
    r.platform.queueTouch({1, engine::TouchPhase::Ended, {640, 360}});
    int frames = 0;
    while (r.heightAboveGround() < 1.0f && frames++ < 60) {
        r.game.frame();
    }
    ASSERT_GE(r.heightAboveGround(), 1.0f);
    r.platform.gestures().keySwipe(S::Down);
    r.game.frame();
    EXPECT_EQ(r.ape->getMoveState(), PlayerStates::FastFall);
    EXPECT_EQ(r.stats->getValue(Stats::JUMPS_PLAYER), jumps + 1);  // the tap's jump only
}
