#pragma once

namespace mr {

class Game;

// The screen controller, the popup manager, the shared parts and the placeholder screens,
// as content names them.
void registerGuiComponents(Game& game);

}  // namespace mr
