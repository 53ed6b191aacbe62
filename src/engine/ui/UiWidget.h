#pragma once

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

  protected:
    void onEnable() override;
    void onDisable() override;
    // Applies the clip of the nearest clipping ancestor (UiClipPanel) before drawing;
    // widgets call it at the start of draw() and endClip() at its end.
    void beginClip(Renderer& renderer, const Camera2D& camera) const;
    void endClip(Renderer& renderer) const;

  private:
    UiRoot* root_;
};

}  // namespace mr::engine::ui
