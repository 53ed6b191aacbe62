/*
 * Plays a timed break: play() stores a callback and starts the clock, updates drain it, and
 * finish() hides the screen and reports whether the break ran to its end. A stored callback is
 * what marks a break as running.
 */
#include "game/gui/GuiRewardedBreak.h"

#include <cmath>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/Game.h"

namespace mr {

GuiRewardedBreak::GuiRewardedBreak(Game& game) : GuiBase(game) {
    game.registerInstance<GuiRewardedBreak>(this);
}

GuiRewardedBreak::~GuiRewardedBreak() {
    game().unregisterInstance<GuiRewardedBreak>(this);
}

void GuiRewardedBreak::onAwake() {
    GuiBase::onAwake();
    _seconds = widget<engine::ui::UiLabel>("BreakSeconds");
    _clock = widget<engine::ui::UiSprite>("BreakClock");
    if (auto* b = widget<engine::ui::UiButton>("BreakCloseButton")) {
        _buttons.push_back(b->onClick.subscribe([this] { close(); }));
    }
}

bool GuiRewardedBreak::isPlaying() const {
    return gameObject().activeInHierarchy() && static_cast<bool>(_finished);
}

void GuiRewardedBreak::play(float seconds, std::function<void(bool)> finished) {
    // A zero or negative length falls back to DEFAULT_SECONDS, which keeps the division in
    // showTime meaningful.
    _total = seconds > 0.0f ? seconds : DEFAULT_SECONDS;
    _left = _total;
    // No real count is -1, so the first showTime always writes the number.
    _shownSeconds = -1;
    _finished = std::move(finished);
    gameObject().setActive(true);
    showTime();
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiRewardedBreak::close() {
    if (!isPlaying()) {
        return;
    }
    playButtonSound();
    // Closing with time left reports false.
    finish(_left <= 0.0f);
}

void GuiRewardedBreak::onUpdate(float unscaledDt) {
    GuiBase::onUpdate(unscaledDt);
    if (!_finished) {
        return;
    }
    _left -= unscaledDt;
    showTime();
    if (_left <= 0.0f) {
        finish(true);
    }
}

void GuiRewardedBreak::showTime() {
    const float left = _left > 0.0f ? _left : 0.0f;
    if (_clock) {
        _clock->fillAmount = _total > 0.0f ? left / _total : 0.0f;
    }
    // Rounded up, so 4.2 seconds shows 5 and 0 appears only at the end.
    const int whole = static_cast<int>(std::ceil(left));
    if (_seconds && whole != _shownSeconds) {
        _shownSeconds = whole;
        _seconds->setNumber(whole);
    }
}

void GuiRewardedBreak::finish(bool watched) {
    gameObject().setActive(false);
    // The callback is taken out before it is called, so it can start another break without having
    // its new callback erased.
    auto finished = std::move(_finished);
    _finished = nullptr;
    if (finished) {
        finished(watched);
    }
}

}  // namespace mr
