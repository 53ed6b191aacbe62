#pragma once

#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

// A box that clips what its descendants draw and where they take touches: a widget below
// it is drawn only inside the box (through Renderer::setClip), is culled when it lies
// wholly outside, and its hit test fails outside. Nested panels clip to the intersection.
// The panel itself draws nothing. With `clipping` off it is an ordinary empty box.
class UiClipPanel : public UiWidget {
  public:
    UiClipPanel(RenderSystem& system, UiRoot& root) : UiWidget(system, root) {}

    bool clipping = true;

    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;
};

}  // namespace mr::engine::ui
