/*
 * Checks small visual components by the state they leave on a scene object or on the engine
 * component beside them. A test builds a fresh VisualWorld, adds components to an object that is
 * switched off, sets their fields and then switches it on, so the enabling step meets finished
 * settings. From there it drives time itself, through whole game frames, a direct animator update
 * or a hand-fired GameLogic event. Random choices are checked by enabling repeatedly and gathering
 * the distinct results in a set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/world/CustomFrameStart.h"
#include "game/world/CustomFrameStartSpriteSheet.h"
#include "game/world/DeactivateReset.h"
#include "game/world/DestroyOnProduction.h"
#include "game/world/RandomKnot.h"
#include "game/world/Rotate.h"
#include "game/world/SpriteAnimator.h"
#include "game/world/UnscaledParticleAnimator.h"
#include "game/world/animationEvents.h"

using namespace mr;

namespace {

struct VisualWorld {
    VisualWorld() : game(platform, options(), marimboAssembly()) {
        game.log().setCapture(true);
        auto& managers = game.scene().createObject("Managers");
        // Switched off before GameLogic is added and left off, so the logic is there for
        // components to subscribe to while a test fires its events by hand.
        managers.setActive(false);
        logic = &managers.addComponent<GameLogic>(game);
    }
    static GameOptions options() {
        GameOptions o;
        o.logToFile = false;
        o.echoLog = false;
        return o;
    }
    // The object is off before it gets components, so their enabling step waits for the test's own
    // setActive(true).
    engine::SceneObject& inactive(const std::string& name) {
        auto& o = game.scene().createObject(name);
        o.setActive(false);
        return o;
    }

    // Declared before game because the game's constructor takes it; in reverse order, the game is
    // also torn down first.
    engine::HeadlessPlatform platform;
    Game game;
    engine::RenderSystem system;
    GameLogic* logic = nullptr;
};

// Four frames at 4 fps make a clip of one second with 0.25 s a frame, so seconds and normalized
// time read the same: 0.5 is the start of frame 2, where the event sits.
std::shared_ptr<const engine::AnimatorController> fourFrameLoop() {
    return engine::AnimatorController::fromText(
               R"({"clips": {"c": {"frames": ["a", "b", "c", "d"], "fps": 4,
                   "events": [{"time": 0.5, "name": "pauseAnimator"}]}},
                   "states": [{"name": "S", "clip": "c"}]})",
               "t.json")
        .controller;
}

}  // namespace

TEST(VisualComponents, CustomFrameStartSpriteSheetPicksItsStartFrame) {
    struct Case {
        bool random;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        VisualWorld w;
        std::set<int> seen;
        // With five equally likely frames, 40 picks miss one of them in fewer than 1 run in 1000.
        for (int i = 0; i < 40; ++i) {
            auto& o = w.inactive("grass");
            o.addComponent<engine::SpriteRenderer>(w.system);
            auto& anim = o.addComponent<SpriteAnimator>(w.game);
            anim.animations.resize(2);
            // Five frames to match totalFrames, so each start index from 0 to 4 exists in
            // animation 1.
            anim.animations[1].frames.resize(5);
            auto& start = o.addComponent<CustomFrameStartSpriteSheet>(w.game);
            start.animationId = 1;
            start.totalFrames = 5;
            start.randomStart = c.random;
            // Set in both cases: the random case must spread over the five frames in spite of it.
            start.startFrame = 3;
            o.setActive(true);
            EXPECT_TRUE(anim.playing);
            EXPECT_TRUE(anim.loop);
            EXPECT_EQ(anim.currentAnimationId, 1);
            seen.insert(anim.currentFrame);
        }
        if (c.random) {
            EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
        } else {
            EXPECT_EQ(seen, (std::set<int>{3}));
        }
    }
}

TEST(VisualComponents, CustomFrameStartRestartsTheEngineAnimation) {
    VisualWorld w;
    auto& o = w.inactive("flower");
    auto& animator = o.addComponent<engine::Animator>(fourFrameLoop());
    auto& start = o.addComponent<CustomFrameStart>(w.game);
    start.randomStart = false;
    // Frame 2 of 4 is a normalized time of 2 / 4 = 0.5, which the four-frame clip shows as frame
    // 2.
    start.m_startFrame = 2;
    start.m_totalFrames = 4;
    o.setActive(true);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
    EXPECT_EQ(animator.currentFrame(), 2);

    start.randomStart = true;
    std::set<int> frames;
    for (int i = 0; i < 40; ++i) {
        // Switching off and on again runs the enabling step once more, which picks a new start.
        o.setActive(false);
        o.setActive(true);
        EXPECT_GE(animator.normalizedTime(), 0.0f);
        EXPECT_LE(animator.normalizedTime(), 1.0f);
        frames.insert(animator.currentFrame());
    }
    // Three different frames are enough to prove that the start varies; the test doesn't insist on
    // seeing the fourth.
    EXPECT_GT(frames.size(), 2u);
}

TEST(VisualComponents, RandomKnotShowsExactlyOneVariant) {
    VisualWorld w;
    auto& piece = w.inactive("piece");
    for (const char* n : {"k0", "k1", "k2"}) {
        w.game.scene().createObject(n, &piece);
    }
    auto& knot = piece.addComponent<RandomKnot>(w.game);
    // readJson answers with an empty string on success and with an error text otherwise. The names
    // match the children made above.
    ASSERT_EQ(knot.readJson(nlohmann::json::parse(R"({"knots": ["k0", "k1", "k2"]})")), "");
    std::set<std::string> chosen;
    // With three equally likely variants, 30 rounds leave one out about once in 60,000 runs.
    for (int i = 0; i < 30; ++i) {
        piece.setActive(true);
        int active = 0;
        for (engine::SceneObject* k : knot.knots) {
            if (k->activeSelf()) {
                ++active;
                chosen.insert(k->name());
            }
        }
        EXPECT_EQ(active, 1);
        piece.setActive(false);
    }
    EXPECT_EQ(chosen.size(), 3u);

    auto& empty = w.inactive("empty");
    empty.addComponent<RandomKnot>(w.game);
    empty.setActive(true);  // nothing to choose from: nothing happens
    EXPECT_NE(knot.readJson(nlohmann::json::parse(R"({"knots": [1]})")), "");
}

TEST(VisualComponents, DeactivateResetRestoresThePooledObject) {
    VisualWorld w;
    auto& o = w.inactive("coconut");
    // These values, set before the first activation, are the ones the reset must bring back.
    o.transform().localPosition = {1, 2, 0};
    o.transform().localRotation = 30;
    o.transform().localScale = {2, 2};
    auto& shell = w.game.scene().createObject("shell", &o);
    auto& broken = w.game.scene().createObject("broken", &o);
    // The starting state is shell on and broken off, the same state that activeThis and
    // deactiveThis ask for on reset.
    broken.setActive(false);
    auto& reset = o.addComponent<DeactivateReset>(w.game);
    nlohmann::json data = {{"deactiveThis", "broken"}, {"activeThis", "shell"}};
    engine::FieldReader fields(data);
    reset.readFields(fields);
    o.setActive(true);
    // In play the coconut moves, turns, breaks.
    o.transform().localPosition = {9, 9, 0};
    o.transform().localRotation = 270;
    o.transform().localScale = {-1, 0.5f};
    shell.setActive(false);
    broken.setActive(true);
    o.setActive(false);
    // Switching the object off has already done the reset, with no frame in between. Exact
    // comparison works because stored values are put back, not computed.
    EXPECT_EQ(o.transform().localPosition, (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(o.transform().localRotation, 30.0f);
    EXPECT_EQ(o.transform().localScale, (engine::Vec2{2, 2}));
    // activeSelf reads the child's own flag; the parent is off by now, so the shell isn't active
    // in the hierarchy.
    EXPECT_TRUE(shell.activeSelf());
    EXPECT_FALSE(broken.activeSelf());
}

TEST(VisualComponents, AnimationEventsPauseAndUnpauseTheAnimator) {
    VisualWorld w;
    auto& o = w.inactive("eel");
    auto& animator = o.addComponent<engine::Animator>(fourFrameLoop());
    auto& events = o.addComponent<animationEvents>(w.game);
    o.setActive(true);
    animator.update(0.6f);  // passes the clip's "pauseAnimator" event at 0.5
    EXPECT_FALSE(animator.enabled());
    // A disabled animator must ignore this step: 0.6 + 0.3 = 0.9 would already be frame 3.
    animator.update(0.3f);
    EXPECT_EQ(animator.currentFrame(), 2);
    events.unpauseAnimator();
    EXPECT_TRUE(animator.enabled());
    // Whether the clip halted at 0.5 or 0.6, another 0.3 s ends at 0.8 or 0.9, both in frame 3.
    animator.update(0.3f);
    EXPECT_EQ(animator.currentFrame(), 3);
    events.pauseAnimator();
    EXPECT_FALSE(animator.enabled());
}

TEST(VisualComponents, UnscaledParticlesKeepPlayingWhileTimeIsStopped) {
    VisualWorld w;
    auto& o = w.inactive("sparkles");
    auto& fx = o.addComponent<engine::ParticleEmitter>(w.system, w.game.rng());
    // The emitter won't start by itself, so emission after enabling has to come from
    // UnscaledParticleAnimator.
    fx.settings.playOnEnable = false;
    fx.settings.rate = 10.0f;
    // Far longer than the half second played, so particles emitted at 10 a second are still alive
    // when counted.
    fx.settings.lifetime = 100.0f;
    o.addComponent<UnscaledParticleAnimator>(w.game);
    w.game.clock().setTimeScale(0.0f);
    o.setActive(true);
    EXPECT_TRUE(fx.isEmitting());  // restarted on enable
    const float before = fx.time();
    for (int i = 0; i < 30; ++i) {
        w.game.frame();
    }
    // Scaled time stood still, so the half second measured next can't have come from it. The
    // tolerance of 0.02 is a little over one frame of 1/60 s.
    EXPECT_EQ(w.game.clock().deltaTime(), 0.0f);
    EXPECT_NEAR(fx.time() - before, 30.0f / 60.0f, 0.02f);
    EXPECT_GT(fx.aliveCount(), 0);
    o.setActive(false);
    const float stopped = fx.time();
    w.game.frame();
    EXPECT_EQ(fx.time(), stopped);
}

TEST(VisualComponents, RotateSpinsAHundredDegreesPerSecondOfFrameTime) {
    VisualWorld w;
    auto& o = w.inactive("coin");
    o.transform().localScale = {2, 1};
    auto& rotate = o.addComponent<Rotate>(w.game);
    o.setActive(true);
    for (int i = 0; i < 54; ++i) {  // 0.9 s at 60 frames per second
        // The clock moves first because the listeners of the event read the frame time it sets.
        // Over 54 rounds that is 0.9 s, and at 100 degrees a second 90 degrees.
        w.game.clock().beginFrame(1.0 / 60.0);
        w.logic->onUpdateAnimations.fire();
    }
    EXPECT_NEAR(rotate.angle(), 90.0f, 0.01f);
    // The turn shows as a change of the x scale, which goes from 2 at rest to 0 at 90 degrees.
    EXPECT_NEAR(o.transform().localScale.x, 0.0f, 1e-3f);  // edge-on
    o.setActive(false);
    // Switching off halfway through a turn must give back the full scale, or the object would come
    // back flattened.
    EXPECT_EQ(o.transform().localScale, (engine::Vec2{2, 1}));
}

TEST(VisualComponents, DestroyOnProductionRemovesItsObject) {
    VisualWorld w;
    auto& o = w.inactive("marker");
    o.addComponent<DestroyOnProduction>(w.game);
    o.setActive(true);
    // Carries out pending removals now, so the lookup below doesn't depend on a frame being run.
    w.game.scene().flushDestroyed();
    EXPECT_EQ(w.game.scene().find("marker"), nullptr);
}
