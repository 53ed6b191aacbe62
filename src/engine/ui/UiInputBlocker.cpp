/*
 * Claims every point in its hit test while active and enabled, yet reports no bounds and draws
 * nothing.
 */
#include "engine/ui/UiInputBlocker.h"

namespace mr::engine::ui {

UiInputBlocker::UiInputBlocker(RenderSystem& system, UiRoot& root) : UiWidget(system, root) {
    raycastTarget = true;
    setDepth(10000);
}

bool UiInputBlocker::hitTest(Vec2) const {
    return isActiveAndEnabled();
}

bool UiInputBlocker::worldBounds(Rect&) const {
    return false;
}

void UiInputBlocker::draw(Renderer&, const Camera2D&) const {}

}  // namespace mr::engine::ui
