/*
 * Drives tweens through an interface harness in fixed 0.1 s frames and compares the animated
 * position, scale, rotation or alpha with values worked out by hand. The fixture builds a disabled
 * tween on a fresh object; a test then starts it with a play call, often after a reset, and reads
 * the object once frames have passed. The curves are checked apart from this, through the static
 * evaluate, which needs neither an object nor a frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTween.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;

namespace {

struct TweenFixture : ::testing::Test {
    test::UiHarness h;
    SceneObject* target = nullptr;

    // Each call makes a new object and points target at it, so a test with two tweens must save
    // the first object before the second call. The tween is disabled before its fields are set and
    // stays still until a play call starts it.
    UiTween& tween(TweenKind kind, Vec3 from, Vec3 to, float delay, float duration,
                   TweenStyle style = TweenStyle::Once, TweenCurve curve = TweenCurve::Linear) {
        target = &h.object("Target");
        auto& t = target->addComponent<UiTween>(h.root);
        t.setEnabled(false);
        t.kind = kind;
        t.from = from;
        t.to = to;
        t.delay = delay;
        t.duration = duration;
        t.style = style;
        t.curve = curve;
        return t;
    }
    // Runs the interface for `seconds` in frames of 0.1 s.
    void run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count; a quotient that falls just
        // under 6 would otherwise be cut to 5 frames.
        const int n = static_cast<int>(seconds / 0.1f + 0.5f);
        for (int i = 0; i < n; ++i) {
            h.frame(0.1f);
        }
    }
};

TEST_F(TweenFixture, EveryCurveStartsAtZeroAndEndsAtOne) {
    const TweenCurve curves[] = {TweenCurve::Linear,    TweenCurve::EaseIn,  TweenCurve::EaseOut,
                                 TweenCurve::EaseInOut, TweenCurve::BackOut, TweenCurve::Bounce};
    for (TweenCurve c : curves) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FLOAT_EQ(UiTween::evaluate(c, 0.0f), 0.0f);
        EXPECT_NEAR(UiTween::evaluate(c, 1.0f), 1.0f, 1e-5f);
    }
    // At the halfway point a square gives 0.5 * 0.5 = 0.25, and its mirror image gives 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(UiTween::evaluate(TweenCurve::EaseIn, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(UiTween::evaluate(TweenCurve::EaseOut, 0.5f), 0.75f);
    EXPECT_GT(UiTween::evaluate(TweenCurve::BackOut, 0.7f), 1.0f);  // it overshoots
}

TEST_F(TweenFixture, WaitsItsDelayThenRunsItsDurationAndFinishesOnce) {
    UiTween& t = tween(TweenKind::Position, {0, 0, 0}, {100, 50, 0}, 0.5f, 1.0f);
    int finished = 0;
    EventToken token = t.onFinished.add([&] { ++finished; });
    (void)token;
    t.resetToBeginning();
    t.playForward();
    run(0.4f);
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.0f);
    run(0.6f);  // 0.5 s into its duration
    EXPECT_NEAR(target->localPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(target->localPosition().y, 25.0f, 1e-3f);
    EXPECT_FALSE(t.isFinished());
    run(0.6f);
    EXPECT_FLOAT_EQ(target->localPosition().x, 100.0f);
    EXPECT_TRUE(t.isFinished());
    // Another second past the end would show up a finish event that is raised again on later
    // frames.
    run(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(t.totalLength(), 1.5f);
}

TEST_F(TweenFixture, BackwardFromMidwayReturnsToTheStartInTheTimeItTook) {
    UiTween& t = tween(TweenKind::Scale, {1, 1, 0}, {2, 3, 0}, 0.0f, 1.0f);
    t.resetToBeginning();
    t.playForward();
    run(0.4f);
    EXPECT_NEAR(target->transform().localScale.x, 1.4f, 1e-4f);
    // Turning round keeps the progress of 0.4, so 0.2 s backward leaves 0.2: x is 1 + 0.2 * 1 and
    // y is 1 + 0.2 * 2.
    t.playBackward();
    run(0.2f);
    EXPECT_NEAR(target->transform().localScale.x, 1.2f, 1e-4f);
    EXPECT_NEAR(target->transform().localScale.y, 1.4f, 1e-4f);
    EXPECT_FALSE(t.isFinished());
    run(0.2f);
    EXPECT_FLOAT_EQ(target->transform().localScale.x, 1.0f);
    EXPECT_TRUE(t.isFinished());
}

TEST_F(TweenFixture, FinishJumpsToTheEndOfItsDirection) {
    UiTween& t = tween(TweenKind::Rotation, {0, 0, 0}, {90, 0, 0}, 2.0f, 5.0f);
    int finished = 0;
    (void)t.onFinished.add([&] { ++finished; });
    t.resetToBeginning();
    t.playForward();
    // No frame runs in this test, so finish alone has to skip the delay and the duration, write
    // the end value and raise the event.
    t.finish();
    EXPECT_FLOAT_EQ(target->transform().localRotation, 90.0f);
    EXPECT_TRUE(t.isFinished());
    EXPECT_EQ(finished, 1);
    t.playBackward();
    t.finish();
    EXPECT_FLOAT_EQ(target->transform().localRotation, 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenFixture, LoopAndPingPongNeverFinish) {
    UiTween& loop = tween(TweenKind::Position, {0, 0, 0}, {10, 0, 0}, 0.0f, 1.0f, TweenStyle::Loop);
    SceneObject* loopObject = target;
    UiTween& pong =
        tween(TweenKind::Position, {0, 0, 0}, {10, 0, 0}, 0.0f, 1.0f, TweenStyle::PingPong);
    loop.playForward();
    pong.playForward();
    run(10.3f);
    EXPECT_FALSE(loop.isFinished());
    EXPECT_FALSE(pong.isFinished());
    EXPECT_NEAR(loopObject->localPosition().x, 3.0f, 1e-2f);  // 0.3 into its tenth round
    // Each leg of the ping-pong lasts 1 s. Eleven full legs put it on a backward one, 0.3 into it,
    // so x is 10 * (1 - 0.3).
    run(1.0f);
    EXPECT_NEAR(target->localPosition().x, 7.0f, 1e-2f);  // 11.3 s: on its way back
    EXPECT_FALSE(pong.playingForward());
    loop.finish();
    EXPECT_FALSE(loop.isFinished());
}

TEST_F(TweenFixture, OnlyAnEnabledTweenMoves) {
    UiTween& t = tween(TweenKind::Position, {0, 0, 0}, {10, 0, 0}, 0.0f, 1.0f);
    t.resetToBeginning();
    run(0.5f);
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.0f);
    t.playForward();
    // The half second spent inactive must not count as progress: the tween is at 5 after the next
    // half second, not at 10.
    target->setActive(false);
    run(0.5f);
    target->setActive(true);
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.0f);
    run(0.5f);
    EXPECT_NEAR(target->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenFixture, AlphaGoesToTheObjectsWidgetsOrElseToTheWidgetsBelowIt) {
    // For alpha only the x of from and to matters, here a fade from 1 to 0.
    UiTween& t = tween(TweenKind::Alpha, {1, 0, 0}, {0, 0, 0}, 0.0f, 1.0f);
    auto& a = h.object("A", {}, target).addComponent<UiSprite>(h.system, h.root);
    auto& b = h.object("B", {}, target).addComponent<UiSprite>(h.system, h.root);
    t.playForward();
    run(0.3f);
    EXPECT_NEAR(a.alpha, 0.7f, 1e-4f);
    EXPECT_NEAR(b.alpha, 0.7f, 1e-4f);
    // Adding a widget in the middle of the fade checks that the tween doesn't hold on to the
    // widgets it found earlier.
    auto& own = target->addComponent<UiSprite>(h.system, h.root);
    run(0.3f);
    EXPECT_NEAR(own.alpha, 0.4f, 1e-4f);
    EXPECT_NEAR(a.alpha, 0.7f, 1e-4f);  // the object has a widget now: only it fades
}

TEST_F(TweenFixture, AResetPutsTheStartBackAndRunsTheDelayAgain) {
    UiTween& t = tween(TweenKind::Position, {0, 0, 0}, {10, 0, 0}, 1.0f, 1.0f);
    t.playForward();
    run(1.5f);
    EXPECT_NEAR(target->localPosition().x, 5.0f, 1e-3f);
    // No frame runs before the next check, so the reset itself has to write the start value.
    t.resetToBeginning();
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.0f);  // waiting again
}

}  // namespace
