#pragma once

#include "game/core/GameComponent.h"

namespace mr {

// The Beach's backdrop of palm clusters (left, middle and right pieces with lianas), in a
// cycle of cluster sizes and spacings.
class PalmForest : public GameComponent {
  public:
    explicit PalmForest(Game& game) : GameComponent(game) {}

    void activatePalmForest(bool value);
    bool isActive() const { return _active; }
    void resetPalmForest();

  protected:
    bool _active = false;
};

}  // namespace mr
