#pragma once

#include <vector>

#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// Holds the hand-placed obstacles under its object: when the scene starts, every child is
// switched off and listed. Nothing else reads the list.
class ObstacleManager : public Singleton<ObstacleManager> {
  public:
    explicit ObstacleManager(Game& game) : Singleton<ObstacleManager>(game) {}

    void readFields(engine::FieldReader&) {}

    std::vector<engine::SceneObject*> obstacles;

  protected:
    void start() override;
};

}  // namespace mr
