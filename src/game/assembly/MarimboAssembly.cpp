/*
 * Builds the GameAssembly whose two hooks register the component types and wire the parts; nothing
 * runs until a hook is called.
 */
#include "game/assembly/MarimboAssembly.h"

#include "game/assembly/GameComponents.h"
#include "game/assembly/GameWiring.h"
#include "game/core/Game.h"

namespace mr {

GameAssembly marimboAssembly() {
    GameAssembly assembly;
    assembly.registerComponents = [](Game& game) { registerGameComponents(game.factory(), game); };
    assembly.wireParts = [](Game& game) { wireGameParts(game); };
    return assembly;
}

}  // namespace mr
