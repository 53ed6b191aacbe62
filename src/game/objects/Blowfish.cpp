/*
 * Swims a blowfish that puffs up as the ape gets near and dies on touching the player or the
 * crocodile, or when a turtle ride ends in view. _step selects between live swimming and the drift
 * after death; die() switches it, and the update stores the fish when DEATH_TIME is over.
 * currentColor picks the matching live and dead looks, and showLook keeps _animator on the visible
 * one.
 */
#include "game/objects/Blowfish.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"
#include "game/world/SpriteAnimator.h"
#include "game/world/UnderWater.h"

namespace mr {

void Blowfish::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("colors", colors, 1, MAX_COLORS)
        .optional("useWavePattern", useWavePattern)
        .optional("wavePatternUp", wavePatternUp)
        .optional("deadSound", _deadSound);
}

void Blowfish::onAwake() {
    for (int i = 0; i < colors; ++i) {
        const std::string n = std::to_string(i);
        // Children are numbered from zero: two colors use Look0, Dead0, Look1 and Dead1. A missing
        // look leaves a null entry.
        _idle[i] = objectlinks::findInChildren(gameObject(), "Look" + n);
        _deadLook[i] = objectlinks::findInChildren(gameObject(), "Dead" + n);
        _animators[i] = _idle[i] ? _idle[i]->getComponent<SpriteAnimator>() : nullptr;
    }
    currentColor = 0;
    showLook(0);
}

engine::SceneObject* Blowfish::idleModel(int look) const {
    return look >= 0 && look < colors ? _idle[look] : nullptr;
}

engine::SceneObject* Blowfish::deadModel(int look) const {
    return look >= 0 && look < colors ? _deadLook[look] : nullptr;
}

// Hiding every dead look restores a reused fish. The index isn't checked here, so callers must
// pass one from 0 to colors - 1.
void Blowfish::showLook(int look) {
    for (int i = 0; i < colors; ++i) {
        objectlinks::setActive(_idle[i], i == look);
        objectlinks::setActive(_deadLook[i], false);
    }
    _animator = _animators[look];
}

void Blowfish::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onUpdate.subscribe([this] { blowfishUpdate(game().globals().customDt); });
    }
}

void Blowfish::onDisable() {
    _updateToken.reset();
}

void Blowfish::reset() {
    MRObject::reset();
    _timer = 0.0f;
    _velocity = {SPEED, 0.0f};
    const int look = game().rng().range(0, colors);
    if (look != currentColor) {
        currentColor = look;
    }
    if (useWavePattern) {
        // While the fish lives, _timer is the wave's clock, and its start value decides which way
        // the wave sets off.
        _timer = wavePatternUp ? 0.0f : WAVE_DOWN_START;
    }
    inflating = false;
    _inflated = false;
    _dead = false;
    // Must come before the animation starts, since it selects the animator.
    showLook(currentColor);
    if (_animator) {
        _animator->ForcePlay(0, true, game().rng().range(0, 18));
    }
    _step = Step::Active;
}

void Blowfish::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _originalHeight = p.y;
    if (UnderWater* water = underwater::area(game())) {
        // Taken at each placement and dropped in onStore, so a pooled fish doesn't react to a
        // turtle ride's end.
        _turtleToken = water->onTurtleEnd.subscribe([this] { turtleEnd(); });
    }
}

void Blowfish::onStore() {
    _turtleToken.reset();
    MRObject::onStore();
}

void Blowfish::blowfishUpdate(float dt) {
    if (!inUse) {
        return;
    }
    // A dead fish drifts on at its swimming velocity, without the wave or the depth limits.
    if (_step == Step::Dead) {
        _timer += dt;
        _position += _velocity * dt;
        gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
        if (_timer >= DEATH_TIME) {
            StoreIntoPool();
        }
        return;
    }
    if (!_inflated) {
        // The difference is signed, so a fish already behind the ape puffs up too.
        if (!inflating && _position.x - underwater::apePosition(game()).x <= INFLATE_DISTANCE) {
            if (_animator) {
                _animator->ForcePlay(1, false, 0);
            }
            inflating = true;
        } else if (inflating && (!_animator || !_animator->playing)) {
            if (_animator) {
                _animator->ForcePlay(2, true, game().rng().range(0, 20));
            }
            _inflated = true;
        }
    }
    if (useWavePattern) {
        _timer += dt;
        // BLOWFISH_FREQUENCY is a divisor here, so a larger value makes the wave slower.
        _position.y = _originalHeight + std::sin(_timer / BLOWFISH_FREQUENCY) * WAVE_AMPLITUDE;
    }
    _position += _velocity * dt;
    const float bed = underwater::seaBed(game());
    // Applied after the wave, so a swing beyond the band is flattened at its edge.
    _position.y = std::clamp(_position.y, bed, bed + underwater::BAND_HEIGHT);
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void Blowfish::die() {
    _dead = true;
    objectlinks::setActive(_idle[currentColor], false);
    objectlinks::setActive(_deadLook[currentColor], true);
    // The timer may hold wave time; left as it was, it could end the death drift at once.
    _timer = 0.0f;
    _step = Step::Dead;
}

void Blowfish::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    // A dead fish stays in use while it drifts, so this check keeps it from hitting twice.
    if (_dead || !inUse) {
        return;
    }
    if (underwater::tagged(other, "Player")) {
        if (MainCharacter* character = underwater::ape(game())) {
            character->hitWaterBlowfish();
        }
        objectlinks::playFastSound(game(), _deadSound);
        die();
    } else if (underwater::tagged(other, "Crocodile")) {
        underwater::hitCrocodile(game());
        die();
        objectlinks::playFastSound(game(), _deadSound);
    }
}

void Blowfish::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    // Only the player is tried again during an overlap; the crocodile counts on entry alone.
    if (underwater::tagged(other, "Player")) {
        onTriggerEnter(self, other);
    }
}

void Blowfish::turtleEnd() {
    if (!inUse) {
        return;
    }
    // Counted for a fish in use whether or not it is in view. In view it dies with sound and
    // drift; elsewhere it goes straight to the pool, as nobody would see that.
    objectlinks::addStat(game(), Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
    if (underwater::withinView(game(), _position.x)) {
        if (!_dead) {
            objectlinks::playFastSound(game(), _deadSound);
            die();
        }
    } else {
        StoreIntoPool();
    }
}

}  // namespace mr
