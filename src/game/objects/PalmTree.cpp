/*
 * Gives the palm two separate behaviours. Trigger contacts bounce a falling ape off the crown,
 * while a per-frame update tilts the tree once it nears the left edge of the camera's view.
 * onInit() stands it upright and re-arms its one particle burst.
 */
#include "game/objects/PalmTree.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ParticleManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"

namespace mr {

void PalmTree::readFields(engine::FieldReader& fields) {
    Platform::readFields(fields);
    fields.optional("canFall", canFall);
}

void PalmTree::onAwake() {
    _animator = gameObject().getComponentInChildren<engine::Animator>();
    myCollider = objectlinks::ownCollider(gameObject());
}

void PalmTree::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdate.subscribe([this] { palmUpdate(); });
    }
}

void PalmTree::onDisable() {
    _updateToken.reset();
}

float PalmTree::lean() const {
    return gameObject().transform().localRotation;
}

// palmUpdate() never straightens the tree, so a reused palm relies on this to lose its old tilt.
void PalmTree::onInit() {
    gameObject().transform().localRotation = 0.0f;
    throwParticles = true;
}

void PalmTree::palmUpdate() {
    const auto* camera = game().find<MRCamera>();
    if (!canFall || !camera) {
        return;
    }
    const engine::Vec3 p = gameObject().position();
    if (p.x >= camera->cameraLeft + _screenLimit) {
        return;
    }
    // Cleared before the manager is looked up, so the burst is tried once per onInit() even if no
    // manager exists.
    if (throwParticles) {
        throwParticles = false;
        if (auto* particles = game().find<ParticleManager>()) {
            particles->addParticle(particles->palmBananaParticle, {p.x, p.y + PARTICLE_HEIGHT, p.z},
                                   nullptr);
        }
    }
    // The tilt follows from the position instead of adding up per frame, so it does not depend on
    // the frame rate. The factors come to about 5.83 per unit past the limit: 0 at the limit, and
    // about -9.33 with the tree at cameraLeft, where the difference is -1.6.
    gameObject().transform().localRotation =
        (p.x - camera->cameraLeft - _screenLimit) / 240.0f * 28.0f * 100.0f * 0.5f;
}

void PalmTree::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    if (&self != myCollider || other.gameObject().tag() != "Player") {
        return;
    }
    IMainCharacter* character = objectlinks::ape(game());
    if (!character || !character->isFalling()) {
        return;
    }
    // Lifts the ape to the collider's top first, so the bounce starts at the same height however
    // deep it had sunk.
    character->forceMoveToHeight(objectlinks::top(*myCollider));
    character->forceJump(BOUNCE_NORMAL, BOUNCE_FAST_FALL);
    if (_animator) {
        _animator->setTrigger(GameLogic::ActionHash);
    }
    objectlinks::playFastSound(game(), "PalmTreeBounce");
    objectlinks::addStat(game(), Stats::BOUNCES_TREETOP, 1);
}

// Catches an ape that was still rising when it entered and starts to fall inside the trigger.
void PalmTree::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    onTriggerEnter(self, other);
}

}  // namespace mr
