#pragma once

#include "game/objects/Platform.h"

namespace mr {

// A floating or ground tile that falls away under the ape. The spawner calls
// updateBreakable() on every live one each frame; the fall itself is the kind's own work
// and is not part of this class yet, so a breakable tile currently stays where it is.
class PlatformBreakable : public Platform {
  public:
    explicit PlatformBreakable(Game& game) : Platform(game, Family::PlatformBreakable) {}

    virtual void updateBreakable() {}
};

}  // namespace mr
