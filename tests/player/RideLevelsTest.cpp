#include <gtest/gtest.h>

#include <string>

#include "assembly/MainSceneGame.h"
#include "engine/scene/SceneObject.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/objects/MRObject.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnderWater.h"

using namespace mr;

namespace {

// The shipped game, a run started from the main menu, with a shop item at `level`.
struct LevelledRun {
    LevelledRun(ShopItems item, int level) {
        g.game.find<ProfileManager>()->setData(static_cast<ProfileData>(item), level);
        ok = g.problem.empty() && g.ape && g.startRunByTap();
        g.frames(30);
    }
    MainCharacter& ape() { return *g.ape; }
    float seconds(int frames) const {
        return static_cast<float>(frames) * g.game.globals().customDt;
    }
    test::MainSceneGame g;
    bool ok = false;
};

}  // namespace

// The toucan by its shop level: lives 0, 1, 1, 1, 1 and banana values 1, 1, 1, 2, 3, the
// magnet from level 2; the hit after the last life ends the ride.
TEST(RideLevels, TheToucanByItsLevel) {
    struct Case {
        int level;
        int lives;
        int bananas;
        bool magnet;
    };
    for (const Case c : {Case{0, 0, 1, false}, Case{1, 1, 1, false}, Case{2, 1, 1, true},
                         Case{3, 1, 2, true}, Case{4, 1, 3, true}}) {
        SCOPED_TRACE(c.level);
        LevelledRun r(ShopItems::Toucan, c.level);
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(r.ape().pickAnimal(MRId::ANIMAL_TOUCAN));
        EXPECT_EQ(r.ape().toucanLives(), c.lives);
        EXPECT_EQ(r.ape().getBananaMultiplier(), c.bananas);
        EXPECT_EQ(r.ape().isMagnetActive(), c.magnet);
        for (int hit = 0; hit < c.lives; ++hit) {
            EXPECT_FALSE(r.ape().onHitAnimal(false)) << "hit " << hit;
            EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Toucan);
        }
        EXPECT_TRUE(r.ape().onHitAnimal(false));
        EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Normal);
        EXPECT_EQ(r.ape().getBananaMultiplier(), 1);
        EXPECT_TRUE(r.ape().isAlive());
    }
}

// The turtle at item level 3 carries the ape 22 s; then the naked turtle is let go half a
// unit above him with the shell and the shock wave, and he swims on.
TEST(RideLevels, TheTurtleAtLevelThreeLasts22SecondsThenTheShockWave) {
    LevelledRun r(ShopItems::Turtle, 3);
    ASSERT_TRUE(r.ok);
    r.g.logic->switchArea(eArea::UNDERWATER);
    r.g.frames(10);
    ASSERT_EQ(r.ape().getPlayerState(), PlayerState::Water);
    auto* underWater = r.g.game.find<UnderWater>();
    ASSERT_NE(underWater, nullptr);
    int shockWaves = 0;
    underWater->onTurtleEnd.add([&] { ++shockWaves; });
    underWater->streamCounter = 2;
    ASSERT_TRUE(r.ape().pickAnimal(MRId::ANIMAL_TURTLE));
    EXPECT_EQ(underWater->streamCounter, 0);
    EXPECT_FLOAT_EQ(r.ape().onTurtleRemaining(), 22.0f);
    EXPECT_EQ(r.g.game.find<GameStats>()->getValue(Stats::GRABBED_TURTLES), 1);
    int frames = 0;
    engine::Vec3 at;
    while (r.ape().isOnTurtle() && frames < 2000) {
        at = r.g.logic->mainCharacterObject()->position();
        r.g.game.frame();
        ++frames;
    }
    EXPECT_NEAR(r.seconds(frames), 22.0f, 2.0f * r.g.game.globals().customDt);
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Water);
    EXPECT_EQ(r.ape().moveController()->getMoveState(), PlayerStates::Swim);
    EXPECT_TRUE(r.ape().isAlive());
    EXPECT_EQ(shockWaves, 1);
    // The naked turtle was asked of the pool at the ape, 0.5 higher: it is in the world,
    // or the pool said it has no such object.
    bool naked = false;
    for (const MRObject* o : r.g.game.find<SpawnManager>()->activeList()) {
        if (o->mrId == MRId::NAKED_TURTLE) {
            naked = true;
            EXPECT_NEAR(o->gameObject().position().y, at.y + 0.5f, 0.5f);
        }
    }
    bool asked = naked;
    for (const std::string& line : r.g.game.log().captured()) {
        asked = asked || line.find("for id: NAKED_TURTLE") != std::string::npos;
    }
    EXPECT_TRUE(asked);
}

// The HUD's simple boost button: the boost item is used up and the ape runs on the cheetah.
TEST(RideLevels, TheHudsBoostButtonStartsTheCheetah) {
    LevelledRun r(ShopItems::SimpleBoost, 2);
    ASSERT_TRUE(r.ok);
    auto* hud = r.g.game.find<GuiController>()->menuAs<GuiHud>(MenuType::Hud);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->startCheeta);
    hud->startCheeta(false);
    EXPECT_EQ(r.g.game.find<ShopManager>()->getItemLevel(ShopItems::SimpleBoost), 1);
    ASSERT_TRUE(r.g.framesUntil([&] { return r.ape().isOnCheeta(); }, 120));
    r.g.frames(2);
    EXPECT_EQ(r.ape().moveController()->getMoveState(), PlayerStates::Tackle);
    EXPECT_NEAR(r.ape().horizontalVelocity(), 5.0f * r.ape().getDesiredVelocity(), 1e-3f);
    EXPECT_TRUE(r.ape().isAlive());
}

// The boar's lives and banana value, the snake's lives and the turtle's time by their shop
// levels; levels beyond the table keep the last values.
TEST(RideLevels, EachRideByItsLevel) {
    struct Case {
        ShopItems item;
        MRId animal;
        int level;
        int lives;  // the turtle: seconds
        int bananas;
    };
    const Case cases[] = {
        {ShopItems::Boar, MRId::ANIMAL_PIG, 0, 5, 1},
        {ShopItems::Boar, MRId::ANIMAL_PIG, 2, 15, 1},
        {ShopItems::Boar, MRId::ANIMAL_PIG, 3, 20, 1},
        {ShopItems::Boar, MRId::ANIMAL_PIG, 4, 20, 2},
        {ShopItems::Snake, MRId::ANIMAL_BEACH, 0, 0, 1},
        {ShopItems::Snake, MRId::ANIMAL_BEACH, 1, 1, 1},
        {ShopItems::Snake, MRId::ANIMAL_BEACH, 4, 2, 1},
        {ShopItems::Turtle, MRId::ANIMAL_TURTLE, 0, 12, 1},
        {ShopItems::Turtle, MRId::ANIMAL_TURTLE, 1, 14, 1},
        {ShopItems::Turtle, MRId::ANIMAL_TURTLE, 2, 17, 1},
        {ShopItems::Turtle, MRId::ANIMAL_TURTLE, 4, 22, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(mrIdName(c.animal)) + " level " + std::to_string(c.level));
        LevelledRun r(c.item, c.level);
        ASSERT_TRUE(r.ok);
        if (c.animal == MRId::ANIMAL_TURTLE) {
            r.g.logic->switchArea(eArea::UNDERWATER);
            r.g.frames(5);
        }
        ASSERT_TRUE(r.ape().pickAnimal(c.animal));
        switch (c.animal) {
            case MRId::ANIMAL_PIG:
                EXPECT_EQ(r.ape().boarLives(), c.lives);
                EXPECT_EQ(r.ape().initialBoarLives(), c.lives);
                break;
            case MRId::ANIMAL_BEACH:
                EXPECT_EQ(r.ape().snakeLives(), c.lives);
                break;
            default:
                EXPECT_FLOAT_EQ(r.ape().onTurtleRemaining(), static_cast<float>(c.lives));
                break;
        }
        EXPECT_EQ(r.ape().getBananaMultiplier(), c.bananas);
    }
}
