#pragma once

namespace mr {

// The main character's ride or death state.
enum class PlayerState : int {
    Normal = 0,
    Toucan = 1,
    Hog = 2,
    Water = 3,
    Turtle = 4,
    Cheeta = 5,
    Snake = 6,
    TripDeath = 7,
    NormalDeath = 8,
    Rocket = 9,
};

// How a run ended.
enum class DeathType : int {
    None = 0,
    BananaBall = 1,
    Water = 2,
    Crash = 3,
};

// The movement controller's move state.
enum class PlayerStates : int {
    Run = 0,
    Jump = 1,
    Tackle = 2,
    FastFall = 3,
    Fly = 4,
    Rope = 5,
    Swim = 6,
    Dead = 7,
};

}  // namespace mr
