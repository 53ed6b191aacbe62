#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"

namespace mr {

// One of the five areas of the world. Activating an area makes it the run loop's
// current area: its type and its bottom become `currentAreaType` and `currentYoffset`.
class Area : public GameComponent {
  public:
    explicit Area(Game& game) : GameComponent(game) {}

    void readFields(engine::FieldReader& fields);

    void setAreaActive(bool active);

    eArea type = eArea::JUNGLE;
    float AreaBottom = 0.0f;  // world y of the area's floor
};

}  // namespace mr
