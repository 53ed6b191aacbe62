/*
 * Asks a yes or no question and hands the result to a callback that runs once: open stores it and
 * shows the form, and a button press goes through answer, which hides the form and calls it.
 */
#include "game/gui/GuiConsentDialog.h"

#include "engine/ui/UiButton.h"
#include "game/core/Game.h"

namespace mr {

GuiConsentDialog::GuiConsentDialog(Game& game) : GuiBase(game) {
    game.registerInstance<GuiConsentDialog>(this);
}

GuiConsentDialog::~GuiConsentDialog() {
    game().unregisterInstance<GuiConsentDialog>(this);
}

void GuiConsentDialog::onAwake() {
    GuiBase::onAwake();
    if (auto* b = widget<engine::ui::UiButton>("ConsentAcceptButton")) {
        _buttons.push_back(b->onClick.subscribe([this] { answer(true); }));
    }
    if (auto* b = widget<engine::ui::UiButton>("ConsentRefuseButton")) {
        _buttons.push_back(b->onClick.subscribe([this] { answer(false); }));
    }
}

bool GuiConsentDialog::isOpen() const {
    return gameObject().activeInHierarchy();
}

void GuiConsentDialog::open(std::function<void(bool)> answered) {
    _answered = std::move(answered);
    gameObject().setActive(true);
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiConsentDialog::answer(bool accepted) {
    // A press during the Begin tweens, or after the form has closed, is ignored.
    if (!isOpen() || isAnimating()) {
        return;
    }
    playButtonSound();
    gameObject().setActive(false);
    // Emptied before the call, so the callback can open the form again with a new one.
    auto answered = std::move(_answered);
    _answered = nullptr;
    if (answered) {
        answered(accepted);
    }
}

}  // namespace mr
