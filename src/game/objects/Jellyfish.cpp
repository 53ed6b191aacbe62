/*
 * Moves a pooled jellyfish from its own copy of position and velocity, and stores it on a hit or
 * when the turtle event fires. The frame subscription lasts while the component is enabled, the
 * turtle one from onInit to onStore. The update and the hit handling check inUse first, so a
 * stored jellyfish neither moves nor stings.
 */
#include "game/objects/Jellyfish.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"
#include "game/world/UnderWater.h"

namespace mr {

void Jellyfish::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("suckingSound", _sucking);
}

void Jellyfish::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onUpdate.subscribe([this] { jellyfishUpdate(game().globals().customDt); });
    }
}

void Jellyfish::onDisable() {
    _updateToken.reset();
}

void Jellyfish::reset() {
    MRObject::reset();
    // The sideways speed is set only here; the update changes just the vertical part.
    _velocity = {SPEED, 0.0f};
    _changeDirectionTimer = 0.0f;
}

void Jellyfish::onInit() {
    // The object is placed before onInit, so its position is copied here; from then on the copy
    // drives the object.
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    if (UnderWater* water = underwater::area(game())) {
        _turtleToken = water->onTurtleEnd.subscribe([this] { turtleEnd(); });
    }
}

void Jellyfish::onStore() {
    _turtleToken.reset();
    MRObject::onStore();
}

void Jellyfish::jellyfishUpdate(float dt) {
    if (!inUse) {
        return;
    }
    // The timer also runs off screen, so it is already spent when the jellyfish comes into view
    // and the first pulse follows at once.
    _changeDirectionTimer -= dt;
    if (_position.x < underwater::cameraRight(game())) {
        // The power keeps the fade independent of the frame rate: a dt of 1/60 gives 0.94, a dt of
        // 1/30 gives 0.94 * 0.94 = 0.8836.
        _velocity.y *= std::pow(DECAY, 60.0f * dt);
        if (_changeDirectionTimer <= 0.0f) {
            _changeDirectionTimer = PULSE_TIME;
            _velocity.y =
                underwater::apePosition(game()).y >= _position.y ? PULSE_SPEED : -PULSE_SPEED;
        }
    }
    _position += _velocity * dt;
    const float bed = underwater::seaBed(game());
    _position.y = std::clamp(_position.y, bed - BELOW_BED, bed + underwater::BAND_HEIGHT);
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void Jellyfish::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    if (!inUse) {
        return;
    }
    if (underwater::tagged(other, "Player")) {
        if (MainCharacter* character = underwater::ape(game())) {
            character->hitWaterJellyFish(_position.x, _position.y);
        }
        StoreIntoPool();
        objectlinks::playFastSound(game(), "JellyFishHit");
        objectlinks::playFastSound(game(), _sucking);
    } else if (underwater::tagged(other, "Crocodile")) {
        underwater::hitCrocodile(game());
        if (auto* particles = underwater::particles(game())) {
            particles->releaseJellyfish(gameObject().position());
        }
        StoreIntoPool();
    }
}

void Jellyfish::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    if (underwater::tagged(other, "Player")) {
        // Enter ignores contacts while out of use, so a lasting contact is tried again here.
        onTriggerEnter(self, other);
    }
}

void Jellyfish::turtleEnd() {
    if (!inUse) {
        return;
    }
    objectlinks::addStat(game(), Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
    // The statistic counts jellyfish off screen too; only the burst depends on the view.
    if (underwater::withinView(game(), _position.x)) {
        if (auto* particles = underwater::particles(game())) {
            particles->releaseJellyfish(gameObject().position());
        }
    }
    StoreIntoPool();
}

}  // namespace mr
