#pragma once

namespace mr {

class Game;

// Connects the parts of a built scene to each other where one part reaches into another
// through a link (a std::function or hook) rather than a direct call: the shop's worn hat
// for the run loop, the reward track for missions, the legacy import for the profile
// store, the banana wave, scene manager and particles for the movement controller, and so
// on. Called by
// Game::boot (through the game's assembly) after every object is built and before any is
// activated; tests that build a scene by hand call it too.
void wireGameParts(Game& game);

}  // namespace mr
