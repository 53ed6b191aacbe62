/*
 * Feeds presses, releases and swipes to a GestureSynth and reads back the touches it puts into an
 * Input, poll by poll. A request only changes the synth's state; the touches come out over the
 * following emit calls. Presses and finger swipes share one finger and so exclude each other,
 * while key swipes reach the Input as finished swipes beside it. The finger rests at the centre of
 * the size given to setScreen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/GestureSynth.h"

using mr::engine::GestureSynth;
using mr::engine::Input;
using mr::engine::Touch;
using mr::engine::TouchPhase;
using mr::engine::Vec2;

namespace {

// The synthetic finger's touches over `frames` polls, one entry per frame (empty: no touch).
std::vector<std::vector<Touch>> run(GestureSynth& synth, int frames) {
    std::vector<std::vector<Touch>> out;
    // The Input is new for each call but the synth is the caller's, so a gesture begun in one run
    // goes on in the next.
    Input input;
    for (int i = 0; i < frames; ++i) {
        // Has to come before emit, so that the entry stored below holds the touches of this poll
        // alone. The stored entry is a copy that later polls do not change.
        input.beginFrame();
        synth.emit(input);
        out.push_back(input.touches());
    }
    return out;
}

// Joins all frames into one list. A poll without a touch leaves no trace, so this shows the order
// of phases but not the gaps between them.
std::vector<TouchPhase> phases(const std::vector<std::vector<Touch>>& frames) {
    std::vector<TouchPhase> out;
    for (const auto& f : frames) {
        for (const Touch& t : f) {
            out.push_back(t.phase);
        }
    }
    return out;
}

}  // namespace

TEST(GestureSynth, PressHoldsTheFingerAtTheCentreUntilRelease) {
    GestureSynth synth;
    synth.setScreen(800, 600);
    synth.press();
    auto held = run(synth, 3);
    EXPECT_FALSE(synth.idle());
    synth.release();
    auto after = run(synth, 2);

    using P = TouchPhase;
    EXPECT_EQ(phases(held), (std::vector<P>{P::Began, P::Stationary, P::Stationary}));
    EXPECT_EQ(phases(after), (std::vector<P>{P::Ended}));
    // Half of 800x600 is (400, 300). The finger has to be there when it lands, while it is held
    // and when it lifts.
    for (const auto& frame : {held[0], held[2], after[0]}) {
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].position, (Vec2{400, 300}));
        EXPECT_EQ(frame[0].fingerId, GestureSynth::kFingerId);
    }
    EXPECT_TRUE(synth.idle());
}

TEST(GestureSynth, PressAndReleaseBeforeAPollStillDeliverBothPhases) {
    GestureSynth synth;
    synth.press();
    synth.release();
    using P = TouchPhase;
    // The calls came before any poll, yet neither phase is lost. Polling four times also shows
    // that nothing follows Ended.
    EXPECT_EQ(phases(run(synth, 4)), (std::vector<P>{P::Began, P::Ended}));
    EXPECT_TRUE(synth.idle());
}

TEST(GestureSynth, SwipeMovesTheFingerByTheDistanceOverThreeFrames) {
    struct Case {
        GestureSynth::Swipe direction;
        Vec2 unit;  // y up: a swipe down moves to smaller y
    };
    const Case cases[] = {
        {GestureSynth::Swipe::Right, {1, 0}},
        {GestureSynth::Swipe::Left, {-1, 0}},
        {GestureSynth::Swipe::Down, {0, -1}},
        {GestureSynth::Swipe::Up, {0, 1}},
    };
    for (const Case& c : cases) {
        GestureSynth synth;
        synth.setScreen(1280, 720);
        // The distance is split evenly over the three moves: 105 / 3 = 35 a frame, giving 35, 70
        // and 105. Ended repeats the last position.
        synth.swipe(c.direction, 105.0f);
        // One poll more than the five touches of a swipe, to see the finger gone afterwards.
        const auto frames = run(synth, 6);
        const Vec2 centre{640, 360};
        const std::vector<std::pair<TouchPhase, float>> expected = {{TouchPhase::Began, 0.0f},
                                                                    {TouchPhase::Moved, 35.0f},
                                                                    {TouchPhase::Moved, 70.0f},
                                                                    {TouchPhase::Moved, 105.0f},
                                                                    {TouchPhase::Ended, 105.0f}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(frames[i].size(), 1u) << "frame " << i;
            EXPECT_EQ(frames[i][0].phase, expected[i].first) << "frame " << i;
            // For a swipe down, frame 2 is expected at 360 - 70 = 290 in y, with x still 640.
            const Vec2 want = centre + c.unit * expected[i].second;
            EXPECT_NEAR(frames[i][0].position.x, want.x, 1e-3f) << "frame " << i;
            EXPECT_NEAR(frames[i][0].position.y, want.y, 1e-3f) << "frame " << i;
        }
        EXPECT_TRUE(frames[5].empty());
        EXPECT_TRUE(synth.idle());
    }
}

TEST(GestureSynth, OneGestureAtATime) {
    using P = TouchPhase;
    // A swipe while the finger is held is dropped; the hold goes on.
    GestureSynth held;
    held.press();
    held.swipe(GestureSynth::Swipe::Right, 90.0f);
    EXPECT_EQ(phases(run(held, 3)), (std::vector<P>{P::Began, P::Stationary, P::Stationary}));

    // A press or a second release during a swipe changes nothing of it.
    GestureSynth swiping;
    // Everything here is requested before the first poll, so a swipe counts as running from the
    // call and not from its first touch.
    swiping.swipe(GestureSynth::Swipe::Down, 90.0f);
    swiping.press();
    swiping.release();
    swiping.swipe(GestureSynth::Swipe::Right, 90.0f);
    EXPECT_EQ(phases(run(swiping, 8)),
              (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Ended}));
    EXPECT_TRUE(swiping.idle());

    // A release with nothing held emits nothing.
    GestureSynth idle;
    idle.release();
    EXPECT_TRUE(phases(run(idle, 2)).empty());
}

TEST(GestureSynth, TheCentreFollowsTheScreenSize) {
    GestureSynth synth;
    synth.setScreen(1920, 1080);
    synth.press();
    auto frames = run(synth, 1);
    // There is no new press: the finger already held moves to the new centre.
    synth.setScreen(1000, 500);
    auto later = run(synth, 1);
    EXPECT_EQ(frames[0][0].position, (Vec2{960, 540}));
    EXPECT_EQ(later[0][0].position, (Vec2{500, 250}));
}

TEST(GestureSynth, AKeySwipeIsAWholeSwipeWithNoFinger) {
    using S = GestureSynth::Swipe;
    // Alone, and while the finger of a held key is down: one swipe in the next poll, no
    // touch of its own, and the held finger carries on untouched.
    for (bool holding : {false, true}) {
        GestureSynth synth;
        if (holding) {
            synth.press();
        }
        // Two key swipes before one poll both arrive in it, in the order of the calls, whereas a
        // second finger swipe would be dropped.
        synth.keySwipe(S::Down);
        synth.keySwipe(S::Right);
        // One Input serves all three polls, so the empty later entries show that beginFrame drops
        // the swipes of the poll before.
        Input input;
        std::vector<std::vector<S>> swipes;
        std::vector<TouchPhase> touches;
        for (int i = 0; i < 3; ++i) {
            input.beginFrame();
            synth.emit(input);
            swipes.push_back(input.swipes());
            for (const Touch& t : input.touches()) {
                touches.push_back(t.phase);
            }
        }
        EXPECT_EQ(swipes, (std::vector<std::vector<S>>{{S::Down, S::Right}, {}, {}})) << holding;
        if (holding) {
            EXPECT_EQ(touches, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                                        TouchPhase::Stationary}));
        } else {
            EXPECT_TRUE(touches.empty());
            EXPECT_TRUE(synth.idle());
        }
    }
}
