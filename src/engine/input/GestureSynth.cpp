/*
 * Plays scripted finger gestures back as touches, one queued step per emit(). Gestures are queued
 * as offsets from the screen centre, and down_ follows what has been emitted, not what has been
 * asked for. A new gesture is ignored while the finger is down or steps remain, so sequences never
 * mix. Key swipes use a separate list and bypass the finger.
 */
#include "engine/input/GestureSynth.h"

namespace mr::engine {

void GestureSynth::press() {
    if (down_ || !queue_.empty()) {
        return;
    }
    queue_.push_back({TouchPhase::Began, {}});
}

void GestureSynth::tapAt(Vec2 pixel) {
    if (down_ || !queue_.empty()) {
        return;
    }
    // The centre is taken off here because emit() adds it back.
    queue_.push_back({TouchPhase::Began, pixel - centre()});
    queue_.push_back({TouchPhase::Ended, pixel - centre()});
}

void GestureSynth::release() {
    if (!down_ && queue_.empty()) {
        return;
    }
    // Queues behind a Began not yet sent, so a quick press and release still gives both touches on
    // successive emits. A tap or swipe already ends in Ended and needs no second one.
    if (queue_.empty() || queue_.back().phase != TouchPhase::Ended) {
        queue_.push_back({TouchPhase::Ended, {}});
    }
}

void GestureSynth::hold(unsigned source) {
    // Only the first source presses. A repeated key-down finds its bit set and changes nothing.
    if (held_ == 0) {
        press();
    }
    held_ |= source;
}

void GestureSynth::letGo(unsigned source) {
    // Ignores a source that was not holding, so a stray key-up cannot lift the finger.
    if ((held_ & source) == 0) {
        return;
    }
    held_ &= ~source;
    if (held_ == 0) {
        release();
    }
}

void GestureSynth::letGoAll() {
    held_ = 0;
    release();
}

bool GestureSynth::keyDown(int code, const KeyBindings& bindings, Input& input) {
    switch (bindings.actionOf(code)) {
        case KeyAction::Jump:
            hold(HOLD_JUMP_KEY);
            return true;
        case KeyAction::Glide:
            hold(HOLD_GLIDE_KEY);
            return true;
        case KeyAction::FastFall:
            keySwipe(Swipe::Down);
            return true;
        case KeyAction::PowerDash:
            keySwipe(Swipe::Right);
            return true;
        case KeyAction::Back:
            // Goes straight into this frame's input, so it must come after beginFrame(), which
            // clears the flag.
            input.pressBack();
            return true;
        case KeyAction::Count:
            break;
    }
    return false;
}

void GestureSynth::keyUp(int code, const KeyBindings& bindings) {
    if (code == bindings.key(KeyAction::Jump)) {
        letGo(HOLD_JUMP_KEY);
    } else if (code == bindings.key(KeyAction::Glide)) {
        letGo(HOLD_GLIDE_KEY);
    }
}

void GestureSynth::swipe(Swipe direction, float distancePixels) {
    if (down_ || !queue_.empty()) {
        return;  // one gesture at a time
    }
    Vec2 dir;
    switch (direction) {
        case Swipe::Right:
            dir = {1, 0};
            break;
        case Swipe::Left:
            dir = {-1, 0};
            break;
        case Swipe::Down:
            // Down is negative because pixel positions start at the bottom left.
            dir = {0, -1};
            break;
        case Swipe::Up:
            dir = {0, 1};
            break;
    }
    queue_.push_back({TouchPhase::Began, {}});
    constexpr int kMoves = 3;
    for (int i = 1; i <= kMoves; ++i) {
        // For 90 pixels the moves are at 30, 60 and 90, and Ended repeats 90: five emits in all
        // with Began.
        queue_.push_back({TouchPhase::Moved, dir * (distancePixels * i / kMoves)});
    }
    queue_.push_back({TouchPhase::Ended, dir * distancePixels});
}

void GestureSynth::keySwipe(Swipe direction) {
    if (keySwipes_.size() < kMaxKeySwipes) {
        keySwipes_.push_back(direction);
    }
}

void GestureSynth::emit(Input& input) {
    for (Swipe s : keySwipes_) {
        input.addSwipe(s);
    }
    keySwipes_.clear();
    if (queue_.empty()) {
        // A finger that is down with nothing queued came from press(), which starts at the centre,
        // so it rests there.
        if (down_) {
            input.addTouch({kFingerId, TouchPhase::Stationary, centre()});
        }
        return;
    }
    Step step = queue_.front();
    queue_.erase(queue_.begin());
    input.addTouch({kFingerId, step.phase, centre() + step.offset});
    if (step.phase == TouchPhase::Began) {
        down_ = true;
    } else if (step.phase == TouchPhase::Ended || step.phase == TouchPhase::Canceled) {
        down_ = false;
    }
}

}  // namespace mr::engine
