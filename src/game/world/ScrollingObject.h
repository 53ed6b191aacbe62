#pragma once

#include "game/core/GameComponent.h"

namespace mr {

// One decoration layer of an area (clouds, mountains, ...): free-floating elements that
// appear every few screens and scroll at the layer's own factor.
class ScrollingObject : public GameComponent {
  public:
    explicit ScrollingObject(Game& game) : GameComponent(game) {}

    void setActive(bool value);
    bool isActive() const { return _active; }
    void resetSO();
    // Layers left out when the high-quality setting is off.
    bool ignoreInLQ = false;

  protected:
    bool _active = false;
};

}  // namespace mr
