/*
 * Carries an obstacle from set-up through a hit and back to its unhit state. onPlayerHit() swaps
 * the looks, pays bananas through ObjectManager and triggers effects, while countObstacleStat() is
 * a separate step that turns the same hit into statistics. The two share no result, so the
 * statistics depend on the ape's state at the moment they are counted. reset() restores the looks
 * and collider and re-arms the count, which lets one object serve again. Managers are looked up at
 * the time of use, and a missing one skips its effect.
 */
#include "game/objects/Obstacle.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

void Obstacle::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("liveSprite", liveSpriteName)
        .optional("deathSprite", deathSpriteName)
        .optional("bananas", bananas)
        .optional("killonHit", killonHit)
        .optional("explode", explode)
        .optional("shakeOnExplode", _shakeOnExplode)
        .optional("slowOnHit", _slowOnHit)
        .optional("destructionSound", _destructionSound)
        .optional("destructionSoundId", destructionSoundId)
        .optional("particles", _particles)
        .optional("particleOffsetX", _particleOffset.x)
        .optional("particleOffsetY", _particleOffset.y)
        .optional("isCrab", isCrab)
        .optional("hitFromAllDirections", hitFromAllDirections)
        .optional("hitReactionType", _hitReactionType);
}

void Obstacle::onAwake() {
    engine::SceneObject& o = gameObject();
    _collider = objectlinks::ownCollider(o);
    _animator = o.getComponentInChildren<engine::Animator>();
    spriteAnimator = o.getComponentInChildren<SpriteAnimator>();
    liveSprite = objectlinks::findInChildren(o, liveSpriteName);
    deathSprite = objectlinks::findInChildren(o, deathSpriteName);
    // An empty name means the obstacle has no such look, so only a child that was named but not
    // found is logged.
    if (!liveSpriteName.empty() && !liveSprite) {
        game().log().line("Obstacle: live sprite not found: " + liveSpriteName);
    }
    if (!deathSpriteName.empty() && !deathSprite) {
        game().log().line("Obstacle: death sprite not found: " + deathSpriteName);
    }
}

// The flag is read only here, so a kind has to set it before it is enabled; setting it later does
// nothing until the next enable. The time step is read inside the callback, so each update gets
// the current customDt.
void Obstacle::onEnable() {
    if (!_updateEveryFrame) {
        return;
    }
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onUpdate.subscribe([this] { obstacleUpdate(game().globals().customDt); });
    }
}

void Obstacle::onDisable() {
    _updateToken.reset();
}

// Undoes what onPlayerHit() changed: looks, collider and animator. Clearing alreadyCollided lets
// the next hit count its statistics again.
void Obstacle::reset() {
    MRObject::reset();
    objectlinks::setActive(deathSprite, false);
    objectlinks::setActive(liveSprite, true);
    if (_collider) {
        _collider->setEnabled(true);
    }
    if (_animator) {
        _animator->setTrigger(GameLogic::ResetHash);
    }
    alreadyCollided = false;
}

// The position is taken once at the start, so the crab, explosion and particles refer to the same
// point. hasExtraLives changes only the crab effect and the area entrance here; the other steps
// run for a deadly hit too.
void Obstacle::onPlayerHit(bool hasExtraLives) {
    const IMainCharacter* character = mainCharacter();
    const bool dashing = character && character->isTackling();
    const engine::Vec3 pos = gameObject().position();
    auto* particles = game().find<ParticleManager>();

    // Stays off until reset(), so the broken obstacle is no longer an active trigger.
    if (_collider) {
        _collider->setEnabled(false);
    }
    objectlinks::setActive(liveSprite, false);
    objectlinks::setActive(deathSprite, true);

    // The dead crab appears only when the ape dashes or survives the hit.
    if (isCrab && (dashing || hasExtraLives) && particles) {
        particles->addDeadCrab(pos);
    }
    payBananas(character);
    if (explode) {
        if (_shakeOnExplode) {
            shakeCamera(EXPLODE_SHAKE_STRENGTH, EXPLODE_SHAKE_DURATION);
        }
        if (particles) {
            particles->Explosion(pos, type);
        }
    }
    // Clips and fast sounds both go to the sound part by name.
    playFastSound(_destructionSound);
    // An id of 0 means no second sound. The id is turned into a name because playFastSound() takes
    // names.
    if (destructionSoundId != 0) {
        playFastSound(objectlinks::fastSoundName(destructionSoundId));
    }
    if (_slowOnHit > 0.0f) {
        if (auto* c = mainCharacter()) {
            c->slowHit(_slowOnHit);
        }
    }
    if (_animator) {
        _animator->setTrigger(GameLogic::ActionHash);
    }
    if (spriteAnimator) {
        spriteAnimator->Play(0, false);
    }
    // The pooled particle is moved after it is spawned, by an offset in x and y only; it keeps the
    // obstacle's depth. The shake is requested here as well, so an obstacle with explode switched
    // off still shakes the camera if it has particles.
    if (_particles != MRParticleId::NOT_ASSIGNED) {
        auto* pool = game().find<ParticlePoolManager>();
        if (MRParticle* p = pool ? pool->spawn(_particles) : nullptr) {
            p->gameObject().setPosition(
                {pos.x + _particleOffset.x, pos.y + _particleOffset.y, pos.z});
        }
        if (_shakeOnExplode) {
            shakeCamera(EXPLODE_SHAKE_STRENGTH, EXPLODE_SHAKE_DURATION);
        }
    }
    // These two kinds are entrances: CAVE leads to the cave area and PIPE to the underwater one.
    // An ape that neither dashes nor survives the hit stays in its area. The return skips nothing
    // else because this is the last step; a step added below it would be missed on such a hit.
    if (mrId == MRId::CAVE || mrId == MRId::PIPE) {
        if (!dashing && !hasExtraLives) {
            return;
        }
        if (auto* logic = game().find<GameLogic>()) {
            logic->switchArea(mrId == MRId::CAVE ? eArea::CAVE : eArea::UNDERWATER);
        }
        if (particles) {
            particles->addShockwave(pos);
            if (mrId == MRId::CAVE) {
                particles->addCaveEntranceRocks(pos);
                particles->addBananaShower(pos);
            }
        }
    }
}

// Splits the reward into at most MAX_BANANA_PICKUPS pick-ups. With 3 bananas there are 3 pick-ups
// worth 1 each; with 20 there are 5 worth 20 / 5 = 4 each. The division is in whole numbers, so 12
// gives 5 pick-ups worth 2.
void Obstacle::payBananas(const IMainCharacter* character) {
    if (bananas <= 0) {
        return;
    }
    const auto* powerups = game().find<PowerupManager>();
    const bool bananaDash = powerups && powerups->hasBananaDash();
    const bool dashing = character && character->isTackling();
    // An obstacle that kills pays only when the ape dashes with the banana dash power-up.
    // BANANA_ROCK is exempt and pays on any hit, as do obstacles that do not kill.
    if (killonHit && mrId != MRId::BANANA_ROCK && !(bananaDash && dashing)) {
        return;
    }
    auto* objects = game().find<ObjectManager>();
    if (objects) {
        const int count = std::min(bananas, MAX_BANANA_PICKUPS);
        const int worth = bananas <= MAX_BANANA_PICKUPS ? 1 : bananas / MAX_BANANA_PICKUPS;
        const engine::Vec3 pos = gameObject().position();
        engine::Rng& rng = game().rng();
        for (int i = 0; i < count; ++i) {
            // A point inside the sphere, by rejection from its bounding cube.
            engine::Vec3 d;
            // A draw of (0.9, 0.9, 0.9) has squared length 2.43 and is repeated, while (0.5, 0.5,
            // 0.5) gives 0.75 and is kept. Without the test, points would also fall in the cube's
            // corners, farther from the obstacle than the spread radius.
            do {
                d = {rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
            } while (d.x * d.x + d.y * d.y + d.z * d.z > 1.0f);
            const float r = BANANA_SPREAD_RADIUS;
            objects->onPickBanana({pos.x + d.x * r, pos.y + d.y * r, pos.z + d.z * r}, worth, true);
        }
    }
    if (bananaDash) {
        addStat(Stats::GRABBED_BANANAS_DASH, bananas);
        addStat(Stats::USED_BANANA_DASH, 1);
    }
}

// Each kind adds its own statistic and decides through generic whether the hit also enters the
// shared obstacle counts. The guard makes later calls do nothing until reset().
void Obstacle::countObstacleStat(bool obstacleDestroyed) {
    if (alreadyCollided) {
        return;
    }
    alreadyCollided = true;
    const IMainCharacter* character = mainCharacter();
    // Read at the time of the call, so a deadly hit must already have put the ape in the Dead
    // state for TOMB and BEACH_COCO to count it.
    const bool dead = character && character->getMoveState() == PlayerStates::Dead;
    bool generic = true;
    switch (mrId) {
        case MRId::SLOW_BARREL:
            addStat(Stats::COLLISION_WITH_SLOWBARREL, 1);
            // A slow barrel gives one banana worth 1 on top of anything payBananas() paid, except
            // while the ape is on the cheeta.
            if (!(character && character->isOnCheeta())) {
                if (auto* objects = game().find<ObjectManager>()) {
                    objects->onPickBanana(gameObject().position(), 1, true);
                }
            }
            generic = false;
            break;
        case MRId::PIG_ROCK:
        case MRId::PIG_BIG_ROCK:
            addStat(Stats::COLLISION_WITH_HOG_ROCKS, 1);
            generic = false;
            break;
        case MRId::DINOSAUR:
            addStat(Stats::COLLISION_WITH_DINOSAURS, obstacleDestroyed ? 1 : 0);
            break;
        case MRId::CAVE_ROCK:
        case MRId::ROCK:
            addStat(Stats::COLLISION_WITH_ROCKS, obstacleDestroyed ? 1 : 0);
            break;
        case MRId::BANANA_ROCK:
            addStat(Stats::COLLISION_WITH_BANANA_ROCKS, obstacleDestroyed ? 1 : 0);
            break;
        case MRId::TOMB:
            addStat(Stats::COLLISION_WITH_WALL, dead ? 1 : 0);
            break;
        // These kinds have no statistic of their own but keep generic true, so they still enter
        // the shared counts. A new kind left out of this switch falls to the default and counts
        // nothing.
        case MRId::AZTEC_HAND:
        case MRId::HALF_TREE:
        case MRId::SIDE_TREE:
        case MRId::AZTEC:
        case MRId::AZTEC_KING:
        case MRId::PLANE:
        case MRId::MINE_TRAIL:
        case MRId::BEACH_CACTUS:
        case MRId::BEACH_SKULL:
        case MRId::BEACH_SKULL2:
        case MRId::BEACH_SKULL3:
        case MRId::BEACH_WALL:
        case MRId::BEACH_SMALL_WALL:
        case MRId::BEACH_ROCK:
            break;
        case MRId::SPIKE:
            addStat(Stats::COLLISION_WITH_STALACTITAS, obstacleDestroyed ? 1 : 0);
            break;
        case MRId::SPIDER_WEB:
            addStat(Stats::COLLISION_WITH_WEBS, 1);
            generic = false;
            break;
        case MRId::BEACH_BUSH:
            addStat(Stats::COLLISION_WITH_BEACH_BUSH, 1);
            generic = false;
            break;
        case MRId::BEACH_COCO:
            addStat(Stats::DEATH_BY_BEACH_COCONUT, dead ? 1 : 0);
            addStat(Stats::COLLISION_WITH_BEACH_COCONUT, obstacleDestroyed ? 1 : 0);
            break;
        case MRId::BEACH_CRAB_WALK:
        case MRId::BEACH_CRAB_STATIC:
        case MRId::BEACH_CRAB_JUMP:
            addStat(Stats::COLLISION_WITH_CRABS, 1);
            break;
        case MRId::BEACH_CASTLE:
            addStat(Stats::COLLISION_WITH_BEACH_CASTLE, 1);
            generic = false;
            break;
        default:
            generic = false;
            break;
    }
    if (generic) {
        addGenericCount(obstacleDestroyed, character);
    }
}

// The counts are independent: an obstacle destroyed by a tackle adds 1 to each of the three, and
// one hit without either adds 1 to the first only. On the cheeta none of them changes.
void Obstacle::addGenericCount(bool obstacleDestroyed, const IMainCharacter* character) {
    if (character && character->isOnCheeta()) {
        return;
    }
    addStat(Stats::COLLISION_WITH_OBSTACLES, 1);
    if (obstacleDestroyed) {
        addStat(Stats::DESTROYED_OBSTACLES, 1);
    }
    if (character && character->isTackling()) {
        addStat(Stats::TACKLED_OBSTACLES, 1);
    }
}

IMainCharacter* Obstacle::mainCharacter() const {
    return objectlinks::ape(game());
}

engine::Vec2 Obstacle::apePosition() const {
    return objectlinks::apePosition(game());
}

void Obstacle::playFastSound(std::string_view sound) const {
    objectlinks::playFastSound(game(), sound);
}

// Dropping zero lets callers pass a condition as 1 or 0 without testing it first.
void Obstacle::addStat(Stats stat, int value) const {
    if (value != 0) {
        objectlinks::addStat(game(), stat, value);
    }
}

void Obstacle::shakeCamera(float strength, float duration) const {
    if (auto* camera = game().find<MRCamera>()) {
        camera->doShake(strength, duration);
    }
}

}  // namespace mr
