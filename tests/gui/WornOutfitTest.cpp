// The worn hat and parachute are drawn on the ape's figures: the hat follows every frame
// at that frame's place on the head, the parachute replaces the leaf while gliding, and
// both follow what the shop puts on and takes off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "game/player/WornOutfit.h"
#include "game/progression/ShopManager.h"
#include "support/BootedGame.h"

namespace mr {
namespace {

struct Outfit {
    explicit Outfit(bool inRun = true) {
        EXPECT_EQ(booted.problem, "");
        // The run's figure wakes when the run starts.
        if (inRun) {
            booted.startRun();
        }
        shop = booted.game.find<ShopManager>();
        figure = booted.game.scene().find("Figure");
        intro = booted.game.scene().find("IntroApe");
        EXPECT_NE(shop, nullptr);
        EXPECT_NE(figure, nullptr);
        EXPECT_NE(intro, nullptr);
        outfit = figure ? figure->getComponent<WornOutfit>() : nullptr;
        introOutfit = intro ? intro->getComponent<WornOutfit>() : nullptr;
        figureRenderer = figure ? figure->getComponent<engine::SpriteRenderer>() : nullptr;
    }
    // A hat whose in-run picture is a sprite the art surely has.
    Hat* hatWithPicture(const char* sprite) {
        Hat* hat = shop->getHat(Hats::Punk);
        hat->ingameAssetUrl = sprite;
        return hat;
    }
    void showFrame(const char* name) {
        figureRenderer->sprite = booted.game.atlas().find(name);
        ASSERT_NE(figureRenderer->sprite, nullptr) << name;
        outfit->follow();
    }

    test::BootedGame booted{5};
    ShopManager* shop = nullptr;
    engine::SceneObject* figure = nullptr;
    engine::SceneObject* intro = nullptr;
    WornOutfit* outfit = nullptr;
    WornOutfit* introOutfit = nullptr;
    engine::SpriteRenderer* figureRenderer = nullptr;
};

TEST(WornOutfit, NoHatIsDrawnUntilOneIsWorn) {
    Outfit o;
    ASSERT_NE(o.outfit, nullptr);
    ASSERT_NE(o.outfit->hatRenderer(), nullptr);
    o.showFrame("ape_run_0");
    EXPECT_FALSE(o.outfit->hatRenderer()->visible);
}

TEST(WornOutfit, TheWornHatSitsOnTheHeadOfEveryFrame) {
    Outfit o;
    ASSERT_NE(o.outfit, nullptr);
    const engine::Sprite* picture = o.booted.game.atlas().find("banana");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(o.hatWithPicture("banana")->equip());
    // Where content/outfit.json puts the hat: the centre of the head, turned with it.
    struct Case {
        const char* frame;
        float x, y, degrees;
    };
    const Case cases[] = {
        {"ape_run_0", 0.16f, 0.78f, -5.0f},     {"ape_run_1", 0.16f, 0.82f, -5.0f},
        {"ape_jump", 0.08f, 0.84f, 10.0f},      {"ape_dash", 0.36f, 0.58f, -30.0f},
        {"ape_fastfall", 0.18f, 0.28f, -55.0f}, {"ape_idle", 0.16f, 0.82f, 0.0f},
    };
    for (const Case& c : cases) {
        o.showFrame(c.frame);
        const engine::SpriteRenderer* hat = o.outfit->hatRenderer();
        ASSERT_TRUE(hat->visible) << c.frame;
        EXPECT_EQ(hat->sprite, picture) << c.frame;
        const engine::Transform& t = hat->gameObject().transform();
        EXPECT_NEAR(t.localPosition.x, c.x, 1e-4) << c.frame;
        EXPECT_NEAR(t.localPosition.y, c.y, 1e-4) << c.frame;
        EXPECT_NEAR(t.localRotation, c.degrees, 1e-4) << c.frame;
    }
}

TEST(WornOutfit, TheMenusApeWearsTheHatBoughtThere) {
    Outfit o(false);
    ASSERT_NE(o.introOutfit, nullptr);
    ASSERT_TRUE(o.hatWithPicture("banana")->equip());
    o.booted.game.frame();
    ASSERT_NE(o.introOutfit->hatRenderer(), nullptr);
    EXPECT_TRUE(o.introOutfit->hatRenderer()->visible);
    EXPECT_EQ(o.introOutfit->hatSprite(), o.booted.game.atlas().find("banana"));
    // It has no gliding pose, so it carries no parachute.
    EXPECT_EQ(o.introOutfit->parachuteRenderer(), nullptr);
}

TEST(WornOutfit, TakingTheHatOffHidesIt) {
    Outfit o;
    ASSERT_NE(o.outfit, nullptr);
    Hat* hat = o.hatWithPicture("banana");
    ASSERT_TRUE(hat->equip());
    o.showFrame("ape_run_2");
    ASSERT_TRUE(o.outfit->hatRenderer()->visible);
    ASSERT_TRUE(hat->unequip());
    o.outfit->follow();
    EXPECT_FALSE(o.outfit->hatRenderer()->visible);
    EXPECT_EQ(o.outfit->hatSprite(), nullptr);
}

TEST(WornOutfit, AParachuteOtherThanTheLeafShowsOnlyWhileGliding) {
    Outfit o;
    ASSERT_NE(o.outfit, nullptr);
    ASSERT_NE(o.outfit->parachuteRenderer(), nullptr);
    // The leaf is worn from the first start: it is part of the gliding pose itself.
    o.showFrame("ape_glide");
    EXPECT_FALSE(o.outfit->parachuteRenderer()->visible);

    Parachute* cape = o.shop->getParachute(Parachutes::Feather);
    ASSERT_NE(cape, nullptr);
    cape->ingameAssetUrl = "banana";
    ASSERT_TRUE(cape->equip());
    o.showFrame("ape_glide");
    const engine::SpriteRenderer* shown = o.outfit->parachuteRenderer();
    ASSERT_TRUE(shown->visible);
    EXPECT_EQ(shown->sprite, o.booted.game.atlas().find("banana"));
    EXPECT_NEAR(shown->gameObject().localPosition().y, 1.14f, 1e-4);
    o.showFrame("ape_run_0");
    EXPECT_FALSE(o.outfit->parachuteRenderer()->visible);
    // Taken off: the leaf is back and nothing is drawn over it.
    ASSERT_TRUE(cape->unequip());
    o.showFrame("ape_glide");
    EXPECT_FALSE(o.outfit->parachuteRenderer()->visible);
}

TEST(WornOutfit, AMirroredFigureMirrorsTheHat) {
    Outfit o;
    ASSERT_NE(o.outfit, nullptr);
    ASSERT_TRUE(o.hatWithPicture("banana")->equip());
    o.figureRenderer->flipX = true;
    o.showFrame("ape_jump");
    const engine::SpriteRenderer* hat = o.outfit->hatRenderer();
    EXPECT_TRUE(hat->flipX);
    EXPECT_NEAR(hat->gameObject().localPosition().x, -0.08f, 1e-4);
    EXPECT_NEAR(hat->gameObject().transform().localRotation, -10.0f, 1e-4);
}

}  // namespace
}  // namespace mr
