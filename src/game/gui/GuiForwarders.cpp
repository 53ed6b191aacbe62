// The controller's forwarders to the screens and parts that other files define. Each
// acts only while its screen is the current one (or its part is registered); a screen
// that is not in this build yet makes its forwarders do nothing.
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuBase.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/Mission.h"

#if __has_include("game/gui/GuiHud.h")
#include "game/gui/GuiHud.h"
#define MR_GUI_HAS_HUD 1
#endif
#if __has_include("game/gui/GuiPartInfoBar.h")
#include "game/gui/GuiPartInfoBar.h"
#define MR_GUI_HAS_INFOBAR 1
#endif
#if __has_include("game/gui/GuiPartMissionPopup.h")
#include "game/gui/GuiPartMissionPopup.h"
#define MR_GUI_HAS_MISSIONPOPUP 1
#endif
#if __has_include("game/gui/GuiPause.h")
#include "game/gui/GuiPause.h"
#define MR_GUI_HAS_PAUSE 1
#endif
#if __has_include("game/gui/GuiRevive.h")
#include "game/gui/GuiRevive.h"
#define MR_GUI_HAS_REVIVE 1
#endif
#if __has_include("game/gui/GuiMoreHeartsPopup.h")
#include "game/gui/GuiMoreHeartsPopup.h"
#define MR_GUI_HAS_MOREHEARTS 1
#endif
#if __has_include("game/gui/GuiScoreScreen.h")
#include "game/gui/GuiScoreScreen.h"
#define MR_GUI_HAS_SCORE 1
#endif
#if __has_include("game/gui/GuiMissions.h")
#include "game/gui/GuiMissions.h"
#define MR_GUI_HAS_MISSIONS 1
#endif
#if __has_include("game/gui/GuiShopItem.h")
#include "game/gui/GuiShopItem.h"
#define MR_GUI_HAS_SHOPITEM 1
#endif

namespace mr {

GuiHud* GuiController::hud() const {
#ifdef MR_GUI_HAS_HUD
    return currentMenuType == MenuType::Hud ? dynamic_cast<GuiHud*>(currentMenu) : nullptr;
#else
    return nullptr;
#endif
}

// The HUD.

void GuiController::hudShowBoarBar() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showHogBar();
    }
#endif
}

void GuiController::hudHideBoarBar() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->hideBoarBar();
    }
#endif
}

void GuiController::hudUpdateValueBoarBar(int energy, int maxEnergy) {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->updateValueBoarBar(energy, maxEnergy);
    }
#else
    (void)energy;
    (void)maxEnergy;
#endif
}

void GuiController::hudShowResuscitateHearts() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showResuscitateHearts();
    }
#endif
}

void GuiController::hudShowMagnet() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showMagnet();
    }
#endif
}

void GuiController::hudOnTackleStart() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->onTackleStart();
    }
#endif
}

void GuiController::hudOnTackleEnd() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->onTackleEnd();
    }
#endif
}

void GuiController::hudshowCompleteHUD() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showCompleteHUD();
    }
#endif
}

void GuiController::setHudVisible(bool value) {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->setHudVisible(value);
    }
#else
    (void)value;
#endif
}

bool GuiController::isTackleIconReady() const {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        return h->isTackleIconReady();
    }
#endif
    return false;
}

void GuiController::initHUD(bool fullReset) {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->initHUD(fullReset);
    }
#else
    (void)fullReset;
#endif
}

void GuiController::clickPause() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->onClickPause();
    }
#endif
}

void GuiController::hideHudnotPause() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->hideHudnotPause();
    }
#endif
}

void GuiController::hidePauseButton() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->hidePauseButton();
    }
#endif
}

void GuiController::showHudPowerbarOnly() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showHudPowerbarOnly();
    }
#endif
}

void GuiController::showHudEverything() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->showHudEverything();
    }
#endif
}

void GuiController::ResetTackleForTutorial() {
#ifdef MR_GUI_HAS_HUD
    if (GuiHud* h = hud()) {
        h->ResetTackleForTutorial();
    }
#endif
}

float GuiController::GetTackleProgressForTutorial() const {
    if (currentMenuType != MenuType::Hud) {
        return 0.0f;
    }
    const auto* powerups = game().find<PowerupManager>();
    return powerups ? powerups->getPowerDashValue() : 0.0f;
}

// The info bar and the mission popup.

void GuiController::setDirtyInfoBar() {
#ifdef MR_GUI_HAS_INFOBAR
    if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
        bar->setDirty();
    }
#endif
}

void GuiController::showButtonsInfoBar(bool value) {
#ifdef MR_GUI_HAS_INFOBAR
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            bar->showButtons(value);
        }
    }
#else
    (void)value;
#endif
}

engine::Vec3 GuiController::getBananaPositionInfoBar() const {
#ifdef MR_GUI_HAS_INFOBAR
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            return bar->getBananaPosition();
        }
    }
#endif
    return {};
}

engine::Vec3 GuiController::getHeartPositionInfoBar() const {
#ifdef MR_GUI_HAS_INFOBAR
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            return bar->getHeartPosition();
        }
    }
#endif
    return {};
}

void GuiController::showMissionPopup(const Mission& mission) {
#ifdef MR_GUI_HAS_MISSIONPOPUP
    if (auto* popup = partAs<GuiPartMissionPopup>(MenuPartType::MissionPopup)) {
        popup->SetMissionPopupInfo(mission);
        popup->gameObject().setActive(true);
        return;
    }
#else
    (void)mission;
#endif
    logUnregistered(menuPartTypeName(MenuPartType::MissionPopup));
}

// The other screens.

void GuiController::clickResume() {
#ifdef MR_GUI_HAS_PAUSE
    if (currentMenuType == MenuType::Pause) {
        if (auto* pause = dynamic_cast<GuiPause*>(currentMenu)) {
            pause->onClickResume();
        }
    }
#endif
}

void GuiController::changeMission(int index) {
#ifdef MR_GUI_HAS_MISSIONS
    if (currentMenuType == MenuType::Missions) {
        if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
            missions->changeMission(index);
        }
    }
#else
    (void)index;
#endif
}

engine::SceneObject* GuiController::getBananaThrower() const {
#ifdef MR_GUI_HAS_MISSIONS
    if (currentMenuType == MenuType::Missions) {
        if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
            if constexpr (requires { missions->getBananaThrower(); }) {
                return missions->getBananaThrower();
            }
        }
    }
#endif
    return nullptr;
}

bool GuiController::missionsContinueShown() const {
    const engine::SceneObject* button =
        currentMenu ? currentMenu->gameObject().findChild("continueButton") : nullptr;
    return button && button->activeInHierarchy();
}

void GuiController::missionsContinue() {
#ifdef MR_GUI_HAS_MISSIONS
    if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
        missions->continueToScore();
        return;
    }
#endif
    if (currentMenu) {
        currentMenu->leaveTo(MenuType::ScoreScreen);
    }
}

void GuiController::setPromotionActive(bool active) {
#ifdef MR_GUI_HAS_SCORE
    if (currentMenuType == MenuType::ScoreScreen) {
        if (auto* score = dynamic_cast<GuiScoreScreen*>(currentMenu)) {
            score->setPromotionActive(active);
        }
    }
#else
    (void)active;
#endif
}

void GuiController::scoreScreenHome() {
#ifdef MR_GUI_HAS_SCORE
    if (auto* score = dynamic_cast<GuiScoreScreen*>(currentMenu)) {
        score->onClickHome();
        return;
    }
#endif
    // A score screen of another kind (the stand-in) answers the back key itself.
    if (currentMenu) {
        currentMenu->onPressBackButton();
    }
}

void GuiController::CheckForRebirth() {
#ifdef MR_GUI_HAS_REVIVE
    if (currentMenuType == MenuType::Revive) {
        if (auto* revive = dynamic_cast<GuiRevive*>(currentMenu)) {
            revive->rebirth();
        }
    }
#endif
}

void GuiController::moreHeartsPopUpShow(bool show) {
#ifdef MR_GUI_HAS_MOREHEARTS
    if (currentMenuType == MenuType::NoGoldenHearts) {
        if (auto* screen = dynamic_cast<GuiMoreHeartsPopup*>(currentMenu)) {
            screen->showFreeHeartPromo(show);
        }
    }
#else
    (void)show;
#endif
}

engine::SceneObject* GuiController::getScrollContainer() const {
#ifdef MR_GUI_HAS_SHOPITEM
    if (currentMenuType == MenuType::ShopItems) {
        if (auto* shop = dynamic_cast<GuiShopItem*>(currentMenu)) {
            if constexpr (requires { shop->getScrollContainer(); }) {
                return shop->getScrollContainer();
            }
        }
    }
#endif
    return nullptr;
}

}  // namespace mr
