#pragma once

namespace mr {

// The kind of a platform piece.
enum class GroundType : int {
    CAVE_CENTER = 0,
    CAVE_LEFT = 1,
    CAVE_RIGHT = 2,
    JUNGLE_CENTER = 3,
    JUNGLE_LEFT = 4,
    JUNGLE_RIGHT = 5,
    BREAKABLE_FLOOR = 6,
    BREAKABLE_PLATFORM = 7,
    BEACH_CENTER = 8,
    BEACH_LEFT = 9,
    BEACH_RIGHT = 10,
};

}  // namespace mr
