#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"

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

    // Several sources (keys, gamepad buttons: one bit each) may hold the finger down; it
    // goes down with the first and up when the last lets go.
    void hold(unsigned source);
    void letGo(unsigned source);
    void letGoAll();
    static constexpr unsigned HOLD_JUMP_KEY = 1u;
    static constexpr unsigned HOLD_GLIDE_KEY = 2u;

    // A keyboard key by the player's bindings: the jump and glide keys hold the finger,
    // the fast-fall and power-dash keys swipe, the back key presses back. False for a key
    // bound to nothing (the caller may give it a meaning of its own).
    bool keyDown(int code, const KeyBindings& bindings, Input& input);
    void keyUp(int code, const KeyBindings& bindings);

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
    unsigned held_ = 0;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace mr::engine
