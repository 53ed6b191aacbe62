/*
 * Polls on the run's fixed update and compares the crocodile's x with the ape's; the first pass in
 * range fires the animation, the statistic and onSnap, then disarms until resetCroc() arms it
 * again. Both subscriptions last from onEnable to onDisable, so a disabled crocodile neither snaps
 * nor rearms on an area switch.
 */
#include "game/objects/jungleCroc.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"

namespace mr {

void jungleCroc::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("playerDistance", playerDistance);
}

void jungleCroc::onAwake() {
    animator = gameObject().getComponentInChildren<engine::Animator>();
}

void jungleCroc::onEnable() {
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        return;
    }
    _fixedToken = logic->onGameFixedUpdate.subscribe([this] { fixedUpdate(); });
    _switchToken = logic->onSwitchArea.subscribe([this](eArea area) {
        if (area == eArea::UNDERWATER || area == eArea::CAVE) {
            resetCroc();
        }
    });
}

void jungleCroc::onDisable() {
    _fixedToken.reset();
    _switchToken.reset();
}

void jungleCroc::reset() {
    MRObject::reset();
    resetCroc();
}

void jungleCroc::resetCroc() {
    _active = true;
    if (animator) {
        animator->setTrigger(GameLogic::ResetHash);
    }
}

void jungleCroc::fixedUpdate() {
    if (!_active) {
        return;
    }
    // Only x is compared, with no lower bound: with the ape at x 10 and playerDistance 1.2, any x
    // below 11.2 snaps.
    if (gameObject().position().x < objectlinks::apePosition(game()).x + playerDistance) {
        if (animator) {
            animator->setTrigger(GameLogic::ActionHash);
        }
        _active = false;
        objectlinks::addStat(game(), Stats::CROCK_SNAPS, 1);
        onSnap.fire();
    }
}

}  // namespace mr
