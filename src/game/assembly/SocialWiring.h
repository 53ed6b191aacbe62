#pragma once

namespace mr {

class Game;

// The game services of a desktop: the local store's player and shared cloud folder, the
// options' friend-marker switch and the snapshot's cover image.
void wireSocial(Game& game);

}  // namespace mr
