/*
 * Draws a solid rectangle placed by its object's position and scale, with drawing and bounds
 * sharing one calculation so they cannot disagree.
 */
#include "engine/render/RectRenderer.h"

#include <cmath>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

bool RectRenderer::worldBounds(Rect& out) const {
    const Vec3 p = gameObject().position();
    const Vec2 s = gameObject().lossyScale();
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    if (w <= 0.0f || h <= 0.0f) {
        return false;
    }
    // With pivot.x 0.5, width 2 and the object at x = 10, the left edge is 9.
    out = {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
    return true;
}

void RectRenderer::draw(Renderer& renderer, const Camera2D& camera) const {
    Rect box;
    if (worldBounds(box)) {
        renderer.fillRect(camera.worldToScreen(box), color);
    }
}

}  // namespace mr::engine
