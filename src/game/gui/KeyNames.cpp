/*
 * Supplies input hints with the device to address and with readable key names. A key name is
 * looked up in steps: no key, then the table of localised names, then letters and digits, and last
 * the platform's own name. Nothing is cached, so each call follows the current device and
 * language.
 */
#include "game/gui/KeyNames.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Localization.h"
#include "game/core/Game.h"

namespace mr {

namespace {

// Key codes in the common keyboard numbering (see KeyBindings): printable keys are their
// character, the others 0x40000000 + their USB usage number.
constexpr int scancodeKey(int usage) {
    // Setting this high bit keeps the codes clear of the character codes: usage 0x4F becomes
    // 0x4000004F.
    return 0x40000000 | usage;
}

struct NamedKey {
    int code;
    std::string_view textKey;
};

constexpr NamedKey kNamedKeys[] = {
    {8, "keyBackspace"},
    {9, "keyTab"},
    {13, "keyEnter"},
    {27, "keyEscape"},
    {32, "keySpace"},
    {127, "keyDelete"},
    {scancodeKey(0x39), "keyCapsLock"},
    {scancodeKey(0x49), "keyInsert"},
    {scancodeKey(0x4A), "keyHome"},
    {scancodeKey(0x4B), "keyPageUp"},
    {scancodeKey(0x4D), "keyEnd"},
    {scancodeKey(0x4E), "keyPageDown"},
    {scancodeKey(0x4F), "keyRight"},
    {scancodeKey(0x50), "keyLeft"},
    {scancodeKey(0x51), "keyDown"},
    {scancodeKey(0x52), "keyUp"},
    {scancodeKey(0x58), "keyKeypadEnter"},
    {scancodeKey(0xE0), "keyLeftCtrl"},
    {scancodeKey(0xE1), "keyLeftShift"},
    {scancodeKey(0xE2), "keyLeftAlt"},
    {scancodeKey(0xE4), "keyRightCtrl"},
    {scancodeKey(0xE5), "keyRightShift"},
    {scancodeKey(0xE6), "keyRightAlt"},
};

}  // namespace

HintDevice hintDevice(Game& game) {
    switch (game.input().lastDevice()) {
        case engine::InputDevice::Keyboard:
            return HintDevice::Keys;
        case engine::InputDevice::Gamepad:
            // If the gamepad was the last device used but is now unplugged, hints fall back to
            // touch.
            return game.platform().gamepadConnected() ? HintDevice::Gamepad : HintDevice::Touch;
        case engine::InputDevice::Pointer:
            break;
    }
    return HintDevice::Touch;
}

std::string_view keyNameTextKey(int code) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) {
            return k.textKey;
        }
    }
    return {};
}

std::string localKeyName(Game& game, int code) {
    // Negative codes are treated like 0, the unbound key.
    if (code <= 0) {
        return "-";
    }
    if (const std::string_view textKey = keyNameTextKey(code); !textKey.empty()) {
        return std::string(game.localization().get(textKey));
    }
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) {
        // Lower-case letters shift to capitals, so 'a' (97) becomes 97 - 97 + 65 = 65, 'A'; digits
        // lie below 'a' and pass unchanged.
        return std::string(1, static_cast<char>(code >= 'a' ? code - 'a' + 'A' : code));
    }
    return game.platform().keyName(code);
}

}  // namespace mr
