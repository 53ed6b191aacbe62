/*
 * Waits until the ape is both past the crab and above it, then plays one arc through Rising and
 * Falling and stays Done until reset or onInit. The two looks are swapped at take-off and landing,
 * and the arc is measured from the height stored in onInit, so the object has to be placed before
 * that call.
 */
#include "game/objects/CrabStatic.h"

#include "engine/scene/SceneObject.h"
#include "game/objects/ObjectLinks.h"

namespace mr {

CrabStatic::CrabStatic(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void CrabStatic::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("crabStatic", crabStaticName)
        .optional("crabJump", crabJumpName)
        .optional("crabSound", _CrabSound);
}

void CrabStatic::onAwake() {
    Obstacle::onAwake();
    crabStatic = objectlinks::findInChildren(gameObject(), crabStaticName);
    crabJump = objectlinks::findInChildren(gameObject(), crabJumpName);
}

void CrabStatic::reset() {
    Obstacle::reset();
    objectlinks::setActive(crabStatic, true);
    objectlinks::setActive(crabJump, false);
    _verticalSpeed = VERTICAL_SPEED;
    _step = Step::Waiting;
}

void CrabStatic::onInit() {
    _originalY = gameObject().position().y;
    _step = Step::Waiting;
}

void CrabStatic::onPlayerHit(bool hasExtraLives) {
    Obstacle::onPlayerHit(hasExtraLives);
    objectlinks::setActive(crabJump, false);
    // Done also keeps the landing branch from running, which would show the resting crab again;
    // reset brings that look back.
    _step = Step::Done;
}

void CrabStatic::obstacleUpdate(float dt) {
    engine::Vec3 p = gameObject().position();
    switch (_step) {
        case Step::Waiting: {
            const engine::Vec2 ape = apePosition();
            // Both conditions must hold in the same frame: an ape that runs past at ground level
            // sets nothing off until he is more than 0.5 above the crab.
            if (ape.x > p.x + PASSED_DISTANCE && ape.y > p.y + OVER_HEIGHT) {
                objectlinks::setActive(crabStatic, false);
                objectlinks::setActive(crabJump, true);
                playFastSound(_CrabSound);
                _verticalSpeed = VERTICAL_SPEED;
                _step = Step::Rising;
            }
            break;
        }
        case Step::Rising:
            _verticalSpeed += _deltaVertical * dt;
            p.x += _horizontalSpeed * dt;
            p.y += _verticalSpeed * dt;
            gameObject().setPosition(p);
            // The speed is cleared so that the fall starts from rest. At 1/60 s per step the rise
            // takes 29 steps and the fall 28, which carries the crab 57 x 0.04 = 2.28 to the
            // right.
            if (p.y - _originalY > CRAB_JUMP_HIGH || _verticalSpeed <= 0.0f) {
                _verticalSpeed = 0.0f;
                _step = Step::Falling;
            }
            break;
        case Step::Falling:
            _verticalSpeed += _deltaVertical * dt;
            p.x += _horizontalSpeed * dt;
            p.y += _verticalSpeed * dt;
            if (p.y <= _originalY) {
                // The last step can overshoot the ground, so the height is clamped before the
                // position is written.
                p.y = _originalY;
                objectlinks::setActive(crabJump, false);
                objectlinks::setActive(crabStatic, true);
                _step = Step::Done;
            }
            gameObject().setPosition(p);
            break;
        case Step::Done:
            break;
    }
}

}  // namespace mr
