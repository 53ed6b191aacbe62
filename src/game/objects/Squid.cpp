/*
 * Runs a squid as a state machine: squidUpdate leaves Waiting for Swimming or Circling once the
 * ape is near, and a touch by him that does not destroy the squid leads to Inked, which ends in
 * the pool. The steps share _timer with different meanings: wave phase, time since the last kick,
 * time since the hit. _position is the working copy that placeNode writes to the object, keeping
 * its z. The update subscription is held from onEnable to onDisable, the turtle one from onInit to
 * onStore.
 */
#include "game/objects/Squid.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"
#include "game/world/UnderWater.h"

namespace mr {

namespace {
constexpr float DEG = 57.29577951308232f;
}

void Squid::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    // The default goes in before the optional read, so a template that names its own ink overrides
    // it.
    inkParticle.name = "InkSquid";
    fields.optional("circleMovement", circleMovement)
        .optional("rotatingNode", rotatingNodeName)
        .optional("inkParticle", inkParticle.name);
}

void Squid::onAwake() {
    rotatingNode = objectlinks::findInChildren(gameObject(), rotatingNodeName);
}

void Squid::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onUpdate.subscribe([this] { squidUpdate(game().globals().customDt); });
    }
}

void Squid::onDisable() {
    _updateToken.reset();
}

float Squid::nodeRotation() const {
    const engine::SceneObject& o = rotatingNode ? *rotatingNode : gameObject();
    return o.transform().localRotation;
}

void Squid::turnNode(float degrees) {
    engine::SceneObject& o = rotatingNode ? *rotatingNode : gameObject();
    o.transform().localRotation = degrees;
}

void Squid::placeNode() {
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void Squid::reset() {
    MRObject::reset();
    _velocity = {};
    _timer = 0.0f;
    _canHitPlayer = true;
    _currentAngle = game().rng().range(0.0f, 360.0f);
    _angularVelocity = ANGULAR_START;
    _step = Step::Waiting;
    turnNode(circleMovement ? _currentAngle : 0.0f);
    // Resolved once and kept for later uses; with no particle manager found, the next reset tries
    // again.
    if (!_inkResolved) {
        if (auto* particles = underwater::particles(game())) {
            particles->resolve(inkParticle);
            _inkResolved = true;
        }
    }
}

void Squid::onInit() {
    engine::Vec3 p = gameObject().position();
    // Only a swimmer is moved to its height above the sea bed; a circling squid keeps its given
    // place as the centre of its circle.
    if (!circleMovement) {
        p.y = underwater::seaBed(game()) + SWIM_HEIGHT;
        gameObject().setPosition(p);
    }
    _position = {p.x, p.y};
    _originalHeight = p.y;
    _originalPosition = _position;
    if (UnderWater* water = underwater::area(game())) {
        _turtleToken = water->onTurtleEnd.subscribe([this] { turtleEnd(); });
    }
}

void Squid::onStore() {
    _turtleToken.reset();
    MRObject::onStore();
}

void Squid::squidUpdate(float dt) {
    if (!inUse) {
        return;
    }
    switch (_step) {
        case Step::Waiting:
            if (_position.x >= underwater::apePosition(game()).x + START_DISTANCE) {
                return;
            }
            if (circleMovement) {
                // Starting at 0.21 of the 0.51 s interval brings the first kick after about 0.30
                // s; until then the squid turns at the decaying start speed set in reset.
                _timer = CIRCLE_START_TIMER;
                _step = Step::Circling;
            } else {
                _velocity = {SWIM_SPEED, 0.0f};
                _step = Step::Swimming;
            }
            return;
        case Step::Swimming:
            _timer += dt;
            // One wave takes 2 * pi * 0.6, about 3.77 s. The height is worked out afresh from
            // _originalHeight, so frame errors do not add up, and _velocity.y is 0 here.
            _position.y = _originalHeight + std::sin(_timer / SQUID_FREQUENCY) * WAVE_AMPLITUDE;
            // At the start atan(1) is 45 degrees, so the node stands at -45; at a crest it is at
            // -90 and midway down at -135.
            turnNode(std::atan(std::cos(_timer / SQUID_FREQUENCY)) * DEG - 90.0f);
            _position += _velocity * dt;
            placeNode();
            return;
        case Step::Circling:
            // The exponent makes the decay independent of the frame rate: one frame of 1/30 s
            // gives 0.81, the same as two of 1/60 s. The kick follows the decay, so its first
            // frame turns at the full 660.
            _angularVelocity *= std::pow(ANGULAR_DECAY, 60.0f * dt);
            _timer += dt;
            if (_timer >= SQUID_ANIM_LENGTH) {
                _timer = 0.0f;
                _angularVelocity = ANGULAR_KICK;
            }
            _currentAngle += _angularVelocity * dt;
            turnNode(_currentAngle);
            _position = _originalPosition +
                        engine::Vec2{std::cos(_currentAngle / DEG), std::sin(_currentAngle / DEG)} *
                            SQUID_ROTATION_LENGTH;
            placeNode();
            return;
        case Step::Inked:
            _timer += dt;
            _position += _velocity * dt;
            placeNode();
            if (_timer >= SQUID_DEATH_TIME) {
                StoreIntoPool();
            }
            return;
    }
}

void Squid::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    if (!inUse) {
        return;
    }
    if (underwater::tagged(other, "Player")) {
        // Stays false from the inking until reset, so he is inked once. The crocodile branch does
        // not test it, so a drifting squid can still be destroyed there.
        if (!_canHitPlayer) {
            return;
        }
        MainCharacter* character = underwater::ape(game());
        const bool destroyed = character && character->hitWaterSquid(_position.x, _position.y);
        if (!destroyed) {
            turnNode(-90.0f);
            _canHitPlayer = false;
            // A desired speed of 5 gives 5 * 1.3 + 1.2 = 7.7; with y at 0 the squid drifts at the
            // height of the hit.
            _velocity = {underwater::apeDesiredSpeed(game()) * DRIFT_FACTOR + DRIFT_EXTRA, 0.0f};
            if (auto* particles = underwater::particles(game())) {
                particles->addParticle(inkParticle, gameObject().position(), nullptr);
            }
            objectlinks::playFastSound(game(), "SquidHit");
            // The timer still holds swimming or circling time, which would cut the 3.33 s short.
            _timer = 0.0f;
            _step = Step::Inked;
        } else {
            if (auto* particles = underwater::particles(game())) {
                particles->releaseSquid(gameObject().position());
            }
            StoreIntoPool();
        }
    } else if (underwater::tagged(other, "Crocodile")) {
        underwater::hitCrocodile(game());
        if (auto* particles = underwater::particles(game())) {
            particles->releaseSquid(gameObject().position());
        }
        StoreIntoPool();
    }
}

void Squid::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    // The ape is tested again while he stays inside; the crocodile is hit on entering only.
    if (underwater::tagged(other, "Player")) {
        onTriggerEnter(self, other);
    }
}

void Squid::turtleEnd() {
    if (!inUse) {
        return;
    }
    objectlinks::addStat(game(), Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
    // The destruction counts out of view too; only the particles depend on the camera.
    if (underwater::withinView(game(), _position.x)) {
        if (auto* particles = underwater::particles(game())) {
            particles->releaseSquid(gameObject().position());
        }
    }
    StoreIntoPool();
}

}  // namespace mr
