#pragma once

#include "game/world/Area.h"

namespace mr {

// The Jungle, where runs start: its background sound loop plays while a run is here, and
// when the run leaves for the Beach by rocket its backdrop goes at once.
class Jungle : public Area {
  public:
    explicit Jungle(Game& game) : Area(game) {}

    void onAreaSwitch() override;
    void onAreaDisable() override;
};

}  // namespace mr
