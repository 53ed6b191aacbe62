/*
 * Moves a value of an object (position, scale, rotation or alpha) between `from` and `to` over
 * time. While enabled, `step` runs on the root's update, uses up the delay, moves `factor_` along
 * 0..1 and handles the ends by style; `apply` then bends the factor with the curve and writes the
 * result. `factor_` is the place on the way and `forward_` the direction, so playing backwards
 * walks the same curve in reverse.
 */
#include "engine/ui/UiTween.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

namespace {

// Measured in `factor_`, not in seconds: for a duration of 10 seconds it is 0.1 ms.
constexpr float kArrived = 1e-5f;

float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Four parabolas that meet at 1, each shallower than the last: their low points are 0, 0.75,
    // 0.9375 and 0.984375. At t = 1 the last gives 0.125 * 0.125 + 0.984375 = 1.
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Sets the alpha of every widget of `object`; false when it has none.
bool setAlpha(SceneObject& object, float alpha) {
    bool any = false;
    for (const auto& c : object.components()) {
        if (auto* w = dynamic_cast<UiWidget*>(c.get())) {
            w->alpha = alpha;
            any = true;
        }
    }
    return any;
}

}  // namespace

float UiTween::evaluate(TweenCurve curve, float t) {
    t = clamp01(t);
    switch (curve) {
        case TweenCurve::Linear:
            return t;
        case TweenCurve::EaseIn:
            return t * t;
        case TweenCurve::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case TweenCurve::EaseInOut:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case TweenCurve::BackOut: {
            constexpr float s = 1.70158f;
            const float u = t - 1.0f;
            // Overshoots: it peaks near 1.1 at about t = 0.58 and comes back to 1, so the value
            // passes `to` for a while.
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
        case TweenCurve::Bounce:
            return bounceOut(t);
    }
    return t;
}

void UiTween::onEnable() {
    // The callback holds `this`, so the subscription is dropped in `onDisable`. Delay and factor
    // are left alone there, and enabling again goes on from the same place.
    update_ = root_->onUpdate.subscribe([this](float dt) { step(dt); });
}

void UiTween::onDisable() {
    update_.reset();
}

void UiTween::resetToBeginning() {
    elapsed_ = 0.0f;
    // The start depends on the direction, so choose that first with `play`. Resetting a forward
    // tween and then calling `playBackward` starts at 0, which is already the end of the way back.
    factor_ = forward_ ? 0.0f : 1.0f;
    finished_ = false;
    apply();
}

void UiTween::play(bool forward) {
    // Keeps `factor_` and `elapsed_`, so a tween turned round halfway goes back from where it is,
    // without a new delay if that had passed.
    forward_ = forward;
    finished_ = false;
    setEnabled(true);
}

void UiTween::playForward() {
    play(true);
}

void UiTween::playBackward() {
    play(false);
}

void UiTween::finish() {
    // Counts the delay as served, so a later `play` moves at once.
    elapsed_ = std::max(elapsed_, delay);
    factor_ = forward_ ? 1.0f : 0.0f;
    apply();
    // Loop and PingPong only jump to the end and carry on from there; they have no finish to
    // report.
    if (style == TweenStyle::Once && !finished_) {
        finished_ = true;
        onFinished.fire();
    }
}

bool UiTween::isFinished() const {
    return style == TweenStyle::Once && finished_;
}

void UiTween::step(float dt) {
    // Written as a negation so that a NaN time is turned away as well.
    if (finished_ || !(dt > 0.0f)) {
        return;
    }
    float run = dt;
    if (elapsed_ < delay) {
        elapsed_ += dt;
        if (elapsed_ < delay) {
            return;
        }
        // Only the time past the delay counts: with a delay of 0.5, 0.45 elapsed and a frame of
        // 0.1, the tween runs for 0.05.
        run = elapsed_ - delay;
    }
    const float direction = forward_ ? 1.0f : -1.0f;
    if (duration <= 0.0f) {
        factor_ = forward_ ? 1.0f : 0.0f;
    } else {
        factor_ += direction * run / duration;
    }
    switch (style) {
        case TweenStyle::Once:
            // Sums of frame times miss an end by rounding: that close counts as there.
            if (forward_ && factor_ >= 1.0f - kArrived) {
                factor_ = 1.0f;
            } else if (!forward_ && factor_ <= kArrived) {
                factor_ = 0.0f;
            }
            if (factor_ >= 1.0f || factor_ <= 0.0f) {
                // Being at the starting end is not a finish: a frame that lands exactly on the
                // delay gives a run of 0 and leaves a forward tween at 0.
                const bool atEnd = forward_ ? factor_ >= 1.0f : factor_ <= 0.0f;
                factor_ = clamp01(factor_);
                if (atEnd) {
                    // State and value are settled before the event, and nothing follows it, so a
                    // handler can restart the tween without being overwritten.
                    finished_ = true;
                    apply();
                    onFinished.fire();
                    return;
                }
            }
            break;
        case TweenStyle::Loop:
            if (factor_ > 1.0f || factor_ < 0.0f) {
                // Keeps the part beyond the end, so no time is lost: 1.25 becomes 0.25, and
                // backwards -0.25 becomes 0.75.
                factor_ -= std::floor(factor_);
            }
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1.0f || factor_ < 0.0f) {
                // Folds the way travelled back and forth over 0..1: a period of 2.
                const float p = factor_ - 2.0f * std::floor(factor_ / 2.0f);
                const bool sameWay = p <= 1.0f;
                factor_ = sameWay ? p : 2.0f - p;
                // Turns round only when the fold ends on the way back. Forward at 1.25, p is 1.25,
                // so the factor becomes 0.75 and the direction backward; at 2.25 both turns cancel
                // and it goes on forward from 0.25.
                forward_ = sameWay == forward_;
            }
            break;
    }
    apply();
}

void UiTween::apply() {
    SceneObject& object = gameObject();
    const float c = evaluate(curve, factor_);
    const Vec3 value = from + (to - from) * c;
    switch (kind) {
        case TweenKind::Position:
            object.setLocalPosition(value);
            break;
        case TweenKind::Scale:
            object.transform().localScale = {value.x, value.y};
            break;
        case TweenKind::Rotation:
            object.transform().localRotation = value.x;
            break;
        case TweenKind::Alpha: {
            // Needed because BackOut goes past its ends, which alpha must not.
            const float a = clamp01(value.x);
            // Children are used only when the object has no widget of its own, and only the direct
            // ones.
            if (!setAlpha(object, a)) {
                for (SceneObject* child : object.children()) {
                    setAlpha(*child, a);
                }
            }
            break;
        }
    }
}

}  // namespace mr::engine::ui
