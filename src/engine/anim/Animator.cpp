/*
 * Runs a state machine over a shared, read-only AnimatorController, keeping the playback position
 * and parameter values per Animator. Setters only store values; update() advances time, fires the
 * clip events passed, then takes at most one transition through play(). Both play() and update()
 * compare the resulting clip and frame with the pair last reported and fire onFrameChanged on a
 * difference. Handlers run in the middle of these calls and may call play() themselves, so the
 * order of steps and the generation counter matter.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"

namespace mr::engine {

namespace {
// Loops of a clip walked for events in one update; a longer frame skips the rest.
constexpr int kMaxEventLoops = 16;
}  // namespace

// States, clips and parameters are referred to by their index in the controller's lists. A state
// of -1 means there is nothing to play, and the accessors then return null, 0 or -1.
struct Animator::Impl {
    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> values;  // one per parameter; triggers and bools as 0 / 1
    int state = -1;
    // Not wrapped when a clip loops, so normalized() keeps growing: 2.5 is halfway through the
    // third pass.
    float time = 0.0f;  // seconds in the current state's clip
    // The clip and frame last reported, so onFrameChanged fires on a difference only.
    int shownClip = -1;
    int shownFrame = -1;
    unsigned generation = 0;  // bumped on every state entry
    // Gives the name getters something to return by reference when there is no state.
    std::string empty;

    const AnimatorState* currentState() const {
        if (!controller || state < 0) {
            return nullptr;
        }
        return &controller->states[static_cast<std::size_t>(state)];
    }
    const AnimationClip* currentClip() const {
        const AnimatorState* s = currentState();
        return s ? &controller->clips[static_cast<std::size_t>(s->clip)] : nullptr;
    }
    int parameter(std::int32_t hash) const {
        return controller ? controller->findParameter(hash) : -1;
    }
    float normalized() const {
        const AnimationClip* clip = currentClip();
        return clip ? time / clip->length() : 0.0f;
    }
    // Maps time to a frame index. With 4 frames, a raw index of 5 shows frame 1 in a looping clip
    // and stays on frame 3 otherwise. The clip needs at least one frame, since the count is a
    // divisor; readClips() refuses an empty list.
    int frame() const {
        const AnimationClip* clip = currentClip();
        if (!clip) {
            return 0;
        }
        const int count = static_cast<int>(clip->frames.size());
        // A hair of tolerance so a time computed from a normalised position lands on the
        // frame it names.
        const int raw = static_cast<int>(std::floor(time * clip->fps + 1e-4f));
        if (clip->loop) {
            return ((raw % count) + count) % count;
        }
        return std::clamp(raw, 0, count - 1);
    }
    bool holds(const AnimatorCondition& c) const {
        const float v = values[static_cast<std::size_t>(c.parameter)];
        switch (c.op) {
            // Testing a trigger does not consume it; update() clears it once the transition is
            // chosen.
            case AnimatorConditionOp::Trigger:
            case AnimatorConditionOp::IsTrue:
                return v != 0.0f;
            case AnimatorConditionOp::IsFalse:
                return v == 0.0f;
            case AnimatorConditionOp::Equal:
                return v == c.value;
            case AnimatorConditionOp::NotEqual:
                return v != c.value;
            case AnimatorConditionOp::Less:
                return v < c.value;
            case AnimatorConditionOp::LessEqual:
                return v <= c.value;
            case AnimatorConditionOp::Greater:
                return v > c.value;
            case AnimatorConditionOp::GreaterEqual:
                return v >= c.value;
        }
        return false;
    }
    bool ready(const AnimatorTransition& t) const {
        // Compared with the unwrapped position, so an exit time of 1.5 waits until the middle of
        // the second pass.
        if (t.hasExitTime && normalized() < t.exitTime) {
            return false;
        }
        for (const AnimatorCondition& c : t.conditions) {
            if (!holds(c)) {
                return false;
            }
        }
        return true;
    }
    // Picks the first ready transition in list order, any-state ones (from -1) before those of the
    // current state, so list order is priority. Only the any-state pass looks at toSelf and
    // except: without toSelf, a condition that stays true would restart the state on every update.
    const AnimatorTransition* pickTransition() const {
        if (!controller || state < 0) {
            return nullptr;
        }
        for (const AnimatorTransition& t : controller->transitions) {
            if (t.from != -1) {
                continue;
            }
            if (t.to == state && !t.toSelf) {
                continue;
            }
            if (std::find(t.except.begin(), t.except.end(), state) != t.except.end()) {
                continue;
            }
            if (ready(t)) {
                return &t;
            }
        }
        for (const AnimatorTransition& t : controller->transitions) {
            if (t.from == state && ready(t)) {
                return &t;
            }
        }
        return nullptr;
    }
};

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : impl_(std::make_unique<Impl>()) {
    impl_->controller = std::move(controller);
    if (!impl_->controller) {
        return;
    }
    for (const AnimatorParameter& p : impl_->controller->parameters) {
        // Triggers start unset whatever default they carry.
        impl_->values.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
    }
    if (!impl_->controller->states.empty()) {
        impl_->state = impl_->controller->defaultState;
        // Records the first frame as already shown, so the first update() reports only a real
        // change. A listener must fetch the starting frame itself, as AnimatedSprite::bind() does.
        impl_->shownClip = currentClipIndex();
        impl_->shownFrame = impl_->frame();
    }
}

Animator::~Animator() = default;

// The trigger stays set across updates until a chosen transition consumes it or resetTrigger()
// clears it.
void Animator::setTrigger(std::int32_t hash) {
    const int p = impl_->parameter(hash);
    if (p >= 0) {
        impl_->values[static_cast<std::size_t>(p)] = 1.0f;
    }
}

void Animator::resetTrigger(std::int32_t hash) {
    const int p = impl_->parameter(hash);
    if (p >= 0) {
        impl_->values[static_cast<std::size_t>(p)] = 0.0f;
    }
}

void Animator::setBool(std::int32_t hash, bool value) {
    const int p = impl_->parameter(hash);
    if (p >= 0) {
        impl_->values[static_cast<std::size_t>(p)] = value ? 1.0f : 0.0f;
    }
}

// Stored as a float, which holds whole numbers exactly up to 16777216 in size.
void Animator::setInteger(std::int32_t hash, int value) {
    const int p = impl_->parameter(hash);
    if (p >= 0) {
        impl_->values[static_cast<std::size_t>(p)] = static_cast<float>(value);
    }
}

void Animator::setFloat(std::int32_t hash, float value) {
    const int p = impl_->parameter(hash);
    if (p >= 0) {
        impl_->values[static_cast<std::size_t>(p)] = value;
    }
}

bool Animator::getBool(std::int32_t hash) const {
    const int p = impl_->parameter(hash);
    return p >= 0 && impl_->values[static_cast<std::size_t>(p)] != 0.0f;
}

int Animator::getInteger(std::int32_t hash) const {
    const int p = impl_->parameter(hash);
    return p >= 0 ? static_cast<int>(impl_->values[static_cast<std::size_t>(p)]) : 0;
}

float Animator::getFloat(std::int32_t hash) const {
    const int p = impl_->parameter(hash);
    return p >= 0 ? impl_->values[static_cast<std::size_t>(p)] : 0.0f;
}

bool Animator::isTriggerSet(std::int32_t hash) const {
    return getBool(hash);
}

bool Animator::hasParameter(std::int32_t hash) const {
    return impl_->parameter(hash) >= 0;
}

// Enters a state even if it is the current one, which restarts it: the time and generation change,
// but onStateChanged stays silent. An unknown hash is ignored. A negative position becomes 0,
// while one above 1 is kept.
void Animator::play(std::int32_t stateHash, float normalizedTime) {
    if (!impl_->controller) {
        return;
    }
    const int s = impl_->controller->findState(stateHash);
    if (s < 0) {
        return;
    }
    const bool changed = s != impl_->state;
    impl_->state = s;
    impl_->time = std::max(0.0f, normalizedTime) * impl_->currentClip()->length();
    ++impl_->generation;
    if (changed) {
        onStateChanged.fire(stateHash);
    }
    // Read after onStateChanged, because a handler may have called play() again; the nested call
    // has then updated the shown pair and nothing is reported twice.
    const int clip = currentClipIndex();
    const int frame = impl_->frame();
    if (clip != impl_->shownClip || frame != impl_->shownFrame) {
        impl_->shownClip = clip;
        impl_->shownFrame = frame;
        onFrameChanged.fire();
    }
}

bool Animator::isInState(std::int32_t stateHash) const {
    const AnimatorState* s = impl_->currentState();
    return s != nullptr && s->hash == stateHash;
}

std::int32_t Animator::currentStateHash() const {
    const AnimatorState* s = impl_->currentState();
    return s ? s->hash : 0;
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = impl_->currentState();
    return s ? s->name : impl_->empty;
}

float Animator::normalizedTime() const {
    return impl_->normalized();
}

void Animator::update(float dt) {
    Impl& m = *impl_;
    const AnimatorState* state = m.currentState();
    if (state == nullptr || !enabled()) {
        return;
    }
    const AnimationClip& clip = *m.currentClip();
    const float before = m.normalized();
    // Negative dt or speed counts as 0, so neither can run playback backwards.
    m.time += std::max(0.0f, dt) * std::max(0.0f, speed) * state->speed;
    const float after = m.normalized();

    // Events the playback passed: each at loop k + its time, in [before, after).
    if (!clip.events.empty() && after > before) {
        // Stepping from 0.9 to 1.2 in a looping clip walks loops 0 and 1; an event at 0.1 is
        // passed as 1.1 in loop 1. The window excludes its end, so consecutive steps cannot report
        // the same event twice. A clip that does not loop has loop 0 only.
        const unsigned generation = m.generation;
        const int firstLoop = static_cast<int>(std::floor(before));
        const int lastLoop =
            clip.loop ? std::min(static_cast<int>(std::floor(after)), firstLoop + kMaxEventLoops)
                      : 0;
        for (int k = clip.loop ? firstLoop : 0; k <= lastLoop; ++k) {
            for (const AnimationClipEvent& e : clip.events) {
                const float at = static_cast<float>(k) + e.time;
                if (at >= before && at < after) {
                    onAnimationEvent.fire(e.name);
                    // The clip and window are stale by now, and play() has already reported its
                    // frame. Comparing states instead would miss a restart of the same state.
                    if (m.generation != generation) {
                        return;  // a handler played another state
                    }
                }
            }
        }
    }

    // Checked after time has advanced, so an exit time reached in this step takes effect at once.
    if (const AnimatorTransition* t = m.pickTransition()) {
        for (const AnimatorCondition& c : t->conditions) {
            // Only the triggers this transition names are consumed; others stay set. Clearing
            // comes before play(), so a trigger set again by one of its handlers survives.
            if (c.op == AnimatorConditionOp::Trigger) {
                m.values[static_cast<std::size_t>(c.parameter)] = 0.0f;
            }
        }
        const AnimatorState& target = m.controller->states[static_cast<std::size_t>(t->to)];
        play(target.hash, t->offset);  // reports the new frame itself
        return;
    }
    const int clipIndex = currentClipIndex();
    const int frame = m.frame();
    if (clipIndex != m.shownClip || frame != m.shownFrame) {
        m.shownClip = clipIndex;
        m.shownFrame = frame;
        onFrameChanged.fire();
    }
}

const std::string& Animator::currentClipName() const {
    const AnimationClip* clip = impl_->currentClip();
    return clip ? clip->name : impl_->empty;
}

int Animator::currentFrame() const {
    return impl_->frame();
}

int Animator::currentClipIndex() const {
    const AnimatorState* s = impl_->currentState();
    return s ? s->clip : -1;
}

const std::string& Animator::currentSpriteName() const {
    const AnimationClip* clip = impl_->currentClip();
    if (!clip) {
        return impl_->empty;
    }
    return clip->frames[static_cast<std::size_t>(impl_->frame())];
}

const AnimatorController* Animator::controller() const {
    return impl_->controller.get();
}

}  // namespace mr::engine
