#pragma once

#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

// An invisible raycast target over the whole screen: while it is active and enabled every
// touch lands on it (unless a target at a higher depth lies under the finger), so buttons
// below do nothing and UiRoot::isOverControl answers true everywhere. It draws nothing;
// its depth defaults to the top of the interface.
class UiInputBlocker : public UiWidget {
  public:
    UiInputBlocker(RenderSystem& system, UiRoot& root);

    bool hitTest(Vec2 world) const override;
    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;
};

}  // namespace mr::engine::ui
