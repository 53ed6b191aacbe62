/*
 * Moves the falling rocket along with the ape and plays the crash. Enabling the object starts the
 * sideways movement, and startRocketFall then starts the animation or, without an animator, a
 * countdown. Either the animation event or the countdown leads to playCrashSound, which ends the
 * movement. Disabling drops both subscriptions.
 */
#include "game/objects/RocketFall.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/player/MainCharacter.h"

namespace mr {

namespace {

MainCharacter* findCharacter(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

}  // namespace

void RocketFall::readFields(engine::FieldReader& fields) {
    fields.optional("jungleRocket", jungleRocketName)
        .optional("beachRocket", beachRocketName)
        .optional("crashTime", crashTime);
}

// Finds the animator and the looks once. Each public entry that needs them calls this first, so
// they work before awake has run.
void RocketFall::resolve() {
    // The object manager may pick a look before the rocket was ever shown.
    if (_resolved) {
        return;
    }
    _resolved = true;
    animator = gameObject().getComponentInChildren<engine::Animator>();
    if (!jungleRocketName.empty()) {
        jungleRocket = gameObject().findChild(jungleRocketName);
    }
    if (!beachRocketName.empty()) {
        beachRocket = gameObject().findChild(beachRocketName);
    }
}

void RocketFall::awake() {
    resolve();
}

void RocketFall::onEnable() {
    _position = gameObject().position();
    falling = true;
    // A negative timer means that no countdown is running.
    _crashTimer = -1.0f;
    // The token tests prevent double subscriptions, which would move the rocket twice per update
    // or play the crash twice.
    if (auto* logic = game().find<GameLogic>(); logic && !_updateToken.active()) {
        _updateToken = logic->onUpdate.subscribe([this] { updateFall(); });
    }
    if (animator && !_animationToken.active()) {
        _animationToken = animator->onAnimationEvent.subscribe([this](const std::string& name) {
            if (name == CRASH_EVENT) {
                playCrashSound();
            }
        });
    }
}

void RocketFall::onDisable() {
    _updateToken.reset();
    _animationToken.reset();
    falling = false;
}

void RocketFall::startRocketFall() {
    resolve();
    if (animator) {
        animator->setTrigger(GameLogic::ActionHash);
    } else {
        // Enabling the object clears this timer, so the fall has to be started after the object is
        // enabled.
        _crashTimer = crashTime;
    }
}

void RocketFall::selectRocket(eArea area) {
    resolve();
    // Other areas have no look of their own, so the current one stays.
    if (area != eArea::JUNGLE && area != eArea::BEACH) {
        return;
    }
    const bool jungle = area == eArea::JUNGLE;
    if (jungleRocket) {
        jungleRocket->setActive(jungle);
    }
    if (beachRocket) {
        beachRocket->setActive(!jungle);
    }
}

void RocketFall::playCrashSound() {
    falling = false;
    // Clearing the timer keeps the countdown from firing again on the next update.
    _crashTimer = -1.0f;
    const MainCharacter* ape = findCharacter(game());
    if (ape && ape->links.playFastSound) {
        ape->links.playFastSound("RocketCrash");
    }
}

void RocketFall::updateFall() {
    const float dt = game().globals().customDt;
    // With 0.75 seconds and updates of 0.25 the crash comes on the third. A crashTime of 0 still
    // passes this test and crashes on the next update.
    if (_crashTimer >= 0.0f) {
        _crashTimer -= dt;
        if (_crashTimer <= 0.0f) {
            playCrashSound();
        }
    }
    if (!falling) {
        return;
    }
    const MainCharacter* ape = findCharacter(game());
    engine::Vec3 p = gameObject().position();
    // Just x is changed here; without an ape the rocket stays where it is.
    p.x += (ape ? ape->horizontalVelocity() : 0.0f) * dt;
    gameObject().setPosition(p);
}

}  // namespace mr
