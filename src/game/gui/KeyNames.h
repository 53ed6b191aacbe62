#pragma once

#include <string>
#include <string_view>

namespace mr {

class Game;

// The device a hint speaks to: the player's last input (a keyboard key, a gamepad button
// while a gamepad is plugged in, else the mouse or a finger).
enum class HintDevice { Touch, Keys, Gamepad };
HintDevice hintDevice(Game& game);

// A key code's name in the shown language: the named keys (Space, the arrows, Escape,
// Enter, Shift, ...) from the localisation table ("keySpace", ...), a letter or digit as
// itself in capitals, any other key by the platform's name. Code 0 (no key) is "-".
std::string localKeyName(Game& game, int code);

// The localisation key of a named key code, or "" when the code has none.
std::string_view keyNameTextKey(int code);

}  // namespace mr
