/*
 * Plays the sequence that brings the ape back into a run. The game logic's onRebirth event starts
 * it; then a single onUpdate subscription drives it, first through updateRebirth, which waits for
 * the angel to come down, then through waitForGlow, which counts down and restarts the game. The
 * heights that the descent is measured against are taken once at the start, so they don't follow
 * the ape afterwards. Scene objects and links may be absent, and the sequence then goes on without
 * them.
 */
#include "game/player/Rebirth.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PowerupManager.h"
#include "game/player/AngelDescent.h"
#include "game/player/MainCharacter.h"
#include "game/world/Area.h"

namespace mr {

void Rebirth::readFields(engine::FieldReader& fields) {
    fields.optional("reviveMonkey", reviveMonkeyName)
        .optional("angel", angelName)
        .optional("glow", glowName)
        .optional("rebirthSound", rebirthSound)
        .optional("rebirthGlow", rebirthGlow);
}

// An empty name gives null silently, while a name found neither among the children nor in the
// scene is also logged. Callers must check for null either way.
engine::SceneObject* Rebirth::findObject(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    engine::SceneObject* o = gameObject().findChild(name);
    if (!o) {
        o = game().scene().find(name);
    }
    if (!o) {
        game().log().line("Rebirth: object not found: " + name);
    }
    return o;
}

void Rebirth::onAwake() {
    _reviveMonkey = findObject(reviveMonkeyName);
    _glow = findObject(glowName);
    // The angel under the revive monkey is preferred; the wider search runs, and can log, only if
    // that finds none.
    if (!angelName.empty() && _reviveMonkey) {
        _angel = _reviveMonkey->findChild(angelName);
    }
    if (!_angel) {
        _angel = findObject(angelName);
    }
    if (_reviveMonkey) {
        _reviveMonkey->setActive(false);
    }
    if (_glow) {
        _glow->setActive(false);
    }
}

void Rebirth::onEnable() {
    if (auto* logic = game().instance<GameLogic>()) {
        _rebirthToken = logic->onRebirth.subscribe([this] { startRebirth(); });
    }
}

// Both handlers capture this, so both subscriptions are dropped here.
void Rebirth::onDisable() {
    stopUpdates();
    _rebirthToken.reset();
}

void Rebirth::stopUpdates() {
    _updateToken.reset();
}

void Rebirth::fireAction(engine::SceneObject* object) const {
    if (!object) {
        return;
    }
    if (auto* animator = object->getComponentInChildren<engine::Animator>()) {
        animator->setTrigger(GameLogic::ActionHash);
    }
    if (auto* descent = object->getComponentInChildren<AngelDescent>()) {
        descent->action();
    }
}

void Rebirth::playSound(const std::string& clip) const {
    if (links.playSound && !clip.empty()) {
        links.playSound(clip);
    }
}

void Rebirth::startRebirth() {
    auto* logic = game().instance<GameLogic>();
    if (!logic || isReviving()) {
        return;  // one sequence at a time
    }
    engine::SceneObject* ape = logic->mainCharacterObject();
    const auto* character = ape ? ape->getComponent<MainCharacter>() : nullptr;
    _areaOffset = logic->activeArea ? logic->activeArea->cameraOffset : 0.0f;
    playSound(rebirthSound);
    const float apeX = ape ? ape->position().x : 0.0f;
    if (_reviveMonkey) {
        const float z = _reviveMonkey->position().z;
        _reviveMonkey->setPosition({apeX, _areaOffset, z});
        _reviveMonkey->setActive(true);
        fireAction(_reviveMonkey);
    }
    // The cause of death picks how far below the area's offset the angel may sink before the wait
    // ends anyway.
    const bool drowned = character && character->deathType() == DeathType::Water;
    _areaOffsetDiff = drowned ? OFFSET_DIFF_WATER_REBIRTH : OFFSET_DIFF;
    if (character && character->playerCollider()) {
        charTopPos = character->playerCollider()->worldRect().top();
    } else {
        charTopPos = ape ? ape->position().y : 0.0f;
    }
    _waitTimer = WAIT_TIMER;
    _glowing = false;
    _updateToken = logic->onUpdate.subscribe([this] { updateRebirth(); });
}

void Rebirth::updateRebirth() {
    const float angelY = _angel ? _angel->position().y : charTopPos;
    // Waits while the angel is above the ape's top and not below the limit. With a top of 2, an
    // offset of 10 and a difference of 5, the wait ends at 5, before the ape is reached. Without
    // an angel, angelY equals charTopPos and the wait ends at once.
    if (angelY > charTopPos && angelY >= _areaOffset - _areaOffsetDiff) {
        return;
    }
    auto* logic = game().find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    // The flash on the ape is left out for players who asked for no flashing.
    if (_glow && !game().interfaceOptions().reducedFlashing) {
        if (ape) {
            _glow->setPosition(ape->position());
        }
        _glow->setActive(true);
        fireAction(_glow);
    }
    _glowing = true;
    if (logic) {
        // Swapping the handler makes the glow and its sound start once, not on every update.
        _updateToken.reset();
        _updateToken = logic->onUpdate.subscribe([this] { waitForGlow(); });
    }
    playSound(rebirthGlow);
}

void Rebirth::waitForGlow() {
    _waitTimer -= game().globals().customDt;
    if (_waitTimer > 0.0f) {
        return;
    }
    if (_glow) {
        _glow->setActive(false);
    }
    if (_reviveMonkey) {
        _reviveMonkey->setActive(false);
    }
    if (_angel) {
        // Otherwise the next sequence could find the angel already down and skip the wait.
        _angel->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    _glowing = false;
    // Unsubscribing before the restart keeps the finished countdown from restarting the game
    // again.
    stopUpdates();
    if (auto* powerups = game().find<PowerupManager>()) {
        powerups->setPowerDashFull();
    }
    if (links.restartGame) {
        links.restartGame(true, false);
    } else if (auto* logic = game().find<GameLogic>()) {
        logic->restart(true, false);
    }
    if (links.endRestartHud) {
        links.endRestartHud(false);
    }
}

}  // namespace mr
