#include "game/objects/PowerupManager.h"

#include <algorithm>

#include "game/core/GameLogic.h"
#include "game/player/MainCharacter.h"

namespace mr {

void PowerupManager::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (logic) {
        _gameResetToken = logic->onGameReset.add([this](bool full) { onGameReset(full); });
        _gameUpdateToken = logic->onGameUpdate.add([this] { onGameUpdate(); });
    }
    _frameToken = game().engine().onFrame.add([this] { debugKeys(); });
}

void PowerupManager::onDisable() {
    if (auto* logic = game().find<GameLogic>()) {
        logic->onGameReset.remove(_gameResetToken);
        logic->onGameUpdate.remove(_gameUpdateToken);
        if (logic->powerDashStep) {
            logic->powerDashStep = nullptr;
        }
    }
    game().engine().onFrame.remove(_frameToken);
    _gameResetToken = _gameUpdateToken = _frameToken = 0;
}

void PowerupManager::start() {
    if (auto* logic = game().instance<GameLogic>()) {
        logic->powerDashStep = [this] { updatePowerDashValue(1); };
    }
}

bool PowerupManager::apeIsDashing() const {
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    const auto* character = ape ? ape->getComponent<MainCharacter>() : nullptr;
    return character && character->isTackling();
}

void PowerupManager::updatePowerDashValue(int qty) {
    if (apeIsDashing() || _tackleProgressBarValue >= 1.0f) {
        return;
    }
    _tackleProgressBarValue = std::min(
        1.0f, _tackleProgressBarValue +
                  static_cast<float>(qty) / static_cast<float>(POWER_DASH_REQUIRED_BANANAS));
}

void PowerupManager::onGameReset(bool fullreset) {
    if (fullreset) {
        _tackleProgressBarValue = 0.0f;
    }
}

void PowerupManager::onGameUpdate() {
    const float dt = game().globals().customDt;
    const float bar = _tackleProgressBarValue;
    if (bar > 0.0f && bar < 1.0f) {
        _tackleProgressBarValue +=
            dt * (bar / -static_cast<float>(POWER_DASH_REQUIRED_BANANAS) * POWER_DASH_DRAIN);
    }
}

void PowerupManager::debugKeys() {
    // F1 in the window: a full power-dash bar, for trying the dash.
    if (game().input().keyPressed(engine::Key::Debug1)) {
        setPowerDashFull();
    }
}

}  // namespace mr
