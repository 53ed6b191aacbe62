/*
 * Keeps a label showing the controls by checking on each interface frame. onEnable finds the label
 * and subscribes update, which sets the visibility first and then makes the text again if the
 * device, the bound keys or the language revision differ from the ones cached at the last build.
 */
#include "game/gui/ControlsHint.h"

#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/KeyNames.h"
#include "game/services/DesktopSettings.h"

namespace mr {

void ControlsHint::onEnable() {
    _label = gameObject().getComponent<engine::ui::UiLabel>();
    _update = game().uiRoot().onUpdate.subscribe([this](float) { update(); });
    update();
}

void ControlsHint::onDisable() {
    _update.reset();
}

void ControlsHint::update() {
    if (!_label) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    // A running game at 29.9 metres still shows the line; at 30 it is hidden.
    const bool show = logic && (logic->isWaitingForStart() ||
                                (logic->isGameRunning() && logic->meters < HINT_METRES));
    if (show != _shown) {
        _shown = show;
        _label->alpha = show ? 1.0f : 0.0f;
    }
    // Nothing is built while hidden; keys changed meanwhile are caught by the comparison below on
    // the next shown frame.
    if (!show) {
        return;
    }
    engine::Platform& platform = game().platform();
    const bool gamepad = hintDevice(game()) == HintDevice::Gamepad;
    const engine::KeyBindings& keys = platform.keyBindings();
    const unsigned revision = game().localization().revision();
    // _built forces the first build, even if the cached defaults happen to match.
    if (_built && gamepad == _gamepad && keys.keys == _keys.keys && revision == _revision) {
        return;
    }
    _built = true;
    _gamepad = gamepad;
    _keys = keys;
    _revision = revision;
    if (gamepad) {
        _text = std::string(game().localization().get("hintControlsPad"));
    } else {
        _text = fillInText(game().localization().get("hintControlsKeys"),
                           {localKeyName(game(), keys.key(engine::KeyAction::Jump)),
                            localKeyName(game(), keys.key(engine::KeyAction::FastFall)),
                            localKeyName(game(), keys.key(engine::KeyAction::PowerDash))});
    }
    _label->setText(_text);
}

}  // namespace mr
