#pragma once

#include <string>
#include <vector>

#include "game/world/MRScenePiece.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// One group of floating or ground platform tiles of a scene piece, with one collision box
// for the whole group. `posy` is the height of the group's walkable top above the scene's
// origin; the box spans the group's length from `posx`.
struct MRPlatforms {
    // A tile is this wide.
    static constexpr float TILE_WIDTH = 1.28f;
    // The box's depth below the top: thin for floating groups, deep for the ground.
    static constexpr float FLOATING_DEPTH = 0.3f;
    static constexpr float GROUND_DEPTH = 1.0f;

    std::vector<MRScenePiece> platforms;
    float posx = 0.0f;
    float posy = 0.0f;
    int size = 0;
    float realSize = 0.0f;
    float realSizeMinusRight = 0.0f;
    int section = 0;
    bool breakable = false;
    engine::SceneObject* collision = nullptr;

    // Whether the tiles are ground tiles (the box then carries a ground tag).
    bool isGround() const;
    // "Platform", "BreakablePlatform", "GroundPlatform" or "BreakableGroundPlatform".
    const char* collisionTag() const;
};

// Whether an id is a ground tile, and whether it is a left cap.
bool isGroundTile(MRId id);
bool isPlatformTile(MRId id);
bool isLeftCap(MRId id);

}  // namespace mr
