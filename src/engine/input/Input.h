#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace mr::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it: pixel position with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

// Keys the game reads directly (debug keys); gestures arrive as touches, or as whole
// swipes from keys and buttons.
enum class Key { Debug1, Debug2, Debug3, Debug4, Count };

enum class Swipe { Right, Left, Down, Up };

// What the player used last: the mouse or a finger (the pointer), a keyboard key, or a
// gamepad button.
enum class InputDevice { Pointer, Keyboard, Gamepad };

// The input state of one frame, filled by the platform backend when it polls events.
class Input {
  public:
    Input() {
        touches_.reserve(16);
        swipes_.reserve(8);
    }

    const std::vector<Touch>& touches() const { return touches_; }
    // Swipes that arrive whole, with no finger behind them (a key or a gamepad button):
    // they are swipes only, never a tap or a press.
    const std::vector<Swipe>& swipes() const { return swipes_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    bool backKeyPressed() const { return backKey_; }
    bool hasFocus() const { return focus_; }
    bool focusChanged() const { return focusChanged_; }
    bool keyPressed(Key k) const { return keys_[static_cast<int>(k)]; }
    float screenDpi() const { return dpi_; }
    // The key code of the first key pressed this frame (0: none), for choosing a binding.
    int pressedKeyCode() const { return pressedKeyCode_; }
    // The device of the player's last input, kept across frames until another one is used
    // (an unplugged gamepad gives way to the pointer).
    InputDevice lastDevice() const { return device_; }
    // Whether the player's last input came from a gamepad.
    bool usingGamepad() const { return device_ == InputDevice::Gamepad; }

    // Whether a pixel position lies over an interface control; the UI layer installs it.
    bool isOverUI(Vec2 pixel) const { return overUI_ ? overUI_(pixel) : false; }
    void setOverUIQuery(std::function<bool(Vec2)> query) { overUI_ = std::move(query); }

    // Backend side.
    void beginFrame() {
        touches_.clear();
        swipes_.clear();
        backKey_ = false;
        focusChanged_ = false;
        pressedKeyCode_ = 0;
        for (bool& k : keys_) {
            k = false;
        }
    }
    void addTouch(const Touch& t) { touches_.push_back(t); }
    void addSwipe(Swipe s) { swipes_.push_back(s); }
    void pressBack() { backKey_ = true; }
    void pressKey(Key k) { keys_[static_cast<int>(k)] = true; }
    void setFocus(bool focus) {
        if (focus != focus_) {
            focus_ = focus;
            focusChanged_ = true;
        }
    }
    void setScreenDpi(float dpi) { dpi_ = dpi; }
    void notePressedKey(int code) {
        if (pressedKeyCode_ == 0) {
            pressedKeyCode_ = code;
        }
    }
    void setLastDevice(InputDevice device) { device_ = device; }
    // True: the gamepad; false: the pointer, unless that was not the gamepad's place.
    void setUsingGamepad(bool gamepad) {
        if (gamepad) {
            device_ = InputDevice::Gamepad;
        } else if (device_ == InputDevice::Gamepad) {
            device_ = InputDevice::Pointer;
        }
    }

  private:
    std::vector<Touch> touches_;
    std::vector<Swipe> swipes_;
    bool backKey_ = false;
    bool focus_ = true;
    bool focusChanged_ = false;
    bool keys_[static_cast<int>(Key::Count)] = {};
    float dpi_ = 0.0f;
    int pressedKeyCode_ = 0;
    InputDevice device_ = InputDevice::Pointer;
    std::function<bool(Vec2)> overUI_;
};

}  // namespace mr::engine
