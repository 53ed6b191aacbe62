#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace mr::engine::ui {

class UiRoot;

// Where a widget hangs on its parent's box (or, for a widget under the root, on the
// screen): each axis 0 (left / bottom), 0.5 (centre) or 1 (right / top) of the parent's
// box; the object's local position is the offset from that point, in interface pixels.
struct Anchor {
    Vec2 point{0.5f, 0.5f};
    bool active = false;  // false: the local position is from the parent's position
};

// Base of every drawn interface element: a box of `size` interface pixels around its
// object's position (placed by `pivot`), a colour and an alpha that multiplies with the
// alpha of every widget above it, and a depth that orders it among the interface's
// widgets (higher in front). It draws on the UI sorting layer through the interface camera
// (see UiRoot: interface pixels are world units scaled by the root's object).
//
// A widget with `raycastTarget` set catches touches over its box: UiRoot::isOverControl
// answers true there, so a tap on it never reaches the game's gestures.
class UiWidget : public Renderable {
  public:
    UiWidget(RenderSystem& system, UiRoot& root);
    ~UiWidget() override;

    Vec2 size{100.0f, 100.0f};  // interface pixels
    Vec2 pivot{0.5f, 0.5f};     // normalised, from the bottom-left of the box
    Color color;                // tint; its alpha multiplies with `alpha`
    float alpha = 1.0f;         // 0..1
    Anchor anchor;
    bool raycastTarget = false;

    UiRoot& root() const { return *root_; }
    void setDepth(int depth) { sortingOrder = depth; }
    int depth() const { return sortingOrder; }

    // The product of this widget's alpha and every UiWidget's alpha up the hierarchy.
    float effectiveAlpha() const;
    // The widget's box in world units of the interface camera.
    Rect worldRect() const;
    // The same box in screen pixels (origin bottom-left) for `camera`.
    Rect screenRect(const Camera2D& camera) const;
    // Whether a world point of the interface camera lies inside the box (and every
    // clipping ancestor's box), and the widget is active, visible and not transparent.
    virtual bool hitTest(Vec2 world) const;

    bool worldBounds(Rect& out) const override;

    // Anchoring: the first placement takes the local position as the offset from the
    // anchor point; later ones (UiRoot re-places anchored widgets when the screen changes
    // size) keep that offset. setAnchorOffset() changes it and re-places the widget.
    void applyAnchor();
    void setAnchorOffset(Vec2 offset);
    Vec2 anchorOffset() const { return anchorOffset_; }

    // The box of every clipping ancestor (UiClipPanel) intersected, in world units; false
    // when no ancestor clips.
    bool clipRect(Rect& out) const;
    // `color` with its alpha multiplied by effectiveAlpha().
    Color effectiveColor() const;
    // Registration order among the root's widgets: of two at the same depth the later one
    // is drawn over the other and takes the touch.
    std::uint64_t sequence() const { return sequence_; }
    bool registeredInRoot() const { return rootSlot_ >= 0; }

  protected:
    void onEnable() override;
    void onDisable() override;
    // Applies the clip of the nearest clipping ancestor (UiClipPanel) before drawing;
    // widgets call it at the start of draw() and endClip() at its end.
    void beginClip(Renderer& renderer, const Camera2D& camera) const;
    void endClip(Renderer& renderer) const;
    // hitTest's checks with the box widened by `padding` interface pixels on each side.
    bool hitTestBox(Vec2 world, Vec2 padding) const;
    // A world point of the interface for a point of the widget's own space (interface
    // pixels from its object's position, turned by its rotation and scaled as it is).
    Vec2 localToWorld(Vec2 local) const;

  private:
    friend class UiRoot;
    UiRoot* root_;
    int rootSlot_ = -1;  // index in the root's widget list, -1 when not registered
    std::uint64_t sequence_ = 0;
    Vec2 anchorOffset_;
    bool anchorCaptured_ = false;
    mutable bool clipped_ = false;  // beginClip set a clip that endClip lifts
};

}  // namespace mr::engine::ui
