#pragma once

#include "engine/scene/Component.h"

namespace mr {

class Game;

// Base of every game component: knows the game it belongs to, which is how managers,
// the random generator, the log and the settings store are reached.
class GameComponent : public engine::Component {
  public:
    Game& game() const { return *game_; }

  protected:
    explicit GameComponent(Game& game) : game_(&game) {}

  private:
    Game* game_;
};

}  // namespace mr
