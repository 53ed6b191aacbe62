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
        view->resetPosition();
    }
    float y() const { return content->localPosition().y; }
    void settle() {
        for (int i = 0; i < 600 && view->moving(); ++i) {
            h.frame();
        }
        ASSERT_FALSE(view->moving());
    }
};

TEST_F(ScrollFixture, TheContentStartsAtTheTop) {
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_EQ(view->content, content);
    EXPECT_FLOAT_EQ(view->contentBounds().top(), 100.0f);
    EXPECT_FLOAT_EQ(view->contentBounds().h, 500.0f);
}

TEST_F(ScrollFixture, ADragScrollsWithTheFingerAndCancelsTheButtonUnderIt) {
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
    h.drag({0, 10}, {0, 16}, 3);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, PulledPastTheTopItFollowsAtHalfSpeedAndSpringsBack) {
    h.drag({0, 0}, {0, -100}, 10, false);
    // The first 20 pixels take it to the edge, the 80 beyond move it 40.
    EXPECT_NEAR(y(), -60.0f, 1e-3f);
    h.touch(TouchPhase::Ended, {0, -100});
    float last = y();
    for (int i = 0; i < 10; ++i) {
        h.frame();
        EXPECT_GT(y(), last);  // on its way back
        last = y();
    }
    settle();
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, AFlickKeepsGoingAndAHardOneSpringsBackFromTheEnd) {
    h.drag({0, -50}, {0, 30}, 4);
    const float released = y();
    h.frames(5);
    EXPECT_GT(y(), released);
    settle();
    EXPECT_GT(y(), released + 20.0f);
    EXPECT_LE(y(), 300.0f);

    h.drag({0, -90}, {0, 90}, 2);
    settle();
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
}

TEST_F(ScrollFixture, ResetScrollToAndScrollToShow) {
    view->scrollToShow(rows[9]->worldRect());
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    view->resetPosition();
    EXPECT_FLOAT_EQ(y(), 0.0f);
    view->scrollTo({0, 1000});  // kept inside the bounds
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    view->scrollTo({0, 100}, true);
    EXPECT_NEAR(y(), 300.0f, 1e-3f);
    settle();
    EXPECT_NEAR(y(), 100.0f, 1e-3f);
}

TEST_F(ScrollFixture, ASmallContentRestsAtTheTop) {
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
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, -175})));
    h.frame();
    EXPECT_EQ(h.recorder.sprites.size(), 4u);  // rows 0..3; the rest are culled
    ASSERT_FALSE(h.recorder.clips.empty());
    EXPECT_TRUE(h.recorder.clips[0].set);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.x, 540.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.y, 220.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.w, 200.0f);
    EXPECT_FLOAT_EQ(h.recorder.clips[0].pixels.h, 200.0f);
    EXPECT_FALSE(h.recorder.clips[1].set);
}

TEST(UiClipPanel, HidesTheHitTestsOfItsDescendantsOutsideItsBox) {
    test::UiHarness h;
    SceneObject& panelObject = h.object("Panel");
    auto& panel = panelObject.addComponent<UiClipPanel>(h.system, h.root);
    panel.size = {100, 100};
    SceneObject& inner = h.object("Inner", {}, &panelObject);
    UiButton& b = h.button("Half", {0, 60}, {100, 50}, 0, &inner);  // y 35..85
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, 0})));  // the panel is no target
    EXPECT_TRUE(h.root.isOverControl(test::UiHarness::pixel({0, 40})));
    EXPECT_FALSE(h.root.isOverControl(test::UiHarness::pixel({0, 70})));
    h.tap({0, 70});
    EXPECT_EQ(clicks, 0);
    h.tap({0, 40});
    EXPECT_EQ(clicks, 1);
    panel.clipping = false;
    h.tap({0, 70});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
