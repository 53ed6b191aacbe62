#pragma once

#include "engine/render/Renderable.h"

namespace mr::engine {

// A filled rectangle in world units on its object: placeholder art for world objects and
// debug shapes. `pivot` is the point of the rectangle on the object's position (0..1 from
// the bottom-left); the object's scale sizes it, rotation is ignored.
class RectRenderer : public Renderable {
  public:
    explicit RectRenderer(RenderSystem& system) : Renderable(system) {}

    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Color color;

    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;
};

}  // namespace mr::engine
