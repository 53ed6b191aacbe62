/*
 * Checks how an Animator plays clips and moves between states, and how controller data is read
 * from JSON. Most tests build a harness around one small controller text, set parameters or call
 * play(), advance time by calling update() by hand, then read the state, the frame and the
 * recorded callbacks. No scene loop runs, so the time that passes is exactly what a test hands
 * over. The last two tests leave the harness: one feeds broken texts to the parser, the other
 * drives the game's own ape controller through a chain of movement steps and checks the sprite on
 * the renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatedSprite.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Atlas.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

// States and parameters share this hash, so H("Hurt") is one value for both the trigger and the
// state of that name; the method it is passed to decides which is meant.
constexpr std::int32_t H(const char* n) {
    return hashName(n);
}

// Idle (loop, 4 frames at 4 fps = 1 s), Hop (no loop, 2 frames at 2 fps = 1 s, event at 0.5),
// Land (loop); transitions on a bool, a trigger, an int, an exit time and an any-state trigger.
const char* kController = R"({
  "defaultState": "Idle",
  "parameters": [
    {"name": "Up", "type": "trigger"},
    {"name": "Hurt", "type": "trigger"},
    {"name": "Air", "type": "bool"},
    {"name": "Level", "type": "int", "default": 1},
    {"name": "Blend", "type": "float"}
  ],
  "clips": {
    "idle": {"frames": ["i0", "i1", "i2", "i3"], "fps": 4, "loop": true,
             "events": [{"time": 0.0, "name": "tick"}, {"time": 0.5, "name": "half"}]},
    "hop": {"frames": ["h0", "h1"], "fps": 2, "loop": false, "events": [{"time": 0.5, "name": "top"}]},
    "land": {"frames": ["l0"], "fps": 10}
  },
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Hop", "clip": "hop"},
    {"name": "Land", "clip": "land", "speed": 2},
    {"name": "Hurt", "clip": "land"}
  ],
  "transitions": [
    {"from": "*", "to": "Hurt", "conditions": [{"param": "Hurt"}], "except": ["Land"]},
    {"from": "Idle", "to": "Hop", "conditions": [{"param": "Up"}, {"param": "Level", "op": ">=", "value": 1}]},
    {"from": "Idle", "to": "Land", "conditions": [{"param": "Air", "is": true}], "offset": 0.5},
    {"from": "Hop", "to": "Land", "exitTime": 1.0},
    {"from": "Land", "to": "Idle", "conditions": [{"param": "Blend", "op": ">", "value": 0.5}]}
  ]
})";

// Parses the text anew for each caller. The check is an EXPECT because gtest's fatal assertions
// cannot be used in a function that returns a value; a parse error is printed with the failure.
std::shared_ptr<const AnimatorController> controller() {
    AnimatorControllerLoad l = AnimatorController::fromText(kController, "test.json");
    EXPECT_TRUE(l.controller) << l.error;
    return l.controller;
}

// One object with an Animator, plus a log of what it reports. The scene must stay declared before
// the two references, since members are initialised in declaration order and both references come
// out of it. The listeners capture this, so a harness has to stay where it was built.
struct AnimHarness {
    AnimHarness()
        : object(scene.createObject("ape")), animator(object.addComponent<Animator>(controller())) {
        // The listeners are added after the component exists, so the logs hold what happens from
        // here on, not anything reported while the Animator was being created.
        animator.onAnimationEvent.add([this](const std::string& e) { events.push_back(e); });
        animator.onStateChanged.add([this](std::int32_t s) { states.push_back(s); });
    }
    Scene scene;
    SceneObject& object;
    Animator& animator;
    std::vector<std::string> events;
    std::vector<std::int32_t> states;
};

}  // namespace

TEST(Animator, StartsInTheDefaultStateWithParameterDefaults) {
    AnimHarness h;
    EXPECT_TRUE(h.animator.isInState(H("Idle")));
    EXPECT_EQ(h.animator.currentStateName(), "Idle");
    EXPECT_EQ(h.animator.currentSpriteName(), "i0");
    // Level has a declared default of 1, which already meets the "Level >= 1" condition of Idle to
    // Hop; tests that want that transition held back must lower it first.
    EXPECT_EQ(h.animator.getInteger(H("Level")), 1);
    EXPECT_FALSE(h.animator.getBool(H("Air")));
    // Undeclared names are ignored, not an error.
    h.animator.setBool(H("VineFlag"), true);
    EXPECT_FALSE(h.animator.getBool(H("VineFlag")));
    EXPECT_FALSE(h.animator.hasParameter(H("VineFlag")));
}

TEST(Animator, ATriggerIsConsumedByTheTransitionItFires) {
    AnimHarness h;
    // Idle to Hop needs both Up and Level >= 1. With Level at 0 one condition fails, and a trigger
    // may be used up only by a transition that is really taken.
    h.animator.setInteger(H("Level"), 0);
    h.animator.setTrigger(H("Up"));
    h.animator.update(0.01f);
    EXPECT_TRUE(h.animator.isInState(H("Idle")));   // the int condition does not hold
    EXPECT_TRUE(h.animator.isTriggerSet(H("Up")));  // so the trigger waits
    h.animator.setInteger(H("Level"), 3);
    h.animator.update(0.01f);
    EXPECT_TRUE(h.animator.isInState(H("Hop")));
    EXPECT_FALSE(h.animator.isTriggerSet(H("Up")));
    // One entry: the failed attempt reported no change, and the move to Hop was reported once.
    EXPECT_EQ(h.states, (std::vector<std::int32_t>{H("Hop")}));
    // Back in Idle, the consumed trigger does not fire again.
    h.animator.play(H("Idle"));
    // Level is still 3 here, so a trigger left set would send Idle straight to Hop again.
    h.animator.update(0.01f);
    EXPECT_TRUE(h.animator.isInState(H("Idle")));
}

TEST(Animator, ExitTimeWaitsForTheClipEnd) {
    AnimHarness h;
    h.animator.play(H("Hop"));
    // Hop has 2 frames at 2 fps, so it lasts 1 s. At 0.9 s the frame is floor(0.9 * 2) = 1, and
    // the exit time of 1.0 is not reached yet.
    h.animator.update(0.9f);
    EXPECT_TRUE(h.animator.isInState(H("Hop")));
    EXPECT_EQ(h.animator.currentFrame(), 1);
    h.animator.update(0.2f);
    EXPECT_TRUE(h.animator.isInState(H("Land")));
    // The clock stood at 1.1 s when Hop ended. The 0.1 s left over is not carried into Land, which
    // starts at its beginning.
    EXPECT_FLOAT_EQ(h.animator.normalizedTime(), 0.0f);
}

TEST(Animator, PlayJumpsToANormalisedTimeAndSpeedScalesPlayback) {
    AnimHarness h;
    struct Case {
        float normalized;
        int frame;
    };
    // The frame is the normalised time multiplied by Idle's 4 frames and rounded down: 0.25 gives
    // 1, and 0.99 gives 3.96, so 3. A start at 1.0 is the end of a looping clip and wraps to frame
    // 0.
    for (const Case c :
         {Case{0.0f, 0}, Case{0.25f, 1}, Case{0.5f, 2}, Case{0.99f, 3}, Case{1.0f, 0}}) {
        h.animator.play(H("Idle"), c.normalized);
        EXPECT_EQ(h.animator.currentFrame(), c.frame) << c.normalized;
    }
    h.animator.play(H("Idle"));
    // Speed 0 freezes playback: a whole second passes and the frame stays at 0.
    h.animator.speed = 0.0f;
    h.animator.update(1.0f);
    EXPECT_EQ(h.animator.currentFrame(), 0);
    h.animator.speed = 2.0f;
    h.animator.update(0.25f);  // 0.5 s of clip
    EXPECT_EQ(h.animator.currentFrame(), 2);
    h.animator.play(H("Land"));  // state speed 2 on top of the animator's 2
    // Land is one frame at 10 fps, so it lasts 0.1 s. The two speeds multiply: 0.025 s * 2 * 2 =
    // 0.1 s, exactly one pass.
    h.animator.update(0.025f);
    EXPECT_NEAR(h.animator.normalizedTime(), 1.0f, 1e-4f);
}

TEST(Animator, ConditionsOnBoolsAndFloatsAndTheTargetOffset) {
    AnimHarness h;
    h.animator.setBool(H("Air"), true);
    // An update of zero seconds still evaluates the transitions. No time passes, so the normalised
    // time read below is purely the transition's offset of 0.5.
    h.animator.update(0.0f);
    EXPECT_TRUE(h.animator.isInState(H("Land")));
    EXPECT_FLOAT_EQ(h.animator.normalizedTime(), 0.5f);
    // The condition is a strict ">", so a Blend equal to the threshold of 0.5 must not fire it.
    h.animator.setFloat(H("Blend"), 0.5f);
    h.animator.update(0.0f);
    EXPECT_TRUE(h.animator.isInState(H("Land")));
    h.animator.setFloat(H("Blend"), 0.75f);
    h.animator.update(0.0f);
    // Air is still true, so Idle already has a reason to go back to Land. Ending in Idle shows
    // that one update does not chain into that second transition.
    EXPECT_TRUE(h.animator.isInState(H("Idle")));
}

TEST(Animator, AnyStateTransitionsSkipTheirExceptions) {
    AnimHarness h;
    h.animator.play(H("Land"));
    h.animator.setTrigger(H("Hurt"));
    // Land is in the "except" list of the any-state transition, so the trigger is neither acted on
    // nor used up.
    h.animator.update(0.0f);
    EXPECT_TRUE(h.animator.isInState(H("Land")));
    h.animator.play(H("Hop"));
    // The trigger set while in Land is still waiting, and Hop is not an exception, so it fires now
    // without being set again.
    h.animator.update(0.0f);
    EXPECT_TRUE(h.animator.isInState(H("Hurt")));
    h.animator.setTrigger(H("Hurt"));
    h.animator.update(0.0f);  // no re-entry without toSelf: the trigger stays
    EXPECT_TRUE(h.animator.isTriggerSet(H("Hurt")));
}

// An update covers the half-open span from the old time up to, but not including, the new one. An
// event that lies exactly on a boundary therefore belongs to the next update, which keeps it from
// firing twice or getting lost.
TEST(Animator, EventsFireOncePerPassIncludingLoops) {
    AnimHarness h;
    h.animator.update(0.25f);  // passes tick (0)
    h.animator.update(0.25f);  // reaches half (0.5) but does not pass it: [0.25, 0.5)
    EXPECT_EQ(h.events, (std::vector<std::string>{"tick"}));
    // The clock runs from 0.5 to 2.5 s over a 1 s loop: half at 0.5, tick at 1.0, half at 1.5,
    // tick at 2.0. The half at 2.5 is on the open end and waits.
    h.animator.update(2.0f);  // half, tick, half, tick
    EXPECT_EQ(h.events, (std::vector<std::string>{"tick", "half", "tick", "half", "tick"}));
    h.events.clear();
    h.animator.play(H("Hop"));
    // The first update passes "top" at 0.5 s; the second ends at 0.9 s, still in the same pass of
    // Hop, and must not repeat it.
    h.animator.update(0.6f);
    h.animator.update(0.3f);
    EXPECT_EQ(h.events, (std::vector<std::string>{"top"}));
}

TEST(Animator, ADisabledAnimatorDoesNotAdvance) {
    AnimHarness h;
    h.animator.setEnabled(false);
    h.animator.update(0.5f);
    EXPECT_EQ(h.animator.currentFrame(), 0);
    h.animator.setEnabled(true);
    // Time spent disabled is dropped, not saved up: 0.5 s at 4 fps gives frame 2, while 1 s in
    // total would have looped back to frame 0.
    h.animator.update(0.5f);
    EXPECT_EQ(h.animator.currentFrame(), 2);
}

TEST(AnimatorController, RefusesBadDataNamingThePath) {
    struct Case {
        const char* text;
        // A part of the message, in most cases the JSON path of the faulty value, so the remaining
        // wording can change without breaking the table.
        const char* expected;
    };
    const Case cases[] = {
        {"[]", "$: must be an object"},
        {"{", "not valid JSON"},
        {R"({"states": []})", "$.clips"},
        {R"({"clips": {"a": {"frames": []}}, "states": [{"name": "A", "clip": "a"}]})",
         "$.clips.a.frames: needs at least one sprite"},
        {R"({"clips": {"a": {"frames": ["x"], "fps": 0}}, "states": [{"name": "A", "clip": "a"}]})",
         "$.clips.a.fps"},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "b"}]})",
         "$.states[0].clip: unknown clip \"b\""},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}, {"name": "A", "clip": "a"}]})",
         "declared twice"},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}], "defaultState": "B"})",
         "$.defaultState"},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Nope"}]}]})",
         "$.transitions[0].conditions[0].param: unknown parameter"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "clips": {"a": {"frames": ["x"]}},
             "states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "B"}]}]})",
         "needs \"is\""},
        {R"({"parameters": [{"name": "N", "type": "int"}], "clips": {"a": {"frames": ["x"]}},
             "states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "N", "op": "~", "value": 1}]}]})",
         ".op"},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "A", "to": "A"}]})",
         "would always fire"},
        {R"({"clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
         "$.transitions[0].from: unknown state \"Z\""},
        {R"({"parameters": [{"name": "P", "type": "color"}], "clips": {"a": {"frames": ["x"]}}, "states": [{"name": "A", "clip": "a"}]})",
         "$.parameters[0].type"},
    };
    // A refused text must give no controller at all, and its message must name both the source
    // passed to fromText and the fault.
    for (const Case& c : cases) {
        const AnimatorControllerLoad l = AnimatorController::fromText(c.text, "bad.json");
        EXPECT_FALSE(l.controller) << c.text;
        EXPECT_NE(l.error.find("bad.json"), std::string::npos) << l.error;
        EXPECT_NE(l.error.find(c.expected), std::string::npos) << c.text << "\n" << l.error;
    }
}

TEST(AnimatorController, TheApeControllerFollowsTheMovementParameters) {
    HeadlessPlatform platform;
    Atlas atlas;
    ASSERT_EQ(loadArtDirectory(mr::test::contentDir() / "art", platform.renderer(), atlas), "");
    AnimatorLibrary library;
    ASSERT_EQ(library.loadDirectory(mr::test::contentDir() / "anim", &atlas), "");
    auto ape = library.find("ape");
    ASSERT_TRUE(ape);

    Scene scene;
    RenderSystem system;
    system.setAtlas(&atlas);
    SceneObject& o = scene.createObject("ape");
    // The object stays inactive while its components are added, so renderer, animator and
    // AnimatedSprite are all present when it is activated.
    o.setActive(false);
    auto& renderer = o.addComponent<SpriteRenderer>(system);
    auto& a = o.addComponent<Animator>(ape);
    o.addComponent<AnimatedSprite>();
    o.setActive(true);
    // The first run frame must be on the renderer right after activation, before any update.
    EXPECT_EQ(renderer.sprite, atlas.find("ape_run_0"));

    // A step: set parameters the way the movement controller does, then one frame.
    struct Step {
        // Null when the step fires no trigger. Flags are not reset between steps: a step lists
        // those it sets, and the others keep their value from earlier steps.
        const char* trigger;
        std::vector<std::pair<const char*, bool>> flags;
        const char* state;
        const char* sprite;
    };
    // The order matters. All steps run on the same animator, so each one starts in the state the
    // previous one ended in.
    const Step steps[] = {
        {nullptr, {}, "Run", "ape_run_1"},
        {"JumpTrigger",
         {{"GlideFlag", false}, {"OnPlatformFlag", false}, {"FallFlag", false}},
         "Jump",
         "ape_jump"},
        {nullptr, {{"FallFlag", true}}, "Fall", "ape_fall"},
        {nullptr, {{"GlideFlag", true}}, "Glide", "ape_glide"},
        {nullptr, {{"GlideFlag", false}}, "Fall", "ape_fall"},
        {"DownTrigger", {}, "FastFall", "ape_fastfall"},
        {"FastFallTrigger", {{"FallFlag", false}, {"OnPlatformFlag", true}}, "Run", "ape_run_0"},
        {"StartTackleTrigger", {{"TackleFlag", true}}, "Dash", "ape_dash"},
        {nullptr, {{"TackleFlag", false}, {"OnPlatformFlag", false}}, "Fall", "ape_fall"},
        {nullptr, {{"OnPlatformFlag", true}}, "Run", "ape_run_0"},
        {"StartCrashTrigger", {}, "Trip", "ape_trip"},
        {"JumpTrigger", {}, "Trip", "ape_trip"},  // no jumping out of a trip
        {"Reset", {}, "Run", "ape_run_0"},
        {"SolidCrashTrigger", {}, "Crash", "ape_crash"},
    };
    for (const Step& s : steps) {
        for (const auto& [name, value] : s.flags) {
            a.setBool(hashName(name), value);
        }
        if (s.trigger) {
            a.setTrigger(hashName(s.trigger));
        }
        // A step that changes a parameter advances just 0.01 s, so the new state still shows its
        // first frame. The first step changes nothing and advances 1/12 s instead, which must
        // bring the run cycle to ape_run_1.
        a.update(s.trigger || !s.flags.empty() ? 0.01f : 1.0f / 12.0f);
        EXPECT_EQ(a.currentStateName(), s.state) << (s.trigger ? s.trigger : "step");
        EXPECT_EQ(renderer.sprite, atlas.find(s.sprite)) << s.state;
    }
}
