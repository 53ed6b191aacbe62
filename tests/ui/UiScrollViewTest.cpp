/*
 * Drives scroll views and clip panels with simulated fingers and checks where the content comes to
 * rest, which buttons are clicked, and which sprites and clip rectangles reach the recording
 * renderer. Positions are interface pixels with y growing upwards, so a finger moving up raises
 * the content's y and shows lower rows. A touch runs a whole frame, which means the number of
 * moves in a drag also sets the finger's speed. Tests that lift the finger let the view settle
 * before checking its final position.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiClipPanel.h"
#include "engine/ui/UiScrollView.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;

namespace {

// A view 200 x 200 around (0, 0) over ten rows of 50 (500 high): the content's y runs
// from 0 (first row at the top) to 300 (last row at the bottom).
struct ScrollFixture : ::testing::Test {
    test::UiHarness h;
    UiScrollView* view = nullptr;
    SceneObject* content = nullptr;
    std::vector<UiButton*> rows;
    int clicks = 0;

    // Row i is centred at 75 - 50i, so row 0 spans 50 to 100 and row 9 spans -400 to -350. That
    // makes 500 of content in a view of 200, leaving 300 to scroll.
    ScrollFixture() {
        SceneObject& v = h.object("List");
        content = &h.object("Content", {}, &v);
        view = &v.addComponent<UiScrollView>(h.system, h.root);
        view->size = {200, 200};
        for (int i = 0; i < 10; ++i) {
            UiButton& row =
                h.button("Row" + std::to_string(i), {0, 75.0f - 50.0f * i}, {180, 50}, 1, content);
            (void)row.onClick.add([this] { ++clicks; });
            rows.push_back(&row);
        }
        // Called after the rows exist, so that the top position is worked out from their full
        // bounds.
        view->resetPosition();
    }
    float y() const { return content->localPosition().y; }
    // Runs frames until momentum or spring has finished. The limit of 600 frames, ten seconds at
    // 60 a second, turns endless motion into a failure instead of a hang. The ASSERT leaves only
    // this helper, so the calling test carries on after a failure.
    void settle() {
        for (int i = 0; i < 600 && view->moving(); ++i) {
            h.frame();
        }
        ASSERT_FALSE(view->moving());
    }
};

TEST_F(ScrollFixture, TheContentStartsAtTheTop) {
    EXPECT_FLOAT_EQ(y(), 0.0f);
    // The fixture never assigns content; the view has taken its child object by itself.
    EXPECT_EQ(view->content, content);
    EXPECT_FLOAT_EQ(view->contentBounds().top(), 100.0f);
    EXPECT_FLOAT_EQ(view->contentBounds().h, 500.0f);
}

TEST_F(ScrollFixture, ADragScrollsWithTheFingerAndCancelsTheButtonUnderIt) {
    // The finger lands on row 1, which spans 0 to 50, and moves 120 in ten steps. The content
    // moves the full 120, so the distance covered before the touch became a scroll is not lost.
    // The finger stays down for the checks that follow.
    h.drag({0, 10}, {0, 130}, 10, false);
    EXPECT_NEAR(y(), 120.0f, 1e-3f);
    EXPECT_TRUE(view->dragging());
    EXPECT_FALSE(rows[1]->pressed());
    h.frames(30);  // held still: no speed left
    h.touch(TouchPhase::Ended, {0, 130});
    settle();
    EXPECT_NEAR(y(), 120.0f, 1e-3f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollFixture, AMoveUnderTheThresholdStillTaps) {
    // Six pixels in all is too little to become a scroll, so the lift still counts as a click on
    // row 1.
    h.drag({0, 10}, {0, 16}, 3);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, PulledPastTheTopItFollowsAtHalfSpeedAndSpringsBack) {
    // The content is already at its top limit of 0, so a y below zero lies outside its normal
    // range.
    h.drag({0, 0}, {0, -100}, 10, false);
    // The first 20 pixels take it to the edge, the 80 beyond move it 40.
    EXPECT_NEAR(y(), -60.0f, 1e-3f);
    h.touch(TouchPhase::Ended, {0, -100});
    float last = y();
    for (int i = 0; i < 10; ++i) {
        h.frame();
        // Compared frame by frame, so the return must be gradual and without a step backwards
        // during these ten frames.
        EXPECT_GT(y(), last);  // on its way back
        last = y();
    }
    settle();
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, AFlickKeepsGoingAndAHardOneSpringsBackFromTheEnd) {
    h.drag({0, -50}, {0, 30}, 4);
    // Read after the frame that handled the lift, so further movement comes from momentum and not
    // from the finger.
    const float released = y();
    h.frames(5);
    EXPECT_GT(y(), released);
    settle();
    EXPECT_GT(y(), released + 20.0f);
    EXPECT_LE(y(), 300.0f);

    // Two moves of 90 give a much higher speed than the four moves of 20 above. However far that
    // carries the content, it must end exactly at the last row, y 300.
    h.drag({0, -90}, {0, 90}, 2);
    settle();
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
}

TEST_F(ScrollFixture, ResetScrollToAndScrollToShow) {
    // Row 9 ends at -400 and the view's lower edge is at -100, so the content has to rise by 300
    // to show it.
    view->scrollToShow(rows[9]->worldRect());
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    view->resetPosition();
    EXPECT_FLOAT_EQ(y(), 0.0f);
    view->scrollTo({0, 1000});  // kept inside the bounds
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    // With true as the second argument the view glides: y is still 300 straight after the call and
    // reaches 100 only as frames run.
    view->scrollTo({0, 100}, true);
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    settle();
    EXPECT_NEAR(y(), 100.0f, 1e-3f);
}

TEST_F(ScrollFixture, ASmallContentRestsAtTheTop) {
    // The two rows left are 100 high in a view of 200, so there is nothing to scroll and any drag
    // must end back at the top.
    for (int i = 2; i < 10; ++i) {
        rows[static_cast<std::size_t>(i)]->gameObject().setActive(false);
    }
    h.drag({0, 0}, {0, 80}, 8);
    settle();
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, ItClipsItsRowsAndTheirTouches) {
    // Row 3 spans -100..-50 at the start: inside. Row 5 spans -200..-150: outside.
    EXPECT_TRUE(h.root.isOverControl(test::UiHarness::pixel({0, -75})));
    // Row 5 is at this point, but the view's box ends at -100 and so the hit is refused.
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, -175})));
    h.frame();
    // Row 4 spans -150 to -100 and merely touches the lower edge of the box, which is not enough
    // to be drawn.
    EXPECT_EQ(h.recorder.sprites.size(), 4u);  // rows 0..3; the rest are culled
    ASSERT_FALSE(h.recorder.clips.empty());
    EXPECT_TRUE(h.recorder.clips[0].set);
    // The box runs from -100 to 100 around screen pixel (640, 320), so it starts at (540, 220).
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.x, 540.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.y, 220.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.w, 200.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.h, 200.0f);
    // The clip is lifted again after the rows, so later drawing is not cut by it.
    EXPECT_FALSE(h.recorder.clips[1].set);
}

TEST(UiClipPanel, HidesTheHitTestsOfItsDescendantsOutsideItsBox) {
    test::UiHarness h;
    SceneObject& panelObject = h.object("Panel");
    auto& panel = panelObject.addComponent<UiClipPanel>(h.system, h.root);
    panel.size = {100, 100};
    // The button sits two levels below the panel, so the clip has to reach through an object that
    // has no widget of its own.
    SceneObject& inner = h.object("Inner", {}, &panelObject);
    UiButton& b = h.button("Half", {0, 60}, {100, 50}, 0, &inner);  // y 35..85
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, 0})));  // the panel is no target
    // The panel's box ends at y 50. The button covers both 40 and 70, yet only the part inside the
    // box can be hit.
    EXPECT_TRUE(h.root.isOverControl(test::UiHarness::pixel({0, 40})));
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, 70})));
    h.tap({0, 70});
    EXPECT_EQ(clicks, 0);
    h.tap({0, 40});
    EXPECT_EQ(clicks, 1);
    // With clipping off, the tap at 70 that was refused before now counts.
    panel.clipping = false;
    h.tap({0, 70});
    EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

TEST(UiClipPanel, NestedPanelsClipToTheirOverlap) {
    test::UiHarness h;
    SceneObject& outerObject = h.object("Outer");
    outerObject.addComponent<UiClipPanel>(h.system, h.root).size = {100, 100};
    SceneObject& innerObject = h.object("Inner", {50, 0}, &outerObject);
    innerObject.addComponent<UiClipPanel>(h.system, h.root).size = {100, 100};
    // Positions add up through the parents: Wide is centred at 50 - 50 = 0 and spans both panels,
    // while Away is centred at 250, beyond either box.
    auto& wide = h.object("Wide", {-50, 0}, &innerObject).addComponent<UiSprite>(h.system, h.root);
    wide.sprite = &h.normal;
    wide.size = {400, 400};
    auto& away = h.object("Away", {200, 0}, &innerObject).addComponent<UiSprite>(h.system, h.root);
    away.sprite = &h.normal;
    away.size = {20, 20};
    h.frame();
    EXPECT_EQ(h.recorder.sprites.size(), 1u);  // the one wholly outside is culled
    ASSERT_EQ(h.recorder.clips.size(), 2u);
    const Rect& clip = h.recorder.clips[0].pixels;
    // The outer box covers x -50 to 50 and the inner one 0 to 100, so they share 0 to 50: pixel
    // 640 and a width of 50. Both cover y -50 to 50, which gives 270 and a height of 100.
    EXPECT_FLOAT_EQ(clip.x, 640.0f);
    EXPECT_FLOAT_EQ(clip.y, 270.0f);
    EXPECT_FLOAT_EQ(clip.w, 50.0f);
    EXPECT_FLOAT_EQ(clip.h, 100.0f);
    EXPECT_FALSE(h.recorder.clips[1].set);
}

TEST(UiRoot, ACanceledTouchLetsTheButtonAndTheScrollViewGo) {
    test::UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {0, 0});
    h.touch(TouchPhase::Canceled, {0, 0});
    EXPECT_FALSE(b.pressed());
    // The finger was already cancelled, so its late end must not be taken as the finish of a tap.
    h.touch(TouchPhase::Ended, {0, 0});
    EXPECT_EQ(clicks, 0);
}

}  // namespace

namespace {

TEST_F(ScrollFixture, TheTargetHearsEachPhaseUntilTheTouchBecomesAScroll) {
    std::vector<std::pair<TouchPhase, UiWidget*>> heard;
    (void)h.root.onTargetTouch.add([&](const Touch& t, UiWidget& w) {
        heard.push_back({t.phase, &w});
    });
    // A tap on the view's empty side: the view itself is the target.
    h.tap({95, 0});
    // The rows are 180 wide and end at x 90, while the view reaches 100, so a tap at 95 finds no
    // row.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(TouchPhase::Began, static_cast<UiWidget*>(view)));
    EXPECT_EQ(heard[1], std::make_pair(TouchPhase::Ended, static_cast<UiWidget*>(view)));
    heard.clear();
    h.drag({0, 10}, {0, 70}, 6);  // 10 pixels a move: the second passes the threshold
    // The row hears the start, the first move, and a cancel at the second move. The remaining
    // moves and the lift belong to the scroll and are not reported.
    ASSERT_EQ(heard.size(), 3u);
    UiWidget* row = rows[1];
    EXPECT_EQ(heard[0], std::make_pair(TouchPhase::Began, row));
    EXPECT_EQ(heard[1], std::make_pair(TouchPhase::Moved, row));
    EXPECT_EQ(heard[2], std::make_pair(TouchPhase::Canceled, row));
}

}  // namespace

namespace {

TEST(UiScrollView, AHorizontalViewScrollsAlongXOnly) {
    test::UiHarness h;
    SceneObject& v = h.object("Strip");
    SceneObject& content = h.object("Cards", {}, &v);
    auto& view = v.addComponent<UiScrollView>(h.system, h.root);
    view.size = {200, 100};
    view.horizontal = true;
    view.vertical = false;
    for (int i = 0; i < 5; ++i) {  // five cards of 100: x from -100 to 400
        h.button("Card", {-50.0f + 100.0f * i, 0}, {100, 80}, 1, &content);
    }
    view.resetPosition();
    EXPECT_FLOAT_EQ(content.localPosition().x, 0.0f);
    // The finger also moves 40 upwards, which a view with vertical off must ignore.
    h.drag({50, 0}, {-70, 40}, 6, false);
    EXPECT_NEAR(content.localPosition().x, -120.0f, 1e-3f);
    EXPECT_FLOAT_EQ(content.localPosition().y, 0.0f);
    // Holding still lets the drag's speed die away, so the lift adds no momentum and the content
    // stays at -120.
    h.frames(30);
    h.touch(TouchPhase::Ended, {-70, 40});
    for (int i = 0; i < 600 && view.moving(); ++i) {
        h.frame();
    }
    EXPECT_NEAR(content.localPosition().x, -120.0f, 1e-3f);
    // From -120, a move of 200 to the right would take the content past its limit of 0, so it has
    // to come back.
    h.drag({0, 0}, {200, 0}, 10);  // past the left end: back to the start
    for (int i = 0; i < 600 && view.moving(); ++i) {
        h.frame();
    }
    EXPECT_NEAR(content.localPosition().x, 0.0f, 1e-3f);
    h.drag({0, 0}, {0, -150}, 10);  // a vertical move does not scroll it
    EXPECT_NEAR(content.localPosition().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(content.localPosition().y, 0.0f);
}

}  // namespace
