#include "game/gui/QuickPlay.h"

#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/InputManager.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {
// A tap that was meant as a jump must not restart the run at once.
constexpr float kGameOverGrace = 1.0f;
}  // namespace

void QuickPlay::start() {
    if (auto* input = game().instance<InputManager>()) {
        _tapToken = input->onTapEvent.subscribe([this](engine::Vec2) { onTap(); });
    }
    // How long the run has been over, so a late jump tap does not restart it at once.
    _timerToken = game().engine().onLateFrame.subscribe([this] {
        auto* logic = game().find<GameLogic>();
        // The menu has no opening animation yet: its intro is over once it is shown.
        if (logic && logic->isOnMainMenu() && !_introReported) {
            _introReported = true;
            logic->OnMainMenuIntroFinished();
        }
        if (logic && logic->IsOnGameOver()) {
            _gameOverTime += game().clock().unscaledDeltaTime();
            if (_gameOverTime >= REVIVE_OFFER_SECONDS) {
                endRun();
            }
        } else {
            _gameOverTime = 0.0f;
        }
    });
    _quitToken = game().engine().onQuit.subscribe([this] {
        auto* logic = game().find<GameLogic>();
        if (logic && logic->IsOnGameOver()) {
            endRun();
        }
    });
}

void QuickPlay::onDisable() {
    _tapToken.reset();
    _timerToken.reset();
    _quitToken.reset();
}

void QuickPlay::endRun() {
    auto* stats = game().find<GameStats>();
    if (!stats || stats->isCommitted()) {
        return;
    }
    stats->commitStats();
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(true);
    }
}

void QuickPlay::onTap() {
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        return;
    }
    if (logic->isOnMainMenu()) {
        logic->startPlaying(true);
        return;
    }
    if (logic->IsOnGameOver() && _gameOverTime >= kGameOverGrace) {
        endRun();
        if (auto* stats = game().find<GameStats>()) {
            stats->reset();
        }
        logic->restart(true, true);
    }
}

}  // namespace mr
