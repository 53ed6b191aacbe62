#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Moves its object horizontally by the screen's aspect ratio when it starts:
// x = m * (width / height) + n. With onlyWideResolutions it only acts on screens wider
// than 2:1.
class AdjustAspectRatio : public GameComponent {
  public:
    explicit AdjustAspectRatio(Game& game) : GameComponent(game) {}

    // Scene fields: "m", "n", "onlyWideResolutions".
    void readFields(engine::FieldReader& fields);

    float m = 0.0f;
    float n = 0.0f;
    bool onlyWideResolutions = true;

    // Applies the rule to the current screen.
    void adjust();

  protected:
    void start() override { adjust(); }
};

}  // namespace mr
