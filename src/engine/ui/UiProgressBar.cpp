/*
 * Finds the foreground sprite and the optional thumb when the bar wakes, then turns its clamped
 * value into a horizontal fill and a thumb position; without a foreground the value is only
 * stored.
 */
#include "engine/ui/UiProgressBar.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSprite.h"

namespace mr::engine::ui {

void UiProgressBar::awake() {
    SceneObject& o = gameObject();
    if (foreground == nullptr) {
        SceneObject* holder = foregroundName.empty() ? &o : o.findChild(foregroundName);
        foreground = holder != nullptr ? holder->getComponent<UiSprite>() : nullptr;
    }
    if (thumb == nullptr && !thumbName.empty()) {
        thumb = o.findChild(thumbName);
    }
}

void UiProgressBar::setValue(float value) {
    value_ = clamp01(value);
    apply();
}

void UiProgressBar::apply() {
    if (foreground == nullptr) {
        return;
    }
    foreground->fillMethod = FillMethod::Horizontal;
    foreground->fillAmount = value_;
    if (thumb != nullptr) {
        // With a box from x 100 to 300, the value 0.25 puts the thumb at 150, or at 250 when the
        // fill starts from the end.
        const Rect box = foreground->worldRect();
        const float x =
            foreground->fillFromEnd ? box.right() - value_ * box.w : box.left() + value_ * box.w;
        Vec3 p = thumb->position();
        p.x = x;
        thumb->setPosition(p);
    }
}

}  // namespace mr::engine::ui
