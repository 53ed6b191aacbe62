#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/player/InputManager.h"

using mr::InputManager;
using mr::engine::Touch;
using mr::engine::TouchPhase;
using mr::engine::Vec2;

namespace {

// A game with only the input manager, driven frame by frame with scripted touches.
// At 100 dpi a centimetre is 39.37 px: a vertical swipe needs 11.8 px, horizontal 23.6 px.
class InputHarness {
  public:
    explicit InputHarness(float dpi = 100.0f) {
        platform.setScreenDpi(dpi);
        auto& o = game.scene().createObject("Input");
        input = &o.addComponent<InputManager>(game);
        game.engine().onFrame.add([this] { input->updateInput(); });
        input->onTapEvent.add([this](Vec2) { log.push_back("tap"); });
        input->onPressEvent.add([this](Vec2) { log.push_back("press"); });
        input->onReleaseEvent.add([this] { log.push_back("release"); });
        input->onSwipeEventDown.add([this] {
            log.push_back("down");
            return acceptDown;
        });
        input->onSwipeEventRight.add([this] {
            log.push_back("right");
            return acceptRight;
        });
        game.frame();  // runs start(): thresholds from the density
    }

    float cm(float centimetres) const { return centimetres * input->pixelsPerCentimetre(); }

    void touch(TouchPhase phase, Vec2 pos, int finger = 1) {
        platform.queueTouch({finger, phase, pos});
        game.frame();
    }
    void idleFrames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }

    mr::engine::HeadlessPlatform platform;
    mr::Game game{platform, mr::GameOptions{1, {}, {}, false, false}, mr::marimboAssembly()};
    InputManager* input = nullptr;
    std::vector<std::string> log;
    bool acceptDown = true;
    bool acceptRight = true;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(InputManager, ThresholdsFollowTheScreenDensityWithAFallback) {
    InputHarness known(254.0f);  // 100 px per cm
    EXPECT_FLOAT_EQ(known.input->verticalDistancePixels(), 30.0f);
    EXPECT_FLOAT_EQ(known.input->horizontalDistancePixels(), 60.0f);
    InputHarness unknown(0.0f);  // 70 px per cm
    EXPECT_FLOAT_EQ(unknown.input->verticalDistancePixels(), 21.0f);
    EXPECT_FLOAT_EQ(unknown.input->horizontalDistancePixels(), 42.0f);
}

TEST(InputManager, FingerDownIsATapThenAPress) {
    InputHarness h;
    h.touch(TouchPhase::Began, {100, 100});
    h.touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(h.log, (Log{"tap", "press", "release"}));
}

TEST(InputManager, HalfTheSwipeDistanceIsEnoughAtRelease) {
    InputHarness lifted;
    lifted.touch(TouchPhase::Began, {100, 100});
    lifted.touch(TouchPhase::Moved, {100, 100 - lifted.cm(0.2f)});
    EXPECT_EQ(lifted.log, (Log{"tap", "press"}));  // 0.2 cm < 0.3 cm: nothing yet
    lifted.touch(TouchPhase::Ended, {100, 100 - lifted.cm(0.2f)});
    EXPECT_EQ(lifted.log, (Log{"tap", "press", "down", "release", "release"}));
}

TEST(InputManager, DiagonalTieCountsAsVerticalAndBelowThresholdDoesNothing) {
    InputHarness h;
    h.touch(TouchPhase::Began, {100, 100});
    h.touch(TouchPhase::Moved, {100 + h.cm(0.25f), 100 - h.cm(0.25f)});
    EXPECT_EQ(h.log, (Log{"tap", "press"}));
    // Lifting makes it a swipe at half distance; the tie went to the vertical: down.
    h.touch(TouchPhase::Ended, {100 + h.cm(0.25f), 100 - h.cm(0.25f)});
    EXPECT_EQ(h.log, (Log{"tap", "press", "down", "release", "release"}));
}

TEST(InputManager, SlowDragRestartsItsMeasurementAndSkipsTheReleaseCheck) {
    InputHarness h;
    h.touch(TouchPhase::Began, {100, 100});
    h.touch(TouchPhase::Moved, {100, 100 - h.cm(0.2f)});
    h.idleFrames(40);  // 0.67 s later
    // Only this step counts now: 0.1 cm, not 0.3 cm.
    h.touch(TouchPhase::Moved, {100, 100 - h.cm(0.3f)});
    h.touch(TouchPhase::Ended, {100, 100 - h.cm(0.3f)});
    EXPECT_EQ(h.log, (Log{"tap", "press", "release"}));
}

TEST(InputManager, AfterAnAcceptedSwipeTheRestOfTheTouchIsIgnored) {
    InputHarness h;
    h.touch(TouchPhase::Began, {100, 100});
    h.touch(TouchPhase::Moved, {100 + h.cm(0.7f), 100});
    h.touch(TouchPhase::Moved, {100 + h.cm(0.7f), 100 - h.cm(1.0f)});
    h.touch(TouchPhase::Ended, {100 + h.cm(0.7f), 100 - h.cm(1.0f)});
    EXPECT_EQ(h.log, (Log{"tap", "press", "right", "release", "release"}));
}

TEST(InputManager, RefusedSwipeClearsTheMovementAndTheFingerCanSwipeAgain) {
    InputHarness h;
    h.acceptRight = false;  // the power dash is not ready
    h.touch(TouchPhase::Began, {100, 100});
    h.touch(TouchPhase::Moved, {100 + h.cm(0.7f), 100});
    // The accumulated 0.7 cm right was cleared, so 0.35 cm down is vertical and enough.
    h.touch(TouchPhase::Moved, {100 + h.cm(0.7f), 100 - h.cm(0.35f)});
    EXPECT_EQ(h.log, (Log{"tap", "press", "right", "down", "release"}));
}

TEST(InputManager, OnlyTheLastFingerDownMovesButAnyReleaseFires) {
    InputHarness h;
    h.touch(TouchPhase::Began, {100, 100}, 1);
    h.touch(TouchPhase::Began, {300, 100}, 2);
    h.touch(TouchPhase::Moved, {100, 100 - h.cm(1.0f)}, 1);  // not the last finger
    h.touch(TouchPhase::Ended, {100, 100 - h.cm(1.0f)}, 1);
    EXPECT_EQ(h.log, (Log{"tap", "press", "tap", "press", "release"}));
}

TEST(InputManager, DisablingEmptiesTapAndSwipeListsButKeepsPressAndRelease) {
    InputHarness h;
    h.input->setEnabled(false);
    EXPECT_TRUE(h.input->onTapEvent.empty());
    EXPECT_TRUE(h.input->onSwipeEventDown.empty());
    EXPECT_TRUE(h.input->onSwipeEventRight.empty());
    EXPECT_EQ(h.input->onPressEvent.size(), 1u);
    EXPECT_EQ(h.input->onReleaseEvent.size(), 1u);
}

// A drawn swipe starts with a finger going down, which is a tap and a press as on a touch
// screen. A key's or a button's swipe arrives whole: the swipe, and the release that an
// accepted swipe brings, but never a tap (Down on the ground must not jump).
TEST(InputManager, AKeySwipeIsASwipeOnlyADrawnSwipeStartsWithATap) {
    using S = mr::engine::GestureSynth::Swipe;
    struct Case {
        bool drawn;
        S direction;
        bool accept;
        Log expected;
    };
    const Case cases[] = {
        {true, S::Down, true, {"tap", "press", "down", "release", "release"}},
        {false, S::Down, true, {"down", "release"}},
        {false, S::Down, false, {"down"}},
        {false, S::Right, true, {"right", "release"}},
        {false, S::Left, true, {}},  // no handler
    };
    for (const Case& c : cases) {
        InputHarness h(0.0f);
        h.acceptDown = h.acceptRight = c.accept;
        if (c.drawn) {
            h.platform.gestures().swipe(c.direction, 1.5f * 70.0f);
        } else {
            h.platform.gestures().keySwipe(c.direction);
        }
        h.idleFrames(6);
        EXPECT_EQ(h.log, c.expected)
            << (c.drawn ? "drawn " : "key ") << static_cast<int>(c.direction);
    }
}

// A finger that goes down over an interface control belongs to the interface until it
// lifts: no tap, press, swipe or release; another finger elsewhere still plays.
TEST(InputManager, ATouchThatBeginsOverTheInterfaceMakesNoGesture) {
    InputHarness h;
    h.game.input().setOverUIQuery([](Vec2 p) { return p.x < 50.0f; });
    h.touch(TouchPhase::Began, {20, 100}, 3);
    h.touch(TouchPhase::Moved, {20 + h.cm(2.0f), 100}, 3);  // a swipe right, off the control
    h.touch(TouchPhase::Ended, {20 + h.cm(2.0f), 100}, 3);
    EXPECT_EQ(h.log, Log{});
    h.touch(TouchPhase::Began, {200, 100}, 4);
    h.touch(TouchPhase::Ended, {200, 100}, 4);
    EXPECT_EQ(h.log, (Log{"tap", "press", "release"}));
    // The first finger's slot is free again: a new touch there is the interface's too.
    h.touch(TouchPhase::Began, {20, 100}, 3);
    h.touch(TouchPhase::Ended, {20, 100}, 3);
    EXPECT_EQ(h.log, (Log{"tap", "press", "release"}));
}
