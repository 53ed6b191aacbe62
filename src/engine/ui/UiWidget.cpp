/*
 * Places, measures, clips and hit-tests interface boxes. A widget is on its root's list while
 * enabled and leaves it when disabled or destroyed. worldRect() builds the world box from size,
 * pivot, position and scale, and screenRect(), worldBounds(), clipRect() and the hit tests all
 * start from it. Alpha and clipping are worked out afresh by walking up the parents, so moving a
 * widget in the hierarchy leaves no stale value. beginClip() and endClip() share clipped_ and must
 * bracket the same draw.
 */
#include "engine/ui/UiWidget.h"

#include <cmath>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiClipPanel.h"
#include "engine/ui/UiRoot.h"

namespace mr::engine::ui {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Limit on effectiveAlpha() below which a widget takes no touch and reports no bounds. An opaque
// colour at 0.001 gives 0.255 + 0.5 = 0.755, which effectiveColor() cuts to 0.
constexpr float kInvisibleAlpha = 0.001f;

// Writes `out` even without an overlap, with sizes held at 0 or more; boxes that only touch return
// false. The edges are read before `out` is written, so `out` may be `a` itself, as in clipRect().
bool intersect(const Rect& a, const Rect& b, Rect& out) {
    const float l = std::max(a.left(), b.left());
    const float r = std::min(a.right(), b.right());
    const float bottom = std::max(a.bottom(), b.bottom());
    const float t = std::min(a.top(), b.top());
    out = {l, bottom, std::max(0.0f, r - l), std::max(0.0f, t - bottom)};
    return r > l && t > bottom;
}

}  // namespace

UiWidget::UiWidget(RenderSystem& system, UiRoot& root) : Renderable(system), root_(&root) {
    sortingLayer = SortingLayer::UI;
}

UiWidget::~UiWidget() {
    if (rootSlot_ >= 0) {
        root_->remove(*this);
    }
}

// Placement is repeated at each enabling, since the screen or the parent's box may have changed
// meanwhile.
void UiWidget::onEnable() {
    Renderable::onEnable();
    root_->add(*this);
    if (anchor.active) {
        applyAnchor();
    }
}

void UiWidget::onDisable() {
    // Not registered: the root has gone first (a game tearing down) and is not touched.
    if (rootSlot_ >= 0) {
        root_->remove(*this);
    }
    Renderable::onDisable();
}

// The walk starts at the parent because `a` already holds this widget's alpha. Only the final
// product is clamped, so 2.0 under 0.5 gives 1.0.
float UiWidget::effectiveAlpha() const {
    float a = alpha;
    for (const SceneObject* o = gameObject().parent(); o; o = o->parent()) {
        if (const UiWidget* w = o->getComponent<UiWidget>()) {
            a *= w->alpha;
        }
    }
    return clamp01(a);
}

Color UiWidget::effectiveColor() const {
    Color c = color;
    const float a = static_cast<float>(color.a) * effectiveAlpha();
    // Adding 0.5 makes the cast round instead of cut: 255 at half alpha is 127.5 and becomes 128.
    // The clamp keeps 255.5 within a byte.
    c.a = static_cast<unsigned char>(std::clamp(a + 0.5f, 0.0f, 255.0f));
    return c;
}

Rect UiWidget::worldRect() const {
    const SceneObject& o = gameObject();
    const Vec3 p = o.position();
    const Vec2 s = o.lossyScale();
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    // A mirrored object mirrors its box about its position.
    const float px = s.x < 0.0f ? 1.0f - pivot.x : pivot.x;
    // With pivot 0, a size of 100 and a scale of -1 the factor becomes 1, so the box runs from 100
    // before the position up to it.
    const float py = s.y < 0.0f ? 1.0f - pivot.y : pivot.y;
    return {p.x - px * w, p.y - py * h, w, h};
}

Rect UiWidget::screenRect(const Camera2D& camera) const {
    return camera.worldToScreen(worldRect());
}

Vec2 UiWidget::localToWorld(Vec2 local) const {
    const SceneObject& o = gameObject();
    const Vec3 p = o.position();
    const Vec2 s = o.lossyScale();
    // Scaling must precede the turn: (10, 0) at scale (2, 1) turned 90 degrees gives (0, 20),
    // while turning first would give (0, 10).
    Vec2 v{local.x * s.x, local.y * s.y};
    const float degrees = o.transform().localRotation;
    if (degrees != 0.0f) {
        const float c = std::cos(degrees * kDegreesToRadians);
        const float sn = std::sin(degrees * kDegreesToRadians);
        v = {v.x * c - v.y * sn, v.x * sn + v.y * c};
    }
    return {p.x + v.x, p.y + v.y};
}

bool UiWidget::clipRect(Rect& out) const {
    bool any = false;
    // Starts at the widget's own object, so a panel there clips the object's other widgets; the
    // `panel == this` test keeps it from clipping itself.
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* panel = dynamic_cast<const UiClipPanel*>(c.get());
            if (panel == nullptr || panel == this || !panel->clipping ||
                !panel->isActiveAndEnabled()) {
                continue;
            }
            const Rect box = panel->worldRect();
            if (!any) {
                out = box;
                any = true;
            } else {
                // The result is ignored on purpose: disjoint panels leave an empty box and the
                // method still returns true, meaning clipped to nothing rather than not clipped.
                intersect(out, box, out);
            }
        }
    }
    return any;
}

bool UiWidget::hitTestBox(Vec2 world, Vec2 padding) const {
    if (!isActiveAndEnabled() || !visible) {
        return false;
    }
    // The cheap box test first: most widgets are not under the finger.
    Rect box = worldRect();
    const Vec2 s = gameObject().lossyScale();
    const float padX = padding.x * std::fabs(s.x);
    const float padY = padding.y * std::fabs(s.y);
    box = {box.x - padX, box.y - padY, box.w + 2.0f * padX, box.h + 2.0f * padY};
    if (!box.contains(world) || effectiveAlpha() < kInvisibleAlpha) {
        return false;
    }
    Rect clip;
    // The clip is not padded, so a widened touch area still ends at the panel's edge.
    return !clipRect(clip) || clip.contains(world);
}

bool UiWidget::hitTest(Vec2 world) const {
    return hitTestBox(world, {});
}

bool UiWidget::worldBounds(Rect& out) const {
    if (effectiveAlpha() < kInvisibleAlpha) {
        return false;
    }
    Rect box = worldRect();
    const float degrees = gameObject().transform().localRotation;
    if (degrees != 0.0f) {
        // The turned box's corners, about the object's position.
        const Vec2 origin = gameObject().position().xy();
        const float c = std::fabs(std::cos(degrees * kDegreesToRadians));
        const float sn = std::fabs(std::sin(degrees * kDegreesToRadians));
        // Takes the farther edge on each axis, so an off-centre pivot may give bounds larger than
        // the turned box but never smaller. A centred 100 x 20 box at 90 degrees has dx 50 and dy
        // 10, giving ex 10 and ey 50: a 20 x 100 box.
        const float dx =
            std::max(std::fabs(box.left() - origin.x), std::fabs(box.right() - origin.x));
        const float dy =
            std::max(std::fabs(box.bottom() - origin.y), std::fabs(box.top() - origin.y));
        const float ex = dx * c + dy * sn;
        const float ey = dx * sn + dy * c;
        box = {origin.x - ex, origin.y - ey, 2.0f * ex, 2.0f * ey};
    }
    Rect clip;
    if (clipRect(clip)) {
        return intersect(box, clip, out);
    }
    out = box;
    return box.w > 0.0f && box.h > 0.0f;
}

void UiWidget::beginClip(Renderer& renderer, const Camera2D& camera) const {
    Rect clip;
    clipped_ = clipRect(clip);
    if (clipped_) {
        const Rect pixels = camera.worldToScreen(clip);
        // Whole pixels, rounded to the nearest edge, as the backends clip by pixels.
        const float l = std::round(pixels.left());
        const float b = std::round(pixels.bottom());
        // The size comes from the rounded edges, not from a rounded width: edges 10.4 and 20.6
        // become 10 and 21, width 11, where rounding 10.2 would stop at 20.
        const Rect rounded{l, b, std::round(pixels.right()) - l, std::round(pixels.top()) - b};
        renderer.setClip(&rounded);
    }
}

void UiWidget::endClip(Renderer& renderer) const {
    if (clipped_) {
        renderer.setClip(nullptr);
        clipped_ = false;
    }
}

void UiWidget::setAnchorOffset(Vec2 offset) {
    anchorOffset_ = offset;
    // Marked as captured so that applyAnchor() does not replace the new offset with the current
    // local position.
    anchorCaptured_ = true;
    applyAnchor();
}

void UiWidget::applyAnchor() {
    if (!anchor.active) {
        return;
    }
    SceneObject& o = gameObject();
    Vec3 local = o.localPosition();
    if (!anchorCaptured_) {
        anchorOffset_ = local.xy();
        anchorCaptured_ = true;
    }
    SceneObject* parent = o.parent();
    Vec2 point;
    const UiWidget* box = parent ? parent->getComponent<UiWidget>() : nullptr;
    if (box != nullptr) {
        // The parent's box in its own space (interface pixels from its position).
        point = {(anchor.point.x - box->pivot.x) * box->size.x,
                 (anchor.point.y - box->pivot.y) * box->size.y};
    } else {
        // The screen, in the parent's space.
        const Camera2D* camera = root_->camera();
        // The offset is already captured here, so a later call with a camera places the widget
        // correctly.
        if (camera == nullptr) {
            return;
        }
        const Rect screen = camera->visibleBox();
        const Vec2 world{screen.x + anchor.point.x * screen.w,
                         screen.y + anchor.point.y * screen.h};
        if (parent != nullptr) {
            const Vec3 pp = parent->position();
            const Vec2 ps = parent->lossyScale();
            // Undoes the parent's position and scale: world 640 under a parent at 600 with scale 2
            // gives 20. A zero scale cannot be divided by and gives 0.
            point = {ps.x != 0.0f ? (world.x - pp.x) / ps.x : 0.0f,
                     ps.y != 0.0f ? (world.y - pp.y) / ps.y : 0.0f};
        } else {
            point = world;
        }
    }
    local.x = point.x + anchorOffset_.x;
    local.y = point.y + anchorOffset_.y;
    o.setLocalPosition(local);
}

}  // namespace mr::engine::ui
