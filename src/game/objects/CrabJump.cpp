/*
 * Runs one jump as a chain of steps that obstacleUpdate advances by at most one per call, with the
 * ape's distance starting both the rise and the fall. onInit records the start height that both
 * are measured against, so the object must already stand in its place by then. Looks, speed, sand
 * offset and the avoided flag are restored by reset alone.
 */
#include "game/objects/CrabJump.h"

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/objects/ObjectLinks.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

CrabJump::CrabJump(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void CrabJump::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("sandSpriteAnimator", sandName)
        .optional("crabStatic", crabStaticName)
        .optional("crabJump", crabJumpName)
        .optional("crabSound", _CrabSound);
}

void CrabJump::onAwake() {
    Obstacle::onAwake();
    sand = objectlinks::findInChildren(gameObject(), sandName);
    sandSpriteAnimator = sand ? sand->getComponent<SpriteAnimator>() : nullptr;
    crabStatic = objectlinks::findInChildren(gameObject(), crabStaticName);
    crabJump = objectlinks::findInChildren(gameObject(), crabJumpName);
    _sandLocalOrigin = sand ? sand->localPosition() : engine::Vec3{};
}

void CrabJump::reset() {
    Obstacle::reset();
    objectlinks::setActive(crabStatic, true);
    objectlinks::setActive(crabJump, false);
    _verticalSpeed = VERTICAL_SPEED;
    avoided = false;
    if (sand) {
        // holdSand shifts the sand's local offset during a jump, so a crab reset in mid-air would
        // otherwise keep its sand displaced.
        sand->setLocalPosition(_sandLocalOrigin);
    }
    _step = Step::Waiting;
}

void CrabJump::onInit() {
    _originalY = gameObject().position().y;
    _step = Step::Waiting;
}

void CrabJump::holdSand() {
    if (sand) {
        sand->setPosition(_originalSandPos);
    }
}

void CrabJump::obstacleUpdate(float dt) {
    const engine::Vec2 ape = apePosition();
    engine::Vec3 p = gameObject().position();
    switch (_step) {
        case Step::Waiting:
            if (p.x - ape.x < ACTIVATION_DISTANCE) {
                objectlinks::setActive(crabStatic, false);
                objectlinks::setActive(crabJump, true);
                playFastSound(_CrabSound);
                if (sandSpriteAnimator) {
                    sandSpriteAnimator->Play(0, false);
                }
                // Taken before the first move, while the sand still lies at its resting place.
                _originalSandPos = sand ? sand->position() : engine::Vec3{};
                _step = Step::Rising;
            }
            break;
        case Step::Rising:
            _verticalSpeed += _deltaVertical * dt;
            p.y += _verticalSpeed * dt;
            gameObject().setPosition(p);
            // The sand is a child and has just moved along with the crab, so it is put back after
            // setPosition, not before.
            holdSand();
            // Whichever limit comes first ends the rise. With steps of 1/60 s the crab peaks near
            // 1.28, below 1.3, so the speed test ends it; much finer steps reach 1.3 first.
            if (p.y - _originalY > CRAB_JUMP_HIGH || _verticalSpeed <= 0.0f) {
                _verticalSpeed = 0.0f;
                _step = Step::Holding;
            }
            break;
        case Step::Holding:
            if (p.x - ape.x < FALL_DISTANCE) {
                _step = Step::Falling;
            }
            break;
        case Step::Falling:
            _verticalSpeed += _deltaVertical * dt;
            p.y += _verticalSpeed * dt;
            if (p.y <= _originalY) {
                p.y = _originalY;
                _step = Step::Done;
            }
            gameObject().setPosition(p);
            holdSand();
            break;
        case Step::Done:
            break;
    }
    // Tested after the switch, so p already holds this frame's height. With the crab at y 1.0, an
    // ape at 1.5 or higher counts as over, a lower one as below.
    if (!avoided && ape.x - p.x > PASSED_DISTANCE && _collider && _collider->enabled()) {
        avoided = true;
        addStat(ape.y >= p.y + OVER_HEIGHT ? Stats::AVOIDED_OVER_JUMP_CRAB
                                           : Stats::AVOIDED_BELLOW_JUMP_CRAB,
                1);
    }
}

}  // namespace mr
