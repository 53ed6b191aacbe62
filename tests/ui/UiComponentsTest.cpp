/*
 * Checks how interface components are read from JSON: which values are refused and with what
 * message, and what a good scene produces. Single components go through the factory, which returns
 * an empty string on success or a problem that starts with the field name. Whole documents go
 * through buildScene, which puts the path of the component in front of that problem. Sprite names
 * are checked against the atlas once the render system has been given one, so the order of
 * setAtlas and build matters.
 */
#include <gtest/gtest.h>

#include "engine/render/Atlas.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiInputBlocker.h"
#include "engine/ui/UiProgressBar.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiTween.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;
using nlohmann::json;

namespace {

// Holds a factory that knows the interface components and an atlas with three of the harness's
// sprites. The atlas is not handed to the render system here; a test that needs sprite names
// resolved calls setAtlas itself.
struct Registered : ::testing::Test {
    test::UiHarness h;
    ComponentFactory factory;
    Atlas atlas;

    // The component types must be registered before any build, and registration ties them to this
    // harness's render system and root. The atlas knows the names "normal", "pressed" and "on", so
    // any other name counts as missing.
    Registered() {
        registerUiComponents(factory, h.system, h.root);
        atlas.add(h.normal);
        atlas.add(h.pressed);
        atlas.add(h.on);
    }
    // Builds one component on a new object under the root, so a component left by an earlier call
    // cannot affect this one. The result is the factory's problem text, empty when the component
    // was accepted.
    std::string build(const json& component) {
        SceneObject& o = h.object("O");
        return factory.build(o, component);
    }
};

// Runs a table of components with one bad field each and compares the start of the message, so a
// case may give the full text or just enough to identify the field and the rule.
TEST_F(Registered, EveryBadFieldIsNamed) {
    struct Case {
        json component;
        const char* problem;
    };
    // The cases cover wrong types, wrong array lengths, numbers out of range, unknown enum names
    // and unknown fields. The same name can fail differently by type: "toggle" is no field of a
    // UiButton, while a UiToggle has it and insists on a boolean.
    const Case cases[] = {
        {{{"type", "UiSprite"}, {"size", {10}}},
         "size: must be [x, y] with numbers from 0 to 8192"},
        {{{"type", "UiSprite"}, {"size", {10, 9000}}}, "size: must be [x, y]"},
        {{{"type", "UiSprite"}, {"pivot", {0.5, "a"}}}, "pivot: must be [x, y]"},
        {{{"type", "UiSprite"}, {"alpha", 2}}, "alpha: must be a number from 0 to 1"},
        {{{"type", "UiSprite"}, {"depth", 20000}},
         "depth: must be a whole number from -10000 to 10000"},
        {{{"type", "UiSprite"}, {"fillMethod", "Diagonal"}},
         "fillMethod: unknown value \"Diagonal\""},
        {{{"type", "UiSprite"}, {"fillAmount", -0.1}}, "fillAmount: must be a number from 0 to 1"},
        {{{"type", "UiSprite"}, {"border", {1, 2, 3}}},
         "border: must be [left, bottom, right, top]"},
        {{{"type", "UiSprite"}, {"colour", "#ffffff"}}, "colour: not a field of this component"},
        {{{"type", "UiSprite"}, {"color", "red"}}, "color: must be"},
        {{{"type", "UiSprite"}, {"anchor", {2, 0}}},
         "anchor: must be [x, y] with numbers from 0 to 1"},
        {{{"type", "UiSprite"}, {"raycastTarget", 1}}, "raycastTarget: must be true or false"},
        {{{"type", "UiButton"}, {"hitPadding", {-1, 0}}}, "hitPadding: must be [x, y]"},
        {{{"type", "UiButton"}, {"isEnabled", "no"}}, "isEnabled: must be true or false"},
        {{{"type", "UiButton"}, {"toggle", true}}, "toggle: not a field"},
        {{{"type", "UiToggle"}, {"toggle", "yes"}}, "toggle: must be true or false"},
        {{{"type", "UiTween"}, {"duration", 61}}, "duration: must be a number from 0 to 60"},
        {{{"type", "UiTween"}, {"delay", -1}}, "delay: must be a number from 0 to 60"},
        {{{"type", "UiTween"}, {"kind", "Colour"}}, "kind: unknown value \"Colour\""},
        {{{"type", "UiTween"}, {"curve", "Elastic"}}, "curve: unknown value"},
        {{{"type", "UiTween"}, {"style", "Twice"}}, "style: unknown value"},
        {{{"type", "UiTween"}, {"from", {1, 2, 3, 4}}}, "from: must be [x], [x, y] or [x, y, z]"},
        {{{"type", "UiTween"}, {"to", {"a"}}}, "to: must be [x], [x, y] or [x, y, z]"},
        {{{"type", "UiTween"}, {"to", {1e9}}}, "to: must be"},
        {{{"type", "UiTween"}, {"tag", 1.5}}, "tag: must be a whole number from -1000 to 1000"},
        {{{"type", "UiScrollView"}, {"springStrength", 1000}}, "springStrength: must be a number"},
        {{{"type", "UiScrollView"}, {"content", 3}}, "content: must be a string"},
        {{{"type", "UiScrollView"}, {"size", {-1, 5}}}, "size: must be [x, y]"},
        {{{"type", "UiClipPanel"}, {"clipping", 0}}, "clipping: must be true or false"},
        {{{"type", "UiGrid"}, {"columns", -1}}, "columns: must be a whole number from 0 to 1000"},
        {{{"type", "UiGrid"}, {"cellSize", {0, 10000}}}, "cellSize: must be [x, y]"},
        {{{"type", "UiGrid"}, {"sorting", "Size"}}, "sorting: unknown value"},
        {{{"type", "UiProgressBar"}, {"value", 1.5}}, "value: must be a number from 0 to 1"},
        {{{"type", "UiProgressBar"}, {"foreground", false}}, "foreground: must be a string"},
        {{{"type", "UiInputBlocker"}, {"size", {1, 1}}}, "size: not a field of this component"},
        {{{"type", "UiInputBlocker"}, {"depth", 0.5}}, "depth: must be a whole number"},
    };
    for (const Case& c : cases) {
        // Adds the component's JSON to a failure, since all cases share the same check below.
        SCOPED_TRACE(c.component.dump());
        const std::string problem = build(c.component);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the expected text. A match further in would give npos and
        // fail.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
}

// Calls the shared field reader directly on a sprite, without the factory. It handles fields
// common to widgets, such as anchor, and leaves "sprite" to the component's own reader.
TEST_F(Registered, OtherWidgetsReadTheSameWidgetFields) {
    EXPECT_TRUE(isWidgetField("anchor"));
    EXPECT_FALSE(isWidgetField("sprite"));
    UiSprite& s = h.object("S").addComponent<UiSprite>(h.system, h.root);
    EXPECT_EQ(readWidgetFields({{"size", {10, 20}}, {"depth", 3}, {"alpha", 0.5}}, s), "");
    EXPECT_EQ(s.size, (Vec2{10, 20}));
    EXPECT_EQ(s.depth(), 3);
    // A million is beyond the depth limit of 10000, and the message is the same one the factory
    // reports for a UiSprite.
    EXPECT_EQ(readWidgetFields({{"depth", 1e6}}, s),
              "depth: must be a whole number from -10000 to 10000");
}

// Without an atlas there is nothing to look a name up in, so "anything" is accepted. After
// setAtlas an unknown name is a problem that quotes both the field and the name.
TEST_F(Registered, SpriteNamesNeedTheArtOnlyWhenArtIsLoaded) {
    EXPECT_EQ(build({{"type", "UiButton"}, {"sprite", "anything"}}), "");
    h.system.setAtlas(&atlas);
    EXPECT_EQ(build({{"type", "UiButton"}, {"sprite", "normal"}, {"pressedSprite", "pressed"}}),
              "");
    EXPECT_EQ(build({{"type", "UiButton"}, {"pressedSprite", "missing"}}),
              "pressedSprite: no sprite \"missing\" in the art");
    EXPECT_EQ(build({{"type", "UiToggle"}, {"onNormalSprite", "gone"}}),
              "onNormalSprite: no sprite \"gone\" in the art");
}

// Builds a screen with a button, tween, toggle, scroll view, grid, progress bar and input blocker,
// then checks the values that had to be converted, defaulted or linked to other objects.
TEST_F(Registered, ASceneBuildsAWholeScreenFromData) {
    h.system.setAtlas(&atlas);
    const json doc = json::parse(R"({"objects": [
      {"name": "Screen", "children": [
        {"name": "Play", "position": [10, 20], "components": [
          {"type": "UiButton", "sprite": "normal", "pressedSprite": "pressed", "size": [120, 60],
           "depth": 7, "anchor": [0.5, 0], "hitPadding": [4, 4], "color": "#ff000080"},
          {"type": "UiTween", "kind": "Scale", "from": [0.5], "to": [1, 1], "duration": 0.4,
           "delay": 0.1, "curve": "BackOut", "tag": 2}]},
        {"name": "Music", "components": [
          {"type": "UiToggle", "sprite": "normal", "onNormalSprite": "on", "toggle": true}]},
        {"name": "List", "components": [
          {"type": "UiScrollView", "size": [300, 200], "content": "Rows", "horizontal": true,
           "vertical": false}],
         "children": [{"name": "Rows", "components": [
           {"type": "UiGrid", "cellSize": [100, 40], "columns": 3, "sorting": "Name"}]}]},
        {"name": "Bar", "components": [{"type": "UiProgressBar", "foreground": "Fill", "value": 0.5}],
         "children": [{"name": "Fill", "components": [
           {"type": "UiSprite", "sprite": "normal", "fillMethod": "Horizontal", "border": [2, 2, 2, 2]}]}]},
        {"name": "Blocker", "active": false, "components": [{"type": "UiInputBlocker"}]}
      ]}]})");
    BuiltObjects built;
    // A failed build would leave the lookups below without their objects, so the test stops here.
    ASSERT_EQ(buildScene(doc, h.scene, factory, built), "");
    // The document's top object is moved under the interface root before activation, so the
    // positions checked below are in the root's coordinates.
    h.scene.find("Screen")->setParent(h.rootObject);
    built.activate();
    // The frame updates the root and then runs the pending starts, so the checks below see the
    // screen after both.
    h.frame();
    SceneObject* play = h.scene.find("Play");
    ASSERT_NE(play, nullptr);
    auto* button = play->getComponent<UiButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->depth(), 7);
    EXPECT_EQ(button->pressedSprite, atlas.find("pressed"));
    EXPECT_EQ(button->size, (Vec2{120, 60}));
    // The last two digits of "#ff000080" are the alpha, here 0x80 or 128 of 255.
    EXPECT_EQ(button->color.a, 0x80);
    // Anchor [0.5, 0] is the middle of the bottom edge. The screen is 640 high with y 0 at its
    // centre, so that edge is at -320.
    EXPECT_TRUE(button->anchor.active);
    EXPECT_FLOAT_EQ(play->localPosition().y, -320.0f + 20.0f);  // offset from the bottom centre
    auto* tween = play->getComponent<UiTween>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->tag, 2);
    EXPECT_EQ(tween->kind, TweenKind::Scale);
    EXPECT_EQ(tween->curve, TweenCurve::BackOut);
    // A scale given as a single number applies to x and y alike: [0.5] becomes (0.5, 0.5, 0).
    EXPECT_EQ(tween->from, (Vec3{0.5f, 0.5f, 0.0f}));
    // The total includes the wait before the start: 0.1 of delay plus 0.4 of duration.
    EXPECT_FLOAT_EQ(tween->totalLength(), 0.5f);
    EXPECT_FALSE(tween->enabled());  // waits for the game to play it
    auto* toggle = h.scene.find("Music")->getComponent<UiToggle>();
    EXPECT_TRUE(toggle->toggle);
    // The toggle begins switched on, so it already shows its onNormalSprite instead of the
    // "normal" art named by "sprite".
    EXPECT_EQ(toggle->sprite, atlas.find("on"));
    auto* view = h.scene.find("List")->getComponent<UiScrollView>();
    // The data names its content "Rows", and the built view holds a pointer to that object.
    EXPECT_EQ(view->content, h.scene.find("Rows"));
    EXPECT_TRUE(view->horizontal);
    EXPECT_FALSE(view->vertical);
    auto* bar = h.scene.find("Bar")->getComponent<UiProgressBar>();
    EXPECT_EQ(bar->foreground, h.scene.find("Fill")->getComponent<UiSprite>());
    // The bar's value of 0.5 has been passed on to the sprite it controls; the Fill object's own
    // data sets no fillAmount.
    EXPECT_FLOAT_EQ(bar->foreground->fillAmount, 0.5f);
    EXPECT_EQ(bar->foreground->border.w, 2.0f);
    // This point is in screen pixels, near a corner and clear of the other widgets. The blocker is
    // built inactive, so nothing is hit until it is switched on, and then it covers even this
    // corner without having been given a size.
    EXPECT_FALSE(h.root.isOverControl({5, 5}));
    h.scene.find("Blocker")->setActive(true);
    EXPECT_TRUE(h.root.isOverControl({5, 5}));
}

// The path counts from zero: the first object, its first child, and component 1, which is the
// tween after the valid sprite. The factory's own message follows unchanged.
TEST_F(Registered, TheSceneBuilderNamesThePathOfABadField) {
    const json doc = json::parse(R"({"objects": [
      {"name": "Screen", "children": [{"name": "Play", "components": [
        {"type": "UiSprite"}, {"type": "UiTween", "duration": 100}]}]}]})");
    BuiltObjects built;
    EXPECT_EQ(buildScene(doc, h.scene, factory, built),
              "/objects/0/children/0/components/1: duration: must be a number from 0 to 60");
}

}  // namespace
