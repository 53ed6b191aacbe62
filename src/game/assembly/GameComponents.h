#pragma once

#include "engine/scene/ComponentFactory.h"

namespace mr {

class Game;

// Registers every component type that content may name, by its class name.
void registerGameComponents(engine::ComponentFactory& factory, Game& game);

}  // namespace mr
