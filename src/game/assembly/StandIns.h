#pragma once

namespace mr {

class Game;

// Null stand-ins for the parts that are not built yet. Each binds every link its part
// owns on the play side to a harmless answer (silence, no display, no event, no canopy
// rope), says so in one log line at start and is listed in Game::standIns(). When a part
// is built, its stand-in goes and the composition root wires the real part instead.
void bindStandIns(Game& game);

}  // namespace mr
