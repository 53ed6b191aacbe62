/*
 * Gives each area a fixed number; 4 has no enumerator.
 */
#pragma once

namespace mr {

enum class eArea : int {
    CAVE = -1,
    JUNGLE = 0,
    TREE_TOP = 1,
    UNDERWATER = 2,
    BEACH = 3,
    NUMBER_OF_FLOORS = 5,
};

const char* areaName(eArea area);

}  // namespace mr
