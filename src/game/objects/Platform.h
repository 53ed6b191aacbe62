#pragma once

#include "game/core/eArea.h"
#include "game/objects/GroundType.h"
#include "game/objects/MRObject.h"

namespace mr {

// A tile of a platform group or of the ground. Tiles of the breakable ids serve every
// area; any other tile is reused only in the area its template belongs to.
class Platform : public MRObject {
  public:
    explicit Platform(Game& game, Family family = Family::Platform) : MRObject(game, family) {}

    void readFields(engine::FieldReader& fields);

    GroundType groundType = GroundType::JUNGLE_CENTER;
    eArea area = eArea::JUNGLE;
    bool canHaveGrass = false;
};

}  // namespace mr
