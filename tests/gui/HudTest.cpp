// The in-run HUD on the real main scene: what the run's events show, the extra-life window,
// the once-per-run utilities, the magnet's blinking, the counters, and the pause button
// through the same touch path a player uses.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiWidget.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/RecordingAnalytics.h"
#include "support/BootedGame.h"
#include "support/RecentAnalytics.h"

using namespace mr;

namespace {

const char* const kElements[] = {
    "bananaCounter",        "bananaHUD",       "metersCounter",        "scoreLabel",
    "multiplierLabel",      "multiplierBG",    "powerDashAllElements", "tackleProgressBar",
    "tackleProgressBarRed", "tackleReady",     "tackleReadyRed",       "boarBar",
    "boarEnergy",           "waterBounceIcon", "bananaDashIcon",       "magnetIcon",
    "buttonHeart",          "heartNumber",     "buttonCheetah1",       "cheetah1Number",
    "buttonCheetah2",       "cheetah2Number",  "pauseButton",          "hudLeftElements",
};

struct HudGame : test::BootedGame {
    explicit HudGame(std::uint64_t seed = 7) : BootedGame(seed) {
        gui = game.find<GuiController>();
        hud = gui ? gui->menuAs<GuiHud>(MenuType::Hud) : nullptr;
        powerups = game.find<PowerupManager>();
        shop = game.find<ShopManager>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    void own(ShopItems item, int level) {
        shop->setProfileValue(static_cast<ProfileData>(item), level);
    }
    // Play from the main menu, as the player does: the HUD comes up and the run starts.
    void playFromMenu() {
        gui->changeToMenu(MenuType::Hud);
        startRun();
        // The side elements come with the first frame after the run started moving.
        frames(2);
    }
    bool shown(const char* name) const {
        const engine::SceneObject* o = hud->element(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* name) const {
        const engine::SceneObject* o = hud->element(name);
        const auto* label = o ? o->getComponent<engine::ui::UiLabel>() : nullptr;
        return label ? label->text() : std::string("<no label>");
    }
    // A touch that begins and ends at the centre of the named element, on the screen.
    void tap(const char* name) {
        const engine::SceneObject* o = hud->element(name);
        ASSERT_NE(o, nullptr) << name;
        const auto* widget = o->getComponent<engine::ui::UiWidget>();
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->root().camera(), nullptr);
        const engine::Rect r = widget->screenRect(*widget->root().camera());
        const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        platform.queueTouch({0, engine::TouchPhase::Began, centre});
        game.frame();
        platform.queueTouch({0, engine::TouchPhase::Ended, centre});
        game.frame();
    }
    // Grows when the HUD leaves for `type`: 1 while that screen is current, or, in a build
    // without that screen, the count of the controller's lines saying it has none.
    int leftFor(MenuType type) const {
        if (gui->menu(type)) {
            return gui->getCurrentMenuType() == type ? 1 : 0;
        }
        return linesContaining("Unregistered menu type " + std::string(menuTypeName(type)));
    }
    // The HUD has left for the revive screen (in a build without one: it holds the run's
    // end for that screen's clock, or has moved on past it).
    bool leftForRevive() const {
        if (gui->menu(MenuType::Revive)) {
            return gui->getCurrentMenuType() == MenuType::Revive;
        }
        return hud->holdingForRevive() || gui->getCurrentMenuType() != MenuType::Hud;
    }
    std::vector<bool> snapshot() const {
        std::vector<bool> s;
        for (const char* name : kElements) {
            s.push_back(shown(name));
        }
        s.push_back(hud->canShowBars());
        s.push_back(hud->magnetIconShow());
        s.push_back(hud->resuscitateRemaining() > 0.0f);
        s.push_back(hud->showingPowerbarOnly());
        return s;
    }

    // How many "Ingame" events with this label were reported.
    int events(std::string_view label) const {
        const auto* recording = test::recentAnalytics(game);
        return recording ? recording->countEvents(label) : -1;
    }
    int screens(std::string_view name) const {
        const auto* recording = test::recentAnalytics(game);
        return recording ? recording->countScreens(name) : -1;
    }

    GuiController* gui = nullptr;
    GuiHud* hud = nullptr;
    PowerupManager* powerups = nullptr;
    ShopManager* shop = nullptr;
};

}  // namespace

TEST(Hud, ForwardersDoNothingWhileAnotherScreenIsCurrent) {
    struct Case {
        const char* name;
        std::function<void(GuiController&)> call;
    };
    const Case cases[] = {
        {"hudShowBoarBar", [](GuiController& g) { g.hudShowBoarBar(); }},
        {"hudHideBoarBar", [](GuiController& g) { g.hudHideBoarBar(); }},
        {"hudUpdateValueBoarBar", [](GuiController& g) { g.hudUpdateValueBoarBar(1, 4); }},
        {"hudShowResuscitateHearts", [](GuiController& g) { g.hudShowResuscitateHearts(); }},
        {"hudShowMagnet", [](GuiController& g) { g.hudShowMagnet(); }},
        {"hudOnTackleStart", [](GuiController& g) { g.hudOnTackleStart(); }},
        {"hudOnTackleEnd", [](GuiController& g) { g.hudOnTackleEnd(); }},
        {"hudshowCompleteHUD", [](GuiController& g) { g.hudshowCompleteHUD(); }},
        {"setHudVisible", [](GuiController& g) { g.setHudVisible(true); }},
        {"initHUD", [](GuiController& g) { g.initHUD(false); }},
        {"clickPause", [](GuiController& g) { g.clickPause(); }},
        {"hideHudnotPause", [](GuiController& g) { g.hideHudnotPause(); }},
        {"hidePauseButton", [](GuiController& g) { g.hidePauseButton(); }},
        {"showHudPowerbarOnly", [](GuiController& g) { g.showHudPowerbarOnly(); }},
        {"showHudEverything", [](GuiController& g) { g.showHudEverything(); }},
        {"ResetTackleForTutorial", [](GuiController& g) { g.ResetTackleForTutorial(); }},
    };
    HudGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.hud, nullptr);
    const MenuType current = g.gui->getCurrentMenuType();
    ASSERT_NE(current, MenuType::Hud);
    g.powerups->setPowerDashValue(0.5f);
    g.own(ShopItems::OneUp, 1);
    const std::vector<bool> before = g.snapshot();
    for (const Case& c : cases) {
        c.call(*g.gui);
        g.frames(1);
        EXPECT_EQ(g.snapshot(), before) << c.name;
        EXPECT_EQ(g.gui->getCurrentMenuType(), current) << c.name;
        EXPECT_FALSE(g.logic->isPaused()) << c.name;
    }
    EXPECT_FALSE(g.gui->isTackleIconReady());
    EXPECT_EQ(g.gui->GetTackleProgressForTutorial(), 0.0f);
    EXPECT_FLOAT_EQ(g.powerups->getPowerDashValue(), 0.5f) << "the tutorial reset reached it";
}

TEST(Hud, TheCountersShowTheRunsNumbers) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    ASSERT_EQ(g.gui->getCurrentMenuType(), MenuType::Hud);
    ASSERT_TRUE(g.logic->isGameRunning());
    EXPECT_EQ(g.screens("Hud"), 1);
    const int multiplier = g.game.find<RewardManager>()->getMultiplier();
    EXPECT_EQ(g.text("multiplierLabel"), "x" + std::to_string(multiplier));
    g.stats->addValue(Stats::GRABBED_BANANAS, 7);
    g.frames(240);
    ASSERT_GT(g.stats->getMeters(), 5);
    EXPECT_EQ(g.text("metersCounter"), std::to_string(g.stats->getMeters()) + "m");
    EXPECT_EQ(g.text("scoreLabel"), std::to_string(g.stats->getScore()));
    EXPECT_EQ(g.text("bananaCounter"), std::to_string(g.stats->getBananas()));
}

// One banana a frame keeps the counter near the top of its pulse; a quiet sixth of a
// second brings it back to its size.
TEST(Hud, ABananaEveryFrameKeepsTheCounterAtItsPulseSize) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    float smallest = 10.0f;
    for (int i = 0; i < 60; ++i) {
        g.stats->addValue(Stats::GRABBED_BANANAS, 1);
        g.frames(1);
        smallest = std::min(smallest, g.hud->bananaScale());
    }
    EXPECT_GT(smallest, 2.0f);
    EXPECT_LT(g.hud->bananaScale(), 1.0f + GuiHud::BANANA_PULSE_SCALE);
    // The run goes on collecting its own bananas: wait for ten quiet frames.
    int quiet = 0;
    int last = g.stats->getBananas();
    for (int i = 0; i < 600 && quiet < 11; ++i) {
        g.frames(1);
        quiet = g.stats->getBananas() == last ? quiet + 1 : 0;
        last = g.stats->getBananas();
    }
    ASSERT_EQ(quiet, 11);
    EXPECT_FLOAT_EQ(g.hud->bananaScale(), 1.0f);
    EXPECT_EQ(g.text("bananaCounter"), std::to_string(g.stats->getBananas()));
}

// Above 5 s left the icon stays; from 5 s it flips every 0.2 s; at the end it goes.
TEST(Hud, TheMagnetIconIsSteadyThenBlinksThenGoes) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    g.powerups->activateMagnet();
    g.gui->hudShowMagnet();
    ASSERT_GT(g.powerups->magnetTimeRemaining(), 5.0f);
    std::vector<float> flips;  // remaining magnet time at each change of visibility
    bool visible = g.shown("magnetIcon");
    ASSERT_TRUE(visible);
    for (int i = 0; i < 60 * 12 && g.hud->magnetIconShow(); ++i) {
        g.frames(1);
        if (g.shown("magnetIcon") != visible) {
            visible = !visible;
            flips.push_back(g.powerups->magnetTimeRemaining());
        }
    }
    EXPECT_FALSE(g.hud->magnetIconShow());
    EXPECT_FALSE(g.shown("magnetIcon"));
    ASSERT_GE(flips.size(), 20u);
    EXPECT_LE(flips.front(), 5.0f);
    EXPECT_GT(flips.front(), 4.7f);
    const float frame = 1.0f / 60.0f;
    for (std::size_t i = 1; i < flips.size(); ++i) {
        EXPECT_NEAR(flips[i - 1] - flips[i], GuiHud::MAGNET_BLINK_TIME, 1.5f * frame) << i;
    }
}

TEST(Hud, TheMagnetIconGoesWhenTheRunStops) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.own(ShopItems::OneUp, 1);  // the HUD stays for the extra life's offer
    g.playFromMenu();
    g.powerups->activateMagnet();
    g.gui->hudShowMagnet();
    g.frames(2);
    ASSERT_TRUE(g.shown("magnetIcon"));
    g.logic->GameOver();
    g.frames(1);
    ASSERT_EQ(g.gui->getCurrentMenuType(), MenuType::Hud);
    EXPECT_FALSE(g.shown("magnetIcon"));
    EXPECT_FALSE(g.hud->magnetIconShow());
}

// Dying with an extra life owned: the heart for 4 s, then the revive screen.
TEST(Hud, TheExtraLifeIsOfferedForFourSeconds) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.own(ShopItems::OneUp, 2);
    g.playFromMenu();
    g.logic->GameOver();  // the run loop tells the HUD
    EXPECT_TRUE(g.shown("buttonHeart"));
    EXPECT_EQ(g.text("heartNumber"), "2");
    int framesOffered = 0;
    while (g.hud->resuscitateRemaining() > 0.0f && framesOffered < 600) {
        EXPECT_FALSE(g.leftForRevive());
        g.frames(1);
        ++framesOffered;
    }
    EXPECT_FALSE(g.shown("buttonHeart"));
    EXPECT_NEAR(framesOffered / 60.0f, GuiHud::RESUCITATE_TIME, 2.0f / 60.0f);
    EXPECT_TRUE(g.leftForRevive());
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::OneUp), 2) << "not taken, not spent";
}

// Tapping the heart spends one and revives; the same run's next death goes straight to
// the revive screen, though another extra life is owned.
TEST(Hud, TheHeartRevivesOnceAndTheNextDeathGoesToTheReviveScreen) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.own(ShopItems::OneUp, 2);
    g.playFromMenu();
    g.logic->GameOver();
    ASSERT_TRUE(g.shown("buttonHeart"));
    const int oneUpsUsed = g.stats->getValue(Stats::USED_ONE_UP);
    g.tap("buttonHeart");
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::OneUp), 1);
    EXPECT_EQ(g.stats->getValue(Stats::USED_ONE_UP), oneUpsUsed + 1);
    EXPECT_EQ(g.events("422_Revive_RedHeart"), 1);
    EXPECT_FALSE(g.shown("buttonHeart"));
    EXPECT_EQ(g.hud->resuscitateRemaining(), 0.0f);
    // The revive plays out and the run goes on, with the HUD back.
    for (int i = 0; i < 600 && !g.logic->isGameRunning(); ++i) {
        g.frames(1);
    }
    ASSERT_TRUE(g.logic->isGameRunning());
    EXPECT_EQ(g.gui->getCurrentMenuType(), MenuType::Hud);
    EXPECT_TRUE(g.hud->canShowBars());
    EXPECT_FALSE(g.leftForRevive());
    g.frames(10);
    g.logic->GameOver();
    EXPECT_FALSE(g.shown("buttonHeart"));
    EXPECT_EQ(g.hud->resuscitateRemaining(), 0.0f);
    EXPECT_TRUE(g.leftForRevive());
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::OneUp), 1);
}

TEST(Hud, BothCheetahButtonsShowAndUsingOneHidesBoth) {
    struct Case {
        const char* button;
        Stats stat;
        ShopItems item;
        const char* event;
    };
    const Case cases[] = {{"buttonCheetah1", Stats::USED_SIMPLE_BOOST, ShopItems::SimpleBoost,
                           "420_Use_Cheetah_Normal"},
                          {"buttonCheetah2", Stats::USED_DOUBLE_BOOST, ShopItems::DoubleBoost,
                           "421_Use_Cheetah_Advanced"}};
    for (const Case& c : cases) {
        HudGame g;
        ASSERT_EQ(g.problem, "");
        g.own(ShopItems::SimpleBoost, 2);
        g.own(ShopItems::DoubleBoost, 3);
        g.playFromMenu();
        ASSERT_TRUE(g.shown("buttonCheetah1")) << c.button;
        ASSERT_TRUE(g.shown("buttonCheetah2")) << c.button;
        EXPECT_EQ(g.text("cheetah1Number"), "2");
        EXPECT_EQ(g.text("cheetah2Number"), "3");
        const int before = g.shop->getItemLevel(c.item);
        g.tap(c.button);
        EXPECT_FALSE(g.shown("buttonCheetah1")) << c.button;
        EXPECT_FALSE(g.shown("buttonCheetah2")) << c.button;
        EXPECT_EQ(g.stats->getValue(c.stat), 1) << c.button;
        EXPECT_EQ(g.stats->getValue(Stats::USED_ANY_CHEETAH_BOOST), 1) << c.button;
        EXPECT_EQ(g.events(c.event), 1) << c.button;
        EXPECT_EQ(g.shop->getItemLevel(c.item), before - 1) << c.button;
        EXPECT_EQ(g.stats->getValue(Stats::JUMPS_PLAYER), 0) << c.button << ": the ape jumped";
        g.gui->setHudVisible(true);
        EXPECT_FALSE(g.shown("buttonCheetah1")) << c.button;
        EXPECT_FALSE(g.shown("buttonCheetah2")) << c.button;
    }
}

TEST(Hud, TheCheetahButtonsGoAfterFortyMetres) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.own(ShopItems::SimpleBoost, 1);
    g.own(ShopItems::DoubleBoost, 1);
    g.playFromMenu();
    ASSERT_TRUE(g.shown("buttonCheetah1"));
    while (g.stats->getMeters() <= GuiHud::BOOST_BUTTON_DISSAPEAR_DISTANCE &&
           g.logic->isGameRunning()) {
        EXPECT_TRUE(g.shown("buttonCheetah1")) << g.stats->getMeters() << " m";
        EXPECT_TRUE(g.shown("buttonCheetah2")) << g.stats->getMeters() << " m";
        g.frames(1);
    }
    ASSERT_TRUE(g.logic->isGameRunning()) << "the run ended before 40 m";
    g.frames(1);
    EXPECT_FALSE(g.shown("buttonCheetah1"));
    EXPECT_FALSE(g.shown("buttonCheetah2"));
    g.gui->setHudVisible(true);
    EXPECT_FALSE(g.shown("buttonCheetah1"));
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::SimpleBoost), 1) << "nothing spent";
}

// The full power bar fills the bar when the side elements first show, and only one is
// spent in a run, revives included.
TEST(Hud, TheFullPowerBarIsSpentOncePerRun) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.own(ShopItems::FullPowerBar, 3);
    g.gui->changeToMenu(MenuType::Hud);
    g.logic->startPlaying(true);
    g.frames(1);
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::FullPowerBar), 3) << "before the run moves";
    g.startRun();
    g.frames(2);
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::FullPowerBar), 2);
    EXPECT_GE(g.powerups->getPowerDashValue(), 1.0f);
    EXPECT_EQ(g.stats->getValue(Stats::USED_FULL_POWER_BAR), 1);
    EXPECT_TRUE(g.shown("tackleReady"));
    EXPECT_FLOAT_EQ(g.hud->getTackleProgress(), 1.0f);
    g.gui->setHudVisible(false);
    g.gui->setHudVisible(true);
    // A revive brings the HUD back without a full reset.
    g.gui->endRestartHud(false);
    g.frames(2);
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::FullPowerBar), 2);
    // The next run spends the next one.
    g.gui->restartGame(true, true);
    g.gui->endRestartHud(true);
    g.startRun();
    g.frames(2);
    EXPECT_EQ(g.shop->getItemLevel(ShopItems::FullPowerBar), 1);
}

TEST(Hud, TheRedBarCoversTheBarDuringADash) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    g.powerups->setPowerDashFull();
    g.frames(1);
    EXPECT_TRUE(g.gui->isTackleIconReady());
    g.gui->hudOnTackleStart();
    EXPECT_TRUE(g.shown("tackleProgressBarRed"));
    EXPECT_TRUE(g.shown("tackleReadyRed"));
    g.gui->hudOnTackleEnd();
    EXPECT_FALSE(g.shown("tackleProgressBarRed"));
    EXPECT_FALSE(g.shown("tackleReadyRed"));
    EXPECT_FALSE(g.gui->isTackleIconReady());
}

TEST(Hud, TheRideBarFollowsTheRidesEnergy) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    g.gui->hudShowBoarBar();
    EXPECT_TRUE(g.shown("boarBar"));
    g.gui->hudUpdateValueBoarBar(3, 4);
    const auto* energy = g.hud->element("boarEnergy")->getComponent<engine::ui::UiSprite>();
    ASSERT_NE(energy, nullptr);
    EXPECT_FLOAT_EQ(energy->fillAmount, 0.75f);
    g.gui->hudHideBoarBar();
    EXPECT_FALSE(g.shown("boarBar"));
}

// A tap on the pause button pauses the run and is no jump.
TEST(Hud, ThePauseButtonPausesAndTheApeDoesNotJump) {
    HudGame g;
    ASSERT_EQ(g.problem, "");
    g.playFromMenu();
    g.frames(30);
    ASSERT_TRUE(g.logic->isGameRunning());
    ASSERT_TRUE(g.shown("pauseButton"));
    const int jumps = g.stats->getValue(Stats::JUMPS_PLAYER);
    const int pause = g.leftFor(MenuType::Pause);
    g.tap("pauseButton");
    EXPECT_TRUE(g.logic->isPaused());
    EXPECT_GT(g.leftFor(MenuType::Pause), pause);
    EXPECT_EQ(g.events("401_Pause"), 1);
    EXPECT_EQ(g.stats->getValue(Stats::JUMPS_PLAYER), jumps);
    ASSERT_NE(g.ape->moveController(), nullptr);
    EXPECT_NE(g.ape->getMoveState(), PlayerStates::Jump);
}
