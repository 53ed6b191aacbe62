#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr {

// A scene object that, when enabled, puts palm trees from the object pool at its own
// position plus each offset, registered with the spawner; these palms never fall over.
//
// Scene fields: "treePositions" ([[x, y, z], ...]).
class CreatePalmTrees : public GameComponent {
  public:
    explicit CreatePalmTrees(Game& game) : GameComponent(game) {}

    std::string readJson(const nlohmann::json& data);

    std::vector<engine::Vec3> treePositions;

  protected:
    void onEnable() override;
};

}  // namespace mr
