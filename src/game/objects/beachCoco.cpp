/*
 * Drops a coconut when the camera comes near and lands it on the first platform or ground it
 * meets. obstacleUpdate takes it from Waiting to Falling, hitSomething from Falling to Landed, and
 * it rests there until reset or onInit. _position is the working copy of x and y; z is read from
 * the object at each move.
 */
#include "game/objects/beachCoco.h"

#include <algorithm>

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

beachCoco::beachCoco(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void beachCoco::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("distanceToActivate", distanceToActivate)
        .optional("fallSound", _fallSound)
        .optional("cocoSpriteAnimator", cocoSpriteAnimatorName);
}

void beachCoco::onAwake() {
    Obstacle::onAwake();
    engine::SceneObject* s = objectlinks::findInChildren(gameObject(), cocoSpriteAnimatorName);
    // The fallback applies only when the named child is not found; a child without a
    // SpriteAnimator leaves the pointer null, which the landing checks for.
    _cocoSpriteAnimator = s ? s->getComponent<SpriteAnimator>() : spriteAnimator;
}

void beachCoco::reset() {
    Obstacle::reset();
    _velocity = {};
    _step = Step::Waiting;
}

void beachCoco::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _velocity = {};
    _step = Step::Waiting;
}

float beachCoco::activationX() const {
    const auto* camera = game().find<MRCamera>();
    const IMainCharacter* character = mainCharacter();
    const float speed = character ? character->getDesiredVelocity() : 0.0f;
    const float center = camera ? camera->cameraCenterX : 0.0f;
    const float right = camera ? camera->cameraRight : 0.0f;
    // The lead grows with the ape's speed: at SPEED_SCALE it is exactly distanceToActivate, at
    // half of that half the distance. The maximum keeps the line from lying inside the right edge,
    // so a coconut left of that edge starts at once.
    return std::max(right, center + speed / SPEED_SCALE * distanceToActivate);
}

void beachCoco::obstacleUpdate(float dt) {
    switch (_step) {
        case Step::Waiting:
            if (gameObject().position().x < activationX()) {
                _step = Step::Falling;
                playFastSound(_fallSound);
            }
            break;
        case Step::Falling: {
            // Velocity is updated before position, so the first frame already moves it.
            _velocity.y += _gravity * dt;
            _position += _velocity * dt;
            const float z = gameObject().position().z;
            gameObject().setPosition({_position.x, _position.y, z});
            break;
        }
        case Step::Landed:
            break;
    }
}

void beachCoco::hitSomething(engine::BoxTrigger& collider) {
    // Contacts before the fall or after the landing are ignored, so the crash sound and animation
    // run once per fall.
    if (_step != Step::Falling) {
        return;
    }
    const std::string& tag = collider.gameObject().tag();
    if (tag != "Platform" && tag != "GroundPlatform") {
        return;
    }
    // Placed by the platform's top, not by where the contact was noticed, so a fast fall does not
    // leave it sunk in.
    _position.y = objectlinks::top(collider) + _landingOffset;
    _velocity = {};
    _step = Step::Landed;
    const float z = gameObject().position().z;
    gameObject().setPosition({_position.x, _position.y, z});
    playFastSound(_crashSound);
    if (_cocoSpriteAnimator) {
        _cocoSpriteAnimator->Play(0, false);
    }
}

}  // namespace mr
