#include "game/objects/ObstacleManager.h"

#include "engine/scene/SceneObject.h"

namespace mr {

void ObstacleManager::start() {
    obstacles.clear();
    // Copy first: the children list does not change, but keep the walk independent of it.
    const std::vector<engine::SceneObject*> children = gameObject().children();
    for (engine::SceneObject* child : children) {
        child->setActive(false);
        obstacles.push_back(child);
    }
}

}  // namespace mr
