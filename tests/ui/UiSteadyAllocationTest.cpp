// Counts heap allocations while a screen of the interface runs: looping tweens, taps on
// buttons, drags of a scroll view with momentum and spring-back, a clock and a bar filling.
#include <gtest/gtest.h>

#include "engine/ui/UiProgressBar.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiTween.h"
#include "support/AllocationCounter.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;

namespace {

// The counter is switched on only after a warm-up, so storage that grows to its working size in
// the first rounds is not counted. The checks at the end make sure the screen was really being
// used while the count stayed at zero.
TEST(UiSteadyFrame, AScreenThatMovesAndIsTouchedAllocatesNothing) {
    test::UiHarness h;
    h.directTouches = true;
    // The recorder copies vertices into a new vector for each geometry draw, which would itself be
    // counted.
    h.headlessDrawing = true;
    // The headless renderer draws textures it made.
    const TextureId texture = h.platform.renderer().createTexture(200, 100, nullptr);
    for (Sprite* s : {&h.normal, &h.pressed, &h.disabled}) {
        s->texture = texture;
    }

    int clicks = 0;
    UiButton& play = h.button("Play", {-400, 0}, {120, 60});
    (void)play.onClick.add([&] { ++clicks; });
    play.border = {5, 5, 5, 5};

    SceneObject& list = h.object("List", {200, 0});
    SceneObject& content = h.object("Content", {}, &list);
    auto& view = list.addComponent<UiScrollView>(h.system, h.root);
    view.size = {300, 300};
    // Thirty rows of 50 make 1500 of content in a view of 300, which leaves 1200 to scroll.
    for (int i = 0; i < 30; ++i) {
        UiButton& row = h.button("Row", {0, 125.0f - 50.0f * i}, {280, 50}, 1, &content);
        (void)row.onClick.add([&] { ++clicks; });
    }
    view.resetPosition();
    int touchesHeard = 0;
    (void)h.root.onTargetTouch.add([&](const Touch&, UiWidget&) { ++touchesHeard; });

    // Sets up a tween and starts it after its fields are filled in. At 0.7 seconds a run takes 42
    // frames, so the looping and ping-pong styles turn over many times while allocations are
    // counted.
    auto addTween = [&](SceneObject& o, TweenKind kind, Vec3 from, Vec3 to, TweenStyle style) {
        auto& t = o.addComponent<UiTween>(h.root);
        t.kind = kind;
        t.from = from;
        t.to = to;
        t.duration = 0.7f;
        t.style = style;
        t.playForward();
    };
    addTween(play.gameObject(), TweenKind::Scale, {1, 1, 0}, {1.2f, 1.2f, 0}, TweenStyle::PingPong);
    addTween(list, TweenKind::Alpha, {1, 0, 0}, {0.5f, 0, 0}, TweenStyle::PingPong);
    SceneObject& spinner = h.object("Spinner", {-400, 200});
    auto& clock = spinner.addComponent<UiSprite>(h.system, h.root);
    clock.sprite = &h.normal;
    clock.fillMethod = FillMethod::Radial360;
    addTween(spinner, TweenKind::Rotation, {0, 0, 0}, {360, 0, 0}, TweenStyle::Loop);
    SceneObject& barObject = h.object("Bar", {0, -250});
    auto& fill = h.object("Fill", {}, &barObject).addComponent<UiSprite>(h.system, h.root);
    fill.sprite = &h.normal;
    fill.size = {400, 30};
    auto& bar = barObject.addComponent<UiProgressBar>();
    bar.foreground = &fill;

    // One round is 30 frames: 2 for the tap, 8 for the drag with its start and lift, and 20 for
    // the loop.
    auto play30 = [&](int round) {
        h.tap({-400, 0});
        h.drag({200, -100}, {200, round % 2 ? 120.0f : -60.0f}, 6);  // flicks both ways
        for (int i = 0; i < 20; ++i) {
            // Steps from 0.00 to 0.99 and wraps every five rounds: round 4 ends at 99 and round 5
            // starts at 0 again.
            clock.fillAmount = static_cast<float>((round * 20 + i) % 100) / 100.0f;
            bar.setValue(clock.fillAmount);
            h.frames(1);
        }
    };
    for (int round = 0; round < 10; ++round) {  // warm-up: every list has its size
        play30(round);
    }
    const int clicksBefore = clicks;
    g_allocations = 0;
    g_counting = true;
    for (int round = 0; round < 30; ++round) {
        play30(round);
    }
    // Counting stops before the checks, because the test library may allocate.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Each round taps the button once. The drag starts on the list, so a drag wrongly taken as a
    // click would push the count above 30.
    EXPECT_EQ(clicks - clicksBefore, 30);  // every tap on the button, no drag of the list
    // Zero allocations would mean little if nothing had been drawn, so the last frame must have
    // real draw calls.
    EXPECT_GT(h.platform.renderer().drawCallsLastFrame(), 5);
    EXPECT_GT(touchesHeard, 0);
}

}  // namespace
