// The main menu, options, statistics and leaderboards, driven by taps on their buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTween.h"
#include "game/gui/GuiCredits.h"
#include "game/gui/GuiLeaderboardBase.h"
#include "game/gui/GuiMainMenu.h"
#include "game/gui/GuiMenuStats.h"
#include "game/gui/GuiOptions.h"
#include "game/progression/ProfileData.h"
#include "game/services/GameServices.h"
#include "game/services/RecordingAnalytics.h"
#include "gui/MenuTestSupport.h"
#include "support/RecentAnalytics.h"

using namespace mr;
using test::GuiGame;

namespace {

using Config = ProfileManager::Configuration;

// The first launch's question (notifications) taken off the screen unanswered.
void quietFirstLaunch(Game& game) {
    // Waits up to 120 frames for the popup, since it need not be there on the first one. The
    // result of the wait is ignored: if no popup comes, the loop below does nothing and the caller
    // carries on.
    auto* popups = game.find<PopupManager>();
    test::runUntil(
        game, [popups] { return popups->isPopupActive(); }, 120);
    // Loops because closing one popup may leave another active. No frame runs in between, so the
    // loop ends only if closePopup() changes the active state by itself.
    while (popups->isPopupActive()) {
        popups->closePopup();
    }
}

GuiMainMenu* mainMenu(GuiGame& g) {
    return g.controller->menuAs<GuiMainMenu>(MenuType::MainMenu);
}

}  // namespace

// Play leaves with the side panel's own hide set when the panel is open.
TEST(MainMenu, PlayLeavesWithTheSetThatMatchesTheSidePanel) {
    struct Case {
        bool openPanel;
        MenuTweenType expected;
    };
    // A new game for each case, since Play leaves the menu and the second case needs to start on
    // it again with the panel closed.
    for (const Case c : {Case{true, MenuTweenType::EndSpecial}, Case{false, MenuTweenType::End}}) {
        GuiGame g;
        GuiMainMenu* menu = mainMenu(g);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(g.controller->getCurrentMenuType(), MenuType::MainMenu);
        if (c.openPanel) {
            ASSERT_TRUE(test::tapButton(g.booted, "toggleMenuButton"));
            // The panel slides on a tween, so the open state is read only after the screen has
            // settled.
            ASSERT_TRUE(g.settle());
            ASSERT_TRUE(menu->isMenuOpen());
        }
        ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
        // Read before settling, while the exit that the tap started is what the menu last chose.
        // With the panel open this is EndSpecial, otherwise End.
        EXPECT_EQ(menu->animTweenType, c.expected) << "panel open: " << c.openPanel;
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Hud);
        // Reaching the Hud does not yet mean that the run has begun, so the logic gets up to 600
        // more frames to report it.
        EXPECT_TRUE(test::runUntil(
            g.game(), [&g] { return g.booted.logic->isGameRunning(); }, 600));
    }
}

TEST(MainMenu, TheSidePanelShowsWhatTheShopHasForTheBananas) {
    GuiGame g;
    GuiMainMenu* menu = mainMenu(g);
    ASSERT_NE(menu, nullptr);
    ShopManager* shop = g.game().find<ShopManager>();
    // The bananas come before the panel is opened, so that there is something affordable to count
    // when it shows.
    shop->addBananas(2000);
    ASSERT_TRUE(test::tapButton(g.booted, "toggleMenuButton"));
    ASSERT_TRUE(g.settle());
    auto* counter = test::findActiveButton(g.game(), "shopButton");
    ASSERT_NE(counter, nullptr);
    const auto* label = findComponent<engine::ui::UiLabel>(menu->gameObject(), "_shopCounter");
    ASSERT_NE(label, nullptr);
    // Compared with the shop's own count instead of a fixed number, so a change of prices or items
    // does not break the test. The check after it rules out a match of "0" with 0.
    EXPECT_EQ(label->text(), std::to_string(shop->getAllItemsAvailableCount()));
    EXPECT_GT(shop->getAllItemsAvailableCount(), 0);
    // Open, the panel sits at its open x; the arrows swap.
    EXPECT_NEAR(menu->panel()->localPosition().x, 76.0f, 0.5f);
    // Closed again, it slides back.
    ASSERT_TRUE(test::tapButton(g.booted, "toggleMenuButton"));
    ASSERT_TRUE(g.settle());
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_NEAR(menu->panel()->localPosition().x, 340.0f, 0.5f);
}

TEST(MainMenu, WideScreensMoveTheSidePanel) {
    struct Case {
        float factor;
        int width, height;
        float a, b;
    };
    // The expected closed position for the last case, which follows the screen's aspect ratio:
    // 2400 / 1080 is about 2.222, times 318.68 is about 708.17, less 226.83 gives about 481.34.
    // The open position lies 264 to the left, at about 217.34.
    const float other = 2400.0f / 1080.0f * 318.676513671875f - 226.8332977294922f;
    const Case cases[] = {
        {80.0f, 2000, 1000, 410.0f, 150.0f},
        {75.0f, 2058, 1000, 425.0f, 175.0f},
        {72.0f, 2166, 1000, 457.0f, 200.0f},
        {70.0f, 2400, 1080, other, other - 264.0f},
    };
    // panelPositions is static and needs no booted game, so the numbers are checked here apart
    // from their use on a real panel below.
    for (const Case& c : cases) {
        const auto p = GuiMainMenu::panelPositions(c.factor, c.width, c.height);
        EXPECT_FLOAT_EQ(p.a, c.a) << c.factor;
        EXPECT_FLOAT_EQ(p.b, c.b) << c.factor;
    }
    // Applied: the panel and its six tweens.
    GuiGame g;
    GuiMainMenu* menu = mainMenu(g);
    ASSERT_NE(menu, nullptr);
    // Factor 75 gives the pair 425 (closed) and 175 (open) from the table above. The panel must
    // move to the closed x at once, and its tweens must be rewritten to match, or the next
    // animation would jump back to the old positions.
    menu->SetUIForWideScreen(75.0f);
    engine::SceneObject* panel = menu->panel();
    EXPECT_FLOAT_EQ(panel->localPosition().x, 425.0f);
    struct Tween {
        MenuTweenType tag;
        float from, to;
    };
    // 425 is the closed x, 175 the open x and 500 the x the panel leaves to and enters from. End
    // starts at the closed x and EndSpecial at the open one, which is why Play has to choose
    // between them.
    const Tween tweens[] = {{MenuTweenType::OpenMenu, 425.0f, 175.0f},
                            {MenuTweenType::CloseMenu, 175.0f, 425.0f},
                            {MenuTweenType::End, 425.0f, 500.0f},
                            {MenuTweenType::EndSpecial, 175.0f, 500.0f},
                            {MenuTweenType::BeginSpecial, 500.0f, 425.0f}};
    for (const Tween& t : tweens) {
        // Without this flag a tween that was missing altogether would pass, because no comparison
        // would run for its tag.
        bool seen = false;
        for (const auto& component : panel->components()) {
            auto* tween = dynamic_cast<engine::ui::UiTween*>(component.get());
            if (tween && tween->tag == static_cast<int>(t.tag)) {
                seen = true;
                EXPECT_FLOAT_EQ(tween->from.x, t.from) << static_cast<int>(t.tag);
                EXPECT_FLOAT_EQ(tween->to.x, t.to) << static_cast<int>(t.tag);
                // Only x may change for a wide screen; a tween ending at another y would shift the
                // panel vertically as it slides.
                EXPECT_FLOAT_EQ(tween->to.y, panel->localPosition().y);
            }
        }
        EXPECT_TRUE(seen) << static_cast<int>(t.tag);
    }
}

TEST(MainMenu, TheSocialButtonsOpenTheirLinks) {
    GuiGame g;
    ASSERT_TRUE(test::tapButton(g.booted, "facebookButton"));
    ASSERT_TRUE(test::tapButton(g.booted, "twitterButton"));
    // The headless platform keeps the opened addresses in order, so the first entry belongs to the
    // first tap.
    const auto& urls = g.booted.platform.openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("facebook"), std::string::npos);
    EXPECT_NE(urls[1].find("twitter"), std::string::npos);
}

TEST(Options, ATutorialNeverSetIsStoredOnAndReadsOn) {
    GuiGame g;
    // Both keys are reset before the screen opens, because it is showing the screen that must turn
    // "never set" into a stored TURNED_ON.
    g.booted.profile->setData(ProfileData::tutorialEnabled, Config::NEVER_SETTED);
    g.booted.profile->setData(ProfileData::cloudEnabled, Config::NEVER_SETTED);
    test::showScreen(g, MenuType::Options);
    EXPECT_EQ(g.booted.profile->getData(ProfileData::tutorialEnabled), Config::TURNED_ON);
    EXPECT_EQ(g.booted.profile->getData(ProfileData::cloudEnabled), Config::TURNED_ON);
    auto* options = g.controller->menuAs<GuiOptions>(MenuType::Options);
    ASSERT_NE(options, nullptr);
    const auto* tutorial =
        findComponent<engine::ui::UiToggle>(options->gameObject(), "_toggleTutorial");
    const auto* label =
        findComponent<engine::ui::UiLabel>(options->gameObject(), "_optionsTutorialButton");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(tutorial->toggle);
    // Checks the text key and not the translated text, so the result does not depend on the
    // language.
    EXPECT_EQ(label->key(), "btnTutorialonOptions");
}

// Every switch of the options is kept in its profile key and survives a restart.
TEST(Options, EverySwitchIsKeptAcrossARestart) {
    struct Case {
        const char* toggle;
        ProfileData key;
        int before;
        int after;
    };
    const Case cases[] = {
        {"_toggleSound", ProfileData::soundMuted, 0, 1},
        {"_toggleMusic", ProfileData::musicMuted, 0, 1},
        {"_toggleTutorial", ProfileData::tutorialEnabled, Config::TURNED_ON, Config::TURNED_OFF},
        {"_toggleCloud", ProfileData::cloudEnabled, Config::TURNED_ON, Config::TURNED_OFF},
    };
    // Declared outside the inner block so that the saved data outlives the first game and the
    // second one boots from it.
    test::TempDir dir;
    {
        // The block destroys the first game before the second is made. What the second one reads
        // can then come only from the saved data, not from objects still in memory.
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{3, dir.path(), test::contentDir(), false, false},
                  marimboAssembly());
        ASSERT_EQ(game.boot(), "");
        auto* controller = game.find<GuiController>();
        ASSERT_NE(controller, nullptr);
        game.frame();
        // A popup still open could stand between the taps below and the switches. The second boot
        // taps nothing and goes straight to the screen.
        quietFirstLaunch(game);
        controller->changeToMenu(MenuType::Options);
        test::runUntil(
            game, [&] { return !controller->isMenuAnimating(); }, 240);
        auto* profile = game.find<ProfileManager>();
        for (const Case& c : cases) {
            // The starting value is checked first, so that the value after the tap proves a change
            // and not a default that happened to match.
            EXPECT_EQ(profile->getData(c.key), c.before) << c.toggle;
            ASSERT_TRUE(test::tapButton(game, platform, c.toggle)) << c.toggle;
            EXPECT_EQ(profile->getData(c.key), c.after) << c.toggle;
        }
    }
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{3, dir.path(), test::contentDir(), false, false},
              marimboAssembly());
    ASSERT_EQ(game.boot(), "");
    auto* profile = game.find<ProfileManager>();
    auto* controller = game.find<GuiController>();
    game.frame();
    controller->changeToMenu(MenuType::Options);
    test::runUntil(
        game, [&] { return !controller->isMenuAnimating(); }, 240);
    auto* options = controller->menuAs<GuiOptions>(MenuType::Options);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(controller->getCurrentMenuType(), MenuType::Options);
    // The profile and the switch are checked separately: a value could be stored correctly and
    // still be shown wrongly when the screen opens.
    for (const Case& c : cases) {
        EXPECT_EQ(profile->getData(c.key), c.after) << c.toggle;
        const auto* t = findComponent<engine::ui::UiToggle>(options->gameObject(), c.toggle);
        ASSERT_NE(t, nullptr);
        // Sound and music read "on" when muted; tutorial and cloud when switched on.
        const bool on = c.key == ProfileData::soundMuted || c.key == ProfileData::musicMuted;
        // After the taps soundMuted is 1, so its switch must be on, while tutorialEnabled is
        // TURNED_OFF, so its switch must be off.
        EXPECT_EQ(t->toggle, on) << c.toggle;
    }
}

TEST(Options, SignInAndOutFollowTheGameServices) {
    GuiGame g;
    auto* services = g.game().find<ISavedGames>();
    ASSERT_NE(services, nullptr);
    test::showScreen(g, MenuType::Options);
    // The services may start signed in or out. Signing in first when needed brings both cases to
    // the same state, and it gets up to 10 frames because it need not finish within the tap.
    if (!services->isAuthenticated()) {
        ASSERT_TRUE(test::tapButton(g.booted, "_loginButton"));
        ASSERT_TRUE(test::runUntil(
            g.game(), [&] { return services->isAuthenticated(); }, 10));
        // One more frame lets the screen notice the new state and swap its buttons before they are
        // looked up.
        g.frames(1);
    }
    EXPECT_EQ(test::findActiveButton(g.game(), "_loginButton"), nullptr);
    ASSERT_TRUE(test::tapButton(g.booted, "_logoutButton"));
    // Signing out is expected to have taken effect by the time the tap returns; only the buttons
    // need the extra frame that follows.
    EXPECT_FALSE(services->isAuthenticated());
    g.frames(1);
    EXPECT_NE(test::findActiveButton(g.game(), "_loginButton"), nullptr);
    EXPECT_EQ(test::findActiveButton(g.game(), "_logoutButton"), nullptr);
}

TEST(Stats, RowsAreSortedByTheirShownTitles) {
    GuiGame g;
    test::showScreen(g, MenuType::Stats);
    auto* stats = g.controller->menuAs<GuiMenuStats>(MenuType::Stats);
    ASSERT_NE(stats, nullptr);
    const auto& rows = stats->rows();
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_GT(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::Vec3 p = rows[i]->gameObject().localPosition();
        EXPECT_FLOAT_EQ(p.x, -11.0f);
        // Position follows the sorted order with a step of 52 downwards: row 0 is at 158, row 1 at
        // 106, row 2 at 54. A list sorted without moving its rows would fail here.
        EXPECT_FLOAT_EQ(p.y, 158.0f - 52.0f * static_cast<float>(i));
        if (i > 0) {
            // Equal titles are allowed, so only a row that sorts before its predecessor fails.
            EXPECT_LE(rows[i - 1]->titleText(), rows[i]->titleText());
        }
    }
    // The shown titles are the texts, not the keys.
    EXPECT_NE(rows.front()->titleText(), rows.front()->title);
}

TEST(Stats, TheDerivedCountsAreWrittenBeforeTheRowsShow) {
    GuiGame g;
    ShopManager* shop = g.game().find<ShopManager>();
    shop->addBananas(100000);
    // Asserted, because a purchase refused for lack of bananas would make the count below
    // meaningless.
    ASSERT_TRUE(shop->getHat(Hats::Banana)->buy());
    test::showScreen(g, MenuType::Stats);
    EXPECT_EQ(g.booted.profile->getData(ProfileData::hatsBought), 1);
}

TEST(Leaderboards, TheLocalPlayersBestsAreListedBestFirst) {
    GuiGame g;
    // The bests are set in the profile before the screen opens, and the test publishes no score
    // itself, so the rows can only come from these two values.
    g.booted.profile->setData(ProfileData::bestDistance, 420);
    g.booted.profile->setData(ProfileData::bananaBest, 77);
    auto* services = g.game().find<IGameServices>();
    ASSERT_NE(services, nullptr);
    test::showScreen(g, MenuType::Leaderboards);
    auto* board = g.controller->menuAs<GuiLeaderboardBase>(MenuType::Leaderboards);
    ASSERT_NE(board, nullptr);
    // The argument picks the board: true gives distance, written with its unit as "420 m", and
    // false gives bananas as a bare number. One local player makes one row on each.
    const auto distance = board->shownRows(true);
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_EQ(distance[0].score, "420 m");
    const auto bananas = board->shownRows(false);
    ASSERT_EQ(bananas.size(), 1u);
    EXPECT_EQ(bananas[0].score, "77");
}

TEST(MenuAnalytics, EveryMenuScreenSaysItsName) {
    struct Case {
        MenuType type;
        const char* name;
    };
    // The game starts on the main menu, so that entry comes last, where it is entered from another
    // screen.
    const Case cases[] = {{MenuType::Options, "Options"},
                          {MenuType::Stats, "Stats"},
                          {MenuType::Credits, "Credits"},
                          {MenuType::Shop, "Shop Main"},
                          {MenuType::MainMenu, "Main Menu"}};
    GuiGame g;
    auto* analytics = test::recentAnalytics(g.game());
    ASSERT_NE(analytics, nullptr);
    for (const Case& c : cases) {
        // Counted relative to the value before, since booting or an earlier case may already have
        // reported the same screen. The check is for exactly one more, so a double report fails
        // too.
        const int before = analytics->countScreens(c.name);
        test::showScreen(g, c.type);
        EXPECT_EQ(analytics->countScreens(c.name), before + 1) << c.name;
    }
}

TEST(Credits, TheRollAdvancesByItselfAndFollowsADrag) {
    GuiGame g;
    test::showScreen(g, MenuType::Credits);
    auto* credits = g.controller->menuAs<GuiCredits>(MenuType::Credits);
    ASSERT_NE(credits, nullptr);
    DragTweenPosition* roll = credits->roll();
    ASSERT_NE(roll, nullptr);
    EXPECT_FLOAT_EQ(roll->fromY, GuiCredits::ROLL_START_Y);
    const float start = roll->progress();
    // No input is given during these 30 frames, so any progress is the roll's own.
    g.frames(30);
    const float moving = roll->progress();
    EXPECT_GT(moving, start);
    // A finger on the roll stops it and drags it: 100 interface pixels up move it by one
    // second's worth.
    auto* view = findComponent<engine::ui::UiWidget>(credits->gameObject(), "creditsView");
    ASSERT_NE(view, nullptr);
    const engine::Rect r = view->screenRect(*g.game().uiRoot().camera());
    const engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // Converts 100 interface pixels to screen pixels. orthographicSize is half the visible height
    // in units, so twice that times kPixelsPerUnit is the height in interface pixels. If that were
    // 1000 on a screen 500 pixels high, the finger would have to move 50.
    const float pixelsPer100 =
        100.0f * g.booted.platform.screenHeight() /
        (2.0f * g.game().uiRoot().camera()->orthographicSize * engine::ui::UiRoot::kPixelsPerUnit);
    g.booted.platform.queueTouch({4, engine::TouchPhase::Began, at});
    g.frames(1);
    // Sampled after the frame that handles the press, so it already includes whatever the roll
    // moved before it stopped. The later checks all measure from here.
    const float held = roll->progress();
    g.frames(10);
    EXPECT_FLOAT_EQ(roll->progress(), held);  // stopped while pressed
    // Same touch id as the press, so it continues that drag instead of starting a second finger.
    g.booted.platform.queueTouch({4, engine::TouchPhase::Moved, {at.x, at.y + pixelsPer100}});
    g.frames(1);
    // rate() is the progress of one second, so a drag of 100 must add exactly that much to the
    // held value, within rounding.
    EXPECT_NEAR(roll->progress(), held + roll->rate(), 1e-3);
    // Released where the last move ended, so the release adds no drag of its own and the progress
    // checked below comes from the roll running again.
    g.booted.platform.queueTouch({4, engine::TouchPhase::Ended, {at.x, at.y + pixelsPer100}});
    g.frames(5);
    EXPECT_GT(roll->progress(), held + roll->rate());  // rolling again
}
