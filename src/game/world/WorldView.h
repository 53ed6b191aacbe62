#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Draws the world each frame: the area's backdrop colour, every sprite and shape through
// the game camera, and the interface through the interface camera.
class WorldView : public GameComponent {
  public:
    explicit WorldView(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

  protected:
    void start() override;
    void onDisable() override;

  private:
    void render();

    engine::Subscription _renderToken;
};

}  // namespace mr
