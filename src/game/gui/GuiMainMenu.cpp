/*
 * Runs the main menu: its buttons, its sliding side panel and the ways out to a run or another
 * screen. onAwake finds the widgets and the panel's six tweens, start fits the panel to the
 * camera's zoom, and SetUIForWideScreen writes the x positions those tweens travel between.
 * _menuOpen records which end the panel rests at, and so which leaving tween starts from the right
 * place. Most click handlers do nothing while a set is playing; leaving plays a set first and
 * changes screen from its callback.
 */
#include "game/gui/GuiMainMenu.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTween.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuSupport.h"
#include "game/player/MRCamera.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"

namespace mr {

using engine::ui::UiButton;
using engine::ui::UiTween;

GuiMainMenu::GuiMainMenu(Game& game) : GuiMenuBase(game) {
    extraTags = {MenuTweenType::EndSpecial, MenuTweenType::OpenMenu, MenuTweenType::CloseMenu};
}

void GuiMainMenu::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
    fields.optional("facebookUrl", facebookUrl).optional("twitterUrl", twitterUrl);
}

void GuiMainMenu::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    _shopCounter = find.need<engine::ui::UiLabel>("_shopCounter", "UiLabel");
    mainMenuRedIndicator = find.need<engine::ui::UiWidget>("mainMenuRedIndicator", "widget");
    leftArrow = find.object("leftArrow");
    rightArrow = find.object("rightArrow");
    googlePlayIcon = find.object("googlePlayIcon");
    twitterButton = find.object("twitterButton");
    facebookButton = find.object("facebookButton");
    mainMenuPanelContainer = find.object("mainMenuPanelContainer");
    if (mainMenuPanelContainer) {
        for (const auto& component : mainMenuPanelContainer->components()) {
            auto* tween = dynamic_cast<UiTween*>(component.get());
            // Only position tweens count, since SetUIForWideScreen writes panel positions into
            // their from and to; another kind with the same tag is skipped. If two position tweens
            // share a tag, the later one is kept.
            if (!tween || tween->kind != engine::ui::TweenKind::Position) {
                continue;
            }
            switch (static_cast<MenuTweenType>(tween->tag)) {
                case MenuTweenType::Begin:
                    mainMenuBegin = tween;
                    break;
                case MenuTweenType::OpenMenu:
                    mainMenuIn = tween;
                    break;
                case MenuTweenType::CloseMenu:
                    mainMenuOut = tween;
                    break;
                case MenuTweenType::End:
                    mainMenuStartPlay = tween;
                    break;
                case MenuTweenType::EndSpecial:
                    mainMenuToStore = tween;
                    break;
                case MenuTweenType::BeginSpecial:
                    mainMenuBackFromStore = tween;
                    break;
                default:
                    break;
            }
        }
        // Names just the first missing tag in this order, so a layout lacking several reports them
        // one at a time.
        const char* missing = !mainMenuBegin           ? "Begin"
                              : !mainMenuIn            ? "OpenMenu"
                              : !mainMenuOut           ? "CloseMenu"
                              : !mainMenuStartPlay     ? "End"
                              : !mainMenuToStore       ? "EndSpecial"
                              : !mainMenuBackFromStore ? "BeginSpecial"
                                                       : nullptr;
        if (missing) {
            find.refuse("mainMenuPanelContainer",
                        std::string("has no position tween tagged ") + missing);
        }
    }
    bindButton(find.need<UiButton>("PlayButton", "UiButton"), &GuiMainMenu::onClickPlay);
    bindButton(find.need<UiButton>("shopButton", "UiButton"), &GuiMainMenu::onClickShop);
    bindButton(find.need<UiButton>("missionsButton", "UiButton"), &GuiMainMenu::onClickMissions);
    bindButton(find.need<UiButton>("statsButton", "UiButton"), &GuiMainMenu::onClickStats);
    bindButton(find.need<UiButton>("leaderboardsButton", "UiButton"),
               &GuiMainMenu::onClickLeaderboards);
    bindButton(find.need<UiButton>("optionsButton", "UiButton"), &GuiMainMenu::onClickOptions);
    bindButton(find.need<UiButton>("gameCenterButton", "UiButton"),
               &GuiMainMenu::onClickGameCenter);
    bindButton(find.need<UiButton>("toggleMenuButton", "UiButton"),
               &GuiMainMenu::onClickToggleMenu);
    bindButton(find.need<UiButton>("googlePlayIcon", "UiButton"),
               &GuiMainMenu::onClickGoogleSignIcon);
    bindButton(find.need<UiButton>("facebookButton", "UiButton"), &GuiMainMenu::onClickFacebook);
    bindButton(find.need<UiButton>("twitterButton", "UiButton"), &GuiMainMenu::onClickTwitter);
}

// Ties a button to a member function. A button that was not found is skipped, and the subscription
// is kept in _clicks because the lambda holds this.
void GuiMainMenu::bindButton(UiButton* button, void (GuiMainMenu::*handler)()) {
    if (button) {
        _clicks.push_back(button->onClick.subscribe([this, handler] { (this->*handler)(); }));
    }
}

void GuiMainMenu::start() {
    GuiMenuBase::start();
    if (MRCamera* camera = game().find<MRCamera>()) {
        // Subscribing comes before reading the current factor, and that factor is applied only
        // when above 0 and at most 80.
        _wideScreen = camera->onSetUIForWideScreen.subscribe(
            [this](float factor) { SetUIForWideScreen(factor); });
        // The first fit may have happened before this screen existed.
        const float factor = camera->currentZoomFactor();
        if (factor > 0.0f && factor <= 80.0f) {
            SetUIForWideScreen(factor);
        }
    }
}

void GuiMainMenu::onDestroy() {
    // The subscriptions capture this, so they are dropped before the base class tears down and no
    // event can reach a destroyed menu.
    _wideScreen = {};
    _clicks.clear();
    GuiMenuBase::onDestroy();
}

void GuiMainMenu::onEnableActions() {
    // Begin brings the panel to position a, the resting place for _menuOpen false, so the flag and
    // the arrows are reset to match it whatever state the menu was left in.
    _menuOpen = false;
    if (leftArrow) {
        leftArrow->setActive(true);
    }
    if (rightArrow) {
        rightArrow->setActive(false);
    }
    playTweens(MenuTweenType::Begin, [this] { endInitialShowingMainMenu(); });
    registerAnalyticsScreen(game(), "Main Menu");
}

void GuiMainMenu::endInitialShowingMainMenu() {
    if (GameLogic* logic = game().find<GameLogic>()) {
        logic->OnMainMenuIntroFinished();
    }
}

void GuiMainMenu::onClickPlay() {
    if (isAnimating()) {
        return;
    }
    // The two sets start from different places: EndSpecial slides the panel out from b, where it
    // rests when _menuOpen is true, and End from a. The wrong one would make the panel jump before
    // leaving. Passing Hud lets playTweens close the parts for that screen at once, while
    // startGame waits for the set to end.
    const MenuTweenType type = _menuOpen ? MenuTweenType::EndSpecial : MenuTweenType::End;
    playTweens(
        type, [this] { startGame(); }, MenuType::Hud);
}

void GuiMainMenu::startGame() {
    registerAnalyticsEvent(game(), "Ingame", "Start Run", "400_Play");
    if (GuiController* gui = controller()) {
        gui->changeToMenu(MenuType::Hud);
    }
    if (GameLogic* logic = game().find<GameLogic>()) {
        logic->startPlaying(true);
    }
}

// Shared exit for the panel's destinations. EndSpecial moves the panel from b to PANEL_AWAY_X, and
// leaveTo changes the screen once the set has finished.
void GuiMainMenu::leaveWithSpecial(MenuType next) {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    leaveTo(next, MenuTweenType::EndSpecial);
}

void GuiMainMenu::onClickShop() {
    leaveWithSpecial(MenuType::Shop);
}
void GuiMainMenu::onClickMissions() {
    leaveWithSpecial(MenuType::Missions);
}
void GuiMainMenu::onClickStats() {
    leaveWithSpecial(MenuType::Stats);
}
void GuiMainMenu::onClickLeaderboards() {
    leaveWithSpecial(MenuType::Leaderboards);
}
void GuiMainMenu::onClickOptions() {
    leaveWithSpecial(MenuType::Options);
}

void GuiMainMenu::onClickGameCenter() {
    if (isAnimating()) {
        return;
    }
    // Recorded before the sign-in test, so a press by a signed-out player is counted too.
    registerAnalyticsEvent(game(), "Flow", "Press Menu Button", "104_Visit_GameCenter");
    // The desktop's own leaderboard view is the leaderboards screen; signed out, the
    // player is asked to sign in first, as the platform's view would.
    if (signInFirst()) {
        // This path returns before leaveWithSpecial, which plays the sound on the other path, so
        // one press gives one button sound either way.
        playButtonSound();
        return;
    }
    leaveWithSpecial(MenuType::Leaderboards);
}

void GuiMainMenu::onClickGoogleSignIcon() {
    if (isAnimating()) {
        return;
    }
    // Goes straight to the sign-in without asking signInFirst whether the player already is signed
    // in.
    MRSocialManager::signIn(game());
}

void GuiMainMenu::onClickFacebook() {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    registerAnalyticsEvent(game(), "Flow", "Press Menu Button", "105_Visit_Facebook_Page");
    openConfiguredLink(game(), "the Facebook page", facebookUrl);
}

void GuiMainMenu::onClickTwitter() {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    registerAnalyticsEvent(game(), "Flow", "Press Menu Button", "106_Visit_Twitter_Page");
    openConfiguredLink(game(), "the Twitter page", twitterUrl);
}

void GuiMainMenu::onClickToggleMenu() {
    if (isAnimating()) {
        return;
    }
    if (GuiController* gui = controller()) {
        // The controller's sounds are callables that may be unset, so each is tested before the
        // call.
        if (gui->playWindowSound) {
            gui->playWindowSound();
        }
        if (gui->playLateralWindowSound) {
            gui->playLateralWindowSound();
        }
    }
    setMainMenuOpen(!_menuOpen);
    if (mainMenuRedIndicator) {
        mainMenuRedIndicator->gameObject().setActive(true);
    }
    if (_shopCounter) {
        const ShopManager* shop = game().find<ShopManager>();
        // The count is taken afresh at every toggle, opening or closing, and shows 0 when there is
        // no ShopManager.
        _shopCounter->setNumber(shop ? shop->getAllItemsAvailableCount() : 0);
    }
}

void GuiMainMenu::setMainMenuOpen(bool value) {
    // The flag changes when the slide starts, not when it ends. Handlers that check isAnimating
    // therefore do not act on it while the panel is between its two places.
    _menuOpen = value;
    playTweens(value ? MenuTweenType::OpenMenu : MenuTweenType::CloseMenu, nullptr);
    if (leftArrow) {
        leftArrow->setActive(!value);
    }
    if (rightArrow) {
        rightArrow->setActive(value);
    }
}

// Gives the panel's two resting places: a while _menuOpen is false, b while it is true. Factors
// 80, 75 and 72 have fixed pairs; the exact comparison works because floats hold these whole
// numbers exactly. Other factors use the window's shape: 1280x720 has ratio 1.778, so a is about
// 339.7 and b is 264 less, about 75.7. A height of 0 counts as ratio 0 instead of dividing by it.
GuiMainMenu::PanelPositions GuiMainMenu::panelPositions(float factor, int screenWidth,
                                                        int screenHeight) {
    if (factor == 80.0f) {
        return {410.0f, 150.0f};
    }
    if (factor == 75.0f) {
        return {425.0f, 175.0f};
    }
    if (factor == 72.0f) {
        return {457.0f, 200.0f};
    }
    const float ratio = screenHeight > 0
                            ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight)
                            : 0.0f;
    const float a = ratio * 318.676513671875f - 226.8332977294922f;
    return {a, a - 264.0f};
}

// Rewrites both ends of a tween with the panel's current y and z, so it slides along x alone. A
// missing tween is ignored.
void GuiMainMenu::setTween(UiTween* tween, float fromX, float toX) {
    if (!tween || !mainMenuPanelContainer) {
        return;
    }
    const engine::Vec3 p = mainMenuPanelContainer->localPosition();
    tween->from = {fromX, p.y, p.z};
    tween->to = {toX, p.y, p.z};
}

void GuiMainMenu::SetUIForWideScreen(float factor) {
    if (!mainMenuPanelContainer) {
        return;
    }
    const PanelPositions pos =
        panelPositions(factor, game().platform().screenWidth(), game().platform().screenHeight());
    engine::Vec3 p = mainMenuPanelContainer->localPosition();
    p.x = pos.a;
    // The panel is placed at a immediately, and the tweens below then take their y and z from it.
    mainMenuPanelContainer->setLocalPosition(p);
    // With factor 80, opening runs from 410 to 150 and closing back again. Leaving starts at 410
    // for End or 150 for EndSpecial and ends at 500. Each start must equal the place where the
    // preceding tween stopped, or the panel would jump.
    setTween(mainMenuIn, pos.a, pos.b);
    setTween(mainMenuOut, pos.b, pos.a);
    if (mainMenuBegin) {
        // Only its end is set: it arrives at the open x from wherever its data starts.
        mainMenuBegin->from.y = p.y;
        mainMenuBegin->from.z = p.z;
        mainMenuBegin->to = {pos.a, p.y, p.z};
    }
    setTween(mainMenuStartPlay, pos.a, PANEL_AWAY_X);
    setTween(mainMenuBackFromStore, PANEL_AWAY_X, pos.a);
    setTween(mainMenuToStore, pos.b, PANEL_AWAY_X);
}

}  // namespace mr
