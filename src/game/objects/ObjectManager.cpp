/*
 * Runs the scene-wide effects of a run: banana pick-ups with their score and statistics, trails of
 * spawned bananas, the rocket sequence between beach and jungle, and the best distance sign.
 * GameLogic events drive it: the update event advances the trail and the rocket, while reset, area
 * switch and start of play handle the scene objects. Parts of the game outside this class are
 * reached through optional links, which are tested before each call.
 */
#include "game/objects/ObjectManager.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/progression/ProfileManager.h"

namespace mr {

ObjectManager::ObjectManager(Game& game) : Singleton<ObjectManager>(game) {}

void ObjectManager::readFields(engine::FieldReader& fields) {
    fields.optional("bestDistanceSign", bestDistanceSignName)
        .optional("glow", glowName)
        .optional("rocketFall", rocketFallName);
}

void ObjectManager::onAwake() {
    auto findNamed = [this](const std::string& name) -> engine::SceneObject* {
        // An empty name means the object is not used; the pointer stays null and later code tests
        // for that.
        return name.empty() ? nullptr : game().scene().find(name);
    };
    _bestDistanceSign = findNamed(bestDistanceSignName);
    glow = findNamed(glowName);
    rocketFall = findNamed(rocketFallName);
}

void ObjectManager::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (!logic) {
        return;
    }
    // The callbacks capture this, so the tokens are kept and onDisable drops them; without
    // GameLogic the manager gets no events.
    _resetToken = logic->onGameReset.subscribe([this](bool full) { resetObjects(full); });
    _updateToken = logic->onUpdate.subscribe([this] { UpdateOM(); });
    _switchToken = logic->onSwitchArea.subscribe([this](eArea a) { onSwitchArea(a); });
    _playToken = logic->onStartPlaying.subscribe([this] { ShowBestDistanceSign(); });
}

void ObjectManager::onDisable() {
    _resetToken.reset();
    _updateToken.reset();
    _switchToken.reset();
    _playToken.reset();
}

// Shows the skin particle and the score first and counts afterwards, so a missing GameStats loses
// only the counting.
void ObjectManager::onPickBanana(engine::Vec3 pos, int ammount, bool shouldCount) {
    if (auto* particles = game().find<ParticlePoolManager>()) {
        if (MRParticle* p = particles->spawn(MRParticleId::BananaSkinParticleNormal)) {
            p->gameObject().setPosition(pos);
        }
    }
    MRObject* score = nullptr;
    if (auto* pool = game().find<PoolManager>()) {
        score = pool->spawnObject(MRId::BANANA_SCORE, pos, true);
    }
    int amount = ammount;
    // The multipliers stack, and a missing link counts as 1: one banana with multipliers 2 and 3
    // gives 6. The score object and the statistics use this same product.
    amount *= links.bananaMultiplier ? links.bananaMultiplier() : 1;
    amount *= links.powerUpBananaMultiplier ? links.powerUpBananaMultiplier() : 1;
    if (score && links.setScoreBananaValue) {
        links.setScoreBananaValue(*score, amount);
    }
    auto* stats = game().find<GameStats>();
    if (!stats) {
        return;
    }
    stats->addValue(Stats::GRABBED_BANANAS, amount);
    if (links.usedRevive && links.usedRevive()) {
        stats->addValue(Stats::GRABBED_BANANAS_AFTER_REVIVE, amount);
    }
    const auto* logic = game().find<GameLogic>();
    // The area count comes on top of the total above; with no known area only the total grows.
    switch (logic ? logic->currentAreaType : eArea::NUMBER_OF_FLOORS) {
        case eArea::JUNGLE:
            stats->addValue(Stats::GRABBED_BANANAS_JUNGLE, amount);
            break;
        case eArea::TREE_TOP:
            stats->addValue(Stats::GRABBED_BANANAS_TREETOP, amount);
            break;
        case eArea::UNDERWATER:
            stats->addValue(Stats::GRABBED_BANANAS_UNDERWATER, amount);
            break;
        case eArea::BEACH:
            stats->addValue(Stats::GRABBED_BANANAS_BEACH, amount);
            break;
        case eArea::CAVE:
            stats->addValue(Stats::GRABBED_BANANAS_CAVE, amount);
            break;
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
    const IMainCharacter* ch = logic ? logic->mainCharacter() : nullptr;
    // The shouldCount flag limits only the snake statistic; the other counts ignore it.
    if (shouldCount && ch && ch->getPlayerState() == PlayerState::Snake) {
        stats->addValue(Stats::GRABBED_BANANAS_SNAKE, amount);
    }
    if (stats->getValue(Stats::USED_DOUBLE_BANANA) == 1) {
        stats->addValue(Stats::GRABBED_BANANAS_DOUBLE, amount);
    }
    if (links.magnetTime && links.magnetTime() > 0.0f) {
        stats->addValue(Stats::GRABBED_BANANAS_MAGNET, amount);
    }
}

// Starts a trail and replaces one still running, since there is a single set of trail values.
void ObjectManager::setBananaCreator(int numberOfBananas, float interval, float x, float y,
                                     float velX, float velY, float accX, float accY) {
    _bananaCreatorNumberOfBananas = numberOfBananas;
    _bananaCreatorInterval = interval;
    // Starting at zero makes the first step drop a banana straight away.
    _bananaCreatorRemainingTime = 0.0f;
    _bananaCreatorPosition = {x, y};
    _bananaCreatorVelocity = {velX, velY};
    _bananaCreatorAcceleration = {accX, accY};
}

void ObjectManager::updateBananaCreator(float dt) {
    if (_bananaCreatorNumberOfBananas <= 0) {
        return;
    }
    auto* pool = game().find<PoolManager>();
    // Each step advances by the full dt, not a share of it, so the trail runs
    // BANANA_CREATOR_SUBSTEPS times as fast as play time.
    for (int step = 0; step < BANANA_CREATOR_SUBSTEPS; ++step) {
        // Velocity changes before position: with velocity 2, acceleration -4 and dt 0.5, velocity
        // becomes 0 and the point stays put in this step.
        _bananaCreatorVelocity += _bananaCreatorAcceleration * dt;
        _bananaCreatorPosition += _bananaCreatorVelocity * dt;
        _bananaCreatorRemainingTime -= dt;
        // One banana per interval of trail time; the time left over carries on.
        while (_bananaCreatorRemainingTime <= 0.0f && _bananaCreatorNumberOfBananas > 0) {
            // Counting down on each pass bounds the loop even when the time added is 0, and uses
            // up the trail when there is no pool.
            --_bananaCreatorNumberOfBananas;
            // With an interval of 0.04 and dt 0.1, time left of 0 falls to -0.1, and three bananas
            // at the same point bring it to 0.02.
            _bananaCreatorRemainingTime +=
                _bananaCreatorInterval > 0.0f ? _bananaCreatorInterval : dt;
            if (pool) {
                pool->spawnObject(MRId::BANANA_SPAWN,
                                  {_bananaCreatorPosition.x, _bananaCreatorPosition.y, 0.0f}, true);
            }
        }
    }
}

void ObjectManager::UpdateOM() {
    const float dt = game().globals().customDt;
    updateBananaCreator(dt);
    updateRocket(dt);
}

// Starts the rocket sequence, or restarts it from the glow if one is under way.
void ObjectManager::setGlow(engine::Vec3 pos) {
    _waitTimer = GLOW_WAIT_TIMER;
    if (glow) {
        glow->setPosition(pos);
        glow->setActive(true);
        if (auto* animator = glow->getComponent<engine::Animator>()) {
            animator->setTrigger(GameLogic::ActionHash);
        }
    }
    _rocketStep = 2;
}

// Advances the sequence by at most one step per call. The steps go 2 (glow, then area switch), 3
// (rocket appears), 4 (gorilla returns and jumps), 5 (rocket waits to leave the view) and back to
// 0, which means idle.
void ObjectManager::updateRocket(float dt) {
    if (_rocketStep == 0) {
        return;
    }
    auto* logic = game().find<GameLogic>();
    const auto* camera = game().find<MRCamera>();
    if (_rocketStep == 5) {
        // This step waits for the camera, not the timer: a rocket at x 100 is hidden once the
        // camera's left edge passes 109. Without a rocket or camera the sequence ends at once.
        if (!rocketFall || !camera || camera->cameraLeft > rocketFall->position().x + 9.0f) {
            if (rocketFall) {
                rocketFall->setActive(false);
            }
            _rocketStep = 0;
        }
        return;
    }
    _waitTimer -= dt;
    if (_waitTimer > 0.0f) {
        return;
    }
    if (_rocketStep == 2) {
        _waitTimer = GLOW_WAIT_TIMER_END;
        const eArea area = logic ? logic->currentAreaType : eArea::NUMBER_OF_FLOORS;
        if (area == eArea::BEACH && logic) {
            logic->switchArea(eArea::JUNGLE);
        } else if (area == eArea::JUNGLE && logic) {
            logic->switchArea(eArea::BEACH);
        } else {
            // The sequence still goes on to the next step, only without an area switch.
            game().log().line("no logic for areas that are not jungle or beach for rocket");
        }
        _rocketStep = 3;
    } else if (_rocketStep == 3) {
        if (rocketFall) {
            // With the camera centre at 20 the rocket appears at x 14.5; its height follows the
            // current area's offset, so the area switch has to come first.
            const float x = (camera ? camera->cameraCenterX : 0.0f) - 5.5f;
            const float y = (logic ? logic->currentYoffset : 0.0f) + 0.6f;
            rocketFall->setPosition({x, y, rocketFall->position().z});
            rocketFall->setActive(true);
        }
        if (links.startRocketFall) {
            links.startRocketFall();
        }
        _waitTimer = ROCKET_FALL_TIMER;
        _rocketStep = 4;
    } else if (_rocketStep == 4) {
        if (links.showNormalGorilla) {
            links.showNormalGorilla();
        }
        if (links.jumpToSafety) {
            links.jumpToSafety(12.0f, 1.0f);
        }
        _rocketStep = 5;
    }
}

void ObjectManager::ShowBestDistanceSign() {
    if (!_bestDistanceSign) {
        return;
    }
    const auto* profile = game().find<ProfileManager>();
    const int best = profile ? profile->getData(ProfileData::bestDistance) : 0;
    // No best distance yet means there is nothing to mark.
    if (best == 0) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    // The stored value is divided by 100 before scaling, so 5000 gives 50 times twice
    // PIXELS_TO_METERS.
    const float x = static_cast<float>(best) / 100.0f * ConstantsMR::PIXELS_TO_METERS * 2.0f;
    _bestDistanceSign->setPosition({x, logic ? logic->currentYoffset : 0.0f, 0.0f});
    _bestDistanceSign->setActive(true);
}

void ObjectManager::jumpOnFrogBananas(float impulse) {
    (void)impulse;
    const MRId last = links.lastHitId ? links.lastHitId() : MRId::NOT_ASSIGNED;
    if (last == MRId::BEACH_FROG) {
        ++_consecutiveFrogs;
        if (auto* stats = game().find<GameStats>()) {
            stats->setValue(Stats::CONSECUTIVE_FROGS, _consecutiveFrogs + 1);
        }
    } else {
        // Any other last hit, or no link to ask, breaks the series; the statistic keeps its last
        // value.
        _consecutiveFrogs = 0;
    }
}

void ObjectManager::onSwitchArea(eArea area) {
    if (links.selectRocket) {
        links.selectRocket(area);
    }
    // The sign's height comes from currentYoffset, so it is placed again after a switch.
    ShowBestDistanceSign();
}

void ObjectManager::resetObjects(bool fullreset) {
    // A partial reset leaves the sign standing; the glow and the rocket are hidden on either kind.
    if (fullreset && _bestDistanceSign) {
        _bestDistanceSign->setActive(false);
    }
    if (glow) {
        glow->setActive(false);
    }
    if (rocketFall) {
        rocketFall->setActive(false);
    }
    // Going back to idle cancels a sequence under way, so its remaining steps and links do not run
    // after the reset.
    _rocketStep = 0;
    _waitTimer = GLOW_WAIT_TIMER;
}

}  // namespace mr
