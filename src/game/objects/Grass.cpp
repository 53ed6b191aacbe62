/*
 * Caches the child sprite animator on awake so that a pick can start the sway; without one a pick
 * does nothing.
 */
#include "game/objects/Grass.h"

#include "engine/scene/SceneObject.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

void Grass::onAwake() {
    spriteAnimator = gameObject().getComponentInChildren<SpriteAnimator>();
}

void Grass::objectUpdate() {
    checkUpdate();
}

void Grass::onPick() {
    if (spriteAnimator) {
        spriteAnimator->Play(SWAY_ANIMATION, false);
    }
}

}  // namespace mr
