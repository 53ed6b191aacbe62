/*
 * Offers the ape a ride while he touches the stream's own box, and decides on storing whether the
 * stream was avoided. _collided records a touch whether or not the ride was taken, while switching
 * the box off marks a taken ride; reset restores both.
 */
#include "game/objects/Stream.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"
#include "game/world/UnderWater.h"

namespace mr {

void Stream::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("streamSound", _streamSound);
}

void Stream::onAwake() {
    _collider = objectlinks::ownCollider(gameObject());
}

void Stream::reset() {
    MRObject::reset();
    if (_collider) {
        _collider->setEnabled(true);
    }
    _collided = false;
}

void Stream::onStore() {
    const auto* logic = game().find<GameLogic>();
    // A touch is enough to keep the series, even if hitStream refused the ride.
    if (!_collided && logic && logic->currentAreaType == eArea::UNDERWATER) {
        if (UnderWater* water = underwater::area(game())) {
            water->streamCounter = 0;
        }
        objectlinks::addStat(game(), Stats::AVOIDED_STREAMS, 1);
    }
    MRObject::onStore();
}

void Stream::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    onTriggerStay(self, other);
}

void Stream::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    // The pointer test comes first: it drops touches on other boxes and a null _collider before
    // enabled() is called.
    if (&self != _collider || !inUse || !_collider->enabled() ||
        !underwater::tagged(other, "Player")) {
        return;
    }
    if (!_collided) {
        objectlinks::playFastSound(game(), _streamSound);
    }
    _collided = true;
    MainCharacter* character = underwater::ape(game());
    if (!character) {
        return;
    }
    const engine::Vec3 p = gameObject().position();
    // A refusal leaves the box on, so the next stay asks again; switching it off keeps an accepted
    // ride from counting twice.
    if (character->hitStream(p.x, p.y)) {
        _collider->setEnabled(false);
        objectlinks::addStat(game(), Stats::GRABBED_STREAMS, 1);
        if (character->hasPiranaActive()) {
            objectlinks::addStat(game(), Stats::COLLISION_WITH_STREAMS_WITH_PIRANHA, 1);
        }
    }
}

}  // namespace mr
