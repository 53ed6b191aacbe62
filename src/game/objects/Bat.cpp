/*
 * Slows the ape on contact, then trails him while m_endingTime runs down; reset sets it to -1,
 * which leaves the swarm idle.
 */
#include "game/objects/Bat.h"

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/player/IMainCharacter.h"

namespace mr {

Bat::Bat(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void Bat::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("batHitSound", _batHitSound).optional("batsEndingTime", batsEndingTime);
}

void Bat::reset() {
    Obstacle::reset();
    m_endingTime = -1.0f;
}

void Bat::onPlayerHit(bool) {
    if (_collider) {
        // With its box off, the clinging swarm can't hit again.
        _collider->setEnabled(false);
    }
    m_endingTime = batsEndingTime;
    if (auto* character = mainCharacter()) {
        character->slowHit(BAT_SLOW);
    }
    playFastSound(_batHitSound);
    addStat(Stats::COLLISION_WITH_BATS, 1);
}

void Bat::obstacleUpdate(float dt) {
    if (m_endingTime <= 0.0f) {
        return;
    }
    m_endingTime -= dt;
    const engine::Vec2 ape = apePosition();
    engine::Vec3 p = gameObject().position();
    // It follows only forwards. At dt = 1/60 the height closes 12 / 60 = 0.2 of the gap, so 1
    // becomes 0.8.
    if (ape.x > p.x) {
        p.x = ape.x;
        p.y += (ape.y - p.y) * FOLLOW_RATE * dt;
        gameObject().setPosition(p);
    }
}

}  // namespace mr
