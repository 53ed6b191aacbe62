// The controller's forwarders to the screens and parts that other files define. Each
// acts only while its screen is the current one (or its part is registered).
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuBase.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/Mission.h"

#include "game/gui/GuiHud.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiMoreHeartsPopup.h"
#include "game/gui/GuiPartInfoBar.h"
#include "game/gui/GuiPartMissionPopup.h"
#include "game/gui/GuiPause.h"
#include "game/gui/GuiRevive.h"
#include "game/gui/GuiScoreScreen.h"
#include "game/gui/GuiShopItem.h"

namespace mr {

// Both tests matter: the type says which screen is current, and the cast gives null if that screen
// is of another class or absent. The HUD forwarders below rely on this null to do nothing.
GuiHud* GuiController::hud() const {
    return currentMenuType == MenuType::Hud ? dynamic_cast<GuiHud*>(currentMenu) : nullptr;
}

// The HUD.

void GuiController::hudShowBoarBar() {
    // A call made while another screen is current is dropped, not queued, so nothing is replayed
    // when the HUD comes back.
    if (GuiHud* h = hud()) {
        h->showHogBar();
    }
}

void GuiController::hudHideBoarBar() {
    if (GuiHud* h = hud()) {
        h->hideBoarBar();
    }
}

// Both numbers pass through as given; a zero maximum or an energy above it reaches the HUD
// unchanged.
void GuiController::hudUpdateValueBoarBar(int energy, int maxEnergy) {
    if (GuiHud* h = hud()) {
        h->updateValueBoarBar(energy, maxEnergy);
    }
}

void GuiController::hudShowResuscitateHearts() {
    if (GuiHud* h = hud()) {
        h->showResuscitateHearts();
    }
}

void GuiController::hudShowMagnet() {
    if (GuiHud* h = hud()) {
        h->showMagnet();
    }
}

void GuiController::hudOnTackleStart() {
    if (GuiHud* h = hud()) {
        h->onTackleStart();
    }
}

void GuiController::hudOnTackleEnd() {
    if (GuiHud* h = hud()) {
        h->onTackleEnd();
    }
}

void GuiController::hudshowCompleteHUD() {
    if (GuiHud* h = hud()) {
        h->showCompleteHUD();
    }
}

void GuiController::setHudVisible(bool value) {
    if (GuiHud* h = hud()) {
        h->setHudVisible(value);
    }
}

// False means either that the icon is not ready or that the HUD is not the current screen; the
// caller can't tell which.
bool GuiController::isTackleIconReady() const {
    if (GuiHud* h = hud()) {
        return h->isTackleIconReady();
    }
    return false;
}

// The HUD must already be the current screen, so switch to it first; called earlier, the reset is
// lost.
void GuiController::initHUD(bool fullReset) {
    if (GuiHud* h = hud()) {
        h->initHUD(fullReset);
    }
}

void GuiController::clickPause() {
    if (GuiHud* h = hud()) {
        h->onClickPause();
    }
}

void GuiController::hideHudnotPause() {
    if (GuiHud* h = hud()) {
        h->hideHudnotPause();
    }
}

void GuiController::hidePauseButton() {
    if (GuiHud* h = hud()) {
        h->hidePauseButton();
    }
}

void GuiController::showHudPowerbarOnly() {
    if (GuiHud* h = hud()) {
        h->showHudPowerbarOnly();
    }
}

void GuiController::showHudEverything() {
    if (GuiHud* h = hud()) {
        h->showHudEverything();
    }
}

void GuiController::ResetTackleForTutorial() {
    if (GuiHud* h = hud()) {
        h->ResetTackleForTutorial();
    }
}

// Reads the value from the PowerupManager rather than from the HUD, and so tests only the screen
// type. Zero is also the answer on another screen or when no manager is found.
float GuiController::GetTackleProgressForTutorial() const {
    if (currentMenuType != MenuType::Hud) {
        return 0.0f;
    }
    const auto* powerups = game().find<PowerupManager>();
    return powerups ? powerups->getPowerDashValue() : 0.0f;
}

// The info bar and the mission popup.

void GuiController::setDirtyInfoBar() {
    // Needs only a registered bar, whatever the current screen, so a change made while the bar
    // isn't in use still marks it.
    if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
        bar->setDirty();
    }
}

void GuiController::showButtonsInfoBar(bool value) {
    // Two conditions have to hold: the current screen uses the info bar, and the bar is
    // registered. Otherwise the request is dropped.
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            bar->showButtons(value);
        }
    }
}

// The zero vector stands for "no bar in use" and looks like a real position, so a caller that
// needs to know must check for the bar itself.
engine::Vec3 GuiController::getBananaPositionInfoBar() const {
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            return bar->getBananaPosition();
        }
    }
    return {};
}

engine::Vec3 GuiController::getHeartPositionInfoBar() const {
    if (currentMenu && currentMenu->showingInfobar()) {
        if (auto* bar = partAs<GuiPartInfoBar>(MenuPartType::InfoBar)) {
            return bar->getHeartPosition();
        }
    }
    return {};
}

void GuiController::showMissionPopup(const Mission& mission) {
    if (auto* popup = partAs<GuiPartMissionPopup>(MenuPartType::MissionPopup)) {
        // The mission is filled in before the object is activated, so the popup never becomes
        // active through this call with the previous mission's contents. A missing popup is
        // logged, unlike the silent forwarders.
        popup->SetMissionPopupInfo(mission);
        popup->gameObject().setActive(true);
        return;
    }
    logUnregistered(menuPartTypeName(MenuPartType::MissionPopup));
}

// The other screens.

void GuiController::clickResume() {
    // Matching the type isn't enough to call the screen: another class can be registered under the
    // same type, and then the cast gives null and the call does nothing.
    if (currentMenuType == MenuType::Pause) {
        if (auto* pause = dynamic_cast<GuiPause*>(currentMenu)) {
            pause->onClickResume();
        }
    }
}

// The index is handed on without a range check here.
void GuiController::changeMission(int index) {
    if (currentMenuType == MenuType::Missions) {
        if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
            missions->changeMission(index);
        }
    }
}

// Null on any screen but the missions one, so callers have to test the result.
engine::SceneObject* GuiController::getBananaThrower() const {
    if (currentMenuType == MenuType::Missions) {
        if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
            if constexpr (requires { missions->getBananaThrower(); }) {
                return missions->getBananaThrower();
            }
        }
    }
    return nullptr;
}

bool GuiController::missionsContinueShown() const {
    // Found by name in the current screen, whatever its type, so renaming this object in the
    // layout makes the answer false. A button under an inactive parent counts as not shown.
    const engine::SceneObject* button =
        currentMenu ? currentMenu->gameObject().findChild("continueButton") : nullptr;
    return button && button->activeInHierarchy();
}

void GuiController::missionsContinue() {
    // A GuiMissions screen continues by its own route. Any other class goes straight to the score
    // screen through leaveTo(), and with no current screen nothing happens.
    if (auto* missions = dynamic_cast<GuiMissions*>(currentMenu)) {
        missions->continueToScore();
        return;
    }
    if (currentMenu) {
        currentMenu->leaveTo(MenuType::ScoreScreen);
    }
}

void GuiController::setPromotionActive(bool active) {
    if (currentMenuType == MenuType::ScoreScreen) {
        if (auto* score = dynamic_cast<GuiScoreScreen*>(currentMenu)) {
            score->setPromotionActive(active);
        }
    }
}

void GuiController::scoreScreenHome() {
    // Tests the class but not currentMenuType. The return keeps a real score screen from handling
    // the same key twice.
    if (auto* score = dynamic_cast<GuiScoreScreen*>(currentMenu)) {
        score->onClickHome();
        return;
    }
    // A score screen of another kind (the stand-in) answers the back key itself.
    if (currentMenu) {
        currentMenu->onPressBackButton();
    }
}

// Nothing beyond the current screen is checked here: on the revive screen each call goes straight
// to rebirth().
void GuiController::CheckForRebirth() {
    if (currentMenuType == MenuType::Revive) {
        if (auto* revive = dynamic_cast<GuiRevive*>(currentMenu)) {
            revive->rebirth();
        }
    }
}

void GuiController::moreHeartsPopUpShow(bool show) {
    if (currentMenuType == MenuType::NoGoldenHearts) {
        if (auto* screen = dynamic_cast<GuiMoreHeartsPopup*>(currentMenu)) {
            screen->showFreeHeartPromo(show);
        }
    }
}

// Null unless the item shop is the current screen, so the result shouldn't be kept across a screen
// change.
engine::SceneObject* GuiController::getScrollContainer() const {
    if (currentMenuType == MenuType::ShopItems) {
        if (auto* shop = dynamic_cast<GuiShopItem*>(currentMenu)) {
            if constexpr (requires { shop->getScrollContainer(); }) {
                return shop->getScrollContainer();
            }
        }
    }
    return nullptr;
}

}  // namespace mr
