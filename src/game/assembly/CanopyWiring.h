#pragma once

namespace mr {

class Game;

// Connects the beach's rope line: the snake mode's questions to the canopy manager, the
// scene layout's ropes and poles, the snake scenes' difficulty, the snake's start canopy,
// the balloons it keeps, the end of a snake ride, and the canopy's drop of the ape when he
// runs past the end of his rope. Every entry looks its owner up when called: with no
// canopy on the scene the snake finds no rope and the scenes bring none.
void wireCanopy(Game& game);

}  // namespace mr
