#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiBase.h"

namespace mr::engine::ui {
class UiLabel;
class UiSprite;
}  // namespace mr::engine::ui

namespace mr {

// The desktop's rewarded "video": a card that stays a few seconds with a visible countdown
// (seconds left and a clock that empties) and a close button. It plays on real time, above
// the black input locker, and reports whether it ran to its end: closing it early is a
// skipped video and earns nothing. Nothing is tracked and nothing reaches the network.
// Widgets: "BreakCloseButton", "BreakSeconds" (label), "BreakClock" (filled sprite).
class GuiRewardedBreak : public GuiBase {
  public:
    static constexpr float DEFAULT_SECONDS = 5.0f;

    explicit GuiRewardedBreak(Game& game);
    ~GuiRewardedBreak() override;

    // Shows the card for `seconds`; `finished(watched)` runs once when it goes.
    void play(float seconds, std::function<void(bool)> finished);
    bool isPlaying() const;
    float secondsLeft() const { return _left; }
    void close();

  protected:
    void onAwake() override;
    void onUpdate(float unscaledDt) override;

  private:
    void finish(bool watched);
    void showTime();

    engine::ui::UiLabel* _seconds = nullptr;
    engine::ui::UiSprite* _clock = nullptr;
    float _total = DEFAULT_SECONDS;
    float _left = 0.0f;
    int _shownSeconds = -1;
    std::function<void(bool)> _finished;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace mr
