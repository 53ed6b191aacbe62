/*
 * Moves a content object inside a clipped view by finger, spring or momentum, within limits taken
 * from the boxes of its widgets. updateBounds() measures those boxes relative to the content,
 * overshoot() gives the correction that brings a position back within them, and moveContent()
 * applies the moves and fires onScroll. UiRoot calls beginDrag(), drag() and endDrag() for a
 * finger and advance() once per frame, where a drag goes before a spring and a spring before
 * momentum. Bounds are measured when a drag, resetPosition() or scrollTo() starts, not in
 * advance(), so content that grows keeps its old limits until the next measurement.
 */
#include "engine/ui/UiScrollView.h"

#include <cmath>

#include "engine/render/Camera2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRoot.h"

namespace mr::engine::ui {

namespace {

constexpr float kRestDistance = 0.5f;  // interface pixels: closer than this, a spring ends
constexpr float kRestSpeed = 5.0f;     // interface pixels per second: slower, momentum ends

// Grows `bounds` by the boxes of the active widgets at and below `object`, in the space of
// `frame` (an object's position and scale), leaving out `skip`.
void addWidgetBoxes(const SceneObject& object, Vec2 origin, Vec2 scale, const UiWidget* skip,
                    Rect& bounds, bool& any) {
    // An inactive object ends the walk for everything below it, so hidden items add nothing to the
    // scroll range.
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& c : object.components()) {
        const auto* w = dynamic_cast<const UiWidget*>(c.get());
        if (w == nullptr || w == skip || !w->isActiveAndEnabled()) {
            continue;
        }
        const Rect r = w->worldRect();
        const Rect local{(r.x - origin.x) / scale.x, (r.y - origin.y) / scale.y, r.w / scale.x,
                         r.h / scale.y};
        // The first box replaces the bounds; joined to the starting Rect, it would stretch the
        // range over an area no widget covers.
        if (!any) {
            bounds = local;
            any = true;
        } else {
            const float l = std::min(bounds.left(), local.left());
            const float b = std::min(bounds.bottom(), local.bottom());
            const float rt = std::max(bounds.right(), local.right());
            const float t = std::max(bounds.top(), local.top());
            bounds = {l, b, rt - l, t - b};
        }
    }
    for (const SceneObject* child : object.children()) {
        addWidgetBoxes(*child, origin, scale, skip, bounds, any);
    }
}

}  // namespace

UiScrollView::UiScrollView(RenderSystem& system, UiRoot& root) : UiClipPanel(system, root) {
    // Lets a touch in the gaps between items land on the view itself, so it can still start a
    // drag.
    raycastTarget = true;
}

UiScrollView::~UiScrollView() {
    if (registeredInRoot()) {
        root().removeScrollView(*this);
    }
}

void UiScrollView::awake() {
    if (content != nullptr) {
        return;
    }
    // The first child serves only when no name is given; a name that is not found does not fall
    // back to it.
    if (!contentName.empty()) {
        content = gameObject().findChild(contentName);
    } else if (!gameObject().children().empty()) {
        content = gameObject().children().front();
    }
}

void UiScrollView::onEnable() {
    UiClipPanel::onEnable();
    root().addScrollView(*this);
}

void UiScrollView::onDisable() {
    // Old motion is dropped, so a view disabled in the middle of a drag or spring does not resume
    // it when enabled again.
    dragging_ = false;
    springing_ = false;
    velocity_ = {};
    if (registeredInRoot()) {
        root().removeScrollView(*this);
    }
    UiClipPanel::onDisable();
}

Rect UiScrollView::viewport() const {
    // The box is relative to the object's position: pivot (0.5, 0.5) and size 200 by 100 give x
    // from -100 to 100 and y from -50 to 50.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void UiScrollView::updateBounds() {
    hasBounds_ = false;
    if (content == nullptr) {
        return;
    }
    const Vec2 s = gameObject().lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) {
        return;
    }
    Rect box;
    bool any = false;
    addWidgetBoxes(*content, gameObject().position().xy(), {std::fabs(s.x), std::fabs(s.y)}, this,
                   box, any);
    if (!any) {
        return;
    }
    const Vec3 p = content->localPosition();
    // Taking off the content's position keeps the bounds valid while it moves: a left edge at -100
    // with the content at 50 is stored as -150, and with the content at 80 it is found at -70.
    bounds_ = {box.x - p.x, box.y - p.y, box.w, box.h};
    hasBounds_ = true;
}

Vec2 UiScrollView::overshoot(Vec2 position) const {
    // Without bounds no position is out of range, so nothing is corrected.
    if (!hasBounds_) {
        return {};
    }
    const Rect view = viewport();
    Vec2 off;
    if (horizontal) {
        const float left = position.x + bounds_.left();
        const float right = position.x + bounds_.right();
        // Content that fits is held to the left edge; wider content must cover the view. With a
        // view from -100 to 100 and bounds from 0 to 300, positions -200 to -100 are in range, and
        // -250 gives a correction of 50.
        if (bounds_.w <= view.w || left > view.left()) {
            off.x = view.left() - left;
        } else if (right < view.right()) {
            off.x = view.right() - right;
        }
    }
    if (vertical) {
        const float top = position.y + bounds_.top();
        const float bottom = position.y + bounds_.bottom();
        // The same rule with y pointing up: content that fits is held to the top edge.
        if (bounds_.h <= view.h || top < view.top()) {
            off.y = view.top() - top;
        } else if (bottom > view.bottom()) {
            off.y = view.bottom() - bottom;
        }
    }
    // Rounding leaves a trace after a spring has landed; that is in place.
    constexpr float kInPlace = 1e-3f;
    off.x = std::fabs(off.x) < kInPlace ? 0.0f : off.x;
    off.y = std::fabs(off.y) < kInPlace ? 0.0f : off.y;
    return off;
}

void UiScrollView::moveContent(Vec2 delta) {
    // A zero move returns before onScroll, so a view at rest does not notify anyone.
    if (content == nullptr || (delta.x == 0.0f && delta.y == 0.0f)) {
        return;
    }
    Vec3 p = content->localPosition();
    p.x += delta.x;
    p.y += delta.y;
    content->setLocalPosition(p);
    onScroll.fire();
}

bool UiScrollView::moving() const {
    if (content == nullptr) {
        return false;
    }
    // Content out of range counts as moving even without speed, because advance() will pull it
    // back.
    const Vec2 off = overshoot(content->localPosition().xy());
    return dragging_ || springing_ || velocity_.x != 0.0f || velocity_.y != 0.0f ||
           std::fabs(off.x) > 0.0f || std::fabs(off.y) > 0.0f;
}

void UiScrollView::resetPosition() {
    updateBounds();
    velocity_ = {};
    springing_ = false;
    if (content == nullptr || !hasBounds_) {
        return;
    }
    const Rect view = viewport();
    const Vec2 p = content->localPosition().xy();
    Vec2 delta;
    if (horizontal) {
        delta.x = view.left() - (p.x + bounds_.left());
    }
    if (vertical) {
        delta.y = view.top() - (p.y + bounds_.top());
    }
    moveContent(delta);
}

void UiScrollView::scrollTo(Vec2 position, bool animate) {
    updateBounds();
    if (content == nullptr) {
        return;
    }
    const Vec2 current = content->localPosition().xy();
    Vec2 target{horizontal ? position.x : current.x, vertical ? position.y : current.y};
    // The target is corrected before moving. In a range of -200 to -100, a wish for -500 is
    // corrected by 300 and becomes -200.
    target += overshoot(target);
    velocity_ = {};
    if (animate) {
        // Only the target is stored here; advance() makes the steps, and they wait while a finger
        // is dragging.
        springing_ = true;
        springTarget_ = target;
        return;
    }
    springing_ = false;
    moveContent(target - current);
}

void UiScrollView::scrollToShow(const Rect& worldBox, bool animate) {
    if (content == nullptr) {
        return;
    }
    const Vec3 o = gameObject().position();
    const Vec2 s = gameObject().lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) {
        return;
    }
    const Rect box{(worldBox.x - o.x) / std::fabs(s.x), (worldBox.y - o.y) / std::fabs(s.y),
                   worldBox.w / std::fabs(s.x), worldBox.h / std::fabs(s.y)};
    const Rect view = viewport();
    Vec2 shift;
    if (horizontal) {
        // A box larger than the view is lined up at its left or top edge; any other moves just far
        // enough. With the view's bottom at -100 and the box's at -130, the content goes up by 30.
        if (box.w > view.w || box.left() < view.left()) {
            shift.x = view.left() - box.left();
        } else if (box.right() > view.right()) {
            shift.x = view.right() - box.right();
        }
    }
    if (vertical) {
        if (box.h > view.h || box.top() > view.top()) {
            shift.y = view.top() - box.top();
        } else if (box.bottom() < view.bottom()) {
            shift.y = view.bottom() - box.bottom();
        }
    }
    scrollTo(content->localPosition().xy() + shift, animate);
}

void UiScrollView::beginDrag() {
    updateBounds();
    dragging_ = true;
    // A finger put on moving content and dragged takes over from the spring or momentum.
    springing_ = false;
    velocity_ = {};
    frameDelta_ = {};
}

void UiScrollView::drag(Vec2 pixelDelta, const Camera2D& camera) {
    if (!dragging_ || content == nullptr) {
        return;
    }
    const float ppu = camera.pixelsPerUnit();
    const Vec2 s = gameObject().lossyScale();
    if (ppu <= 0.0f || s.x == 0.0f || s.y == 0.0f) {
        return;
    }
    Vec2 delta{horizontal ? pixelDelta.x / (ppu * std::fabs(s.x)) : 0.0f,
               vertical ? pixelDelta.y / (ppu * std::fabs(s.y)) : 0.0f};
    // Beyond the bounds the content follows the finger at half speed.
    const Vec2 off = overshoot(content->localPosition().xy());
    // Each axis is slowed by its own overshoot, measured before this move.
    if (off.x != 0.0f) {
        delta.x *= 0.5f;
    }
    if (off.y != 0.0f) {
        delta.y *= 0.5f;
    }
    // Summed, because several moves can arrive before advance() turns them into a speed.
    frameDelta_ += delta;
    moveContent(delta);
}

void UiScrollView::endDrag() {
    dragging_ = false;
    // velocity_ is kept as the starting momentum. A move made in the frame of the release is
    // dropped here, before advance() could count it.
    frameDelta_ = {};
}

void UiScrollView::advance(float dt) {
    // Written this way round, the test also turns away NaN; a zero dt would break the division
    // below.
    if (content == nullptr || !(dt > 0.0f)) {
        return;
    }
    if (dragging_) {
        // The speed of the last frames, for the momentum after the release.
        const Vec2 now = frameDelta_ / dt;
        // Half old and half new smooths the speed: from rest, a steady 600 reads as 300, 450, 525.
        // A finger that stops halves it each frame, so a pause before the release takes the
        // momentum away.
        velocity_ = velocity_ * 0.5f + now * 0.5f;
        frameDelta_ = {};
        return;
    }
    const Vec2 p = content->localPosition().xy();
    // The share of the remaining way covered in this frame, which adds up the same at any frame
    // rate. A strength of 10 and a dt of 0.1 give about 0.63.
    const float spring = 1.0f - std::exp(-springStrength * dt);
    if (springing_) {
        Vec2 step = (springTarget_ - p) * spring;
        // Each step covers only a share of the way and would never quite arrive, so the last half
        // pixel is taken at once.
        if ((springTarget_ - p - step).length() < kRestDistance) {
            step = springTarget_ - p;
            springing_ = false;
        }
        moveContent(step);
        return;
    }
    const Vec2 off = overshoot(p);
    const float damping = std::exp(-momentumDamping * dt);
    Vec2 step;
    float* const stepAxis[2] = {&step.x, &step.y};
    float* const speedAxis[2] = {&velocity_.x, &velocity_.y};
    const float offAxis[2] = {off.x, off.y};
    for (int axis = 0; axis < 2; ++axis) {
        float& v = *speedAxis[axis];
        // Out of range, momentum on this axis ends and the content eases back. Momentum may carry
        // it past the edge in one frame, and this branch returns it from the next.
        if (offAxis[axis] != 0.0f) {
            v = 0.0f;
            const float move = offAxis[axis] * spring;
            *stepAxis[axis] =
                std::fabs(offAxis[axis] - move) < kRestDistance ? offAxis[axis] : move;
        } else if (v != 0.0f) {
            *stepAxis[axis] = v * dt;
            // The decay is exponential and never reaches zero by itself, so a slow speed is cut to
            // zero.
            v *= damping;
            if (std::fabs(v) < kRestSpeed) {
                v = 0.0f;
            }
        }
    }
    // Both axes move in one call, so onScroll fires at most once per frame from here.
    moveContent(step);
}

}  // namespace mr::engine::ui
