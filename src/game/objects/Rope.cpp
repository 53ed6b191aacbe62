/*
 * Swings a liana and hands it to the registered IRopeGrabber when it is touched. setRopeAngle
 * keeps the stored angle, the object's rotation and the shown frame together. Until jumpFromRope
 * sets _swinging, obstacleUpdate leaves the angle to outside callers; afterwards it moves the
 * angle until reset.
 */
#include "game/objects/Rope.h"

#include <cmath>

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

Rope::Rope(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void Rope::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("collider", colliderName).optional("spriteAnimator", spriteAnimatorName);
}

void Rope::onAwake() {
    Obstacle::onAwake();
    if (engine::SceneObject* c = objectlinks::findInChildren(gameObject(), colliderName)) {
        _collider = c->getComponent<engine::BoxTrigger>();  // the catching box
    }
    if (engine::SceneObject* s = objectlinks::findInChildren(gameObject(), spriteAnimatorName)) {
        spriteAnimatorRope = s->getComponent<SpriteAnimator>();
    } else {
        spriteAnimatorRope = spriteAnimator;
    }
}

void Rope::reset() {
    Obstacle::reset();
    _direction = 1;
    _swinging = false;
    setRopeAngle(START_ANGLE);
}

void Rope::setRopeAngle(float newAng) {
    _currentAng = newAng;
    gameObject().transform().localRotation = newAng;
    if (spriteAnimatorRope) {
        // Maps -65 to 65 degrees onto positions 0 to 1: the start angle gives -45 / 130 + 0.5,
        // about 0.15.
        spriteAnimatorRope->PlayFrameByPos(0, newAng / ANIMATION_ANGLE_RANGE + 0.5f);
    }
}

void Rope::jumpFromRope() {
    _direction = 1;
    _swinging = true;
}

engine::Vec2 Rope::getPos() const {
    const engine::Vec3 p = gameObject().position();
    return {p.x, p.y};
}

void Rope::onPlayerTouch() {
    // Switching the box off below makes this test drop later touches, so a grab is counted once.
    if (_collider && !_collider->enabled()) {
        return;
    }
    if (auto* grabber = game().find<IRopeGrabber>()) {
        grabber->PickRope(*this);
    }
    if (_collider) {
        _collider->setEnabled(false);
    }
    addStat(Stats::GRABBED_ROPES, 1);
    playFastSound("SwingVine");
}

void Rope::obstacleUpdate(float dt) {
    if (!_swinging) {
        return;
    }
    // The step shrinks towards 65 degrees: with dt at 1/60 it is 10 degrees at angle 0 and about
    // 0.77 at 60.
    const float step = dt * static_cast<float>(_direction) *
                       ((ROPE_ANGLE_LIMIT - std::fabs(_currentAng)) / ROPE_ANGLE_LIMIT) *
                       SWING_SPEED;
    float angle = _currentAng + step;
    if (std::fabs(step) < SWING_MIN_STEP && std::fabs(angle) >= SWING_TURN_ANGLE) {
        // The old direction picks the side, so the flip has to come after it.
        angle = SWING_TURN_ANGLE * static_cast<float>(_direction);
        _direction = -_direction;
    }
    setRopeAngle(angle);
}

}  // namespace mr
