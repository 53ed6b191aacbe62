#pragma once

#include "game/core/GameComponent.h"

namespace mr {

// One tile layer of an area's scenery (background, foreground, ceiling or floor): an
// endless chain of tiles that follows the camera at its own speed (parallax), chosen by
// each tile's weighted successor table and recycled once it has scrolled out on the left.
class BackgroundManager : public GameComponent {
  public:
    explicit BackgroundManager(Game& game) : GameComponent(game) {}

    // The area shows (true) or stops showing (false) the layer.
    void setActive(bool value);
    bool isActive() const { return _active; }
    // Every tile back to the free list.
    void resetBG(bool fullreset);

  protected:
    bool _active = false;
};

}  // namespace mr
