#pragma once

namespace mr {

class Game;

// Connects the object manager's banana bookkeeping and rocket landing to the parts they
// read: the ape's ride multiplier, revive and return from the rocket, the run's power-ups,
// the score banana's value and the falling rocket of the main scene. Every entry looks its
// part up when called, so the order in which the parts start does not matter and a
// missing part is skipped.
void wirePickups(Game& game);

}  // namespace mr
