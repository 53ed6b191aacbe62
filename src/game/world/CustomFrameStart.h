#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Restarts the object's engine animation at a random or a fixed normalised time when the
// object is enabled.
class CustomFrameStart : public GameComponent {
  public:
    explicit CustomFrameStart(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    bool randomStart = true;
    int m_startFrame = 0;
    int m_totalFrames = 1;

  protected:
    void onEnable() override;
};

}  // namespace mr
