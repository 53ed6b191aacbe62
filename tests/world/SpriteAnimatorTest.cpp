/*
 * Checks how SpriteAnimator picks frames, keeps time and reacts to being enabled or disabled.
 * AnimatorWorld supplies a game, an atlas and a ready-made animator; a test starts an animation,
 * advances time with tick and compares the frame, the timer and the sprite on the renderer. An
 * animator runs either on its own elapsed time or, with globalSync, on the timer and frame number
 * shared through GameLogic. tick moves only the first of these, so tests of synced animators
 * advance globalTimer themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/world/SpriteAnimator.h"

using namespace mr;
using engine::Sprite;

namespace {

// A game with the run loop's object present (never started: the test raises its animation
// event by hand) and an atlas of sprites "f0".."f9".
struct AnimatorWorld {
    AnimatorWorld() : game(platform, options(), marimboAssembly()) {
        game.log().setCapture(true);
        game.log().setEchoToStderr(false);
        auto& managers = game.scene().createObject("Managers");
        managers.setActive(false);
        logic = &managers.addComponent<GameLogic>(game);
        for (int i = 0; i < 10; ++i) {
            Sprite s;
            s.name = "f" + std::to_string(i);
            atlas.add(s);
        }
        atlas.add(Sprite{"start", 0, {}, {}, 100.0f});
        system.setAtlas(&atlas);
    }
    static GameOptions options() {
        GameOptions o;
        o.logToFile = false;
        o.echoLog = false;
        return o;
    }
    const Sprite* sprite(int i) const { return atlas.find("f" + std::to_string(i)); }

    // An active object with a renderer showing "start" and an animator of three animations:
    // 0 = f0..f3 at 10 fps, 1 = f4..f5 at 10 fps, 2 = f6..f9 at 20 fps.
    SpriteAnimator& make(int startWith = -1, bool sync = false) {
        auto& o = game.scene().createObject("crab");
        // Kept inactive while it is set up: enabling is what starts startWithAnimation, so the
        // animations and settings must be in place before setActive(true).
        o.setActive(false);
        auto& r = o.addComponent<engine::SpriteRenderer>(system);
        // Assigned before the object is activated, because this is the sprite the animator puts
        // back when it is enabled again without a start animation.
        r.sprite = atlas.find("start");
        auto& a = o.addComponent<SpriteAnimator>(game);
        a.startWithAnimation = startWith;
        a.globalSync = sync;
        const int firsts[] = {0, 4, 6};
        const int counts[] = {4, 2, 4};
        const float fps[] = {10, 10, 20};
        for (int k = 0; k < 3; ++k) {
            Animation anim;
            anim.fps = fps[k];
            for (int i = 0; i < counts[k]; ++i) {
                // Frames are pointers into the atlas, which the constructor has already filled, so
                // tests can compare sprites by address.
                anim.frames.push_back(sprite(firsts[k] + i));
            }
            a.animations.push_back(anim);
        }
        o.setActive(true);
        return a;
    }
    // Sets the frame time before raising the event, since the animators read it while the event
    // runs. The shared globalTimer is left alone.
    void tick(float dt) {
        game.globals().customDt = dt;
        logic->onUpdateAnimations.fire();
    }

    // Declared before game because members are initialised in declaration order and game's
    // constructor receives the platform.
    engine::HeadlessPlatform platform;
    Game game;
    engine::RenderSystem system;
    engine::Atlas atlas;
    GameLogic* logic = nullptr;
};

}  // namespace

TEST(SpriteAnimator, PlayOfTheCurrentAnimationChangesNothingForcePlayRestarts) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make();
    a.Play(0, true, 0);
    w.tick(0.15f);  // one frame (0.1 s) and half of the next
    ASSERT_EQ(a.currentFrame, 1);
    // Animation 0 is already current, so the requested frame 3 is ignored and the 0.05 s already
    // run towards the next frame is kept.
    a.Play(0, true, 3);
    EXPECT_EQ(a.currentFrame, 1);
    EXPECT_NEAR(a.frameTimer, 0.05f, 1e-5f);
    // The same arguments now take effect: frame 3 is shown at once and its time starts from zero.
    a.ForcePlay(0, true, 3);
    EXPECT_EQ(a.currentFrame, 3);
    EXPECT_EQ(a.frameTimer, 0.0f);
    EXPECT_EQ(a.spriteRenderer->sprite, w.sprite(3));
}

TEST(SpriteAnimator, ANonLoopingAnimationEndsOnItsLastFrame) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make();
    a.Play(1, false, 0);
    // 0.5 s is five frame times for an animation of two frames, so the surplus must neither wrap
    // round nor run past frame 1.
    w.tick(0.5f);
    EXPECT_FALSE(a.playing);
    EXPECT_EQ(a.currentFrame, 1);
    EXPECT_EQ(a.spriteRenderer->sprite, w.sprite(5));
    EXPECT_TRUE(a.IsPlaying(1));  // the current animation, playing or not
    EXPECT_FALSE(a.IsPlaying(0));
}

TEST(SpriteAnimator, OwnClockStepsEveryOwedFrameGlobalSyncOnlyOne) {
    struct Case {
        bool sync;
        int expectedFrame;
    };
    for (const Case c : {Case{false, 3}, Case{true, 1}}) {
        AnimatorWorld w;
        SpriteAnimator& a = w.make(-1, c.sync);
        a.Play(0, true, 0);
        // 3 × 0.1 s plus a small margin, so rounding can't leave the third frame just short of
        // due.
        const float threeFrames = 3.0f * a.frameDelay + 0.001f;
        // Both clocks advance by the same amount, so the two cases differ only in how they use it:
        // 0 to 3 on the own clock, 0 to 1 when synced.
        w.logic->globalTimer += threeFrames;
        w.tick(threeFrames);
        EXPECT_EQ(a.currentFrame, c.expectedFrame) << (c.sync ? "sync" : "own clock");
        if (c.sync) {
            // The shared frame number moves along with the synced animator's step.
            EXPECT_EQ(w.logic->globalFrame, 1);
        }
    }
}

TEST(SpriteAnimator, GlobalSyncStartsFromTheSharedFrameAndClock) {
    AnimatorWorld w;
    w.logic->globalFrame = 7;
    w.logic->globalTimer = 12.5f;
    SpriteAnimator& a = w.make(-1, true);
    a.Play(0, true, 0);
    EXPECT_EQ(a.currentFrame, 3);  // 7 mod 4
    // When synced, frameTimer holds a reading of the shared clock and not the time spent in the
    // frame.
    EXPECT_FLOAT_EQ(a.frameTimer, 12.5f);
    // On its own clock 1.0 s would be worth ten frames.
    w.tick(1.0f);  // own time does not move a synced animator
    EXPECT_EQ(a.currentFrame, 3);
    // Just over one frame time of 0.1 s on the shared clock, which takes frame 3 of four back to
    // 0.
    w.logic->globalTimer += 0.11f;
    w.tick(0.0f);
    EXPECT_EQ(a.currentFrame, 0);  // looped
}

TEST(SpriteAnimator, PlayFrameByPosClampsToTheFrames) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make();
    struct Case {
        float pos;
        int frame;
    };
    // The frame is the position times the four frames, rounded down and held within 0 to 3: 0.49
    // gives 1.96 and so 1, 0.5 gives 2, and 1.0 gives 4, which is held at 3.
    for (const Case c : {Case{-0.5f, 0}, Case{0.0f, 0}, Case{0.49f, 1}, Case{0.5f, 2},
                         Case{0.99f, 3}, Case{1.0f, 3}, Case{7.0f, 3}}) {
        a.PlayFrameByPos(2, c.pos);
        EXPECT_EQ(a.currentFrame, c.frame) << c.pos;
        // Animation 2 begins at f6, hence the offset.
        EXPECT_EQ(a.spriteRenderer->sprite, w.sprite(6 + c.frame)) << c.pos;
        EXPECT_FALSE(a.playing);
        EXPECT_EQ(a.currentAnimationId, 2);
    }
}

TEST(SpriteAnimator, AnUnknownAnimationIsLoggedAndIgnored) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make();
    // A valid animation runs first, so a rejected call that still changed the current one would
    // show.
    a.Play(1, true, 0);
    // Valid ids are 0 to 2, so 3 is the first one past the end.
    for (int id : {3, 99}) {
        a.Play(id, true, 0);
        EXPECT_TRUE(w.game.log().contains("Trying to play a unexisting animation, number " +
                                          std::to_string(id) + ", name crab"));
        EXPECT_EQ(a.currentAnimationId, 1);
    }
    // The other two ways in must also leave the current animation untouched.
    a.ForcePlay(5);
    a.PlayFrame(4, 0);
    EXPECT_EQ(a.currentAnimationId, 1);
}

TEST(SpriteAnimator, ReEnablingWithoutAStartAnimationShowsTheCreationSprite) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make(-1);
    a.Play(0, true, 2);
    EXPECT_EQ(a.spriteRenderer->sprite, w.sprite(2));
    // Disabling stops playback and forgets the current animation, so a later Play of the same id
    // isn't taken for a repeat.
    a.gameObject().setActive(false);
    EXPECT_FALSE(a.playing);
    EXPECT_EQ(a.currentAnimation, nullptr);
    EXPECT_EQ(a.currentAnimationId, -1);
    a.gameObject().setActive(true);
    EXPECT_EQ(a.spriteRenderer->sprite, w.atlas.find("start"));
    EXPECT_FALSE(a.playing);
}

TEST(SpriteAnimator, AStartAnimationPlaysOnEveryEnable) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make(2);
    EXPECT_TRUE(a.playing);
    EXPECT_EQ(a.currentAnimationId, 2);
    EXPECT_TRUE(a.loop);  // loopStartAnimation defaults to true
    // At 20 fps a frame lasts 0.05 s, so 0.11 s is worth two steps.
    w.tick(0.11f);
    EXPECT_EQ(a.currentFrame, 2);
    a.gameObject().setActive(false);
    a.gameObject().setActive(true);
    // Enabling starts again from the first frame and does not resume at frame 2.
    EXPECT_EQ(a.currentFrame, 0);
}

TEST(SpriteAnimator, FacingFollowsTheHorizontalScale) {
    AnimatorWorld w;
    SpriteAnimator& a = w.make();
    EXPECT_EQ(a.GetFacing(), 1);
    // Only the sign counts: -0.1 gives a horizontal scale of -1, and zero faces right.
    a.FlipTo(-0.1f);
    EXPECT_EQ(a.GetFacing(), -1);
    EXPECT_EQ(a.gameObject().transform().localScale, (engine::Vec2{-1.0f, 1.0f}));
    a.FlipTo(0.0f);
    EXPECT_EQ(a.GetFacing(), 1);
    a.gameObject().setLocalPosition({5, 0, 0});
    // The vector overload takes a point to look at and compares its x with the object's own: 4 is
    // left of 5, 6 is right of it.
    a.FlipTo(engine::Vec3{4, 0, 0});
    EXPECT_EQ(a.GetFacing(), -1);
    a.FlipTo(engine::Vec3{6, 0, 0});
    EXPECT_EQ(a.GetFacing(), 1);
}

TEST(SpriteAnimator, AnimationsAreReadFromSceneData) {
    AnimatorWorld w;
    auto& o = w.game.scene().createObject("rope");
    o.setActive(false);
    o.addComponent<engine::SpriteRenderer>(w.system);
    auto& a = o.addComponent<SpriteAnimator>(w.game);
    // readJson returns an empty string on success and otherwise a message naming the field. Sprite
    // names are resolved to the atlas's own pointers, and the object is still inactive, so the
    // start animation waits for setActive.
    EXPECT_EQ(
        a.readJson(nlohmann::json::parse(R"({"animations": [{"fps": 5, "frames": ["f1", "f2"]}],
                                                   "startWithAnimation": 0, "globalSync": true})")),
        "");
    o.setActive(true);
    ASSERT_EQ(a.animations.size(), 1u);
    EXPECT_EQ(a.animations[0].frames, (std::vector<const Sprite*>{w.sprite(1), w.sprite(2)}));
    EXPECT_TRUE(a.playing);

    auto& bad = w.game.scene().createObject("bad").addComponent<SpriteAnimator>(w.game);
    // An fps of 0 gives no usable frame time, so it is rejected on reading.
    EXPECT_NE(bad.readJson(nlohmann::json::parse(R"({"animations": [{"fps": 0}]})")).find("fps"),
              std::string::npos);
    EXPECT_NE(bad.readJson(nlohmann::json::parse(R"({"animations": 3})")).find("animations"),
              std::string::npos);
}
