/*
 * Bounces a falling ape off the flower's own box, once per use: the bounce switches the box off
 * and reset switches it on again.
 */
#include "game/objects/TwistedFlower.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/IMainCharacter.h"

namespace mr {

void TwistedFlower::onAwake() {
    animator = gameObject().getComponentInChildren<engine::Animator>();
    myCollider = objectlinks::ownCollider(gameObject());
}

void TwistedFlower::reset() {
    MRObject::reset();
    if (myCollider) {
        myCollider->setEnabled(true);
    }
}

void TwistedFlower::onInit() {
    engine::Vec3 p = gameObject().position();
    // Only the height is replaced; x and z stay as placed.
    p.y = FLOWER_HEIGHT;
    gameObject().setPosition(p);
}

void TwistedFlower::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    if (&self != myCollider || !myCollider->enabled() || other.gameObject().tag() != "Player") {
        return;
    }
    IMainCharacter* character = objectlinks::ape(game());
    // An ape who is not falling leaves the box on, so he can still bounce later in the same
    // contact through onTriggerStay.
    if (!character || !character->isFalling()) {
        return;
    }
    // The state is read before forceJump, which could change it; a fast fall counts in both bounce
    // statistics.
    if (character->getMoveState() == PlayerStates::FastFall) {
        objectlinks::addStat(game(), Stats::BOUNCES_FLOWER_HIGH, 1);
    }
    // He is put on the top of the box first, so the jump starts from there however deep he had
    // sunk in.
    character->forceMoveToHeight(objectlinks::top(*myCollider));
    character->forceJump(BOUNCE_NORMAL, BOUNCE_FAST_FALL);
    objectlinks::addStat(game(), Stats::BOUNCES_FLOWER, 1);
    if (animator) {
        animator->setTrigger(GameLogic::ActionHash);
    }
    objectlinks::playFastSound(game(), "FlowerBounce");
    myCollider->setEnabled(false);
}

void TwistedFlower::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    onTriggerEnter(self, other);
}

}  // namespace mr
