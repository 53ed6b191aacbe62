#pragma once

#include <string_view>

namespace mr {

// The screens of the interface (compared only, never stored).
enum class MenuType : int {
    None = 0,
    MainMenu = 1,
    Hud = 2,
    Shop = 3,
    Pause = 4,
    ScoreScreen = 5,
    Missions = 6,
    Stats = 7,
    ShopItems = 8,
    Credits = 9,
    Options = 10,
    Revive = 11,
    NoGoldenHearts = 12,
    Leaderboards = 13,
    MAX = 14
};

// The decorations several screens share.
enum class MenuPartType : int {
    None = 0,
    BackButton = 1,
    InfoBar = 2,
    GreenBackground = 3,
    MissionPopup = 4,
    Fps = 5,
    BlackBackground = 6,
    Popup = 7,
    BlockInputBackground = 8,
    MAX = 9
};

// The category the shop-items screen shows next (memory only).
enum class ShopType : int {
    MoreBananas = 0,
    MoreHearts = 1,
    Parachutes = 2,
    Hats = 3,
    Utilities = 4,
    Powers = 5
};

// The tag every tween of a screen carries: which of the screen's sets it belongs to.
enum class MenuTweenType : int {
    None = 0,
    Begin = 1,
    End = 2,
    BeginSpecial = 3,
    EndSpecial = 4,
    OpenMenu = 5,
    CloseMenu = 6,
    Max = 7
};

std::string_view menuTypeName(MenuType type);
std::string_view menuPartTypeName(MenuPartType type);
std::string_view menuTweenTypeName(MenuTweenType type);

}  // namespace mr
