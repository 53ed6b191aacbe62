/*
 * Sorts tile ids into kinds and derives a group's collision tag from them and its breakable flag.
 */
#include "game/world/MRPlatforms.h"

namespace mr {

bool isGroundTile(MRId id) {
    return id == MRId::PLATFORM_BREAKABLE_FLOOR || id == MRId::PLATFORM_FLOOR ||
           id == MRId::PLATFORM_FLOOR_LEFT || id == MRId::PLATFORM_FLOOR_RIGHT;
}

// Relies on the order of the enum: an id inserted between these two bounds becomes a platform
// tile.
bool isPlatformTile(MRId id) {
    const int i = static_cast<int>(id);
    return i >= static_cast<int>(MRId::PLATFORM_BREAKABLE_FLOOR) &&
           i <= static_cast<int>(MRId::PLATFORM_FIRST_RIGHT);
}

bool isLeftCap(MRId id) {
    return id == MRId::PLATFORM_FLOOR_LEFT || id == MRId::PLATFORM_SECOND_LEFT ||
           id == MRId::PLATFORM_FIRST_LEFT;
}

// One ground tile makes the whole group ground; an empty group is not.
bool MRPlatforms::isGround() const {
    for (const MRScenePiece& p : platforms) {
        if (isGroundTile(p.mrId)) {
            return true;
        }
    }
    return false;
}

const char* MRPlatforms::collisionTag() const {
    if (isGround()) {
        return breakable ? "BreakableGroundPlatform" : "GroundPlatform";
    }
    return breakable ? "BreakablePlatform" : "Platform";
}

}  // namespace mr
