#pragma once

#include "engine/scene/ComponentFactory.h"

namespace mr {

class Game;

// Registers the component types of the generated world: the pooled objects and their
// families, the pools, the scene pieces, the spawner and the scene manager, and the
// trigger box the world's colliders use.
void registerWorldComponents(engine::ComponentFactory& factory, Game& game);

}  // namespace mr
