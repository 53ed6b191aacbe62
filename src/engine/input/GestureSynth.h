#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace mr::engine {

// Turns key gestures into a synthetic finger, so keyboard, gamepad and scripted input
// reach the game through the same touch path as a real finger.
//   press/release : finger down at the screen centre, finger up
//   swipe         : finger down, moves over a few frames by `distancePixels`, finger up
class GestureSynth {
  public:
    static constexpr int kFingerId = 90;

    enum class Swipe { Right, Left, Down, Up };

    void setScreen(int width, int height) {
        width_ = width;
        height_ = height;
    }

    void press();
    void release();
    void swipe(Swipe direction, float distancePixels);

    // Emits this frame's touches of the synthetic finger.
    void emit(Input& input);
    bool idle() const { return queue_.empty() && !down_; }

  private:
    struct Step {
        TouchPhase phase;
        Vec2 offset;  // from the screen centre
    };
    Vec2 centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    std::vector<Step> queue_;
    bool down_ = false;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace mr::engine
