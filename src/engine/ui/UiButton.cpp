/*
 * Keeps a button's touch state and the sprite that goes with it. The root drives press(), then
 * release() or cancel(); a release inside while pressed leads to click(), which fires onClick and
 * then calls clicked(). State changes made by these calls end in refreshLook(), which picks a look
 * through shownSprite() and lookPair(), the hook by which a toggle swaps its pairs.
 */
#include "engine/ui/UiButton.h"

#include "engine/ui/UiRoot.h"

namespace mr::engine::ui {

UiButton::UiButton(RenderSystem& system, UiRoot& root) : UiSprite(system, root) {
    raycastTarget = true;
}

UiButton::~UiButton() {
    if (registeredInRoot()) {
        root().removeButton(*this);
    }
}

void UiButton::onEnable() {
    UiSprite::onEnable();
    root().addButton(*this);
    refreshLook();
}

void UiButton::onDisable() {
    pressed_ = false;
    if (registeredInRoot()) {
        root().removeButton(*this);
    }
    UiSprite::onDisable();
    refreshLook();
}

void UiButton::lookPair(const Sprite*& normal, const Sprite*& pressedLook) const {
    normal = normalSprite;
    pressedLook = pressedSprite;
}

const Sprite* UiButton::shownSprite() const {
    const Sprite* normal = nullptr;
    const Sprite* pressedLook = nullptr;
    lookPair(normal, pressedLook);
    if (!isEnabled && disabledSprite != nullptr) {
        return disabledSprite;
    }
    if (pressed_ && pressedLook != nullptr) {
        return pressedLook;
    }
    // An unset normal look leaves the current `sprite` showing.
    return normal != nullptr ? normal : sprite;
}

void UiButton::refreshLook() {
    // `sprite` is overwritten with each look, so the one given at first must be saved as the
    // normal look before that, or a release could not bring it back.
    if (normalSprite == nullptr) {
        normalSprite = sprite;
    }
    if (const Sprite* look = shownSprite()) {
        sprite = look;
    }
}

void UiButton::press() {
    if (!isEnabled) {
        return;
    }
    pressed_ = true;
    refreshLook();
}

void UiButton::release(bool inside) {
    // The handlers run with the pressed look still on.
    if (inside && pressed_) {
        click();
    }
    pressed_ = false;
    refreshLook();
}

void UiButton::cancel() {
    pressed_ = false;
    refreshLook();
}

void UiButton::click() {
    if (!isEnabled) {
        return;
    }
    onClick.fire();
    clicked();
}

bool UiButton::hitTest(Vec2 world) const {
    return hitTestBox(world, hitPadding);
}

void UiToggle::setToggle(bool value) {
    toggle = value;
    refreshLook();
}

void UiToggle::lookPair(const Sprite*& normal, const Sprite*& pressedLook) const {
    if (toggle) {
        normal = onNormalSprite != nullptr ? onNormalSprite : normalSprite;
        pressedLook = onPressedSprite != nullptr ? onPressedSprite : pressedSprite;
    } else {
        normal = normalSprite;
        pressedLook = pressedSprite;
    }
}

void UiToggle::clicked() {
    // Flipped after onClick has fired, so its handlers still read the old `toggle`.
    toggle = !toggle;
    refreshLook();
}

}  // namespace mr::engine::ui
