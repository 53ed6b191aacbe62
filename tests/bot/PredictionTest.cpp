// The bot's look-ahead and the real movement controller share one physics step: played on
// the real game, a jump, a glide, a fast fall and the landings come out frame by frame as
// the bot predicted them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/PieceTrial.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

using G = AutoPlayer::Gesture;

struct Played {
    engine::Vec2 position;
    engine::Vec2 velocity;
    PlayerStates state;
};

const char* stateName(PlayerStates s) {
    switch (s) {
        case PlayerStates::Run:
            return "Run";
        case PlayerStates::Jump:
            return "Jump";
        case PlayerStates::Tackle:
            return "Tackle";
        case PlayerStates::FastFall:
            return "FastFall";
        case PlayerStates::Fly:
            return "Fly";
        case PlayerStates::Rope:
            return "Rope";
        case PlayerStates::Swim:
            return "Swim";
        case PlayerStates::Dead:
            return "Dead";
    }
    return "?";
}

}  // namespace

TEST(AutoPlayerPrediction, FollowsTheControllerFrameByFrameThroughJumpGlideAndFastFall) {
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.seed = 5;
    options.contentDir = test::contentDir();
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    ASSERT_EQ(game.boot(), "");
    game.frame();  // the profile is read as the game starts
    game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                         ProfileManager::TURNED_OFF);  // the normal world
    AutoPlayer bot(game, platform.gestures());
    const GameLogic* logic = game.find<GameLogic>();
    ASSERT_NE(logic, nullptr);

    // Through the menu with the bot's taps, then let the start sequence run out until the
    // ape runs on the ground by itself.
    const MoveController* mc = nullptr;
    int runningFrames = 0;
    for (int i = 0; i < 3000 && runningFrames < 30; ++i) {
        if (!logic->isGameRunning()) {
            bot.step();
        }
        game.frame();
        const engine::SceneObject* o = logic->mainCharacterObject();
        const MainCharacter* ape = o ? o->getComponent<MainCharacter>() : nullptr;
        mc = ape ? ape->moveController() : nullptr;
        const bool runs = logic->isGameRunning() && mc && !mc->isPlayerStopped() &&
                          mc->getMoveState() == PlayerStates::Run && mc->isTouchingPlatform();
        runningFrames = runs ? runningFrames + 1 : 0;
    }
    ASSERT_EQ(runningFrames, 30) << "the run never got going";
    ASSERT_TRUE(platform.gestures().idle());

    // A tap jump, a press held into a glide once the ape comes down, a release, a second
    // jump from the ground, a fast fall out of it, and the runs after each landing.
    const std::vector<AutoPlayer::Event> script = {
        {0, G::Press},  {1, G::Release},  {30, G::Press},      {60, G::Release},
        {85, G::Press}, {86, G::Release}, {100, G::SwipeDown},
    };
    // Within the stretch of world already laid out when the prediction is made.
    constexpr int FRAMES = 130;
    std::vector<AutoPlayer::PredictedFrame> predicted;
    bot.predict(script, FRAMES, predicted);
    ASSERT_EQ(predicted.size(), static_cast<std::size_t>(FRAMES)) << "the bot foresees a death";

    // The same gestures through the real touch path, as the bot gives them.
    std::vector<Played> played;
    for (int f = 0; f < FRAMES; ++f) {
        for (const AutoPlayer::Event& e : script) {
            if (e.at != f) {
                continue;
            }
            switch (e.gesture) {
                case G::Press:
                    platform.gestures().press();
                    break;
                case G::Release:
                    platform.gestures().release();
                    break;
                case G::SwipeDown:
                    platform.gestures().swipe(engine::GestureSynth::Swipe::Down, 400.0f);
                    break;
                case G::SwipeRight:
                    platform.gestures().swipe(engine::GestureSynth::Swipe::Right, 400.0f);
                    break;
            }
        }
        game.frame();
        played.push_back({mc->position(), mc->getVelocity(), mc->getMoveState()});
    }

    // The sequence did what it says: airborne, gliding sink, a fast fall, back on the ground.
    bool jumped = false, glided = false, fastFell = false;
    for (const Played& p : played) {
        jumped = jumped || p.state == PlayerStates::Jump;
        glided = glided ||
                 (p.state == PlayerStates::Jump && p.velocity.y < -1.0f && p.velocity.y > -3.0f);
        fastFell = fastFell || p.state == PlayerStates::FastFall;
    }
    EXPECT_TRUE(jumped && glided && fastFell);
    EXPECT_EQ(played.back().state, PlayerStates::Run) << "landed after the fast fall";

    int mismatches = 0;
    for (int f = 0; f < FRAMES && mismatches < 5; ++f) {
        const AutoPlayer::PredictedFrame& want = predicted[static_cast<std::size_t>(f)];
        const Played& got = played[static_cast<std::size_t>(f)];
        const bool same = want.state == got.state &&
                          std::abs(want.position.x - got.position.x) < 1e-4f &&
                          std::abs(want.position.y - got.position.y) < 1e-4f &&
                          std::abs(want.velocity.x - got.velocity.x) < 1e-4f &&
                          std::abs(want.velocity.y - got.velocity.y) < 1e-4f;
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "frame " << f << ": predicted " << stateName(want.state) << " at ("
                          << want.position.x << ", " << want.position.y << ") moving ("
                          << want.velocity.x << ", " << want.velocity.y << "), played "
                          << stateName(got.state) << " at (" << got.position.x << ", "
                          << got.position.y << ") moving (" << got.velocity.x << ", "
                          << got.velocity.y << ")";
        }
    }
}

namespace {

// The bot's prediction of a ride's moves against the real controller, on the ride's own
// scene piece: the gestures of `script` through the real touch path, frame by frame.
// Returns the frames as played.
std::vector<Played> expectPredictionHolds(const char* key, eArea area, int category,
                                          const std::vector<AutoPlayer::Event>& script,
                                          int frames) {
    std::vector<Played> played;
    PieceTrial::Setup s;
    s.contentDir = test::contentDir();
    s.key = key;
    s.area = area;
    s.category = category;
    s.speed = 6.0f;
    PieceTrial trial(s);
    const PieceTrial::Result r = trial.prepare();
    if (!r.skipped.empty()) {
        ADD_FAILURE() << r.skipped;
        return played;
    }
    EXPECT_EQ(r.how, "");
    Game& game = trial.game();
    MainCharacter* ape = trial.ape();
    if (!r.how.empty() || !ape) {
        return played;
    }
    // Let the gestures of the set-up finish.
    trial.bot().liftFinger();
    for (int i = 0; i < 30; ++i) {
        game.frame();
    }
    const MoveController* mc = ape->moveController();
    std::vector<AutoPlayer::PredictedFrame> predicted;
    trial.bot().predict(script, frames, predicted);
    if (!mc || predicted.size() != static_cast<std::size_t>(frames)) {
        ADD_FAILURE() << "the bot foresees a death";
        return played;
    }
    int mismatches = 0;
    for (int f = 0; f < frames && mismatches < 5; ++f) {
        for (const AutoPlayer::Event& e : script) {
            if (e.at != f) {
                continue;
            }
            engine::GestureSynth& finger = trial.fingers();
            switch (e.gesture) {
                case G::Press:
                    finger.press();
                    break;
                case G::Release:
                    finger.release();
                    break;
                case G::SwipeDown:
                    finger.swipe(engine::GestureSynth::Swipe::Down, 400.0f);
                    break;
                case G::SwipeRight:
                    finger.swipe(engine::GestureSynth::Swipe::Right, 400.0f);
                    break;
            }
        }
        game.frame();
        const AutoPlayer::PredictedFrame& want = predicted[static_cast<std::size_t>(f)];
        const engine::Vec2 p = mc->position();
        const engine::Vec2 v = mc->getVelocity();
        played.push_back({p, v, mc->getMoveState()});
        const bool same =
            want.state == mc->getMoveState() && std::abs(want.position.x - p.x) < 1e-3f &&
            std::abs(want.position.y - p.y) < 1e-3f && std::abs(want.velocity.y - v.y) < 1e-3f;
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << key << " frame " << f << ": predicted " << stateName(want.state)
                          << " at (" << want.position.x << ", " << want.position.y << ") moving ("
                          << want.velocity.x << ", " << want.velocity.y << "), played "
                          << stateName(mc->getMoveState()) << " at (" << p.x << ", " << p.y
                          << ") moving (" << v.x << ", " << v.y << ")";
        }
    }
    return played;
}

}  // namespace

TEST(AutoPlayerPrediction, FollowsTheToucansFlapsUnderItsLimit) {
    // Flaps close together climb into the height limit; then it sinks and flaps again.
    const std::vector<AutoPlayer::Event> script = {
        {0, G::Press},  {1, G::Release},  {8, G::Press},  {9, G::Release},
        {16, G::Press}, {17, G::Release}, {60, G::Press}, {61, G::Release},
    };
    expectPredictionHolds("jungle/c10_d0_18", eArea::JUNGLE, 10, script, 90);
}

TEST(AutoPlayerPrediction, FollowsTheSwimmersStrokesAndDive) {
    // Three quick strokes, a fourth after them, a dive, a stroke out of it.
    const std::vector<AutoPlayer::Event> script = {
        {0, G::Press},      {1, G::Release},  {10, G::Press},   {11, G::Release},
        {20, G::Press},     {21, G::Release}, {30, G::Press},   {31, G::Release},
        {60, G::SwipeDown}, {85, G::Press},   {86, G::Release},
    };
    expectPredictionHolds("underwater/c1_d0_00", eArea::UNDERWATER, 1, script, 110);
}

TEST(AutoPlayerPrediction, FollowsTheBoarsJumpsWithoutAGlide) {
    // The boar does not glide: a press held through the fall comes down at full speed.
    const std::vector<AutoPlayer::Event> script = {
        {0, G::Press}, {40, G::Release}, {60, G::Press}, {61, G::Release}, {72, G::SwipeDown},
    };
    expectPredictionHolds("cave/c11_d0_25", eArea::CAVE, 11, script, 100);
}

TEST(AutoPlayerPrediction, FollowsTheSnakeAlongTheRopesThroughJumpsAndADrop) {
    // On the start canopy: a jump held into a glide that comes down on the rope line, a
    // tap jump; over the bridge onto the piece's ropes; a drop onto its lower rope (which
    // the fast fall's gap lets catch), along it under the plant on the upper rope and up
    // its slope, and a jump from the slope.
    const std::vector<AutoPlayer::Event> script = {
        {0, G::Press},       {40, G::Release}, {70, G::Press},    {71, G::Release},
        {205, G::SwipeDown}, {300, G::Press},  {301, G::Release},
    };
    const std::vector<Played> played =
        expectPredictionHolds("beach/c21_d2_canopy1", eArea::BEACH, 21, script, 340);
    ASSERT_EQ(played.size(), 340u);
    // The rope line's heights: the upper rope where the ride starts, the lower one 1 below.
    const float upper = played[50].position.y;
    bool fastFell = false, onLower = false, onSlope = false;
    for (const Played& p : played) {
        fastFell = fastFell || p.state == PlayerStates::FastFall;
        const bool riding = p.state == PlayerStates::Run;
        onLower = onLower || (riding && std::abs(p.position.y - (upper - 1.0f)) < 0.01f);
        onSlope = onSlope || (riding && p.position.y > upper - 0.9f && p.position.y < upper - 0.1f);
    }
    EXPECT_EQ(played[50].state, PlayerStates::Run) << "back on the rope after the glide";
    EXPECT_TRUE(fastFell && onLower && onSlope);
    EXPECT_EQ(played.back().state, PlayerStates::Run) << "caught the rope after the last jump";
}
