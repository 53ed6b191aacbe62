/*
 * Turns the interface's enum values into readable names by using each value as an index into a
 * table. The tables must follow the order of their enums exactly, since nothing but the position
 * links a name to its value.
 */
#include "game/gui/MenuTypes.h"

#include <array>

namespace mr {

namespace {

template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, int index) {
    // Out-of-range values, such as a cast -1 or 15 for the fifteen menu types, give "Unknown"
    // instead of reading past the table; 14 still gives "MAX".
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)]
                                                     : std::string_view("Unknown");
}

}  // namespace

std::string_view menuTypeName(MenuType type) {
    // A new enum value needs its name inserted at the same position and the array size raised.
    static constexpr std::array<std::string_view, 15> names{
        "None",           "MainMenu",     "Hud",       "Shop",    "Pause",   "ScoreScreen",
        "Missions",       "Stats",        "ShopItems", "Credits", "Options", "Revive",
        "NoGoldenHearts", "Leaderboards", "MAX"};
    return pick(names, static_cast<int>(type));
}

std::string_view menuPartTypeName(MenuPartType type) {
    static constexpr std::array<std::string_view, 10> names{
        "None", "BackButton",      "InfoBar", "GreenBackground",      "MissionPopup",
        "Fps",  "BlackBackground", "Popup",   "BlockInputBackground", "MAX"};
    return pick(names, static_cast<int>(type));
}

std::string_view menuTweenTypeName(MenuTweenType type) {
    static constexpr std::array<std::string_view, 8> names{
        "None", "Begin", "End", "BeginSpecial", "EndSpecial", "OpenMenu", "CloseMenu", "Max"};
    return pick(names, static_cast<int>(type));
}

}  // namespace mr
