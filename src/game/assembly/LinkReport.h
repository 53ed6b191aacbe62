#pragma once

#include "game/assembly/LinkCheck.h"

namespace mr {

class Game;

// Every link bag of the booted game, visited: an entry nobody connected (neither its
// owner nor a stand-in) is named in `unbound`, and so is a bag whose owner is not on the
// scene. Call it once the game has started (the shop and the missions link themselves when
// they start).
void collectUnboundLinks(Game& game, UnboundLinks& unbound);

// The play side's bags: the movement controller's and the main character's (with the
// rides' movement profiles), the object manager's, the revive's, the spawner's and the
// scene manager's canopy links, the banana wave's and the run loop's.
void checkPlayLinks(Game& game, UnboundLinks& unbound);

}  // namespace mr
