#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/GameComponent.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// Shows exactly one of its variants (knots), chosen at random, each time it is enabled.
class RandomKnot : public GameComponent {
  public:
    explicit RandomKnot(Game& game) : GameComponent(game) {}
    // Scene data: knots, names of the variant objects (children first, then the scene).
    std::string readJson(const nlohmann::json& data);

    std::vector<engine::SceneObject*> knots;

  protected:
    void onEnable() override;

  private:
    std::vector<std::string> _knotNames;
};

}  // namespace mr
