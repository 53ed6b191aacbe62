#pragma once

#include "engine/core/Math.h"
#include "game/objects/MRId.h"

namespace mr {

// One object of a scene piece: its id and its position relative to the scene's origin.
struct MRScenePiece {
    MRId mrId = MRId::NOT_ASSIGNED;
    engine::Vec3 pos;
};

// A canopy rope of a scene piece, relative to the scene's origin.
struct MRSceneCanopyRope {
    engine::Vec2 startPos;
    engine::Vec2 endPos;
};

}  // namespace mr
