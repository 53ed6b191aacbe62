/*
 * Checks how the ape reacts when its box meets platforms and obstacles: landing, passing through,
 * tripping, crashing, breaking the obstacle or spending an extra life. Two tests call the
 * classifying functions directly with tags or rectangles. The others build a small world of tagged
 * boxes, start a run, and then either hand one chosen box to the character or step frames until
 * the ape reaches it by itself. A recording obstacle keeps the flag passed with each hit, so a
 * test can tell an untouched obstacle from one hit with or without an extra life. Table-driven
 * tests that need a world build a new one per case, so no state carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/objects/Obstacle.h"
#include "game/player/ContactDispatch.h"
#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;

namespace {

// An obstacle that records the hits handed to it and, as every obstacle does when hit,
// switches its collider off.
class RecordingObstacle : public Obstacle {
  public:
    explicit RecordingObstacle(Game& g) : Obstacle(g) {}
    // The flag is stored before the collider goes off, so the size of hits is the number of hits
    // and its values keep their order. An object without a box is still recorded.
    void onPlayerHit(bool hasExtraLives) override {
        hits.push_back(hasExtraLives);
        if (auto* box = gameObject().getComponent<engine::BoxTrigger>()) {
            box->setEnabled(false);
        }
    }
    std::vector<bool> hits;
};

constexpr float GROUND = -2.64f;  // the jungle's ground line

// The ape's world for these tests: a long solid ground and whatever boxes a test adds,
// each placed by its left edge and bottom.
struct ContactWorld {
    // With flatGround off, the ground comes from the box below. Its bottom is at GROUND - 1 and it
    // is 1 high, so its top lies exactly on GROUND, and it spans x from -5 to 395.
    ContactWorld() {
        h.character->flatGround = false;
        box("GroundPlatform", -5.0f, GROUND - 1.0f, 400.0f, 1.0f);
    }
    // The object's origin is the middle of the bottom edge, so the collider is shifted up by half
    // its height. For left 2 and width 6 the origin is at x = 5 and the box covers 2 to 8. The
    // counter goes into the name but not the tag, because roles are matched on the exact tag.
    engine::SceneObject& box(const char* tag, float left, float bottom, float w, float height) {
        auto& o = h.game.scene().createObject(std::string(tag) + std::to_string(++count));
        o.setTag(tag);
        o.setLocalPosition({left + w * 0.5f, bottom, 0.0f});
        o.addComponent<engine::BoxTrigger>(
            h.game.engine().triggers(), engine::Vec2{0.0f, height * 0.5f}, engine::Vec2{w, height});
        return o;
    }
    // The box is added first and the obstacle goes on the same object, which is where onPlayerHit
    // looks for the collider. ROCK is a default id that a test can overwrite through the returned
    // reference.
    RecordingObstacle& obstacle(const char* tag, float left, float bottom, float w, float height,
                                Obstacle::ReactionTypes reaction, bool kill = false) {
        auto& o = box(tag, left, bottom, w, height);
        auto& ob = o.addComponent<RecordingObstacle>(h.game);
        ob._hitReactionType = reaction;
        ob.killonHit = kill;
        ob.mrId = MRId::ROCK;
        return ob;
    }
    // Puts the ape's feet at (x, y) (controller and box) without a step.
    void placeApe(float x, float y) {
        h.mc().setPosition({x, y});
        h.character->gameObject().setPosition({x, y, 0.0f});
    }
    // Gets a real falling state by jumping and stepping until the descent starts, and only then
    // moves the ape, so the steps cannot change the requested position. A failed ASSERT returns
    // from this helper, not from the calling test.
    void fallingAt(float x, float y) {
        h.mc().jump(ConstantsMR::JUMP_STRENGTH);
        ASSERT_GT(h.framesUntil([&] { return h.mc().isFalling(); }, 120), 0);
        placeApe(x, y);
    }
    // Delivers exactly one contact without running a frame, whether or not the boxes overlap. The
    // object must have a BoxTrigger, since the pointer is dereferenced unchecked.
    void contact(engine::SceneObject& o) {
        h.character->hitSomething(*o.getComponent<engine::BoxTrigger>());
    }

    MainCharacter& character() { return *h.character; }

    ApeHarness h;
    int count = 0;
};

// The rectangle is left, bottom, width, height. Half the width, 0.378, is the distance from the
// ape's x to either side of its box, which the side contact test relies on.
engine::Rect apeAt(float left, float bottom) {
    return {left, bottom, 0.756f, 0.882f};
}

}  // namespace

// Matching is exact and case-sensitive: "platform" in lower case has no role, just like a tag that
// is not in the list.
TEST(ContactDispatch, TagsGiveTheRoles) {
    EXPECT_EQ(colliderRole("Platform"), ColliderRole::Platform);
    EXPECT_EQ(colliderRole("BreakablePlatform"), ColliderRole::BreakablePlatform);
    EXPECT_EQ(colliderRole("GroundPlatform"), ColliderRole::GroundPlatform);
    EXPECT_EQ(colliderRole("BreakableGroundPlatform"), ColliderRole::BreakableGroundPlatform);
    EXPECT_EQ(colliderRole("PlatformObstacle"), ColliderRole::PlatformObstacle);
    EXPECT_EQ(colliderRole("Obstacle"), ColliderRole::Obstacle);
    EXPECT_EQ(colliderRole("Player"), ColliderRole::None);
    EXPECT_EQ(colliderRole("platform"), ColliderRole::None);
}

// Feet up to 0.39 below the top still land and 0.41 no longer do, so the limit lies between them.
// Landing on a breakable platform leaves the foot particle off.
TEST(ContactDispatch, FloatingPlatformLandingWindow) {
    struct Case {
        const char* tag;
        float feetBelowTop;
        bool lands;
        bool footParticle;
    };
    const Case cases[] = {
        {"Platform", 0.0f, true, true},
        {"Platform", 0.3f, true, true},
        {"Platform", 0.39f, true, true},
        {"Platform", 0.41f, false, false},
        {"Platform", 0.5f, false, false},
        {"BreakablePlatform", 0.3f, true, false},
        {"BreakablePlatform", 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.feetBelowTop));
        ContactWorld w;
        w.h.startRun();
        w.h.frames(5);
        const float top = GROUND + ConstantsMR::PLATFORM_SEPARATION;
        auto& platform = w.box(c.tag, 2.0f, top - 0.3f, 6.0f, 0.3f);
        // x = 4 is well inside the platform's span of 2 to 8, so only the depth below the top
        // decides the outcome.
        w.fallingAt(4.0f, top - c.feetBelowTop);
        // Both values start as the opposite of what a landing on a plain platform leaves, so the
        // checks below prove that the contact changed them.
        w.character().ToggleFootParticle(false);
        w.character().lastHitId = MRId::LOG;
        w.contact(platform);
        EXPECT_EQ(w.h.mc().isFalling(), !c.lands);
        EXPECT_EQ(w.h.mc().getMoveState(), c.lands ? PlayerStates::Run : PlayerStates::Jump);
        if (c.lands) {
            // No frame runs after the contact, so this height comes from the dispatch itself: feet
            // that were 0.3 too low are lifted onto the top.
            EXPECT_NEAR(w.h.mc().position().y, top, 1e-4f);
            EXPECT_EQ(w.character().lastHitId, MRId::NOT_ASSIGNED);
        }
        EXPECT_EQ(w.character().footParticleOn(), c.footParticle);
    }
}

TEST(ContactDispatch, TheApeJumpsUpThroughAPlatformAndLandsOnIt) {
    ContactWorld w;
    const float top = GROUND + ConstantsMR::PLATFORM_SEPARATION;
    w.box("Platform", 1.5f, top - 0.3f, 5.0f, 0.3f);
    w.h.startRun();
    w.h.frames(3);
    w.h.tap();
    bool rosePast = false;
    bool landedOnIt = false;
    for (int i = 0; i < 120 && !landedOnIt; ++i) {
        w.h.frame();
        const engine::Vec2 p = w.h.mc().position();
        // Latched, because the ape is above the top while still rising for just part of the jump.
        // Being above it later, on the way down, would not prove that it came through from below.
        rosePast = rosePast || (p.y > top && w.h.mc().getVelocity().y > 0.0f);
        // Between contacts gravity sinks a running ape by a step's worth (up to 0.03).
        landedOnIt = w.h.mc().isRunning() && std::fabs(p.y - top) < 0.05f;
    }
    EXPECT_TRUE(rosePast);  // passed through it from below
    ASSERT_TRUE(landedOnIt);
    // The platform's right end is 1.5 + 5.0 = 6.5, so the landing happened while the ape's centre
    // was still over it.
    EXPECT_LT(w.h.mc().position().x, 6.5f);
    // It runs along it, then falls off its end back onto the ground.
    ASSERT_GT(w.h.framesUntil([&] { return w.h.mc().position().x > 7.0f; }, 200), 0);
    // At x = 7 the ape's left side is at about 6.62, past the platform's end at 6.5, so the next
    // running state has to come from the ground.
    ASSERT_GT(w.h.framesUntil([&] { return w.h.mc().isRunning(); }, 200), 0);
    EXPECT_NEAR(w.h.mc().position().y, GROUND, 0.05f);
    EXPECT_TRUE(w.character().isAlive());
}

TEST(ContactDispatch, TopVersusSideOfAnObstacleThatCanBeStoodOn) {
    const engine::Rect log{0.0f, 0.0f, 0.9f, 0.6f};
    // Differs from the log in height alone. The same touch on the right side counts as Top on the
    // 0.6 high log but as Right here, where the top is 2.0 above the feet.
    const engine::Rect wall{0.0f, 0.0f, 0.9f, 2.0f};
    struct Case {
        const char* what;
        engine::Rect ape;
        engine::Rect obstacle;
        ObstacleContact contact;
    };
    // Depth from the side is weighed against depth below the top. In the last case the ape is 0.2
    // in from the left but only 0.15 below the top, which gives Top; 0.1 in and 0.6 below gives
    // Left.
    const Case cases[] = {
        // feet 0.02 below the top, 0.3 into its left side
        {"lands from above", apeAt(0.3f - 0.756f, 0.58f), log, ObstacleContact::Top},
        {"runs into its left side", apeAt(0.1f - 0.756f, 0.0f), log, ObstacleContact::Left},
        // L >= R and nearer its top than its bottom
        {"touches its right side low", apeAt(0.8f, 0.0f), log, ObstacleContact::Top},
        {"runs into a wall", apeAt(0.1f - 0.756f, 0.0f), wall, ObstacleContact::Left},
        {"touches a wall's right side", apeAt(0.8f, 0.0f), wall, ObstacleContact::Right},
        {"deep in from the left, high", apeAt(0.2f - 0.756f, 0.45f), log, ObstacleContact::Top},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platformObstacleContact(c.ape, c.obstacle), c.contact) << c.what;
    }
}

// Each case makes one contact with a PlatformObstacle and checks everything it may change: player
// state, hits on the obstacle, lives, the collided flag, the last hit id and the charm sound.
TEST(ContactDispatch, SideContactsOnAnObstacleThatCanBeStoodOn) {
    using R = Obstacle::ReactionTypes;
    enum class Mode { OnFoot, Dashing, Invulnerable, Swimming };
    struct Case {
        const char* what;
        Mode mode;
        bool extraLife;
        R reaction;
        float height;  // of the obstacle
        float lift;    // of its bottom above the ape's feet
        bool fromRight;
        bool allDirections;
        PlayerState state;
        // Flags passed to onPlayerHit, in order. Empty means the obstacle was not told of the
        // contact and keeps its collider, as in a frontal crash.
        std::vector<bool> hits;
        int livesLeft;
        // Expected alreadyCollided. It is separate from hits: a frontal crash counts although the
        // obstacle receives no hit.
        bool counted;
    };
    // With HeightBreak, an obstacle standing on the ground gives a crash, while one raised by 0.35
    // gives a trip and is hit. A dash reports false even though the ape holds an extra life, and
    // that life is kept.
    const Case cases[] = {
        {"frontal crash",
         Mode::OnFoot,
         false,
         R::HeightBreak,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::NormalDeath,
         {},
         0,
         true},
        {"always breaks: trip",
         Mode::OnFoot,
         false,
         R::AlwaisBreak,
         0.6f,
         0.0f,
         false,
         false,
         PlayerState::TripDeath,
         {false},
         0,
         true},
        {"bottom 0.35 above the feet: trip",
         Mode::OnFoot,
         false,
         R::HeightBreak,
         2.0f,
         0.35f,
         false,
         false,
         PlayerState::TripDeath,
         {false},
         0,
         true},
        {"clips an unbreakable corner: trip, it stays",
         Mode::OnFoot,
         false,
         R::Unbreakable,
         0.5f,
         0.0f,
         false,
         false,
         PlayerState::TripDeath,
         {},
         0,
         true},
        {"extra life spent",
         Mode::OnFoot,
         true,
         R::HeightBreak,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::Normal,
         {true},
         0,
         true},
        {"harmless obstacle",
         Mode::OnFoot,
         false,
         R::None,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::Normal,
         {false},
         0,
         true},
        {"dash breaks it",
         Mode::Dashing,
         true,
         R::HeightBreak,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::Normal,
         {false},
         1,
         true},
        {"fast fall ignores it",
         Mode::Invulnerable,
         false,
         R::HeightBreak,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::Normal,
         {},
         0,
         false},
        {"right side does not count",
         Mode::OnFoot,
         false,
         R::HeightBreak,
         2.0f,
         0.0f,
         true,
         false,
         PlayerState::Normal,
         {},
         0,
         false},
        {"right side counts from all directions",
         Mode::OnFoot,
         false,
         R::HeightBreak,
         2.0f,
         0.0f,
         true,
         true,
         PlayerState::NormalDeath,
         {},
         0,
         true},
        {"swimming never spends the extra life",
         Mode::Swimming,
         true,
         R::HeightBreak,
         0.8f,
         0.0f,
         false,
         false,
         PlayerState::Water,
         {},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactWorld w;
        w.h.startRun();
        w.h.frames(10);
        w.character().hasExtraLives(c.extraLife);
        const float x = w.h.mc().position().x;
        // From the left, the ape's right side at x + 0.378 reaches 0.1 past the obstacle's left
        // edge at x + 0.278. From the right, the obstacle spans x - 0.8 to x + 0.1, so the ape's
        // left side is 0.478 inside it, much less than the 1.178 measured from the other side.
        const float left = c.fromRight ? x - 0.9f + 0.1f : x + 0.378f - 0.1f;
        auto& ob =
            w.obstacle("PlatformObstacle", left, GROUND + c.lift, 0.9f, c.height, c.reaction);
        ob.hitFromAllDirections = c.allDirections;
        ob.mrId = MRId::AZTEC;
        if (c.mode == Mode::Dashing) {
            // The dash needs a full charge, so filling comes first. The assertion stops the test
            // if the dash is refused, since the case would otherwise check an ape on foot.
            w.h.powerups->setPowerDashFull();
            ASSERT_TRUE(w.h.mc().dashAction());
        } else if (c.mode == Mode::Invulnerable) {
            w.character().setInvulnerable();
        } else if (c.mode == Mode::Swimming) {
            w.character().enterWater();
        }
        // Done after the mode is entered, so the contact happens at the same x that the obstacle
        // was placed from, with the feet on the ground line.
        w.placeApe(x, GROUND);
        w.contact(ob.gameObject());
        EXPECT_EQ(w.character().getPlayerState(), c.state);
        EXPECT_EQ(ob.hits, c.hits);
        EXPECT_EQ(w.character().extraLives(), c.livesLeft);
        EXPECT_EQ(ob.alreadyCollided, c.counted);
        // The id is recorded even for a right side contact that does not count. Only the
        // invulnerable ape leaves it unassigned.
        EXPECT_EQ(w.character().lastHitId,
                  c.mode == Mode::Invulnerable ? MRId::NOT_ASSIGNED : MRId::AZTEC);
        if (c.state == PlayerState::NormalDeath) {
            EXPECT_EQ(w.character().deathType(), DeathType::Crash);
            // A crash sets the ape's x to the obstacle's left edge, even when it came from the
            // right; there it is moved back by 0.8.
            EXPECT_FLOAT_EQ(w.h.mc().position().x, left);  // against its left side
        }
        // The charm sound belongs to spending the life. Dashing and swimming apes that hold one
        // keep it, and no sound is heard.
        EXPECT_EQ(w.h.heard("LuckyCharmHit"), c.extraLife && c.mode == Mode::OnFoot);
    }
}

// For the plain Obstacle tag, killonHit decides between a trip and a harmless hit; the reaction
// type is None throughout. Unlike a PlatformObstacle, the obstacle is told of the hit in every
// case here, and a dash passes on whether a life is held.
TEST(ContactDispatch, HitsOnObstacles) {
    struct Case {
        const char* what;
        bool kill;
        bool extraLife;
        bool dashing;
        PlayerState state;
        std::vector<bool> hits;
        int livesLeft;
    };
    const Case cases[] = {
        {"a killing obstacle trips", true, false, false, PlayerState::TripDeath, {false}, 0},
        {"the extra life absorbs it", true, true, false, PlayerState::Normal, {true}, 0},
        {"a harmless one is just hit", false, false, false, PlayerState::Normal, {false}, 0},
        {"a dash breaks a killing one", true, false, true, PlayerState::Normal, {false}, 0},
        {"a dash keeps the extra life", true, true, true, PlayerState::Normal, {true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactWorld w;
        w.h.startRun();
        w.h.frames(10);
        w.character().hasExtraLives(c.extraLife);
        const float x = w.h.mc().position().x;
        // The left edge is at the ape's own x, so the boxes already overlap and the ape need not
        // be moved before the contact.
        auto& ob =
            w.obstacle("Obstacle", x, GROUND, 0.8f, 0.35f, Obstacle::ReactionTypes::None, c.kill);
        ob.mrId = MRId::SPIKE;
        if (c.dashing) {
            w.h.powerups->setPowerDashFull();
            ASSERT_TRUE(w.h.mc().dashAction());
        }
        w.contact(ob.gameObject());
        EXPECT_EQ(w.character().getPlayerState(), c.state);
        EXPECT_EQ(ob.hits, c.hits);
        EXPECT_EQ(w.character().extraLives(), c.livesLeft);
        EXPECT_TRUE(ob.alreadyCollided);
        EXPECT_EQ(w.character().lastHitId, MRId::SPIKE);
        if (c.state == PlayerState::TripDeath) {
            // A trip differs from a frontal crash in player state, but both report the same death
            // type.
            EXPECT_EQ(w.character().deathType(), DeathType::Crash);
        }
    }
}

// Runs real frames instead of handing over contacts. The first obstacle switches its collider off
// when hit, which lets the ape run on to the second with no life left.
TEST(ContactDispatch, TheExtraLifeAbsorbsTheFirstCrashOnly) {
    ContactWorld w;
    auto& first = w.obstacle("PlatformObstacle", 3.0f, GROUND, 0.8f, 0.8f,
                             Obstacle::ReactionTypes::HeightBreak);
    auto& second = w.obstacle("PlatformObstacle", 6.0f, GROUND, 0.8f, 0.8f,
                              Obstacle::ReactionTypes::HeightBreak);
    w.h.startRun();
    w.character().hasExtraLives(true);
    ASSERT_GT(w.h.framesUntil([&] { return !first.hits.empty(); }, 200), 0);
    EXPECT_EQ(first.hits, std::vector<bool>{true});
    EXPECT_EQ(w.character().extraLives(), 0);
    EXPECT_TRUE(w.character().isAlive());
    ASSERT_GT(w.h.framesUntil([&] { return !w.character().isAlive(); }, 200), 0);
    EXPECT_EQ(w.character().getPlayerState(), PlayerState::NormalDeath);
    EXPECT_EQ(w.character().deathType(), DeathType::Crash);
    EXPECT_TRUE(second.hits.empty());  // a crash breaks nothing
    // The second obstacle's left edge is at 6.0, and the crash leaves the ape's x exactly there.
    EXPECT_FLOAT_EQ(w.h.mc().position().x, 6.0f);
    // Game over does not have to come in the same frame as the death, so up to 30 more frames are
    // allowed.
    EXPECT_GT(w.h.framesUntil([&] { return w.h.logic->IsOnGameOver(); }, 30), 0);
}

TEST(ContactDispatch, AFastFallOntoAnObstacleNeverHurts) {
    ContactWorld w;
    w.h.startRun();
    w.h.frames(5);
    const float x = w.h.mc().position().x;
    // A tall pipe right below and ahead: the fast fall comes down onto its top.
    auto& pipe = w.obstacle("PlatformObstacle", x + 0.9f, GROUND, 1.2f, 1.0f,
                            Obstacle::ReactionTypes::HeightBreak);
    // The pipe's top is 1.0 above the ground, so the ape starts 1.5 above it and has room to enter
    // the fast fall before touching it.
    w.h.mc().forceHeight(GROUND + 2.5f);
    w.h.swipe(engine::GestureSynth::Swipe::Down);
    // The swipe passes through the input over several frames, so the state is awaited rather than
    // checked at once. Without this check, an ordinary fall could pass the test.
    ASSERT_GT(
        w.h.framesUntil([&] { return w.h.mc().getMoveState() == PlayerStates::FastFall; }, 10), 0);
    // Leaves time to come down and meet the pipe. The checks ask only that the ape lives and the
    // pipe was not hit, not where the ape ends up.
    w.h.frames(40);
    EXPECT_TRUE(w.character().isAlive());
    EXPECT_TRUE(pipe.hits.empty());
}
