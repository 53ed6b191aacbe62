#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UiClipPanel.h"

namespace mr::engine {
class Camera2D;
}

namespace mr::engine::ui {

// A window onto a larger content object that a finger drags: the box (`size`, `pivot`) is
// the visible area, a raycast target, and (with `clipping`, the default) clips the content.
// `content` is the object that moves, a child of this one (the first child unless named);
// its bounds are the union of the boxes of the active widgets below it.
//
// A finger that goes down over the view (or over a button inside it) and moves more than
// UiRoot::kDragThreshold interface pixels along a scrolled axis drags the content, and the
// button it began on is let go without a click. Past the content's bounds a drag moves at
// half speed; released, the content keeps its speed and slows down (`momentumDamping` per
// second), and springs back (`springStrength`) when it lies beyond its bounds: content
// larger than the view keeps no gap at either end, smaller content rests at the top (left).
// Everything runs on UiRoot's update, on unscaled time.
class UiScrollView : public UiClipPanel {
  public:
    UiScrollView(RenderSystem& system, UiRoot& root);
    ~UiScrollView() override;

    bool horizontal = false;
    bool vertical = true;
    SceneObject* content = nullptr;
    std::string contentName;  // resolved when the view first wakes, if `content` is unset
    float momentumDamping = 6.0f;
    float springStrength = 12.0f;

    // Puts the content at its start (top, left) at once and stops it.
    void resetPosition();
    // Moves the content so that its local position is `position` (kept inside its bounds),
    // at once or springing there.
    void scrollTo(Vec2 position, bool animate = false);
    // Scrolls by the least amount that shows `worldBox` in the view (its top when it is
    // taller than the view).
    void scrollToShow(const Rect& worldBox, bool animate = false);
    // Measures the content again (after rows were added, removed or resized).
    void updateBounds();
    // The content's bounds relative to its own position, in this object's local units.
    Rect contentBounds() const { return bounds_; }

    bool dragging() const { return dragging_; }
    bool moving() const;
    Vec2 velocity() const { return velocity_; }

    // Called by UiRoot with the finger that scrolls the view.
    void beginDrag();
    void drag(Vec2 pixelDelta, const Camera2D& camera);
    void endDrag();
    void advance(float dt);

    // Fired when the content moved (by a drag, momentum, spring or scrollTo).
    Event<> onScroll;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    Rect viewport() const;
    // The move that brings the content back inside its bounds (zero when it is).
    Vec2 overshoot(Vec2 contentPosition) const;
    void moveContent(Vec2 delta);

    Rect bounds_;
    bool hasBounds_ = false;
    bool dragging_ = false;
    bool springing_ = false;
    Vec2 springTarget_;
    Vec2 velocity_;
    Vec2 frameDelta_;
};

}  // namespace mr::engine::ui
