/*
 * Asks the scene to destroy the object from its own awake.
 */
#include "game/world/DestroyOnProduction.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace mr {

void DestroyOnProduction::awake() {
    gameObject().scene().destroy(gameObject());
}

}  // namespace mr
