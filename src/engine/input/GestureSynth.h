#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/Input.h"

namespace mr::engine {

// Turns key gestures into what a finger would give, so keyboard, gamepad and scripted
// input reach the game through the same path as a real finger.
//   press/release : finger down at the screen centre, finger up
//   tapAt         : finger down and up at a given pixel (a button of the interface)
//   swipe         : finger down, moves over a few frames by `distancePixels`, finger up
//                   (a drawn swipe: its finger-down is also a tap, as on a touch screen)
//   keySwipe      : a whole swipe with no finger, as a key or button gives it: never a tap
class GestureSynth {
  public:
    static constexpr int kFingerId = 90;
    // Key swipes held for one emit(); more in one frame are dropped.
    static constexpr std::size_t kMaxKeySwipes = 8;

    using Swipe = engine::Swipe;

    GestureSynth() { keySwipes_.reserve(kMaxKeySwipes); }

    void setScreen(int width, int height) {
        width_ = width;
        height_ = height;
    }

    void press();
    void release();
    // A whole tap at a pixel position (finger down, then up on the next emit).
    void tapAt(Vec2 pixel);
    void swipe(Swipe direction, float distancePixels);
    // Delivered with the next emit(), whatever the finger is doing.
    void keySwipe(Swipe direction);

    // Emits this frame's touches of the synthetic finger.
    void emit(Input& input);
    bool idle() const { return queue_.empty() && !down_ && keySwipes_.empty(); }

  private:
    struct Step {
        TouchPhase phase;
        Vec2 offset;  // from the screen centre
    };
    Vec2 centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    std::vector<Step> queue_;
    std::vector<Swipe> keySwipes_;
    bool down_ = false;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace mr::engine
