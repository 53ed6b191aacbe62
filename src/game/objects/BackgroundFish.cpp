/*
 * Moves a fish right at a constant speed rolled at each reset, keeping its own position and
 * writing it to the scene object while in use.
 */
#include "game/objects/BackgroundFish.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void BackgroundFish::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdate.subscribe([this] { fishUpdate(game().globals().customDt); });
    }
}

void BackgroundFish::onDisable() {
    _updateToken.reset();
}

void BackgroundFish::reset() {
    MRObject::reset();
    const float speed = game().rng().range(MIN_SPEED, MAX_SPEED);
    _velocity = {speed, 0.0f};
    // Both sizes are written, so a reused fish doesn't keep its former scale. A roll of 4.2 gives
    // half size, 4.0 full size.
    const float scale = speed > SMALL_ABOVE ? 0.5f : 1.0f;
    gameObject().transform().localScale = {scale, scale};
}

void BackgroundFish::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
}

void BackgroundFish::fishUpdate(float dt) {
    if (!inUse) {
        return;
    }
    _position += _velocity * dt;
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

}  // namespace mr
