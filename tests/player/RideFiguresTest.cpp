// The figures the ape shows beside running on foot, booted from the real main scene: each
// ride and the swim shows its own figure (and hides the others), its animator plays, the
// worn hat sits on the ape's head in every frame, and each figure's state machine reaches
// every state through the parameters the movement code sets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "game/player/WornOutfit.h"
#include "game/progression/ShopManager.h"
#include "support/BootedGame.h"

namespace mr {
namespace {

using Figure = MainCharacter::Figure;

// The hat places of content/outfit.json, by frame.
struct HatTable {
    HatTable() {
        std::ifstream in(test::contentDir() / "outfit.json");
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& [frame, place] : doc.at("hat").items()) {
            places[frame] = {place[0].get<float>(), place[1].get<float>(), place[2].get<float>()};
        }
        for (const auto& frame : doc.at("hatless")) {
            hatless.insert(frame.get<std::string>());
        }
    }
    std::map<std::string, engine::Vec3> places;
    std::set<std::string> hatless;
};

// The booted game in a run, the ape wearing a hat (its picture a sprite the art surely has).
struct Riding {
    Riding() {
        EXPECT_EQ(booted.problem, "");
        auto* shop = booted.game.find<ShopManager>();
        Hat* hat = shop ? shop->getHat(Hats::Punk) : nullptr;
        if (hat) {
            hat->ingameAssetUrl = "banana";
            EXPECT_TRUE(hat->equip());
        }
        booted.startRun();
        ape = booted.ape;
        // The rides whose movement this build lacks get the boar's: only the figures are
        // looked at here.
        for (CharacterProfileId id : {CharacterProfileId::Toucan, CharacterProfileId::Snake,
                                      CharacterProfileId::Water, CharacterProfileId::Turtle}) {
            if (ape && !ape->profiles().find(id)) {
                CharacterProfile standIn = hogCharacterProfile();
                standIn.name = "figure test stand-in";
                ape->installProfile(id, std::move(standIn));
            }
        }
        frames(10);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            booted.game.frame();
        }
    }
    engine::SceneObject* object(Figure f) const {
        engine::Animator* a = ape->figureAnimator(f);
        return a ? &a->gameObject() : nullptr;
    }
    // Exactly `shown` of all the figures shows, it animates and wears the hat on its head.
    void expectOnlyShown(Figure shown, const char* what) {
        SCOPED_TRACE(what);
        for (int i = 0; i < static_cast<int>(Figure::Count); ++i) {
            const auto f = static_cast<Figure>(i);
            if (f == Figure::Cheeta) {
                continue;
            }
            EXPECT_EQ(ape->isFigureShown(f), f == shown) << "figure " << i;
        }
        engine::Animator* animator = ape->figureAnimator(shown);
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->isActiveAndEnabled());
        const auto* renderer = animator->gameObject().getComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Playing: the state's clip moves on (or the state changes).
        frames(1);
        const std::int32_t state = animator->currentStateHash();
        const float time = animator->normalizedTime();
        frames(6);
        EXPECT_TRUE(animator->currentStateHash() != state || animator->normalizedTime() > time);
        ASSERT_NE(renderer->sprite, nullptr);
        EXPECT_EQ(renderer->sprite->name, animator->currentSpriteName());
        // The hat on the head of the frame shown.
        const auto* outfit = animator->gameObject().getComponent<WornOutfit>();
        ASSERT_NE(outfit, nullptr);
        const engine::SpriteRenderer* hat = outfit->hatRenderer();
        ASSERT_NE(hat, nullptr);
        EXPECT_TRUE(hat->visible);
        EXPECT_EQ(hat->sprite, booted.game.atlas().find("banana"));
        auto place = hats.places.find(renderer->sprite->name);
        ASSERT_NE(place, hats.places.end()) << renderer->sprite->name << " has no hat place";
        EXPECT_NEAR(hat->gameObject().localPosition().x, place->second.x, 1e-4);
        EXPECT_NEAR(hat->gameObject().localPosition().y, place->second.y, 1e-4);
    }

    test::BootedGame booted{11};
    MainCharacter* ape = nullptr;
    HatTable hats;
};

TEST(RideFigures, EachRideShowsItsOwnFigureAnimatedAndWearingTheHat) {
    struct Case {
        MRId animal;
        Figure figure;
        const char* what;
    };
    const Case cases[] = {
        {MRId::ANIMAL_TOUCAN, Figure::Toucan, "toucan"},
        {MRId::ANIMAL_PIG, Figure::Hog, "boar"},
        {MRId::ANIMAL_BEACH, Figure::Snake, "snake"},
    };
    for (const Case& c : cases) {
        Riding r;
        ASSERT_NE(r.ape, nullptr);
        r.expectOnlyShown(Figure::Default, "on foot");
        ASSERT_TRUE(r.ape->pickAnimal(c.animal)) << c.what;
        r.expectOnlyShown(c.figure, c.what);
        ASSERT_TRUE(r.ape->isOnAnimal()) << c.what;
        EXPECT_TRUE(r.ape->onHitAnimal(true));
        r.frames(1);
        r.expectOnlyShown(Figure::Default, "ride over");
    }
}

TEST(RideFigures, SwimmingAndTheTurtleShowTheirFigures) {
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    r.ape->enterWater();
    r.expectOnlyShown(Figure::Water, "swimming");
    ASSERT_TRUE(r.ape->pickAnimal(MRId::ANIMAL_TURTLE));
    r.expectOnlyShown(Figure::Turtle, "turtle");
    r.ape->endTurtle();
    r.expectOnlyShown(Figure::Water, "turtle over");
    r.ape->exitWater();
    r.expectOnlyShown(Figure::Default, "out of the water");
}

// Every frame of every figure that shows the ape has a place for the hat.
TEST(RideFigures, EveryFrameWithTheApeHasAHatPlace) {
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    int frames = 0;
    for (int i = 0; i < static_cast<int>(Figure::Count); ++i) {
        const engine::Animator* a = r.ape->figureAnimator(static_cast<Figure>(i));
        ASSERT_NE(a, nullptr) << "figure " << i;
        for (const auto& clip : a->controller()->clips) {
            for (const std::string& frame : clip.frames) {
                ++frames;
                EXPECT_TRUE(r.hats.places.count(frame) != 0 || r.hats.hatless.count(frame) != 0)
                    << frame;
            }
        }
    }
    EXPECT_GT(frames, 60);
}

// The parameters each mode sets lead its figure through every state.
TEST(RideFigures, TheFiguresStateMachinesFollowTheMovementParameters) {
    struct Step {
        const char* param;  // a trigger, or a bool / int to set
        int value;          // -1 for a trigger
        const char* state;  // the state after a short update
    };
    struct Case {
        Figure figure;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {Figure::Water,
         {{"SwimFrag", 1, "Swim"},
          {"SwimFrag", 0, "Idle"},
          {"DownTrigger", -1, "Dive"},
          {"EelTrigger", -1, "Eel"},
          {"BackToIdleTrigger", -1, "Idle"},
          {"JellyTrigger", -1, "Jelly"},
          {"DownTrigger", -1, "Jelly"},  // a hit holds on
          {"BackToIdleTrigger", -1, "Idle"},
          {"SquidTrigger", -1, "Squid"},
          {"BackToIdleTrigger", -1, "Idle"}}},
        {Figure::Turtle,
         {{"anim3Trigger", -1, "Dash"},
          {"anim2Trigger", -1, "Swim"},
          {"anim4Trigger", -1, "Kick"}}},
        {Figure::Hog,
         {{"JumpTrigger", -1, "Jump"},
          {"FallFlag", 1, "Fall"},
          {"OnPlatformFlag", 1, "Run"},
          {"FallFlag", 0, "Run"},
          {"OnPlatformFlag", 0, "Run"},
          {"DownTrigger", -1, "FastFall"},
          {"OnPlatformFlag", 1, "Run"},
          {"TackleFlag", 1, "Run"},
          {"StartTackleTrigger", -1, "Dash"},
          {"Hit", -1, "Dash"},
          {"TackleFlag", 0, "Run"},
          {"Hit", -1, "Hit"},
          {"Reset", -1, "Run"}}},
        {Figure::Toucan,
         {{"JumpTrigger", -1, "Flap"},
          {"FallFlag", 1, "Flap"},
          {"Hit", -1, "Hit"},
          {"Reset", -1, "Fly"},
          {"OnPlatformFlag", 0, "Glide"},
          {"FallFlag", 0, "Fly"}}},
        {Figure::Snake,
         {{"OnAirFlag", 1, "Air"},
          {"GlideFlag", 1, "Glide"},
          {"GlideFlag", 0, "Air"},
          {"RandomAnim", 2, "Air"},
          {"OnAirFlag", 0, "Land2"},
          {"JumpTrigger", -1, "Jump"},
          {"OnAirFlag", 1, "Jump"},
          {"RandomAnim", 1, "Jump"},
          {"OnAirFlag", 0, "Land1"},
          {"OnAirFlag", 1, "Air"},
          {"RandomAnim", 0, "Air"},
          {"OnAirFlag", 0, "Land0"}}},
        {Figure::Cheeta,
         {{"StartCheetaTrigger", -1, "StartCheeta"},
          {"EndCheetaTrigger", -1, "EndCheeta"},
          {"Reset", -1, "Wait"}}},
    };
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    for (const Case& c : cases) {
        engine::Animator* a = r.ape->figureAnimator(c.figure);
        ASSERT_NE(a, nullptr);
        a->setTrigger(engine::hashName("Reset"));
        a->update(0.01f);
        for (const Step& s : c.steps) {
            const std::int32_t hash = engine::hashName(s.param);
            ASSERT_TRUE(a->hasParameter(hash)) << s.param;
            if (s.value < 0) {
                a->setTrigger(hash);
            } else if (std::string(s.param) == "RandomAnim") {
                a->setInteger(hash, s.value);
            } else {
                a->setBool(hash, s.value != 0);
            }
            a->update(0.01f);
            EXPECT_EQ(a->currentStateName(), s.state) << "after " << s.param << " " << s.value;
        }
    }
}

// The one-shot clips hand over by themselves: the cheetah's start ends in "IdleCheeta"
// (the boost starts there), a landing on the snake goes back to riding, the turtle's kick
// to its frightened dash, a dive back to floating.
TEST(RideFigures, OneShotClipsEndInTheNextState) {
    struct Case {
        Figure figure;
        const char* start;
        const char* next;
    };
    const Case cases[] = {
        {Figure::Cheeta, "StartCheeta", "IdleCheeta"},
        {Figure::Snake, "Land1", "Ride"},
        {Figure::Turtle, "Kick", "Dash"},
        {Figure::Water, "Dive", "Idle"},
        {Figure::Hog, "Hit", "Run"},
    };
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    for (const Case& c : cases) {
        engine::Animator* a = r.ape->figureAnimator(c.figure);
        ASSERT_NE(a, nullptr);
        a->play(engine::hashName(c.start));
        ASSERT_EQ(a->currentStateName(), c.start);
        int steps = 0;
        while (a->currentStateName() == c.start && steps < 120) {
            a->update(1.0f / 60.0f);
            ++steps;
        }
        EXPECT_EQ(a->currentStateName(), c.next) << c.start;
        EXPECT_LT(steps, 60) << c.start << " lasts under a second";
    }
}

// The liana: the on-foot figure shows the hanging frame for the swing's position and holds
// it (the code sets the position every step), and lets go into a fall.
TEST(RideFigures, TheLianaPoseFollowsTheSwingPosition) {
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    engine::Animator* a = r.ape->defaultAnimator();
    ASSERT_NE(a, nullptr);
    const struct {
        float pos;
        const char* frame;
    } cases[] = {{0.0f, "ape_vine_0"}, {0.5f, "ape_vine_2"}, {1.0f, "ape_vine_4"}};
    a->setBool(engine::hashName("VineFlag"), true);
    for (const auto& c : cases) {
        a->play(engine::hashName("Gorilla_Vine"), c.pos);
        a->update(0.5f);
        EXPECT_EQ(a->currentStateName(), "Gorilla_Vine");
        EXPECT_EQ(a->currentSpriteName(), c.frame) << c.pos;
    }
    a->setBool(engine::hashName("VineFlag"), false);
    a->update(0.01f);
    EXPECT_EQ(a->currentStateName(), "Fall");
}

// The cheetah comes in and leaves alone: those frames carry no hat; its run with the ape does.
TEST(RideFigures, TheHatStaysOffFramesWithoutTheApe) {
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    engine::SceneObject* cheetah = r.object(Figure::Cheeta);
    ASSERT_NE(cheetah, nullptr);
    cheetah->setActive(true);
    auto* renderer = cheetah->getComponent<engine::SpriteRenderer>();
    auto* outfit = cheetah->getComponent<WornOutfit>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(outfit, nullptr);
    ASSERT_NE(outfit->hatRenderer(), nullptr);
    for (const char* frame : {"ape_cheetah_start_1", "ape_cheetah_run_2", "ape_cheetah_end_0"}) {
        renderer->sprite = r.booted.game.atlas().find(frame);
        ASSERT_NE(renderer->sprite, nullptr) << frame;
        outfit->follow();
        EXPECT_EQ(outfit->hatRenderer()->visible, r.hats.hatless.count(frame) == 0) << frame;
    }
    EXPECT_EQ(r.hats.hatless.count("ape_cheetah_run_2"), 0u);
}

// The boar's movement tells its figure: the jump, the fall from its top, the fast fall and
// the landing show on the boar as on the ape on foot.
TEST(RideFigures, TheBoarFigureJumpsFallsAndLands) {
    Riding r;
    ASSERT_NE(r.ape, nullptr);
    ASSERT_TRUE(r.ape->pickAnimal(MRId::ANIMAL_PIG));
    r.frames(2);
    engine::Animator* boar = r.ape->figureAnimator(Figure::Hog);
    ASSERT_NE(boar, nullptr);
    EXPECT_EQ(boar->currentStateName(), "Run");
    auto until = [&](const char* state) {
        for (int i = 0; i < 240 && boar->currentStateName() != state; ++i) {
            r.frames(1);
        }
        return boar->currentStateName();
    };
    r.ape->moveController()->jumpAction(false);
    r.frames(1);
    EXPECT_EQ(boar->currentStateName(), "Jump");
    EXPECT_EQ(until("Fall"), "Fall");
    ASSERT_TRUE(r.ape->moveController()->fastFallAction());
    r.frames(1);
    EXPECT_EQ(boar->currentStateName(), "FastFall");
    EXPECT_EQ(until("Run"), "Run");
    EXPECT_TRUE(r.ape->isOnHog());
}

}  // namespace
}  // namespace mr
