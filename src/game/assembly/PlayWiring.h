#pragma once

namespace mr {

class Game;
class MainCharacter;

// Connects the links of the play side to the built parts that own them: what the movement
// controller and the main character ask of the banana wave, the scene and object managers,
// the particles, the giraffe, the water crocodile and the power-ups; what the object
// manager asks of the ape; what the scene manager asks of the ape. Every entry looks its
// owner up when called, so the order in which parts start does not matter, and an owner
// that is gone answers like an empty world (no bounce, no final attack, nothing to clear).
void wirePlayLinks(Game& game);

// The main scene's character (the run loop's "mainChar"), also before the run loop has
// looked it up; null when the scene has none.
MainCharacter* findMainCharacter(Game& game);

}  // namespace mr
