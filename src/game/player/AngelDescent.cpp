/*
 * Lowers an object in its parent's space: action() places it and arms step(), which then takes
 * speed times customDt off y on each animation event. No height ends the descent; onDisable does.
 */
#include "game/player/AngelDescent.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void AngelDescent::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _animationsToken = logic->onUpdateAnimations.subscribe([this] { step(); });
    }
}

void AngelDescent::onDisable() {
    _animationsToken.reset();
    _descending = false;
}

void AngelDescent::action() {
    const float z = gameObject().localPosition().z;
    // Sets x to 0 but keeps z; a second call during a descent starts it again from the top.
    gameObject().setLocalPosition({0.0f, startHeight, z});
    _descending = true;
}

void AngelDescent::step() {
    if (!_descending) {
        return;
    }
    engine::Vec3 p = gameObject().localPosition();
    p.y -= speed * game().globals().customDt;
    gameObject().setLocalPosition(p);
}

}  // namespace mr
