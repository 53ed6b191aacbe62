#include "engine/ui/UiClipPanel.h"

namespace mr::engine::ui {

bool UiClipPanel::worldBounds(Rect&) const {
    return false;  // nothing of its own to draw
}

void UiClipPanel::draw(Renderer&, const Camera2D&) const {}

}  // namespace mr::engine::ui
