#pragma once

#include "game/objects/Pickup.h"

namespace mr {

// The magnet (MAGNET): shows only when the power-ups allow it; picking it starts the
// magnet power-up, unless the ape is dead or on the cheetah.
class Magnet : public Pickup {
  public:
    explicit Magnet(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields) { Pickup::readFields(fields); }

    void onInit() override;
    void objectUpdate() override;
    void onPick() override;
};

}  // namespace mr
