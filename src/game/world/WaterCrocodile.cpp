/*
 * Chases the ape under water and times the attacks on him. Enabling resets the whole chase state
 * and subscribes updateWaterCrocodile(). Each update picks a desired speed, tests for a catch,
 * moves, eases the real speed towards the desired one, follows the ape's height and finally
 * delivers a bite that is due. The three attack kinds share _attacking and _attackingTimer, so
 * starting one restarts the clock for them all. Position and velocity live in this class, and the
 * scene object is only placed from them at the end of an update.
 */
#include "game/world/WaterCrocodile.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ParticleManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/world/UnderWater.h"

namespace mr {

void WaterCrocodile::readFields(engine::FieldReader& fields) {
    fields.optional("headX", _headPosition[0]).optional("headY", _headPosition[1]);
}

void WaterCrocodile::onAwake() {
    _animator = gameObject().getComponentInChildren<engine::Animator>();
    // Hit sparks become its children while they play: room for a burst of them.
    gameObject().reserveChildren(gameObject().children().size() + UnderWater::CROCODILE_SPARK_ROOM);
}

void WaterCrocodile::onEnable() {
    resetCrocodile();
    if (auto* logic = game().instance<GameLogic>()) {
        _gameUpdateToken = logic->onGameUpdate.subscribe([this] { updateWaterCrocodile(); });
    }
}

void WaterCrocodile::onDisable() {
    _gameUpdateToken.reset();
}

MainCharacter* WaterCrocodile::mainCharacter() const {
    const auto* logic = game().find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

float WaterCrocodile::meters() const {
    const auto* logic = game().find<GameLogic>();
    return logic ? logic->meters : 0.0f;
}

void WaterCrocodile::fire(int trigger) const {
    if (_animator) {
        _animator->setTrigger(trigger);
    }
}

void WaterCrocodile::playFastSound(std::string_view sound) const {
    const MainCharacter* character = mainCharacter();
    if (character && character->links.playFastSound) {
        character->links.playFastSound(sound);
    }
}

// Clears everything that belongs to one chase. _bitesDone is left alone, so it keeps counting
// across visits.
void WaterCrocodile::resetCrocodile() {
    _velocity = {};
    setVisible(false);
    const auto* camera = game().find<MRCamera>();
    _position = {(camera ? camera->cameraCenterX : 0.0f) - START_CAMERA_DISTANCE, 0.0f};
    setVelocity(0.0f);
    _attacking = false;
    _finalAttacking = false;
    _canDistanceAttackAgain = true;
    _onScreenMode = false;
    _boosted = false;
    _enteredDangerZone = false;
    _attackingTimer = 0.0f;
    _ignoreHitTimer = 0.0f;
    _desiredVelocity = 0.0f;
    _timeToAttackTheAir = TIME_FOR_BITING;  // snaps at the air on its first frame
}

// Only the change from visible to hidden fires the swim trigger, so hiding twice doesn't fire it
// again.
void WaterCrocodile::setVisible(bool visible) {
    const bool was = _visible;
    _visible = visible;
    if (was && !visible) {
        fire(SwimTrigger);
    }
}

// checkFinalAttack() calls this on every frame the ape is within reach. Without the early return
// the timer would go back to 0 each time and never get to BITE_TIME, and the bite statistic would
// grow every frame.
void WaterCrocodile::finalAttack() {
    if (_finalAttacking) {
        return;
    }
    _finalAttacking = true;
    _attacking = true;
    _attackingTimer = 0.0f;
    fire(AttackTrigger);
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(Stats::CROCK_BITES, 1);
    }
}

void WaterCrocodile::attack() {
    _attacking = true;
    _attackingTimer = 0.0f;
    fire(AttackTrigger);
}

void WaterCrocodile::bites() {
    _attacking = true;
    _attackingTimer = 0.0f;
    fire(BiteTrigger);
}

// There is no limit on how far behind the crocodile the ape may be. With the crocodile at x 10, an
// ape at 10.5 is caught if their heights differ by at most 0.4, unless he rides a turtle.
bool WaterCrocodile::checkFinalAttack() {
    const MainCharacter* character = mainCharacter();
    if (!character) {
        return false;
    }
    const engine::Vec2 ape = character->getPosition();
    const bool onTurtle = character->getPlayerState() == PlayerState::Turtle;
    if (ape.x < _position.x + CROCODILE_GORILA_MARGIN &&
        std::fabs(_position.y - ape.y) <= FINAL_ATTACK_HEIGHT && !onTurtle) {
        finalAttack();
        return true;
    }
    return false;
}

// Sets the speed to aim for by the distance behind the camera centre. With an ape's desired speed
// of 5 that is 5.048 when less than 5 behind, 5.948 from there to 6.4, and 11.048 beyond. On a
// turtle it is 7.2 at any distance. _onScreenMode, which collideWithWaterEnemy() needs before it
// slows the crocodile, is true only in the first case.
void WaterCrocodile::updateDesiredVelocity(float) {
    const MainCharacter* character = mainCharacter();
    const float desired = character ? character->getDesiredVelocity() : 0.0f;
    const bool onTurtle = character && character->getPlayerState() == PlayerState::Turtle;
    const auto* camera = game().find<MRCamera>();
    const float c = camera ? camera->cameraCenterX : 0.0f;
    float v = onTurtle ? desired : desired + CROCODILE_ONSCREEN_ACCELERATION;
    _onScreenMode = false;
    if (onTurtle) {
        v += TURTLE_BOOST;
    } else if (_position.x < c - FAR_CAMERA_DISTANCE) {
        v += FAR_BOOST;
    } else if (_position.x < c - START_CAMERA_DISTANCE) {
        v += CROCODILE_OFFSCREEN_ACCELERATION;
    } else {
        _onScreenMode = true;
    }
    if (character) {
        const float x = character->getPosition().x;
        // Caught up: this overrides the speed chosen above and holds the crocodile 0.58 behind the
        // ape, at 19.42 for an ape at 20. As 0.58 is less than the 0.6 margin, the catch test that
        // follows still sees him within reach.
        if (x < _position.x + CROCODILE_GORILA_MARGIN) {
            v = character->horizontalVelocity();
            _position.x = x - CAUGHT_DISTANCE;
        }
    }
    _desiredVelocity = v;
}

void WaterCrocodile::updateWaterCrocodile() {
    const float dt = game().globals().customDt;
    MainCharacter* character = mainCharacter();
    _attackingTimer += dt;
    _ignoreHitTimer -= dt;
    updateDesiredVelocity(dt);
    if (!character) {
        return;
    }
    const engine::Vec2 ape = character->getPosition();
    const float apeSpeed = character->horizontalVelocity();

    checkFinalAttack();

    _timeToAttackTheAir += dt;
    // If an attack is running when the 15 seconds are up, the timer keeps its value and the bite
    // comes on the first update after that attack ends.
    if (_timeToAttackTheAir >= TIME_FOR_BITING && !_attacking) {
        _timeToAttackTheAir = 0.0f;
        bites();
    }

    // Negative while the crocodile is behind: 18.8 against an ape at 20 gives -1.2.
    const float r = _position.x - ape.x;
    const MoveController* controller = character->moveController();
    if (controller && controller->isOnStream()) {
        // One lunge per stream: _boosted stays set until the ape leaves it. Between 0.16 and 0.66
        // seconds into the attack, a crocodile 0.8 to 1.4 behind drops to 1.2 below the ape's
        // speed, and one farther back matches his speed.
        if (!_boosted) {
            attack();
            _boosted = true;
        } else if (_attackingTimer >= STREAM_BOOST_START && _attackingTimer <= STREAM_BOOST_END) {
            if (r >= -1.4f && r <= -0.8f) {
                setVelocity(apeSpeed - STREAM_SLOW);
            } else if (r < -1.4f) {
                setVelocity(apeSpeed);
            }
        }
    } else {
        _boosted = false;
    }

    if (r < MOVE_RANGE) {
        _position += _velocity * dt;
    }

    // Counts an escape once, on the update where the gap opens again: held at -0.58 the crocodile
    // is in the zone, and slipping to -0.7 scores. A reset clears the flag without scoring.
    if (r >= DANGER_ZONE) {
        _enteredDangerZone = true;
    } else if (_enteredDangerZone) {
        _enteredDangerZone = false;
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::ESCAPED_CROC_DANGER_ZONE, 1);
        }
    }

    const float speed = _velocity.x;
    // The easing below closes only part of the difference each time, so the last 0.002 is snapped.
    // From 4 towards 5 with a dt of 0.02, one step gives 4.06, or 4.36 while boosted.
    if (std::fabs(speed - _desiredVelocity) < SPEED_SNAP) {
        setVelocity(_desiredVelocity);
    } else {
        const float rate = _boosted ? SPEED_RATE_BOOSTED : SPEED_RATE;
        setVelocity(speed + dt * (_desiredVelocity - speed) * rate);
    }

    if (std::fabs(ape.y - _position.y) > SNAP_HEIGHT) {
        // One snap each time the ape goes more than 2.4 above or below; coming back within that
        // height allows the next.
        if (_canDistanceAttackAgain && !_attacking) {
            attack();
            _canDistanceAttackAgain = false;
            if (auto* stats = game().find<GameStats>()) {
                stats->addValue(Stats::CROCK_UNDERWATER_SNAPS, 1);
            }
        }
    } else {
        _canDistanceAttackAgain = true;
    }

    float follow = 0.01f;
    // The final attack is tested first because it also sets _attacking, and would otherwise get
    // the slowest rate instead of the fastest.
    if (_finalAttacking) {
        follow = 0.25f;
    } else if (_attacking) {
        follow = 0.005f;
    } else if (meters() >= 1600.0f) {
        follow = 0.05f;
    } else if (meters() >= 800.0f) {
        follow = 0.03f;
    }
    // follow is the share of the height gap closed in a sixtieth of a second, scaled here to the
    // real frame time. At 900 metres and a dt of 1/30 it is 0.06, so a gap of 2 shrinks by 0.12.
    // The clamp keeps a long frame from carrying it past the ape.
    const float rate = std::clamp(dt * 60.0f * follow, 0.0f, 1.0f);
    _position.y += (ape.y - _position.y) * rate;

    // Decided before the flags are cleared, so a long frame that takes the timer from 0.6 to 1.05
    // still bites.
    const bool bitesNow = _finalAttacking && _attackingTimer >= BITE_TIME;
    if (_attacking && _attackingTimer >= ATTACK_ANIM_LENGTH) {
        _attacking = false;
        _finalAttacking = false;
    }
    const float z = gameObject().position().z;
    gameObject().setPosition({_position.x, _position.y + DRAW_OFFSET_Y, z});
    // Comes last because the bite throws the ape out of the water, and no step of this update
    // should work on the chase after that.
    if (bitesNow) {
        bitePlayer(*character);
    }
}

void WaterCrocodile::bitePlayer(MainCharacter& character) {
    ++_bitesDone;
    playFastSound("CrocodileBite2");
    character.bittenByCrocodile();  // out of the water, back to the area he came from
}

void WaterCrocodile::collideWithWaterEnemy() {
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(Stats::CROCODILE_COLLISION_WITH_OBSTACLE, 1);
    }
    playFastSound("SolidHit");
    if (auto* particles = game().find<ParticleManager>()) {
        // The sparks become the crocodile's child: their position is local to it.
        particles->addHitParticle({_headPosition[0], _headPosition[1], _headPosition[2]},
                                  &gameObject());
    }
    // The statistic, sound and sparks above happen on every hit. The slowdown is skipped during an
    // attack, off screen, and for 0.1 seconds after the last one, so a cluster of creatures
    // doesn't multiply it.
    if (_ignoreHitTimer > 0.0f || _attacking || !_onScreenMode) {
        return;
    }
    const float m = meters();
    // Hits cost less later in the run: a speed of 5 falls to 2.5 below 1000 metres, 3.5 below 2000
    // and 4.5 from there on. The easing in the update then wins the speed back.
    const float factor = m < 1000.0f ? 0.5f : (m < 2000.0f ? 0.7f : 0.9f);
    setVelocity(_velocity.x * factor);
    _ignoreHitTimer = IGNORE_HIT_TIME;
}

}  // namespace mr
