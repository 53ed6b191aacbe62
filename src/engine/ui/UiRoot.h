#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera2D.h"

namespace mr::engine {
class SceneObject;
}

namespace mr::engine::ui {

class UiWidget;
class UiButton;
class UiScrollView;

// The interface's root: owns nothing of the scene but knows the interface camera, the
// scale from interface pixels to the camera's world units (1/320: a camera half-height
// of 1 shows 640 interface pixels), the widgets that are alive, and the touches of the
// frame. Its owner calls update() once per frame, after input is polled and before the
// game reads gestures, with the unscaled frame time: tweens, buttons and scroll views
// advance there, so the interface keeps moving while the game is paused.
class UiRoot {
  public:
    static constexpr float kPixelsPerUnit = 320.0f;

    UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The camera the interface is drawn and touched through (owned by the caller).
    void setCamera(const Camera2D* camera) { camera_ = camera; }
    const Camera2D* camera() const { return camera_; }
    // The scene object every interface object hangs under; its scale is set to
    // 1/kPixelsPerUnit so children are placed in interface pixels.
    void setRootObject(SceneObject* object);
    SceneObject* rootObject() const { return rootObject_; }

    // The visible screen in interface pixels, centred on 0 (for anchors).
    Rect screenBox() const;
    // Screen pixels (origin bottom-left) to the camera's world units and back.
    Vec2 screenToWorld(Vec2 pixel) const;

    // Routes this frame's touches to buttons and scroll views and advances every tween
    // and scroll view by `unscaledDt`. Fires onUpdate(unscaledDt) first.
    void update(const Input& input, float unscaledDt);
    Event<float> onUpdate;

    // Whether a pixel position lies over a control that takes touches (a raycast target
    // that is active and visible, or an input blocker). The input manager asks this, so a
    // touch that starts on a button never becomes a gesture.
    bool isOverControl(Vec2 pixel) const;

    // Widgets register themselves while enabled (no allocation once the lists reached
    // their size).
    void add(UiWidget& widget);
    void remove(UiWidget& widget);
    void addButton(UiButton& button);
    void removeButton(UiButton& button);
    void addScrollView(UiScrollView& view);
    void removeScrollView(UiScrollView& view);

    // Layout: anchored widgets are re-placed when the screen changes size.
    void markLayoutDirty() { layoutDirty_ = true; }

  private:
    const Camera2D* camera_ = nullptr;
    SceneObject* rootObject_ = nullptr;
    std::vector<UiWidget*> widgets_;
    std::vector<UiButton*> buttons_;
    std::vector<UiScrollView*> scrollViews_;
    bool layoutDirty_ = true;
};

}  // namespace mr::engine::ui
