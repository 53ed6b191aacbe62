#pragma once

#include <array>
#include <cstddef>

namespace mr::engine {

// What a key can be bound to: the four gestures of the run and the back key. Jump and glide
// both hold the finger down (a tap jumps, holding glides), so either key does both when
// pressed and held; they are two keys so a player can keep one thumb on each.
enum class KeyAction { Jump, Glide, FastFall, PowerDash, Back, Count };

constexpr int kKeyActionCount = static_cast<int>(KeyAction::Count);

// The keyboard keys bound to each action, as the window backend's key codes (the common
// keyboard key numbering: printable keys are their character, others 0x40000000 + their
// USB scancode). 0 means "no key".
struct KeyBindings {
    static constexpr int KEY_SPACE = ' ';
    static constexpr int KEY_ESCAPE = 27;
    static constexpr int KEY_RIGHT = 0x4000004F;
    static constexpr int KEY_DOWN = 0x40000051;
    static constexpr int KEY_UP = 0x40000052;

    std::array<int, kKeyActionCount> keys = {KEY_SPACE, KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_ESCAPE};

    int key(KeyAction a) const { return keys[static_cast<int>(a)]; }
    void set(KeyAction a, int code) { keys[static_cast<int>(a)] = code; }
    // The action a key code is bound to; Count when none.
    KeyAction actionOf(int code) const {
        for (int i = 0; i < kKeyActionCount; ++i) {
            if (code != 0 && keys[static_cast<std::size_t>(i)] == code) {
                return static_cast<KeyAction>(i);
            }
        }
        return KeyAction::Count;
    }
    // Binds `code` to `a`; an action that had the same key loses it to `a`'s old key, so
    // a key is never bound twice.
    void rebind(KeyAction a, int code) {
        const KeyAction other = actionOf(code);
        if (other != KeyAction::Count && other != a) {
            set(other, key(a));
        }
        set(a, code);
    }
};

}  // namespace mr::engine
