#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Marks an authoring-only object (guides, test markers): the object removes itself as soon
// as it is created, so it never shows in the game.
class DestroyOnProduction : public GameComponent {
  public:
    explicit DestroyOnProduction(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

  protected:
    void awake() override;
};

}  // namespace mr
