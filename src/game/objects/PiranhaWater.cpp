/*
 * Drives one underwater piranha as a small state machine: it waits off screen, then either bobs in
 * place or swims in from behind. The pool calls reset() to draw a random bob and set visibility,
 * then places the object, then calls onInit() to take that place as the centre of the bob. While
 * the object is enabled, GameLogic's update event feeds piranhaUpdate(), which writes the position
 * through place(). Contact with the ape or a crocodile, or the end of the turtle, stores the
 * piranha back into the pool.
 */
#include "game/objects/PiranhaWater.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"
#include "game/world/SpriteAnimator.h"
#include "game/world/UnderWater.h"

namespace mr {

namespace {
constexpr float FAR_METERS = 1000.0f;
}

void PiranhaWater::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("model", modelName).optional("bitingSound", _bitingGorilla);
}

void PiranhaWater::onAwake() {
    model = objectlinks::findInChildren(gameObject(), modelName);
    spriteAnimator = gameObject().getComponentInChildren<SpriteAnimator>();
    _collider = objectlinks::ownCollider(gameObject());
}

void PiranhaWater::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        // The callback captures this, so the token ties it to the enabled state: onDisable() drops
        // it and no update reaches a disabled piranha.
        _updateToken =
            logic->onUpdate.subscribe([this] { piranhaUpdate(game().globals().customDt); });
    }
}

void PiranhaWater::onDisable() {
    _updateToken.reset();
}

bool PiranhaWater::colliderOn() const {
    return _collider && _collider->enabled();
}

bool PiranhaWater::modelShown() const {
    // A piranha without a model child counts as shown.
    return model ? model->activeSelf() : true;
}

void PiranhaWater::play(int anim, int frames) {
    if (spriteAnimator) {
        // The start frame is random, so piranhas that begin the same animation together do not
        // move in step.
        spriteAnimator->ForcePlay(anim, true, game().rng().range(0, frames));
    }
}

void PiranhaWater::reset() {
    MRObject::reset();
    _timer = 0.0f;
    _velocity = {};
    auto& rng = game().rng();
    _frequency = rng.range(0.16f, 0.28f);
    _amplitude = rng.range(0.1f, 0.2f);
    // The timer is divided by the frequency inside the sine, so this start value gives a phase
    // between 0 and 6 radians, nearly a full circle. A larger frequency value means a slower bob:
    // 0.2 gives a period of about 1.26 s.
    _timer = rng.range(0.0f, 6.0f * _frequency);
    _bitting = false;
    _decelerateTimer = 0.0f;
    _step = Step::Waiting;
    // One from behind starts hidden and without a collider, since its spawn point only marks where
    // the camera must get to before it appears.
    if (fromBehind()) {
        // Far into the run the bob becomes both wider and slower. The timer keeps the value drawn
        // above.
        if (underwater::meters(game()) > FAR_METERS) {
            _amplitude = rng.range(0.33f, 0.5f);
            _frequency = rng.range(0.34f, 0.5f);
        }
        if (_collider) {
            _collider->setEnabled(false);
        }
        objectlinks::setActive(model, false);
        _inBackground = true;
    } else {
        if (_collider) {
            _collider->setEnabled(true);
        }
        objectlinks::setActive(model, true);
        _inBackground = false;
        play(1, 16);
    }
}

void PiranhaWater::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _originalHeight = p.y;
    // Starting on the sine curve avoids a jump in height at the first update. It needs the timer,
    // amplitude and frequency that reset() has drawn.
    _position.y = _originalHeight + _amplitude * std::sin(_timer / _frequency);
    place();
    if (UnderWater* water = underwater::area(game())) {
        _turtleToken = water->onTurtleEnd.subscribe([this] { turtleEnd(); });
    }
}

void PiranhaWater::onStore() {
    _turtleToken.reset();
    MRObject::onStore();
}

void PiranhaWater::place() {
    // Only x and y are driven here; z keeps the depth the object already has.
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void PiranhaWater::piranhaUpdate(float dt) {
    if (!inUse) {
        return;
    }
    if (_step == Step::Waiting) {
        // Until the right edge of the camera passes the spawn x, nothing moves and the timer
        // stands still.
        if (_position.x >= underwater::cameraRight(game())) {
            return;
        }
        if (fromBehind()) {
            objectlinks::setActive(model, true);
            // The spawn x has served as the trigger and is now replaced by the left edge of the
            // view.
            _position.x = underwater::cameraLeft(game());
            play(0, 10);
            _step = Step::FromBehind;
        } else {
            _step = Step::Bobbing;
        }
    }
    const float apeX = underwater::apePosition(game()).x;
    _timer += dt;
    if (_step == Step::Bobbing) {
        // The difference is signed, so the test also holds once the ape has passed the piranha.
        // With the piranha at x 20, the jaws open when the ape reaches 15.
        if (!_bitting && _position.x - apeX <= BITE_DISTANCE) {
            _bitting = true;
            play(2, 16);
        }
    } else {
        const float desired = underwater::apeDesiredSpeed(game());
        if (!_bitting) {
            // The speed follows the ape's desired speed in each update. If that is 10, the piranha
            // overtakes at 12.4, falls back at 8.2 and finally at 4.6.
            _velocity.x = desired + OVERTAKE_SPEED;
            if (_position.x - apeX > TURN_DISTANCE) {
                _bitting = true;
                _decelerateTimer = DECELERATE_TIME;
                _velocity.x = desired - FIRST_FALL_BACK;
                // The collider comes on only with the turn, so the piranha passes the ape in the
                // background without touching him.
                if (_collider) {
                    _collider->setEnabled(true);
                }
                play(2, 16);
                _inBackground = false;
            }
        } else {
            _decelerateTimer -= dt;
            _velocity.x = _decelerateTimer > 0.0f ? desired - FIRST_FALL_BACK : desired - FALL_BACK;
        }
        _position.x += _velocity.x * dt;
    }
    _position.y = _originalHeight + _amplitude * std::sin(_timer / _frequency);
    place();
}

void PiranhaWater::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    // A stored piranha may still get contact calls; this keeps one piranha from hitting twice.
    if (!inUse) {
        return;
    }
    if (underwater::tagged(other, "Player")) {
        if (MainCharacter* character = underwater::ape(game())) {
            character->hitWaterPiranha(_position.x, _position.y);
        }
        StoreIntoPool();
        objectlinks::playFastSound(game(), "UnderwaterPiranhaHit");
        objectlinks::playFastSound(game(), _bitingGorilla);
    } else if (underwater::tagged(other, "Crocodile")) {
        underwater::hitCrocodile(game());
        if (auto* particles = underwater::particles(game())) {
            particles->addDeadPiranha(gameObject().position());
        }
        StoreIntoPool();
    }
}

void PiranhaWater::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    if (underwater::tagged(other, "Player")) {
        // A contact that is first seen as an ongoing overlap counts as a hit too. Once the piranha
        // is stored, the inUse test above ends the repeats.
        onTriggerEnter(self, other);
    }
}

void PiranhaWater::turtleEnd() {
    if (!inUse) {
        return;
    }
    // The destroyed obstacle is counted even when it is off screen or in the background; only the
    // particles need it to be visible in the foreground.
    objectlinks::addStat(game(), Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
    if (underwater::withinView(game(), _position.x) && !_inBackground) {
        if (auto* particles = underwater::particles(game())) {
            particles->addDeadPiranha(gameObject().position());
        }
    }
    StoreIntoPool();
}

}  // namespace mr
