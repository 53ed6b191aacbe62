#pragma once

#include "game/objects/Pickup.h"

namespace mr {

class SpriteAnimator;

// Grass on a platform (GRASS): running through it makes it sway once (its sprite
// animation 0). It pays nothing.
class Grass : public Pickup {
  public:
    static constexpr int SWAY_ANIMATION = 0;

    explicit Grass(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields) { Pickup::readFields(fields); }

    void objectUpdate() override;
    void onPick() override;

    SpriteAnimator* spriteAnimator = nullptr;

  protected:
    void onAwake() override;
};

}  // namespace mr
