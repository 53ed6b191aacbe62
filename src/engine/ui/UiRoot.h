#pragma once

#include <array>
#include <cstdint>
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

    // A finger that moves this many interface pixels over a scroll view scrolls it.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr std::size_t kMaxTouches = 10;

    UiRoot();
    ~UiRoot();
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
    // Each phase of a touch that began on a raycast target, with that target (whether or
    // not it is a button): Began, then Moved or Stationary each frame, then Ended or
    // Canceled. A touch that becomes a scroll drag reports Canceled when it does, and
    // nothing after. For widgets that follow a finger or read where a tap landed.
    Event<const Touch&, UiWidget&> onTargetTouch;

    // Whether a pixel position lies over a control that takes touches (a raycast target
    // that is active and visible, or an input blocker). The input manager asks this, so a
    // touch that starts on a button never becomes a gesture.
    bool isOverControl(Vec2 pixel) const;
    // Installs isOverControl as the input's "is over UI" query (the root must outlive it).
    void installOverUIQuery(Input& input) const;
    // The raycast target that takes a touch at this pixel: the highest depth wins, then the
    // later registered; nullptr over no target.
    UiWidget* targetAt(Vec2 pixel) const;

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

    const std::vector<UiWidget*>& widgets() const { return widgets_; }
    const std::vector<UiButton*>& buttons() const { return buttons_; }
    const std::vector<UiScrollView*>& scrollViews() const { return scrollViews_; }

  private:
    // One finger from its first contact to its end.
    struct Track {
        bool live = false;
        int fingerId = 0;
        UiWidget* target = nullptr;      // the raycast target it began on, until it scrolls
        UiButton* button = nullptr;      // the enabled button it began on, until it scrolls
        UiScrollView* scroll = nullptr;  // the scroll view it may drag
        Vec2 start;                      // pixels
        Vec2 last;
        bool over = false;  // over its button now
        bool dragging = false;
    };

    void layout();
    void routeTouch(const Touch& touch);
    Track* track(int fingerId);
    void forget(const UiWidget* widget);

    const Camera2D* camera_ = nullptr;
    SceneObject* rootObject_ = nullptr;
    std::vector<UiWidget*> widgets_;
    std::vector<UiButton*> buttons_;
    std::vector<UiScrollView*> scrollViews_;
    std::array<Track, kMaxTouches> tracks_{};
    std::uint64_t nextSequence_ = 0;
    Rect lastScreen_;
    bool layoutDirty_ = true;
};

}  // namespace mr::engine::ui
