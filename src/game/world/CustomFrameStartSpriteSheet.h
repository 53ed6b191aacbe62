#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Starts the object's sprite-sheet animation, looping, from a random or a fixed frame,
// so a row of identical sprites does not move in step.
class CustomFrameStartSpriteSheet : public GameComponent {
  public:
    explicit CustomFrameStartSpriteSheet(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    int animationId = 0;
    int totalFrames = 1;
    bool randomStart = true;
    int startFrame = 0;

  protected:
    void onEnable() override;
};

}  // namespace mr
