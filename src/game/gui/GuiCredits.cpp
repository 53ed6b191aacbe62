/*
 * Runs the credits screen as an endless vertical roll that a finger can take hold of. One progress
 * value, wrapped by dropping its whole part, drives the height: elapsed time adds to it on each
 * update, a held finger's movement replaces that, and apply() turns the result into a position.
 * The screen looks up the roll and the version label once on waking, then rewinds the roll in its
 * enable actions.
 */
#include "game/gui/GuiCredits.h"

#include <cmath>

#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"
#include "game/core/Game.h"
#include "game/gui/MenuSupport.h"

#ifndef MARIMBO_VERSION
#define MARIMBO_VERSION "0"
#endif

namespace mr {

void DragTweenPosition::readFields(engine::FieldReader& fields) {
    fields.optional("fromY", fromY)
        .optional("toY", toY)
        .optional("duration", duration, 0.1f, 3600.0f)
        .optional("dragArea", dragArea);
}

void DragTweenPosition::awake() {
    engine::SceneObject* area = &gameObject();
    // The search starts at the topmost ancestor, so the named widget may lie outside this object.
    // If none is found, _area is null and onEnable() subscribes to nothing: the roll stands still.
    if (!dragArea.empty()) {
        engine::SceneObject* top = &gameObject();
        while (top->parent()) {
            top = top->parent();
        }
        area = findObject(*top, dragArea);
    }
    _area = area ? area->getComponent<engine::ui::UiWidget>() : nullptr;
}

void DragTweenPosition::onEnable() {
    _dragFinger = -1;
    if (_area) {
        _update = _area->root().onUpdate.subscribe([this](float dt) { advance(dt); });
    }
    apply();
}

void DragTweenPosition::onDisable() {
    _update = {};
    _dragFinger = -1;
}

void DragTweenPosition::resetToBeginning() {
    _progress = 0.0f;
    apply();
}

void DragTweenPosition::dragBy(float pixels) {
    _progress += pixels / 100.0f * rate();
    // floor() wraps backward drags too: with a duration of 30, -150 pixels from 0.02 move it by
    // -0.05 to -0.03, and subtracting -1 gives 0.97.
    _progress -= std::floor(_progress);
    apply();
}

void DragTweenPosition::readTouches() {
    if (!_area) {
        return;
    }
    const engine::ui::UiRoot& root = _area->root();
    for (const engine::Touch& touch : game().input().touches()) {
        const float y = touch.position.y;
        if (_dragFinger < 0) {
            if (touch.phase == engine::TouchPhase::Began &&
                _area->hitTest(root.screenToWorld(touch.position))) {
                _dragFinger = touch.fingerId;
                _lastY = y;
            }
            continue;
        }
        if (touch.fingerId != _dragFinger) {
            continue;
        }
        // Screen pixels to interface pixels: the camera's world units per pixel.
        const engine::Vec2 a = root.screenToWorld({0.0f, _lastY});
        const engine::Vec2 b = root.screenToWorld({0.0f, y});
        // Only the difference of the two points counts, so the camera's position cancels out. This
        // runs before the phase test, so a lifting finger's last move still counts.
        dragBy((b.y - a.y) * engine::ui::UiRoot::kPixelsPerUnit);
        _lastY = y;
        if (touch.phase == engine::TouchPhase::Ended ||
            touch.phase == engine::TouchPhase::Canceled) {
            _dragFinger = -1;
        }
    }
}

void DragTweenPosition::advance(float unscaledDt) {
    readTouches();
    if (isDragging()) {
        return;
    }
    _progress += unscaledDt * rate();
    _progress -= std::floor(_progress);
    apply();
}

void DragTweenPosition::apply() {
    engine::Vec3 p = gameObject().localPosition();
    p.y = fromY + (toY - fromY) * _progress;
    gameObject().setLocalPosition(p);
}

void GuiCredits::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    _creditsTween = find.need<DragTweenPosition>("_creditsTween", "DragTweenPosition");
    _versionLabel = find.need<engine::ui::UiLabel>("versionLabel", "UiLabel");
    if (MenuTitle) {
        MenuTitle->setKey("ctCreditsCredits");
    }
}

void GuiCredits::onEnableActions() {
    if (_creditsTween) {
        // Must come before the reset, which applies fromY at once. It replaces any "fromY" read
        // from the layout.
        _creditsTween->fromY = ROLL_START_Y;
        _creditsTween->resetToBeginning();
    }
    if (_versionLabel) {
        _versionLabel->setText(menuText(game(), "txtVersion") + " " + MARIMBO_VERSION);
    }
    playTweens(MenuTweenType::Begin, nullptr);
    registerAnalyticsScreen(game(), "Credits");
}

void GuiCredits::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    leaveTo(MenuType::Options);
}

}  // namespace mr
