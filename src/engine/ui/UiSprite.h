#pragma once

#include "engine/ui/UiWidget.h"

namespace mr::engine {
struct Sprite;
}

namespace mr::engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// An atlas sprite stretched over the widget's box, optionally nine-sliced (`border`: left,
// bottom, right, top in texels, kept unscaled at the corners) and optionally filled: a
// fill of 0..1 from the left (Horizontal; `fillFromEnd` from the right), from the bottom
// (Vertical) or clockwise from the top (Radial360, drawn as triangles).
class UiSprite : public UiWidget {
  public:
    UiSprite(RenderSystem& system, UiRoot& root) : UiWidget(system, root) {}

    const Sprite* sprite = nullptr;
    Rect border;  // x = left, y = bottom, w = right, h = top (texels)
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
    bool flipX = false;

    // Sets the box to the sprite's own size in interface pixels (texels at scale 1).
    void makePixelPerfect();

    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;

  protected:
    // The sprite drawn now (a button picks its look here).
    virtual const Sprite* shownSprite() const { return sprite; }
};

}  // namespace mr::engine::ui
