#pragma once

namespace mr {

class Game;

// Registers the HUD, the info bar, the mission popup and the banana bar's sound hooks for
// content ("GuiHud", "GuiPartInfoBar", "GuiPartMissionPopup", "BananaBarConsume",
// "BananaBarGlow", "BananaBarNew").
void registerHudComponents(Game& game);

}  // namespace mr
