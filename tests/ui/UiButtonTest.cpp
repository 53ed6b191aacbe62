/*
 * Drives buttons, toggles and an input blocker with scripted touches and checks who gets pressed,
 * who clicks and which sprite shows. Most tests create widgets on a fresh UiHarness, count clicks
 * in onClick handlers and send the touch phases one by one, or a whole tap. Positions are
 * interface coordinates around the centre; UiHarness::pixel turns them into the screen pixels that
 * isOverControl expects. The last test uses no harness, because it needs the root to be destroyed
 * before its widgets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/UiInputBlocker.h"
#include "engine/ui/UiScrollView.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;

namespace {

using test::UiHarness;

// The press shows from Began on, but the click waits for Ended, so a held finger does nothing yet.
TEST(UiButton, ATapClicksOnceAndShowsThePressedLookWhileHeld) {
    UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {10, 5});
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.sprite, &h.pressed);
    h.touch(TouchPhase::Stationary, {10, 5});
    EXPECT_EQ(clicks, 0);
    h.touch(TouchPhase::Ended, {10, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(b.sprite, &h.normal);
    // Frames without a touch must not repeat the click.
    h.frames(3);
    EXPECT_EQ(clicks, 1);
}

// The touch stays tied to the button it began on. Leaving only lifts the pressed look, and where
// the finger ends decides: outside there is no click, back inside there is one.
TEST(UiButton, ADragOffTheButtonLetsGoWithoutAClickAndBackOnPressesAgain) {
    UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {0, 0});
    h.touch(TouchPhase::Moved, {200, 0});
    EXPECT_FALSE(b.pressed());
    h.touch(TouchPhase::Ended, {200, 0});
    EXPECT_EQ(clicks, 0);

    h.touch(TouchPhase::Began, {0, 0});
    h.touch(TouchPhase::Moved, {200, 0});
    h.touch(TouchPhase::Moved, {10, 0});
    EXPECT_TRUE(b.pressed());
    h.touch(TouchPhase::Ended, {10, 0});
    EXPECT_EQ(clicks, 1);
}

// The target is chosen at Began, so sliding onto a button and lifting there doesn't click it. The
// late Canceled for a finger that is already up must change nothing either.
TEST(UiButton, ATouchThatBeganElsewhereNeverClicks) {
    UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {300, 0});
    h.touch(TouchPhase::Moved, {0, 0});
    EXPECT_FALSE(b.pressed());
    h.touch(TouchPhase::Ended, {0, 0});
    h.touch(TouchPhase::Canceled, {0, 0});
    EXPECT_EQ(clicks, 0);
}

TEST(UiButton, TheTopmostOfTwoOverlappingButtonsTakesTheTap) {
    struct Case {
        int depthA;
        int depthB;
        bool aWins;
    };
    // A equal depth goes to the one registered later (drawn on top).
    const Case cases[] = {{5, 1, true}, {1, 5, false}, {3, 3, false}};
    // A covers x from -50 to 50 and B from -20 to 80, so 20 lies in both and -40 in A alone. The
    // second tap shows that the losing A still works where nothing covers it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depthA) + " vs " + std::to_string(c.depthB));
        UiHarness h;
        UiButton& a = h.button("A", {0, 0}, {100, 50}, c.depthA);
        UiButton& b = h.button("B", {30, 0}, {100, 50}, c.depthB);
        int clicksA = 0;
        int clicksB = 0;
        (void)a.onClick.add([&] { ++clicksA; });
        (void)b.onClick.add([&] { ++clicksB; });
        h.tap({20, 0});  // inside both
        EXPECT_EQ(clicksA, c.aWins ? 1 : 0);
        EXPECT_EQ(clicksB, c.aWins ? 0 : 1);
        h.tap({-40, 0});  // inside A only
        EXPECT_EQ(clicksA, c.aWins ? 2 : 1);
    }
}

// A disabled button still blocks what lies beneath it: the lower button shares the same spot and
// must not be pressed through it. Calling click() directly is refused as well.
TEST(UiButton, ADisabledButtonShowsItsDisabledLookAndDoesNothingButSwallowsTheTouch) {
    UiHarness h;
    UiButton& under = h.button("Under", {0, 0}, {100, 50}, 0);
    UiButton& b = h.button("Off", {0, 0}, {100, 50}, 1);
    b.isEnabled = false;
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    (void)under.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {0, 0});
    EXPECT_FALSE(b.pressed());
    EXPECT_FALSE(under.pressed());
    h.touch(TouchPhase::Ended, {0, 0});
    b.click();
    EXPECT_EQ(clicks, 0);
    // The higher depth is drawn last, so back() is the disabled button.
    ASSERT_EQ(h.recorder.sprites.size(), 2u);
    EXPECT_EQ(h.recorder.sprites.back().source.x, h.disabled.source.x);
    EXPECT_TRUE(h.root.isOverControl(UiHarness::pixel({0, 0})));
}

// A handler sees the toggle before it flips, so it has to negate the value to learn the new state.
// The first tap reports false with the pressed sprite, the second true with the onPressed sprite,
// and after both the toggle is off again.
TEST(UiToggle, FlipsAfterItsHandlersRanWithThePressedLookOfTheOldState) {
    UiHarness h;
    auto& t = h.object("Music").addComponent<UiToggle>(h.system, h.root);
    t.normalSprite = &h.normal;
    t.pressedSprite = &h.pressed;
    t.onNormalSprite = &h.on;
    t.onPressedSprite = &h.onPressed;
    t.size = {100, 50};
    t.setToggle(false);
    std::vector<std::pair<bool, const Sprite*>> seen;
    (void)t.onClick.add([&] { seen.push_back({t.toggle, t.sprite}); });
    h.tap({0, 0});
    h.tap({0, 0});
    ASSERT_EQ(seen.size(), 2u);
    // The cast gives both pairs the same type, with a pointer to const.
    EXPECT_EQ(seen[0], std::make_pair(false, static_cast<const Sprite*>(&h.pressed)));
    EXPECT_EQ(seen[1], std::make_pair(true, static_cast<const Sprite*>(&h.onPressed)));
    EXPECT_FALSE(t.toggle);
    EXPECT_EQ(t.sprite, &h.normal);
    t.setToggle(true);
    EXPECT_EQ(t.sprite, &h.on);
}

TEST(UiRoot, IsOverControlOnlyOverALiveVisibleTarget) {
    UiHarness h;
    UiButton& b = h.button("Pause", {100, 100}, {60, 60});
    auto& label = h.object("Panel", {-200, 0}).addComponent<UiSprite>(h.system, h.root);
    label.size = {100, 100};  // drawn, but not a raycast target
    const Vec2 over = UiHarness::pixel({110, 90});
    EXPECT_TRUE(h.root.isOverControl(over));
    EXPECT_FALSE(h.root.isOverControl(UiHarness::pixel({0, 0})));
    EXPECT_FALSE(h.root.isOverControl(UiHarness::pixel({-200, 0})));
    // The button reaches up to 100 + 30 = 130, so 135 misses it until a hit padding of 10 moves
    // the edge to 140.
    EXPECT_FALSE(h.root.isOverControl(UiHarness::pixel({100, 135})));
    b.hitPadding = {0, 10};
    EXPECT_TRUE(h.root.isOverControl(UiHarness::pixel({100, 135})));

    b.gameObject().setActive(false);
    EXPECT_FALSE(h.root.isOverControl(over));
    b.gameObject().setActive(true);
    b.visible = false;
    EXPECT_FALSE(h.root.isOverControl(over));
    b.visible = true;
    auto& fade = h.object("Fade");
    auto& fadeWidget = fade.addComponent<UiSprite>(h.system, h.root);
    // The fade comes from the parent here: a button whose ancestor is fully transparent can't be
    // hit, although its own alpha is untouched.
    b.gameObject().setParent(&fade);
    fadeWidget.alpha = 0.0f;
    EXPECT_FALSE(h.root.isOverControl(over));
    fadeWidget.alpha = 1.0f;
    EXPECT_TRUE(h.root.isOverControl(over));
    // The game's input asks the same question.
    h.root.installOverUIQuery(h.input);
    EXPECT_TRUE(h.input.isOverUI(over));
    EXPECT_FALSE(h.input.isOverUI(UiHarness::pixel({0, 0})));
}

// The blocker is given no size, yet it answers for a point far from the button and takes the tap
// meant for it. Switching its object off lets touches through again at once.
TEST(UiInputBlocker, SwallowsEveryTouchWhileActive) {
    UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    auto& blocker = h.object("Blocker").addComponent<UiInputBlocker>(h.system, h.root);
    EXPECT_TRUE(h.root.isOverControl(UiHarness::pixel({500, -300})));
    h.tap({0, 0});
    EXPECT_EQ(clicks, 0);
    blocker.gameObject().setActive(false);
    EXPECT_FALSE(h.root.isOverControl(UiHarness::pixel({500, -300})));
    h.tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

// The root must drop its hold on the button when the button goes, or Ended would reach a destroyed
// object. The second button at the same place shows that no press is left over to disturb the next
// tap.
TEST(UiRoot, AButtonThatGoesAwayMidTouchIsForgotten) {
    UiHarness h;
    UiButton& b = h.button("Play", {0, 0});
    int clicks = 0;
    (void)b.onClick.add([&] { ++clicks; });
    h.touch(TouchPhase::Began, {0, 0});
    b.gameObject().setActive(false);
    h.scene.destroy(b.gameObject());
    h.touch(TouchPhase::Ended, {0, 0});
    EXPECT_EQ(clicks, 0);
    UiButton& again = h.button("Again", {0, 0});
    (void)again.onClick.add([&] { ++clicks; });
    h.tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST(UiRoot, TwoFingersPressTwoButtons) {
    UiHarness h;
    UiButton& a = h.button("A", {-200, 0});
    UiButton& b = h.button("B", {200, 0});
    // Adding 1 for A and 10 for B tells them apart in one counter: 11 means one click each. The
    // fingers lift in the opposite order, so each release must be matched by its id.
    int clicks = 0;
    (void)a.onClick.add([&] { clicks += 1; });
    (void)b.onClick.add([&] { clicks += 10; });
    h.touch(TouchPhase::Began, {-200, 0}, 1);
    h.touch(TouchPhase::Began, {200, 0}, 2);
    EXPECT_TRUE(a.pressed());
    EXPECT_TRUE(b.pressed());
    h.touch(TouchPhase::Ended, {200, 0}, 2);
    h.touch(TouchPhase::Ended, {-200, 0}, 1);
    EXPECT_EQ(clicks, 11);
}

}  // namespace

namespace {

// Widgets leave the root's lists when they are disabled, which here happens after the inner block
// has destroyed the root, so they must know that it is gone.
TEST(UiRoot, WidgetsThatOutliveTheRootLeaveWithoutTouchingIt) {
    Scene scene;
    RenderSystem system;
    Sprite look;
    {
        auto root = std::make_unique<UiRoot>();
        SceneObject& o = scene.createObject("Button");
        auto& b = o.addComponent<UiButton>(system, *root);
        b.sprite = &look;
        o.addComponent<UiScrollView>(system, *root);
        EXPECT_EQ(root->buttons().size(), 1u);
        EXPECT_EQ(root->scrollViews().size(), 1u);
    }
    // Cleared by hand while the render system and the sprite still live: both are declared after
    // the scene and would be destroyed before it.
    scene.clear();  // disables and destroys them after the root is gone
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
