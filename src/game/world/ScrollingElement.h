#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// One element of a decoration layer (a cloud, a mountain, ...).
class ScrollingElement : public GameComponent {
  public:
    explicit ScrollingElement(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    // Half its width from its sprite (0 without one), and its own height in the layer.
    void measure();

    float halfwidth = 0.0f;
    float baseY = 0.0f;
};

}  // namespace mr
