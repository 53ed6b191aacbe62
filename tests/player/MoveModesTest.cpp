#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/objects/Rope.h"
#include "game/world/UnderWater.h"
#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;

namespace {

constexpr float kPi = 3.14159265f;
const engine::Vec2 kFinger{640.0f, 360.0f};

struct Burst {
    int count;
    float interval;
    engine::Vec2 start;
    engine::Vec2 velocity;
};

// The ape of the run harness, with the object manager's banana bursts and the splashes
// recorded, and the underwater area's own component (the stream counter, the crocodile's
// sign) in the world.
struct ModesHarness {
    ModesHarness() {
        auto& o = h.game.scene().createObject("UnderWaterState");
        o.setActive(false);
        underWater = &o.addComponent<UnderWater>(h.game);
        h.character->links.setBananaCreator = [this](int n, float gap, engine::Vec2 start,
                                                     engine::Vec2 v, float) {
            bursts.push_back({n, gap, start, v});
        };
        h.character->links.waterSplash = [this](engine::Vec2) { ++splashes; };
        h.startRun();
        h.frames(10);
    }
    MoveController& mc() { return h.mc(); }
    MainCharacter& ape() { return *h.character; }
    // Into the water, the ape put `above` units over the sea floor.
    void swim(float above = 0.0f) {
        h.logic->switchArea(eArea::UNDERWATER);
        mc().setPosition({mc().position().x, h.groundLine() + above});
    }

    ApeHarness h;
    UnderWater* underWater = nullptr;
    std::vector<Burst> bursts;
    int splashes = 0;
};

}  // namespace

// A tap on the liana: from 18 to 54 degrees forward the ape flies off at twice the run
// speed and 8 bananas burst after him 0.1 s later; below 18 degrees he leaves at 60 %;
// beyond 54 he keeps his speed.
TEST(MoveModes, TheLianaThrowsTheApeByItsSwingAngle) {
    struct Case {
        float angle;
        float speedFactor;  // 0: unchanged
        bool prize;
    };
    for (const Case c :
         {Case{10.0f, 0.6f, false}, Case{30.0f, 2.0f, true}, Case{60.0f, 0.0f, false}}) {
        SCOPED_TRACE(c.angle);
        ModesHarness m;
        auto& o = m.h.game.scene().createObject("Liana");
        Rope& rope = o.addComponent<Rope>(m.h.game);
        const engine::Vec2 ape = m.mc().position();
        const float length = 3.0f;
        const float a = c.angle * kPi / 180.0f;
        o.setLocalPosition({ape.x - length * std::sin(a), ape.y + length * std::cos(a), 0.0f});
        m.mc().startRope(rope);
        ASSERT_EQ(m.mc().getMoveState(), PlayerStates::Rope);
        EXPECT_NEAR(m.mc().ropeAngle(), c.angle, 1e-3f);
        const float run = m.mc().getDesiredVelocity();
        const float before = m.mc().getVelocity().x;
        m.mc().jumpAction(kFinger);
        EXPECT_NE(m.mc().getMoveState(), PlayerStates::Rope);
        EXPECT_NEAR(m.mc().getVelocity().x, c.speedFactor > 0.0f ? c.speedFactor * run : before,
                    1e-4f);
        EXPECT_NEAR(m.mc().impulse().y, ConstantsMR::JUMP_STRENGTH, 1e-5f);
        EXPECT_EQ(m.h.stats->getValue(Stats::JUMPS_ROPE_BOOST), c.prize ? 1 : 0);
        float t = 0.0f;
        float burstAt = -1.0f;
        for (int i = 0; i < 30; ++i) {
            const float y = m.mc().position().y;
            m.h.frame();
            t += m.h.dt();
            if (burstAt < 0.0f && !m.bursts.empty()) {
                burstAt = t;
                EXPECT_NEAR(m.bursts[0].start.y, y + 0.7f, 0.3f);
            }
        }
        if (!c.prize) {
            EXPECT_TRUE(m.bursts.empty());
            continue;
        }
        ASSERT_EQ(m.bursts.size(), 1u);
        EXPECT_EQ(m.bursts[0].count, 8);
        EXPECT_FLOAT_EQ(m.bursts[0].interval, 0.03f);
        EXPECT_GE(burstAt, MoveController::ROPE_TIMER - 1e-4f);
        EXPECT_LE(burstAt, MoveController::ROPE_TIMER + m.h.dt() + 1e-4f);
    }
}

// The rope's length is the grab distance held to 2.5..3.7; swinging on, the ape lets go by
// himself once the angle reaches 63 degrees, with the small release jump.
TEST(MoveModes, TheLianaHoldsTheApeWithinItsLengthsAndLetsGoAt63Degrees) {
    struct Case {
        float distance;
        float length;
    };
    for (const Case c : {Case{5.0f, 3.7f}, Case{2.0f, 2.5f}, Case{3.0f, 3.0f}}) {
        SCOPED_TRACE(c.distance);
        ModesHarness m;
        auto& o = m.h.game.scene().createObject("Liana");
        Rope& rope = o.addComponent<Rope>(m.h.game);
        const engine::Vec2 ape = m.mc().position();
        const float a = -30.0f * kPi / 180.0f;  // the ape behind the pivot
        const engine::Vec2 pivot{ape.x - c.distance * std::sin(a),
                                 ape.y + c.distance * std::cos(a)};
        o.setLocalPosition({pivot.x, pivot.y, 0.0f});
        m.mc().startRope(rope);
        const engine::Vec2 d = m.mc().position() - pivot;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), c.length, 1e-4f);
        EXPECT_NEAR(m.mc().ropeAngle(), -30.0f, 1e-3f);
        float lastAngle = m.mc().ropeAngle();
        ASSERT_GT(m.h.framesUntil(
                      [&] {
                          if (m.mc().getMoveState() == PlayerStates::Rope) {
                              lastAngle = m.mc().ropeAngle();
                              // The ape hangs on the circle below the pivot (the
                              // step's forward move comes after the height is set).
                              const engine::Vec2 r = m.mc().position() - pivot;
                              EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y), c.length, 0.1f);
                              return false;
                          }
                          return true;
                      },
                      300),
                  0);
        EXPECT_GE(m.mc().ropeAngle(), MoveController::ROPE_RELEASE_ANGLE);
        EXPECT_LT(lastAngle, MoveController::ROPE_RELEASE_ANGLE);
        EXPECT_NEAR(m.mc().impulse().y, MoveController::ROPE_RELEASE_JUMP, 1e-5f);
        EXPECT_EQ(m.mc().gravity(), ConstantsMR::WORLD_GRAVITY);
    }
}

// Quick strokes (each within 0.5 s of the last) push 3.72, 2.16, 2.16, then 3.72 again
// from a standstill; after a pause the next stroke is a first one again.
TEST(MoveModes, TheStrokeSequence) {
    ModesHarness m;
    m.swim(1.0f);
    ASSERT_EQ(m.ape().getPlayerState(), PlayerState::Water);
    ASSERT_EQ(m.mc().getMoveState(), PlayerStates::Swim);
    EXPECT_EQ(m.mc().gravity(), ConstantsMR::UNDERWATER_GRAVITY);
    struct Stroke {
        int framesBefore;
        float strength;
        bool stops;  // the vertical speed is zeroed first
    };
    const Stroke strokes[] = {{30, 3.72f, true}, {6, 2.16f, false}, {6, 2.16f, false},
                              {6, 3.72f, true},  {6, 2.16f, false}, {40, 3.72f, true},
                              {25, 2.16f, false}};
    int i = 0;
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(i++);
        m.h.frames(s.framesBefore);
        const float vy = m.mc().getVelocity().y;
        m.mc().jumpAction(kFinger);
        EXPECT_NEAR(m.mc().impulse().y, s.strength, 1e-5f);
        EXPECT_NEAR(m.mc().getVelocity().y, s.stops ? 0.0f : vy, 1e-5f);
        EXPECT_TRUE(m.mc().isSwimming());
    }
    EXPECT_TRUE(m.h.heard("Stroke"));
}

// Swimming up stops at 5.04 above the sea floor, the toucan at 4.04 above its ground line.
TEST(MoveModes, UpperLimitsOfTheSwimmerAndTheToucan) {
    struct Case {
        const char* name;
        bool toucan;
        float limit;
    };
    for (const Case c : {Case{"swimming", false, 5.04f}, Case{"toucan", true, 4.04f}}) {
        SCOPED_TRACE(c.name);
        ModesHarness m;
        if (c.toucan) {
            ASSERT_TRUE(m.ape().pickAnimal(MRId::ANIMAL_TOUCAN));
        } else {
            m.swim(0.0f);
        }
        EXPECT_FLOAT_EQ(m.mc().currentUpperLimit(), c.limit);
        int heldAtTheLimit = 0;
        bool wasAbove = false;
        for (int f = 0; f < 360; ++f) {
            if (f % 6 == 0) {
                m.mc().jumpAction(kFinger);
            }
            m.h.frame();
            const float above = m.mc().position().y - m.h.groundLine();
            // A step's rise may pass the limit; the next step puts the ape back on it.
            if (wasAbove) {
                EXPECT_LE(above, c.limit + 1e-4f) << f;
            }
            wasAbove = above > c.limit + 1e-4f;
            EXPECT_LE(above, c.limit + 0.5f) << f;
            heldAtTheLimit += std::fabs(above - c.limit) < 1e-4f ? 1 : 0;
        }
        EXPECT_GT(heldAtTheLimit, 10);
        EXPECT_TRUE(m.ape().isAlive());
    }
}

// The dive: a swipe down in the water stops the ape and pushes him down (input blocked
// 0.16 s), damps the fall from 0.11 s and ends at 0.17 s.
TEST(MoveModes, TheDiveUnderWater) {
    ModesHarness m;
    m.swim(3.0f);
    m.h.frames(3);
    ASSERT_TRUE(m.mc().fastFallAction());
    EXPECT_NEAR(m.mc().impulse().y, -12.0f, 1e-5f);
    EXPECT_EQ(m.mc().getVelocity().y, 0.0f);
    EXPECT_TRUE(m.mc().isInputBlocked());
    EXPECT_TRUE(m.mc().isDivingInWater());
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Swim);
    EXPECT_EQ(m.h.stats->getValue(Stats::SWIPEDOWN_UNDERWATER), 1);
    EXPECT_TRUE(m.h.heard("WaterSwipeDown"));
    float t = 0.0f;
    float prevVy = 0.0f;
    while (m.mc().isDivingInWater() && t < 1.0f) {
        m.h.frame();
        t += m.h.dt();
        const float vy = m.mc().getVelocity().y;
        if (t >= MoveController::DIVE_DAMP_TIME + 1e-4f && m.mc().isDivingInWater()) {
            // Damped: the sinking slows although gravity pulls on.
            EXPECT_GT(vy, prevVy);
        }
        prevVy = vy;
    }
    EXPECT_NEAR(t, MoveController::DIVE_END_TIME, m.h.dt() + 1e-4f);
    EXPECT_FALSE(m.mc().isInputBlocked());
}

// A stream pulls the ape to its centre line and speeds him up; one touched while the last
// one's 0.35 s input block is on is ignored; each one taken in a row leaves 3 more bananas,
// at most 9.
TEST(MoveModes, StreamsCarryTheApeAndPayBananasByTheirCount) {
    ModesHarness m;
    m.swim(2.0f);
    m.h.frames(2);
    const float x = m.mc().position().x;
    const float y = m.mc().position().y;
    ASSERT_TRUE(m.ape().hitStream(x + 0.5f, y + 1.0f));
    EXPECT_TRUE(m.ape().isOnStream());
    EXPECT_TRUE(m.mc().isInputBlocked());
    EXPECT_NEAR(m.mc().extraVelocityOnStream(), m.mc().getDesiredVelocity() * 60.0f / 19.0f, 1e-4f);
    ASSERT_EQ(m.bursts.size(), 1u);
    EXPECT_EQ(m.bursts[0].count, 3);
    EXPECT_FLOAT_EQ(m.bursts[0].interval, 0.03f);
    EXPECT_NEAR(m.bursts[0].start.x, x + 0.5f + 1.2f, 1e-4f);
    EXPECT_NEAR(m.bursts[0].start.y, y + 1.0f, 1e-4f);
    EXPECT_NEAR(m.bursts[0].velocity.x, m.mc().getVelocity().x, 1e-4f);
    EXPECT_EQ(m.underWater->streamCounter, 1);
    // The second stream, still blocked: nothing.
    EXPECT_FALSE(m.ape().hitStream(x + 0.6f, y + 1.0f));
    EXPECT_EQ(m.bursts.size(), 1u);
    EXPECT_EQ(m.underWater->streamCounter, 1);
    // The pull to the centre line (0.28 below the stream's origin).
    const float before = m.mc().position().y;
    m.h.frame();
    EXPECT_NEAR(m.mc().getVelocity().y, (y + 1.0f - 0.28f - before) * 12.0f, 1e-3f);
    m.h.runFor(0.4f);
    EXPECT_GT(m.mc().getVelocity().x, m.mc().getDesiredVelocity() + 1.2f);
    const int expected[] = {6, 9, 9};
    for (const int bananas : expected) {
        ASSERT_TRUE(m.ape().hitStream(m.mc().position().x, m.mc().position().y));
        EXPECT_EQ(m.bursts.back().count, bananas);
        m.h.runFor(0.4f);
    }
    EXPECT_EQ(m.bursts.size(), 4u);
    // Out of the current once the speed has come down.
    ASSERT_GT(m.h.framesUntil([&] { return !m.ape().isOnStream(); }, 600), 0);
    EXPECT_LE(m.mc().getVelocity().x, m.mc().getDesiredVelocity() + 1.2f);
    EXPECT_TRUE(m.ape().isAlive());
}

// A geyser halves a falling ape's speed every 1/60 s and pushes up with 43.2 units per
// second squared, until the ape rises at 5.4.
TEST(MoveModes, TheGeyserPush) {
    ModesHarness m;
    m.swim(1.0f);
    m.h.frames(2);
    m.mc().velocity().y = -3.0f;
    m.ape().onGeiser();
    const float dt = m.h.dt();
    EXPECT_NEAR(m.mc().getVelocity().y, -3.0f * std::pow(0.5f, 60.0f * dt), 1e-4f);
    EXPECT_NEAR(m.mc().impulse().y, 43.2f * dt, 1e-5f);
    float fastest = -100.0f;
    for (int f = 0; f < 120; ++f) {
        m.h.frame();
        fastest = std::max(fastest, m.mc().getVelocity().y);
        m.ape().onGeiser();
        if (m.mc().getVelocity().y >= ConstantsMR::STREAM_VERTICAL_PUSH) {
            EXPECT_EQ(m.mc().impulse().y, 0.0f);  // no push beyond 5.4
        }
        m.mc().setPosition({m.mc().position().x, m.h.groundLine() + 1.0f});  // stay in it
    }
    EXPECT_GT(fastest, ConstantsMR::STREAM_VERTICAL_PUSH - 0.5f);
    EXPECT_LE(fastest, ConstantsMR::STREAM_VERTICAL_PUSH + 43.2f * dt + 1e-3f);
}

// Leaving the water the ape is thrown up with ((floor - y) / 5.04 + 1) * 8.4 + 19.2: from
// 2 units above the floor 24.27. With the water close enough under the jungle he splashes
// out, and once he falls the slowdown starts and he lands running.
TEST(MoveModes, LeavingTheWaterThrowsTheApeUpByHisHeightOverTheFloor) {
    struct Case {
        float above;
        float strength;
    };
    for (const Case c : {Case{2.0f, 24.2667f}, Case{0.0f, 27.6f}, Case{5.04f, 19.2f}}) {
        SCOPED_TRACE(c.above);
        ModesHarness m;
        // The water's floor 9.4 below the jungle's ground line: within the throw's reach.
        m.h.logic->getArea(eArea::UNDERWATER)->AreaBottom = -12.5f;
        m.swim(c.above);
        m.h.logic->meters = 600.0f;
        m.h.logic->switchArea(eArea::JUNGLE);
        EXPECT_NEAR(m.mc().impulse().y, c.strength, 1e-3f);
        EXPECT_EQ(m.ape().getPlayerState(), PlayerState::Normal);
        EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Jump);
        EXPECT_EQ(m.mc().gravity(), ConstantsMR::WORLD_GRAVITY);
        EXPECT_TRUE(m.mc().isJumpingToSafety());
        EXPECT_TRUE(m.mc().isInputBlocked());
        ASSERT_GT(m.h.framesUntil([&] { return m.splashes > 0; }, 120), 0);
        ASSERT_GT(m.h.framesUntil([&] { return !m.mc().isJumpingToSafety(); }, 120), 0);
        EXPECT_TRUE(m.mc().isFalling());
        m.h.frame();
        EXPECT_NEAR(m.mc().getVelocity().x, 0.6f * m.mc().getDesiredVelocity(), 0.05f);
        ASSERT_GT(m.h.framesUntil([&] { return m.mc().isRunning(); }, 240), 0);
        EXPECT_TRUE(m.ape().isAlive());
        EXPECT_FALSE(m.h.logic->IsOnGameOver());
    }
}

// Into the treetop the ape is thrown up the weaker the higher he already is; into the
// water the crocodile's sign goes 69 units ahead of him on the sea floor.
TEST(MoveModes, AreaSwitchesThrowTheApeAndPlaceTheCrocodileSign) {
    struct Case {
        float above;
        float strength;
    };
    for (const Case c : {Case{0.0f, 27.6f}, Case{1.1f, 25.92f}}) {
        ModesHarness m;
        m.mc().setPosition({m.mc().position().x, m.h.groundLine() + c.above});
        m.h.logic->switchArea(eArea::TREE_TOP);
        EXPECT_NEAR(m.mc().impulse().y, c.strength, 1e-3f) << c.above;
        EXPECT_TRUE(m.mc().isJumpingToSafety());
        EXPECT_EQ(m.mc().getVelocity().x, m.mc().getDesiredVelocity());
    }
    ModesHarness m;
    const float x = m.mc().position().x;
    m.h.logic->switchArea(eArea::UNDERWATER);
    EXPECT_NEAR(m.underWater->crocodileSignPosition().x, x + 69.0f, 1e-4f);
    EXPECT_NEAR(m.underWater->crocodileSignPosition().y, m.h.groundLine(), 1e-5f);
    // The ape starts his swim 0.8 under the old area's floor.
    EXPECT_NEAR(m.mc().position().y, -3.1f - 0.8f, 1e-4f);
    EXPECT_EQ(m.ape().getPlayerState(), PlayerState::Water);
}

// The cheetah runs at 5 (short) or 10 (long) times the run speed, invincible, until the
// run passes 470 or 970 m, and then 0.5 or 0.1 s more; the camera smooths meanwhile.
TEST(MoveModes, TheCheetahEndsItsExtraTimeAfterItsDistance) {
    struct Case {
        bool longCheeta;
        float factor;
        float meters;
        float extra;
        float smooth;
    };
    for (const Case c :
         {Case{false, 5.0f, 470.0f, 0.5f, 0.28f}, Case{true, 10.0f, 970.0f, 0.1f, 0.14f}}) {
        SCOPED_TRACE(c.longCheeta ? "long" : "short");
        ModesHarness m;
        m.h.game.log().setCapture(true);
        m.ape().startCheeta(c.longCheeta);
        EXPECT_TRUE(m.mc().isInputBlocked());
        ASSERT_GT(m.h.framesUntil([&] { return m.ape().isOnCheeta(); }, 60), 0);
        m.h.frame();
        EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Tackle);
        EXPECT_TRUE(m.mc().isInvincible());
        EXPECT_FALSE(m.ape().isVisible());
        EXPECT_NEAR(m.mc().getVelocity().x, c.factor * m.mc().getDesiredVelocity(), 1e-3f);
        EXPECT_TRUE(m.h.camera->isForcingSmoothTime());
        EXPECT_FLOAT_EQ(m.h.camera->smoothTime, c.smooth);
        EXPECT_FALSE(m.ape().pickAnimal(MRId::ANIMAL_PIG));
        ASSERT_GT(m.h.framesUntil([&] { return m.h.logic->meters > c.meters; }, 3000), 0);
        EXPECT_TRUE(m.ape().isOnCheeta());
        float t = 0.0f;
        while (m.ape().isOnCheeta() && t < 2.0f) {
            m.h.frame();
            t += m.h.dt();
        }
        EXPECT_NEAR(t, c.extra, m.h.dt() + 1e-4f);
        EXPECT_EQ(m.ape().getPlayerState(), PlayerState::Normal);
        EXPECT_TRUE(m.ape().isVisible());
        EXPECT_FALSE(m.mc().isOnCheetaTackle());
        EXPECT_FALSE(m.h.camera->isForcingSmoothTime());
        EXPECT_TRUE(m.mc().isInputBlocked());
        ASSERT_GT(m.h.framesUntil([&] { return m.mc().isRunning(); }, 120), 0);
        EXPECT_TRUE(m.ape().isAlive());
        // No cheetah figure here: said once, and the ride did not wait for one.
        int said = 0;
        for (const std::string& line : m.h.game.log().captured()) {
            said += line.find("no cheetah figure") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(said, 1);
    }
}

// The turtle's rhythm: a dash without a kick, calm 2.4 s, calm 3 s, a dash with a kick up
// or down, calm 3 s, calm 3 s; calm at 1.2 and frightened at 2.5 times the run speed.
TEST(MoveModes, TheTurtlesStateRhythm) {
    ModesHarness m;
    m.swim(2.0f);
    ASSERT_TRUE(m.ape().pickAnimal(MRId::ANIMAL_TURTLE));
    EXPECT_EQ(m.ape().getPlayerState(), PlayerState::Turtle);
    EXPECT_FLOAT_EQ(m.ape().onTurtleRemaining(), 12.0f);
    struct Change {
        float at;
        int state;
        bool frightened;
    };
    const Change expected[] = {{0.0f, 1, true}, {1.5f, 2, false}, {3.9f, 3, false},
                               {6.9f, 4, true}, {8.4f, 2, false}, {11.4f, 3, false}};
    std::vector<Change> seen;
    float t = 0.0f;
    int state = m.mc().turtleState();
    bool kicked = false;
    while (t < 11.8f) {
        m.h.frame();
        if (m.mc().turtleState() != state) {
            state = m.mc().turtleState();
            seen.push_back({t, state, m.mc().turtleFrightened()});
            if (state == 4) {
                kicked = std::fabs(std::fabs(m.mc().impulse().y) - 7.2f) < 1e-4f;
            }
        }
        const float factor = m.mc().getVelocity().x / m.mc().getDesiredVelocity();
        EXPECT_NEAR(factor, m.mc().turtleFrightened() ? 2.5f : 1.2f, 1e-3f) << t;
        t += m.h.dt();
    }
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].at, expected[i].at, 2.0f * m.h.dt()) << i;
        EXPECT_EQ(seen[i].state, expected[i].state) << i;
        EXPECT_EQ(seen[i].frightened, expected[i].frightened) << i;
    }
    EXPECT_TRUE(kicked);
    // The ride's time (12 s at item level 0) ends it: the ape swims on.
    ASSERT_GT(m.h.framesUntil([&] { return !m.ape().isOnTurtle(); }, 60), 0);
    EXPECT_EQ(m.ape().getPlayerState(), PlayerState::Water);
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Swim);
    EXPECT_FALSE(m.ape().pickAnimal(MRId::ANIMAL_PIG));  // no boar in the water
}

// The toucan: mounted with an upward nudge of 2.4 under its own gravity; each tap adds 5.76
// to the vertical speed it has; no fast fall; passable platforms do not hold it.
TEST(MoveModes, TheToucansFlight) {
    ModesHarness m;
    ASSERT_TRUE(m.ape().pickAnimal(MRId::ANIMAL_TOUCAN));
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Fly);
    EXPECT_NEAR(m.mc().impulse().y, 2.4f, 1e-5f);
    EXPECT_EQ(m.mc().getVelocity().y, 0.0f);
    EXPECT_EQ(m.mc().gravity(), ConstantsMR::TOUCAN_GRAVITY);
    m.h.frames(12);
    const int jumps = m.h.stats->getValue(Stats::JUMPS_PLAYER);
    const float vy = m.mc().getVelocity().y;
    ASSERT_LT(vy, 0.0f);
    m.mc().jumpAction(kFinger);
    EXPECT_NEAR(m.mc().impulse().y, 5.76f, 1e-5f);
    EXPECT_EQ(m.mc().getVelocity().y, vy);  // not reset
    EXPECT_EQ(m.h.stats->getValue(Stats::JUMPS_PLAYER), jumps + 1);
    EXPECT_TRUE(m.h.heard("ToucanFlap"));
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Fly);
    const float y = m.mc().position().y;
    EXPECT_FALSE(m.mc().hitPlatform(y, true, false));  // a passable platform
    m.h.frames(2);
    ASSERT_GT(m.h.framesUntil([&] { return m.mc().isOnGround(); }, 300), 0);
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Fly);  // on the ground it stays flying
}

namespace {

// A level rope of the canopy at `height` from `fromX` on.
struct FakeCanopy {
    float height = 0.0f;
    float fromX = 0.0f;
    bool holding = false;
    int losses = 0;
    bool lastLossFastFall = false;
    void bind(MoveControllerLinks& l) {
        l.canopySpeedMultiplier = [] { return 1.5f; };
        l.canopyIsOnRope = [this](float x) { return holding && x >= fromX; };
        l.canopyRopeHeight = [this](float) { return height; };
        l.canopyCheckRopeCollision = [this](engine::Vec2 feet) {
            holding = feet.x >= fromX && height >= feet.y + 0.8f && height <= feet.y + 1.2f;
            return holding;
        };
        l.canopyLoseRope = [this](bool, bool fastFall) {
            holding = false;
            ++losses;
            lastLossFastFall = fastFall;
        };
        l.forceCanopyRope = [this](float, float& h) {
            holding = true;
            h = height;
            return true;
        };
    }
};

}  // namespace

// The snake hangs 0.8 under the canopy's rope at the canopy's speed; a jump or a fast fall
// lets go of the rope and picks the next landing animation; falling it catches the rope.
TEST(MoveModes, TheSnakeAlongTheCanopysRope) {
    ModesHarness m;
    FakeCanopy canopy;
    canopy.bind(m.ape().links);
    canopy.fromX = m.mc().position().x - 1.0f;
    canopy.height = m.h.groundLine() + 3.0f;
    m.ape().flatGround = false;
    m.mc().setPosition({m.mc().position().x, canopy.height - 1.0f});
    ASSERT_TRUE(m.ape().pickAnimal(MRId::ANIMAL_BEACH));
    EXPECT_TRUE(m.mc().isFalling());
    m.h.frames(3);
    EXPECT_TRUE(canopy.holding);
    EXPECT_NEAR(m.mc().position().y, canopy.height - 0.8f, 1e-4f);
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Run);
    EXPECT_NEAR(m.mc().getVelocity().x, 1.5f * m.mc().getDesiredVelocity(), 1e-4f);
    int anim = m.mc().snakeRandomAnim();
    m.mc().jumpAction(kFinger);
    EXPECT_EQ(canopy.losses, 1);
    EXPECT_FALSE(canopy.lastLossFastFall);
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Jump);
    EXPECT_NE(m.mc().snakeRandomAnim(), anim);
    EXPECT_TRUE(m.h.heard("Jump"));
    ASSERT_GT(m.h.framesUntil([&] { return m.mc().getMoveState() == PlayerStates::Run; }, 120), 0);
    EXPECT_NEAR(m.mc().position().y, canopy.height - 0.8f, 1e-4f);
    anim = m.mc().snakeRandomAnim();
    ASSERT_TRUE(m.mc().fastFallAction());
    EXPECT_EQ(canopy.losses, 2);
    EXPECT_TRUE(canopy.lastLossFastFall);
    EXPECT_NE(m.mc().snakeRandomAnim(), anim);
    // Solid ground puts the ape back on a rope.
    m.mc().forceMoveToCanopyRope();
    EXPECT_NEAR(m.mc().position().y, canopy.height - 0.8f, 1e-4f);
    EXPECT_EQ(m.mc().getMoveState(), PlayerStates::Run);
    // The canopy losing its rope drops him.
    m.ape().fallFromRope();
    EXPECT_TRUE(m.mc().isFalling());
    EXPECT_TRUE(m.ape().isAlive());
}

// Creatures under water: the swimming ape's reactions block his swim animations 1.5 s (a
// jellyfish sticks until then); on the turtle nothing sticks. Never the end of the run.
TEST(MoveModes, UnderwaterHitsReactButNeverEndTheRun) {
    struct Case {
        const char* name;
        bool turtle;
        void (*hit)(MainCharacter&);
        bool blocks;
        bool sticks;
    };
    const Case cases[] = {
        {"eel", false, [](MainCharacter& a) { a.hitWaterEel(); }, true, false},
        {"jellyfish", false, [](MainCharacter& a) { a.hitWaterJellyFish(1.0f, 1.0f); }, true, true},
        {"squid", false, [](MainCharacter& a) { (void)a.hitWaterSquid(1.0f, 1.0f); }, true, false},
        {"piranha", false, [](MainCharacter& a) { a.hitWaterPiranha(1.0f, 1.0f); }, false, false},
        {"blowfish", false, [](MainCharacter& a) { a.hitWaterBlowfish(); }, false, false},
        {"eel on the turtle", true, [](MainCharacter& a) { a.hitWaterEel(); }, false, false},
        {"jellyfish on the turtle", true, [](MainCharacter& a) { a.hitWaterJellyFish(1.0f, 1.0f); },
         false, false},
        {"squid on the turtle", true,
         [](MainCharacter& a) { EXPECT_TRUE(a.hitWaterSquid(1.0f, 1.0f)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModesHarness m;
        m.swim(2.0f);
        if (c.turtle) {
            ASSERT_TRUE(m.ape().pickAnimal(MRId::ANIMAL_TURTLE));
        }
        const PlayerState state = m.ape().getPlayerState();
        c.hit(m.ape());
        EXPECT_FLOAT_EQ(m.mc().blockingAnimationsWaterTimer(), c.blocks ? 1.5f : 0.0f);
        EXPECT_EQ(m.mc().hasJellyfish(), c.sticks);
        m.h.runFor(1.0f);
        EXPECT_EQ(m.mc().hasJellyfish(), c.sticks);
        m.h.runFor(0.6f);
        EXPECT_FALSE(m.mc().hasJellyfish());
        EXPECT_EQ(m.ape().getPlayerState(), state);
        EXPECT_TRUE(m.ape().isAlive());
        EXPECT_FALSE(m.h.logic->IsOnGameOver());
    }
}

// Each area may give its own running dust and where it sits: the ape takes it at every
// area switch and the last one goes out.
TEST(MoveModes, TheFootParticleOfEachArea) {
    ModesHarness m;
    engine::SceneObject* player = m.h.game.scene().find("Player");
    ASSERT_NE(player, nullptr);
    engine::SceneObject& jungleDust = m.h.game.scene().createObject("JungleDust", player);
    engine::SceneObject& caveDust = m.h.game.scene().createObject("CaveDust", player);
    m.h.logic->getArea(eArea::JUNGLE)->footParticle = "JungleDust";
    m.h.logic->getArea(eArea::CAVE)->footParticle = "CaveDust";
    m.h.logic->getArea(eArea::CAVE)->_footParticlePosOverride = {-0.3f, 0.1f};
    m.h.logic->switchArea(eArea::CAVE);
    EXPECT_EQ(m.ape().footParticleObject(), &caveDust);
    EXPECT_NEAR(caveDust.transform().localPosition.x, -0.3f, 1e-6f);
    EXPECT_NEAR(caveDust.transform().localPosition.y, 0.1f, 1e-6f);
    m.h.logic->switchArea(eArea::JUNGLE);
    EXPECT_EQ(m.ape().footParticleObject(), &jungleDust);
    EXPECT_FALSE(caveDust.activeSelf());
    // An area without its own keeps the ape's (none in this harness).
    m.h.logic->switchArea(eArea::BEACH);
    EXPECT_EQ(m.ape().footParticleObject(), nullptr);
    EXPECT_FALSE(jungleDust.activeSelf());
}

// A boost pressed before the ape runs waits for him: the cheetah comes once he runs.
TEST(MoveModes, ACheetahBoostBeforeTheRunStartsWaitsForTheApe) {
    ApeHarness h;
    h.character->startCheeta(false);
    EXPECT_TRUE(h.character->isCheetaPending());
    h.startRun();
    ASSERT_GT(h.framesUntil([&] { return h.character->isOnCheeta(); }, 120), 0);
    EXPECT_TRUE(h.mc().isInputBlocked());
    EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Tackle);
}
