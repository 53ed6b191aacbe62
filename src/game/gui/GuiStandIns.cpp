/*
 * Carries a finished run on to the score screen, and from there into a new run or back to the main
 * menu. The first screen only watches the game-over state and a timer. The second commits and
 * saves the run's result on entry, then its buttons restart the game and leave, with _playAgain
 * telling goToNextMenu which of the two ways was chosen.
 */
#include "game/gui/GuiStandIns.h"

#include "engine/ui/UiButton.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/progression/ProfileManager.h"

namespace mr {

void GuiRunStandIn::onEnableActions() {
    _gameOverTime = 0.0f;
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiRunStandIn::onUpdate(float unscaledDt) {
    GuiMenuBase::onUpdate(unscaledDt);
    auto* logic = game().find<GameLogic>();
    // Any frame without game over, or with a running animation, sets the timer back, so the three
    // seconds must pass without a break.
    if (!logic || !logic->IsOnGameOver() || isAnimating()) {
        _gameOverTime = 0.0f;
        return;
    }
    _gameOverTime += unscaledDt;
    if (_gameOverTime >= REVIVE_OFFER_SECONDS) {
        _gameOverTime = 0.0f;
        leaveTo(MenuType::ScoreScreen);
    }
}

void GuiScoreStandIn::onAwake() {
    GuiMenuBase::onAwake();
    if (auto* again = widget<engine::ui::UiButton>("PlayAgainButton")) {
        _again = again->onClick.subscribe([this] { onClickPlayAgain(); });
    }
    if (auto* home = widget<engine::ui::UiButton>("HomeButton")) {
        _home = home->onClick.subscribe([this] { onClickHome(); });
    }
}

void GuiScoreStandIn::onEnableActions() {
    if (GuiController* c = controller()) {
        auto* logic = game().find<GameLogic>();
        if (logic && logic->IsOnGameOver()) {
            // Statistics are committed before the save so that the saved profile contains them;
            // entering without a finished run does neither.
            c->commitStats();
            if (auto* profile = game().find<ProfileManager>()) {
                profile->saveData(true);
            }
        }
    }
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiScoreStandIn::onClickPlayAgain() {
    GuiController* c = controller();
    if (isAnimating() || !c) {
        return;
    }
    if (c->playButtonSound) {
        c->playButtonSound();
    }
    _playAgain = true;
    c->restartGame(true, true);
    c->ResetTempStats();
    leaveTo(MenuType::Hud);
}

void GuiScoreStandIn::onClickHome() {
    GuiController* c = controller();
    if (isAnimating() || !c) {
        return;
    }
    if (c->playButtonSound) {
        c->playButtonSound();
    }
    _playAgain = false;
    c->restartGame(false, true);
    c->ResetTempStats();
    leaveTo(MenuType::MainMenu);
}

void GuiScoreStandIn::goToNextMenu() {
    GuiController* c = controller();
    if (_playAgain && c) {
        // Cleared before handing over to the controller, so a later leave takes the normal path
        // again.
        _playAgain = false;
        c->endRestartHud(true);
        return;
    }
    GuiMenuBase::goToNextMenu();
}

}  // namespace mr
