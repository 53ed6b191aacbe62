#pragma once

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace mr::engine {

// Shows one sprite at its object's position: pivot on the position, scaled by the
// object's world scale (a negative x scale mirrors it), turned by its rotation, tinted.
class SpriteRenderer : public Renderable {
  public:
    explicit SpriteRenderer(RenderSystem& system) : Renderable(system) {}

    const Sprite* sprite = nullptr;
    Color color;  // tint and alpha
    bool flipX = false;

    void setAlpha(float alpha) {
        color.a = static_cast<unsigned char>(clamp01(alpha) * 255.0f + 0.5f);
    }
    float alpha() const { return static_cast<float>(color.a) / 255.0f; }

    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;

    // Where the sprite lands in world units, unrotated, and its rotation; false when no
    // sprite is set.
    struct Placement {
        Rect box;  // unrotated box
        Vec2 centre;
        float rotationDegrees = 0.0f;
        bool flip = false;
    };
    bool placement(Placement& out) const;
};

}  // namespace mr::engine
