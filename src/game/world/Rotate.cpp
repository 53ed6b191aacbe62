/*
 * On each animation update the angle is advanced and the width is worked out again from the scale
 * saved on enable.
 */
#include "game/world/Rotate.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void Rotate::onEnable() {
    _baseScale = gameObject().transform().localScale;
    if (GameLogic* logic = game().find<GameLogic>(); logic != nullptr && !_token.active()) {
        _token = logic->onUpdateAnimations.subscribe([this] { spin(); });
    }
}

void Rotate::onDisable() {
    _token.reset();
    // Puts the saved width back; otherwise the next enable would take a half-turned scale as its
    // base.
    gameObject().transform().localScale = _baseScale;
}

void Rotate::spin() {
    _angle = std::fmod(_angle + DEGREES_PER_SECOND * game().clock().deltaTime(), 360.0f);
    const float c = std::cos(_angle * 3.14159265358979f / 180.0f);
    gameObject().transform().localScale = {_baseScale.x * c, _baseScale.y};
}

}  // namespace mr
