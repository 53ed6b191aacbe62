/*
 * Places a sprite in the world from its object's position, scale and rotation, and hands it to the
 * renderer in pixels. placement() does the geometry for both worldBounds() and draw(), so culling
 * and drawing agree on where the sprite lies.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

bool SpriteRenderer::placement(Placement& out) const {
    if (sprite == nullptr) {
        return false;
    }
    const SceneObject& object = gameObject();
    const Vec3 p = object.position();
    const Vec2 scale = object.lossyScale();
    const Vec2 size = sprite->worldSize();
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    // Two mirrorings cancel: flipX with a negative x scale shows the sprite unflipped.
    out.flip = flipX != (scale.x < 0.0f);
    // The pivot mirrors with the picture: a pivot of 0.25 becomes 0.75, so a box 4 wide starts 3
    // left of the position.
    const float pivotX = out.flip ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    out.box = {p.x - pivotX * w, p.y - sprite->pivot.y * h, w, h};
    out.rotationDegrees = object.transform().localRotation;
    Vec2 offset{out.box.x + 0.5f * w - p.x, out.box.y + 0.5f * h - p.y};
    if (out.rotationDegrees != 0.0f) {
        // The renderer turns about the box's centre; turn that centre about the pivot.
        const float rad = out.rotationDegrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(rad);
        const float s = std::sin(rad);
        offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    }
    out.centre = {p.x + offset.x, p.y + offset.y};
    return true;
}

bool SpriteRenderer::worldBounds(Rect& out) const {
    Placement pl;
    if (!placement(pl)) {
        return false;
    }
    if (pl.rotationDegrees == 0.0f) {
        out = pl.box;
        return true;
    }
    // A square around the circle through the corners holds the box at any angle: a 3 by 4 box
    // gives r 2.5 and a 5 by 5 square.
    const float r = 0.5f * std::sqrt(pl.box.w * pl.box.w + pl.box.h * pl.box.h);
    out = {pl.centre.x - r, pl.centre.y - r, 2.0f * r, 2.0f * r};
    return true;
}

void SpriteRenderer::draw(Renderer& renderer, const Camera2D& camera) const {
    Placement pl;
    if (!placement(pl)) {
        return;
    }
    // The destination stays unrotated, because the renderer turns it about this centre.
    const Rect centred{pl.centre.x - 0.5f * pl.box.w, pl.centre.y - 0.5f * pl.box.h, pl.box.w,
                       pl.box.h};
    SpriteDraw d;
    d.texture = sprite->texture;
    d.source = sprite->source;
    d.destination = camera.worldToScreen(centred);
    d.rotationDegrees = pl.rotationDegrees;
    d.flipX = pl.flip;
    d.tint = color;
    renderer.drawSprite(d);
}

}  // namespace mr::engine
