/*
 * Draws one atlas picture over a widget's box: whole, cut into nine pieces, or partly uncovered by
 * a fill. `draw` first rules out the cases with nothing to show, then takes one of three paths: a
 * plain picture goes to `drawSprite`, a partial radial fill becomes a fan of triangles, and the
 * rest is built from quads that `cut` trims to the fill. The last two gather their vertices in a
 * local buffer and send them in one `drawGeometry` call. Size, bounds and drawing all ask
 * `shownSprite` for the picture, so an override changes them together.
 */
#include "engine/ui/UiSprite.h"

#include <array>
#include <cmath>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// An axis-aligned piece of the box in the widget's own space, with its texture coordinates
// (v of the bottom edge in v0).
struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Room for the nine pieces of a sliced sprite, two triangles each.
using VertexBuffer = std::array<Vertex, 54>;

// Cuts a quad to [lo, hi] along x (axis 0) or y (axis 1); false when nothing is left.
bool cut(Quad& q, int axis, float lo, float hi) {
    // References let one body serve both axes, and the writes at the end go straight into the
    // quad.
    float& a = axis == 0 ? q.x0 : q.y0;
    float& b = axis == 0 ? q.x1 : q.y1;
    float& ta = axis == 0 ? q.u0 : q.v0;
    float& tb = axis == 0 ? q.u1 : q.v1;
    const float na = std::max(a, lo);
    const float nb = std::min(b, hi);
    // Tested before anything is written, so a rejected quad stays as it was. Passing it also means
    // b > a, so the division by `span` below cannot be by zero.
    if (nb <= na) {
        return false;
    }
    const float span = b - a;
    // The texture moves in step with the edge: a piece over 0..10 with u 0..1, cut to 0..4, ends
    // at u 0.4. It works for falling coordinates too, as v and a mirrored u are. Both results are
    // taken before `ta` and `tb` change, since each needs the two old values.
    const float nta = ta + (tb - ta) * (na - a) / span;
    const float ntb = ta + (tb - ta) * (nb - a) / span;
    a = na;
    b = nb;
    ta = nta;
    tb = ntb;
    return true;
}

}  // namespace

void UiSprite::makePixelPerfect() {
    const Sprite* s = shownSprite();
    if (s != nullptr) {
        size = {s->source.w, s->source.h};
    }
}

bool UiSprite::worldBounds(Rect& out) const {
    // A fill of zero shows nothing, so the widget has no bounds then. Without a fill method
    // `fillAmount` is ignored.
    if (shownSprite() == nullptr || (fillMethod != FillMethod::None && fillAmount <= 0.0f)) {
        return false;
    }
    return UiWidget::worldBounds(out);
}

void UiSprite::draw(Renderer& renderer, const Camera2D& camera) const {
    const Sprite* sp = shownSprite();
    if (sp == nullptr || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // A full fill counts as no fill, so at 1 or more a sprite without borders takes the cheaper
    // `drawSprite` path.
    const bool filled = fillMethod != FillMethod::None && fillAmount < 1.0f;
    if (filled && fillAmount <= 0.0f) {
        return;
    }
    const Color tint = effectiveColor();
    if (tint.a == 0) {
        return;
    }
    // One side above zero is enough to slice. With only a left border, the other border strips
    // come out with no width or height and are skipped in the loop.
    const bool sliced = border.x > 0.0f || border.y > 0.0f || border.w > 0.0f || border.h > 0.0f;
    const SceneObject& object = gameObject();
    const Vec2 scale = object.lossyScale();
    // The box in local units with the pivot at the origin: a width of 100 and a pivot of 0.5 run
    // from -50 to 50.
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x;
    const float y1 = y0 + size.y;

    // Paired with `endClip` on each path out from here on, so a new early return must call it as
    // well. The returns above come before the clip begins.
    beginClip(renderer, camera);
    if (!sliced && !filled) {
        // One picture: the renderer turns and mirrors it.
        const Vec2 centre =
            camera.worldToScreen(localToWorld({0.5f * (x0 + x1), 0.5f * (y0 + y1)}));
        const float ppu = camera.pixelsPerUnit();
        // The sign of the scale is dropped here because `flipX` below carries the horizontal
        // mirroring.
        const float w = size.x * std::fabs(scale.x) * ppu;
        const float h = size.y * std::fabs(scale.y) * ppu;
        SpriteDraw d;
        d.texture = sp->texture;
        d.source = sp->source;
        d.destination = {centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
        d.rotationDegrees = object.transform().localRotation;
        // Two mirrorings cancel out: a flipped sprite on an object with a negative x scale is
        // drawn unflipped.
        d.flipX = flipX != (scale.x < 0.0f);
        d.tint = tint;
        renderer.drawSprite(d);
        endClip(renderer);
        return;
    }

    const Vec2 texSize = renderer.textureSize(sp->texture);
    // Texture sizes are divisors below, so a size of zero is replaced by 1.
    const float tw = texSize.x > 0.0f ? texSize.x : 1.0f;
    const float th = texSize.y > 0.0f ? texSize.y : 1.0f;
    const Rect& src = sp->source;
    // `vertex` writes without checking for room: nine pieces fill all 54 places, the fan needs at
    // most 5 triangles, or 15. A shape with more needs a larger buffer.
    VertexBuffer vertices;
    int count = 0;
    auto vertex = [&](float x, float y, float u, float v) {
        vertices[static_cast<std::size_t>(count++)] = {
            camera.worldToScreen(localToWorld({x, y})), tint, {u, v}};
    };

    // Tested before the slicing, so borders have no effect while a radial fill is partial.
    if (fillMethod == FillMethod::Radial360 && filled) {
        // A fan from the centre, clockwise from the top, through the corners the fill passes.
        const float cx = 0.5f * (x0 + x1);
        const float cy = 0.5f * (y0 + y1);
        const float mirror = flipX ? -1.0f : 1.0f;
        const float turn = fillFromEnd ? -1.0f : 1.0f;
        auto point = [&](float degrees) {
            const float rad = degrees * kPi / 180.0f;
            float nx = std::sin(rad) * turn;
            float ny = std::cos(rad);
            // Stretches the direction until its longer part is 1, which puts it on the edge of a
            // square from -1 to 1. At 45 degrees both parts become 1, the top right corner.
            const float t = 1.0f / std::max(std::fabs(nx), std::fabs(ny));
            nx *= t;
            ny *= t;
            // Only the first corner of the Quad is used, as a point with its texture coordinates.
            // `mirror` moves the position but not u, which is what flips the picture; v counts
            // downwards from the top of the source, hence 1 - ny.
            return Quad{cx + mirror * nx * 0.5f * size.x,
                        cy + ny * 0.5f * size.y,
                        0.0f,
                        0.0f,
                        (src.x + 0.5f * (nx + 1.0f) * src.w) / tw,
                        (src.y + 0.5f * (1.0f - ny) * src.h) / th,
                        0.0f,
                        0.0f};
        };
        // Six points at most: the top, four corners and the end of the fill.
        std::array<Quad, 6> rim{};
        int n = 0;
        rim[static_cast<std::size_t>(n++)] = point(0.0f);
        const float end = fillAmount * 360.0f;
        for (float corner = 45.0f; corner < 360.0f; corner += 90.0f) {
            // Strictly less, so an end exactly on a corner is not added twice. A fill of 0.25 ends
            // at 90 degrees and gives the points 0, 45 and 90, so two triangles.
            if (corner < end) {
                rim[static_cast<std::size_t>(n++)] = point(corner);
            }
        }
        rim[static_cast<std::size_t>(n++)] = point(end);
        const float cu = (src.x + 0.5f * src.w) / tw;
        const float cv = (src.y + 0.5f * src.h) / th;
        for (int i = 0; i + 1 < n; ++i) {
            const Quad& a = rim[static_cast<std::size_t>(i)];
            const Quad& b = rim[static_cast<std::size_t>(i + 1)];
            vertex(cx, cy, cu, cv);
            vertex(a.x0, a.y0, a.u0, a.v0);
            vertex(b.x0, b.y0, b.u0, b.v0);
        }
        renderer.drawGeometry(sp->texture, vertices.data(), count);
        endClip(renderer);
        return;
    }

    // The pieces: one, or nine with corners of `border` texels (shrunk when the box is
    // smaller than its borders).
    std::array<float, 4> xs{};
    std::array<float, 4> us{};
    std::array<float, 4> ys{};
    std::array<float, 4> vs{};
    int columns = 1;
    int rows = 1;
    if (sliced) {
        // Each second border gets only what the first leaves of the source, so the texture strips
        // never overlap.
        const float l = std::clamp(border.x, 0.0f, src.w);
        const float r = std::clamp(border.w, 0.0f, src.w - l);
        const float b = std::clamp(border.y, 0.0f, src.h);
        const float t = std::clamp(border.h, 0.0f, src.h - b);
        // Borders of 20 and 20 in a box 30 wide give 30 / 40 = 0.75: each is drawn 15 wide and the
        // middle column has no width. The texture coordinates below keep the unshrunk borders, so
        // the corners are squeezed and not cropped.
        const float kx = l + r > size.x ? size.x / (l + r) : 1.0f;
        const float ky = b + t > size.y ? size.y / (b + t) : 1.0f;
        xs = {x0, x0 + l * kx, x1 - r * kx, x1};
        us = {src.x / tw, (src.x + l) / tw, (src.x + src.w - r) / tw, (src.x + src.w) / tw};
        ys = {y0, y0 + b * ky, y1 - t * ky, y1};
        // Runs from bottom to top like `ys`, while the source counts from its top, so the bottom
        // edge has the largest v.
        vs = {(src.y + src.h) / th, (src.y + src.h - b) / th, (src.y + t) / th, src.y / th};
        columns = 3;
        rows = 3;
    } else {
        xs = {x0, x1, 0.0f, 0.0f};
        us = {src.x / tw, (src.x + src.w) / tw, 0.0f, 0.0f};
        ys = {y0, y1, 0.0f, 0.0f};
        vs = {(src.y + src.h) / th, src.y / th, 0.0f, 0.0f};
    }
    const float fillW = clamp01(fillAmount) * size.x;
    const float fillH = clamp01(fillAmount) * size.y;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const auto c = static_cast<std::size_t>(col);
            const auto r = static_cast<std::size_t>(row);
            Quad q{xs[c], ys[r], xs[c + 1], ys[r + 1], us[c], vs[r], us[c + 1], vs[r + 1]};
            if (q.x1 <= q.x0 || q.y1 <= q.y0) {
                continue;
            }
            if (flipX) {
                // Mirrors the piece about the middle of the box and swaps its u ends, so that x0
                // stays the smaller edge as `cut` needs. Done before the fill is cut, so a
                // horizontal fill still starts at the same side of the box.
                q = {x0 + x1 - q.x1, q.y0, x0 + x1 - q.x0, q.y1, q.u1, q.v0, q.u0, q.v1};
            }
            if (filled && fillMethod == FillMethod::Horizontal &&
                !(fillFromEnd ? cut(q, 0, x1 - fillW, x1) : cut(q, 0, x0, x0 + fillW))) {
                continue;
            }
            if (filled && fillMethod == FillMethod::Vertical &&
                !(fillFromEnd ? cut(q, 1, y1 - fillH, y1) : cut(q, 1, y0, y0 + fillH))) {
                continue;
            }
            // Two triangles that share the diagonal from the bottom left to the top right.
            vertex(q.x0, q.y0, q.u0, q.v0);
            vertex(q.x1, q.y0, q.u1, q.v0);
            vertex(q.x1, q.y1, q.u1, q.v1);
            vertex(q.x0, q.y0, q.u0, q.v0);
            vertex(q.x1, q.y1, q.u1, q.v1);
            vertex(q.x0, q.y1, q.u0, q.v1);
        }
    }
    if (count > 0) {
        renderer.drawGeometry(sp->texture, vertices.data(), count);
    }
    endClip(renderer);
}

}  // namespace mr::engine::ui
