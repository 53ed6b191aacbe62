#pragma once

namespace mr {

class Game;

// Connects the world's calls to the interface: the HUD links of the ape, the revive's
// restart and HUD return, the run loop's game over and start, the mission popup, all
// through the screen controller's forwarders (looked up when called, so a controller that
// is gone answers nothing). Puts the interface on the game camera's interface camera, and
// the analytics events on the game's analytics.
void wireGui(Game& game);

}  // namespace mr
