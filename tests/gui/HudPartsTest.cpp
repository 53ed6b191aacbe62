// The info bar and the in-run mission popup on the real main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/gui/BananaBarSounds.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/gui/GuiPartInfoBar.h"
#include "game/gui/GuiPartMissionPopup.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/ShopManager.h"
#include "game/services/RecordingAnalytics.h"
#include "support/BootedGame.h"
#include "support/RecentAnalytics.h"

using namespace mr;

namespace {

// A booted game with a fixed seed and the interface pieces these tests use looked up once. The
// pointers belong to the game, and any of them may be null, so each test checks the boot result
// and the ones it needs first.
struct PartsGame : test::BootedGame {
    PartsGame() : BootedGame(3) {
        gui = game.find<GuiController>();
        shop = game.find<ShopManager>();
        // The parts are asked for only when there is a controller, so a failed boot gives null
        // pointers and a readable assertion instead of a crash in the constructor.
        infoBar = gui ? gui->partAs<GuiPartInfoBar>(MenuPartType::InfoBar) : nullptr;
        popup = gui ? gui->partAs<GuiPartMissionPopup>(MenuPartType::MissionPopup) : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    GuiController* gui = nullptr;
    ShopManager* shop = nullptr;
    GuiPartInfoBar* infoBar = nullptr;
    GuiPartMissionPopup* popup = nullptr;
};

}  // namespace

// The totals are the shop's balances plus the part's offsets, refreshed on the frame after
// a change is announced.
TEST(InfoBar, ShowsTheTotalsAndRefreshesWhenDirty) {
    PartsGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.infoBar, nullptr);
    g.infoBar->gameObject().setActive(true);
    g.frames(1);
    // Joins both counters into one string, such as "250 3", so a single comparison covers bananas
    // and hearts. It reads the labels anew on each call.
    const auto shown = [&g] {
        return g.infoBar->bananaCounter()->text() + " " + g.infoBar->heartCounter()->text();
    };
    EXPECT_EQ(shown(), std::to_string(g.shop->currentBananas() + g.infoBar->bananas) + " " +
                           std::to_string(g.shop->currentHearts() + g.infoBar->hearts));
    g.shop->addBananas(250);
    g.shop->addHearts(3);
    g.gui->setDirtyInfoBar();
    // Marking the bar dirty just raises a flag; the next frame rewrites the labels and clears it.
    EXPECT_TRUE(g.infoBar->isDirty());
    g.frames(1);
    EXPECT_FALSE(g.infoBar->isDirty());
    EXPECT_EQ(shown(), std::to_string(g.shop->currentBananas() + g.infoBar->bananas) + " " +
                           std::to_string(g.shop->currentHearts() + g.infoBar->hearts));
    // The positions the bar hands out are those of the counter labels themselves.
    EXPECT_EQ(g.infoBar->getBananaPosition(), g.infoBar->bananaCounter()->gameObject().position());
    EXPECT_EQ(g.infoBar->getHeartPosition(), g.infoBar->heartCounter()->gameObject().position());
}

TEST(InfoBar, TheButtonsAndTheirPlainTwinsTakeTurns) {
    PartsGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.infoBar, nullptr);
    g.infoBar->gameObject().setActive(true);
    const auto on = [&g](const char* name) {
        const engine::SceneObject* o = g.infoBar->gameObject().findChild(name);
        // A child that is not found counts as off. That alone would let a missing object pass for
        // "hidden", but the loop below also expects each of the four to be on once, which a
        // missing one fails.
        return o && o->activeSelf();
    };
    for (bool value : {false, true}) {
        g.infoBar->showButtons(value);
        EXPECT_EQ(on("bananaButton"), value);
        EXPECT_EQ(on("heartButton"), value);
        EXPECT_EQ(on("bananaNoButton"), !value);
        EXPECT_EQ(on("heartNoButton"), !value);
    }
}

// Each button opens the shop's items on its currency.
TEST(InfoBar, TheMoreButtonsOpenTheShopOnTheirCategory) {
    struct Case {
        // A pointer to the click handler, so that one loop body can run both buttons.
        void (GuiPartInfoBar::*click)();
        ShopType type;
    };
    const Case cases[] = {{&GuiPartInfoBar::onClickMoreBananas, ShopType::MoreBananas},
                          {&GuiPartInfoBar::onClickMoreHearts, ShopType::MoreHearts}};
    for (const Case& c : cases) {
        // A new game for each button, so the second case does not start on the shop screen the
        // first one opened.
        PartsGame g;
        ASSERT_EQ(g.problem, "");
        ASSERT_NE(g.infoBar, nullptr);
        g.gui->changeToMenu(MenuType::Hud);
        // A type that neither button uses; a click that left it alone would fail the next check.
        g.gui->setNextShopType(ShopType::Hats);
        (g.infoBar->*c.click)();
        EXPECT_EQ(g.gui->getNextShopType(), c.type);
        // The current screen plays its hide tweens first; a build without the shop's items
        // screen says it has none.
        const bool shopItems = g.gui->menu(MenuType::ShopItems) != nullptr;
        const auto left = [&g, shopItems] {
            return shopItems ? g.gui->getCurrentMenuType() == MenuType::ShopItems
                             : g.linesContaining("Unregistered menu type ShopItems") > 0;
        };
        // Stops on the first frame that shows the change, and gives up after 300 so a stuck screen
        // fails the test instead of hanging it.
        for (int i = 0; i < 300 && !left(); ++i) {
            g.frames(1);
        }
        EXPECT_TRUE(left());
    }
}

// A mission won during the run: the popup shows its icon and its title, plays its sound,
// reports the win and goes away by itself when its show tweens are over.
TEST(MissionPopup, AWinShowsTheMissionAndThePopupGoesByItself) {
    PartsGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.popup, nullptr);
    int sounds = 0;
    // Replaces the popup's sound hook with a counter. It has to be in place before the mission is
    // won, because the sound is played during that call.
    g.popup->winMission = [&sounds] { ++sounds; };
    const auto* analytics = test::recentAnalytics(g.game);
    ASSERT_NE(analytics, nullptr);
    g.startRun();
    auto* missions = g.game.find<MissionManager>();
    ASSERT_NE(missions, nullptr);
    Mission* mission = missions->getCurrentMissions(false)[0];
    ASSERT_NE(mission, nullptr);
    // The checks that follow run without a frame in between, so the popup, sound and event must
    // all come from within this call.
    missions->winMission(mission->getMissionIndex(), true);
    EXPECT_TRUE(g.popup->gameObject().activeSelf());
    EXPECT_EQ(sounds, 1);
    // Taken straight after the win, so the newest entry has to be the mission's own event.
    const RecordingAnalytics::Entry* event = analytics->last();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(
        event->category + "/" + event->action + "/" + event->label,
        "Engagement/Complete Mission/" + std::string(missionName(mission->getMissionIndex())));
    EXPECT_EQ(g.popup->text()->text(), g.game.localization().get(mission->getTitleTextKey()));
    EXPECT_EQ(g.popup->icon()->sprite, g.game.atlas().find(mission->getImageURL()));
    // If the atlas lacked the image, both sides of the comparison above could be null and still
    // match; this check rules that out.
    EXPECT_NE(g.popup->icon()->sprite, nullptr) << mission->getImageURL();
    const float length = g.popup->tweensCacheDuration(MenuTweenType::Begin);
    ASSERT_GT(length, 1.0f) << "the popup is on screen long enough to be read";
    int frames = 0;
    // The limit of 1200 frames is 20 s at 60 frames a second, so a popup that never leaves ends
    // the loop and fails below.
    while (g.popup->gameObject().activeSelf() && frames < 1200) {
        g.frames(1);
        ++frames;
    }
    EXPECT_FALSE(g.popup->gameObject().activeSelf());
    // Allows three frames, 0.05 s, either way: a 2 s set may take from 117 to 123 frames.
    EXPECT_NEAR(frames / 60.0f, length, 3.0f / 60.0f);
}

// The banana bar's animation hooks each play their own sound through the HUD.
TEST(BananaBarSounds, EachHookPlaysItsOwnSound) {
    PartsGame g;
    ASSERT_EQ(g.problem, "");
    auto* hud = g.gui->menuAs<GuiHud>(MenuType::Hud);
    ASSERT_NE(hud, nullptr);
    std::vector<std::string> played;
    // Each name is copied into a string, since the view may not stay valid after the call returns.
    hud->playSound = [&played](std::string_view sound) { played.emplace_back(sound); };
    engine::SceneObject* bar = hud->element("powerDashAllElements");
    ASSERT_NE(bar, nullptr);
    auto* consume = bar->getComponent<BananaBarConsume>();
    auto* glow = bar->getComponent<BananaBarGlow>();
    auto* fresh = bar->getComponent<BananaBarNew>();
    // All three hooks sit on the same bar object; this stops the test before a null one is called.
    ASSERT_TRUE(consume && glow && fresh);
    consume->playBananaBarConsumeSound();
    glow->playBananaBarGlowSound();
    fresh->playBananaBarNewSound();
    // Comparing the whole list checks the order and also that no hook plays a second sound.
    EXPECT_EQ(played, (std::vector<std::string>{consume->sound, glow->sound, fresh->sound}));
    EXPECT_FALSE(consume->sound.empty());
    // The list alone would also match if the hooks shared a name, so neighbouring names are
    // compared as well.
    EXPECT_NE(consume->sound, glow->sound);
    EXPECT_NE(glow->sound, fresh->sound);
}

namespace {

// Removes the object called `name` from a layout's tree; false when it is not there.
bool dropObject(nlohmann::json& object, const std::string& name) {
    auto children = object.find("children");
    if (children == object.end()) {
        return false;
    }
    for (auto it = children->begin(); it != children->end(); ++it) {
        // An object without a name reads as an empty string instead of throwing.
        if (it->value("name", "") == name) {
            children->erase(it);
            // Returns at once because erasing makes the loop's iterator invalid.
            return true;
        }
        if (dropObject(*it, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A layout that lacks one of the widgets its screen drives refuses the start, naming the
// file and the object.
TEST(HudLayouts, AMissingWidgetRefusesTheStart) {
    struct Case {
        const char* file;
        const char* object;
    };
    const Case cases[] = {{"ui/screens/GuiHud.json", "magnetIcon"},
                          {"ui/screens/GuiHud.json", "cheetah2Number"},
                          {"ui/parts/GuiPartInfoBar.json", "HeartCounter"},
                          {"ui/parts/GuiPartMissionPopup.json", "missionText"}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::filesystem::path content = dir.path() / "content";
        // Works on a full copy in a temporary folder, so the shipped layouts stay as they are and
        // each case lacks exactly one object.
        std::filesystem::copy(test::contentDir(), content,
                              std::filesystem::copy_options::recursive);
        nlohmann::json layout = nlohmann::json::parse(test::readFile(content / c.file));
        // Without this check a misspelt name would leave the layout whole, and the boot below
        // would be tested against an intact file.
        ASSERT_TRUE(dropObject(layout, c.object)) << c.file << " " << c.object;
        test::writeFile(content / c.file, layout.dump(1));
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{3, {}, content, false, false}, marimboAssembly());
        // Turned on before boot so that the lines logged during it are captured.
        game.log().setCapture(true);
        const std::string problem = game.boot();
        // Looks for the bare file name, such as "GuiHud.json", so the folder part of the message
        // does not matter.
        EXPECT_NE(problem.find(std::filesystem::path(c.file).filename().string()),
                  std::string::npos)
            << problem;
        // The quotes are part of the search: a longer name that merely contains "magnetIcon" would
        // not match.
        EXPECT_NE(problem.find(std::string("\"") + c.object + "\""), std::string::npos) << problem;
    }
}
