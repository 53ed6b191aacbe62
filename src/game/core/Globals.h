#pragma once

namespace mr {

// The shared time step. One per game (owned by Game), reached as game.globals().
struct Globals {
    static constexpr int PIXELS_PER_UNIT = 100;
    // The smoothed frame time that all run logic uses in place of the raw frame time;
    // recomputed first thing every frame by the run loop.
    float customDt = 0.0f;
};

}  // namespace mr
