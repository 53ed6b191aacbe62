#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UiSprite.h"

namespace mr::engine {
struct Sprite;
}

namespace mr::engine::ui {

// A sprite that takes taps: it shows `normalSprite`, `pressedSprite` while a finger that
// began on it is still over it, and `disabledSprite` when not `isEnabled`. A touch that
// begins and ends on the button (and did not become a scroll drag) fires onClick once.
// `hitPadding` widens the touch box beyond the drawn one, in interface pixels.
class UiButton : public UiSprite {
  public:
    UiButton(RenderSystem& system, UiRoot& root);
    ~UiButton() override;

    const Sprite* normalSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;
    bool isEnabled = true;
    Vec2 hitPadding;

    Event<> onClick;

    bool pressed() const { return pressed_; }
    // Called by UiRoot with the touch routed to this button.
    void press();
    void release(bool inside);
    void cancel();
    // Runs the click handlers as a tap would (keyboard shortcuts, the autoplay bot).
    void click();

    bool hitTest(Vec2 world) const override;

  protected:
    void onEnable() override;
    void onDisable() override;
    const Sprite* shownSprite() const override;
    virtual void clicked() {}
    // The (normal, pressed) looks of the current state.
    virtual void lookPair(const Sprite*& normal, const Sprite*& pressedLook) const;
    // Sets `sprite` to the look of the current state (a button whose normalSprite is unset
    // takes the sprite it was given as its normal look).
    void refreshLook();

  private:
    bool pressed_ = false;
};

// A two-state button: `toggle` picks between the off pair (normal, pressed) and the on
// pair (an unset on look falls back to the off one); a tap runs the click handlers with the
// pressed look of the old state, then flips the flag.
class UiToggle : public UiButton {
  public:
    UiToggle(RenderSystem& system, UiRoot& root) : UiButton(system, root) {}

    bool toggle = false;
    const Sprite* onNormalSprite = nullptr;
    const Sprite* onPressedSprite = nullptr;

    void setToggle(bool value);

  protected:
    void clicked() override;
    void lookPair(const Sprite*& normal, const Sprite*& pressedLook) const override;
};

}  // namespace mr::engine::ui
