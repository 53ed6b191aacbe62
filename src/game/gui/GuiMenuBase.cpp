/*
 * Gives a screen its data fields, its registration with the controller and its way to the next
 * screen. leaveTo starts a closing set through playTweens, which stores the target in
 * nextMenuType; when the set ends, goToNextMenu reads it back and asks the controller to change.
 */
#include "game/gui/GuiMenuBase.h"

#include <utility>

#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"

namespace mr {

void GuiMenuBase::readFields(engine::FieldReader& fields) {
    GuiBase::readFields(fields);
    int type = static_cast<int>(menuType);
    // The reader works on an int, so the enum goes through a local one; the range leaves out 0 and
    // MAX.
    fields.required("menuType", type, 1, static_cast<int>(MenuType::MAX) - 1)
        .optional("hasBackButton", hasBackButton)
        .optional("hasGreenBackground", hasGreenBackground)
        .optional("hasInfobar", hasInfobar)
        .optional("title", _titleName);
    menuType = static_cast<MenuType>(type);
}

void GuiMenuBase::onAwake() {
    GuiBase::onAwake();
    if (!_titleName.empty()) {
        MenuTitle = widget<engine::ui::UiLabel>(_titleName);
    }
    if (GuiController* c = controller()) {
        c->registerMenu(*this);
    }
}

void GuiMenuBase::playTweens(MenuTweenType type, simpleDelegate callback, MenuType nextMenu) {
    // Stored on every call, so a set played without a target puts nextMenuType back to None.
    // Starting one during a leave would lose the destination, which goToNextMenu reads only at the
    // end.
    nextMenuType = nextMenu;
    if (type == MenuTweenType::End || type == MenuTweenType::EndSpecial) {
        if (GuiController* c = controller()) {
            c->closeGuiParts(nextMenuType);
        }
    }
    GuiBase::playTweens(type, std::move(callback), nextMenu);
}

void GuiMenuBase::onPressBackButton() {
    game().log().line("back button pressed");
}

void GuiMenuBase::goToNextMenu() {
    if (GuiController* c = controller()) {
        c->changeToMenu(nextMenuType);
    }
}

MenuType GuiMenuBase::mainMenuOrScoreScreen() const {
    const GameLogic* logic = game().find<GameLogic>();
    // Without a GameLogic the answer is the main menu.
    return !logic || logic->isOnMainMenu() ? MenuType::MainMenu : MenuType::ScoreScreen;
}

bool GuiMenuBase::signInFirst() {
    ISavedGames* services = game().find<ISavedGames>();
    // With no game services the answer is false and the caller carries on. After true nothing here
    // resumes the caller's action, so the player has to press again.
    if (services && !services->isAuthenticated()) {
        MRSocialManager::signIn(game());
        return true;
    }
    return false;
}

void GuiMenuBase::showAchievements() {
    if (!signInFirst()) {
        game().log().line("Achievements are kept by the local game services");
    }
}

void GuiMenuBase::leaveTo(MenuType next, MenuTweenType type) {
    playTweens(
        type, [this] { goToNextMenu(); }, next);
}

}  // namespace mr
