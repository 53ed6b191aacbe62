#pragma once

#include "game/objects/beachCoco.h"

namespace mr {

// A rock that drops from the ceiling like the coconut: it starts once its x is left of
// the speed-scaled activation point ahead of the camera centre (the right camera edge
// plays no part), falls more slowly and breaks on the platform it lands on.
class FallingRock : public beachCoco {
  public:
    static constexpr float ROCK_GRAVITY = -10.8f;
    static constexpr float ROCK_LANDING_OFFSET = 0.393f;

    explicit FallingRock(Game& game);

    float activationX() const override;
};

}  // namespace mr
