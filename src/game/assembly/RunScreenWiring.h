#pragma once

namespace mr {

class Game;

// Connects the end-of-run screens (pause, revive, no golden hearts, missions, score) to
// the parts they reach: analytics, popups, game services, texts, sounds and advertising.
// Parts not built yet get stand-ins that say so once.
void wireRunScreens(Game& game);

}  // namespace mr
