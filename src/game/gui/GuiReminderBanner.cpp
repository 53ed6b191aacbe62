/*
 * Shows a text banner and counts down its remaining time on each update, hiding it when the time
 * runs out or the close button is pressed. The instance is registered with the game for as long as
 * it exists.
 */
#include "game/gui/GuiReminderBanner.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"

namespace mr {

GuiReminderBanner::GuiReminderBanner(Game& game) : GuiBase(game) {
    game.registerInstance<GuiReminderBanner>(this);
}

GuiReminderBanner::~GuiReminderBanner() {
    game().unregisterInstance<GuiReminderBanner>(this);
}

void GuiReminderBanner::onAwake() {
    GuiBase::onAwake();
    _label = widget<engine::ui::UiLabel>("ReminderText");
    if (auto* b = widget<engine::ui::UiButton>("ReminderCloseButton")) {
        _buttons.push_back(b->onClick.subscribe([this] {
            playButtonSound();
            close();
        }));
    }
}

bool GuiReminderBanner::isShown() const {
    return gameObject().activeInHierarchy();
}

// A call while the banner is up replaces the text and restarts the full 8 seconds, rather than
// queueing a second message.
void GuiReminderBanner::show(const std::string& text) {
    _text = text;
    _left = SHOW_SECONDS;
    if (_label) {
        _label->setText(text);
    }
    gameObject().setActive(true);
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiReminderBanner::close() {
    _left = 0.0f;
    gameObject().setActive(false);
}

void GuiReminderBanner::onUpdate(float unscaledDt) {
    GuiBase::onUpdate(unscaledDt);
    _left -= unscaledDt;
    if (_left <= 0.0f) {
        close();
    }
}

}  // namespace mr
