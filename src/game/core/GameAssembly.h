#pragma once

namespace mr {

class Game;

// What makes a Game out of the game's parts, supplied by whoever builds the game (the
// apps, the tools and the tests pass the composition root's): the run loop itself knows
// no part it does not use. Either step may be left empty (a test of the core alone).
struct GameAssembly {
    // Registers every component type that content may name, into game.factory().
    void (*registerComponents)(Game& game) = nullptr;
    // Connects the parts to each other; boot calls it after every object of the main
    // scene is built and before any is activated.
    void (*wireParts)(Game& game) = nullptr;
};

}  // namespace mr
