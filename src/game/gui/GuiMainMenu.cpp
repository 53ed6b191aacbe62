#include "game/gui/GuiMainMenu.h"

#include "engine/ui/UiButton.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"

namespace mr {

void GuiMainMenu::onAwake() {
    GuiMenuBase::onAwake();
    if (auto* play = widget<engine::ui::UiButton>("PlayButton")) {
        _play = play->onClick.subscribe([this] { onClickPlay(); });
    }
}

void GuiMainMenu::onEnableActions() {
    playTweens(MenuTweenType::Begin, [this] {
        if (auto* logic = game().find<GameLogic>()) {
            logic->OnMainMenuIntroFinished();
        }
    });
}

void GuiMainMenu::onClickPlay() {
    if (isAnimating()) {
        return;
    }
    if (GuiController* c = controller(); c && c->playButtonSound) {
        c->playButtonSound();
    }
    leaveTo(MenuType::Hud);
}

void GuiMainMenu::goToNextMenu() {
    GuiMenuBase::goToNextMenu();
    if (nextMenuType == MenuType::Hud) {
        if (auto* logic = game().find<GameLogic>()) {
            logic->startPlaying(true);
        }
    }
}

}  // namespace mr
