/*
 * A frog ends up either collided, through hitFrog, or avoided, through obstacleUpdate; both flags
 * stop the avoided check until reset clears them.
 */
#include "game/objects/Frog.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ObjectManager.h"
#include "game/player/IMainCharacter.h"

namespace mr {

Frog::Frog(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void Frog::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("idleFrog", idleFrogName).optional("pressFrog", pressFrogName);
}

void Frog::onAwake() {
    Obstacle::onAwake();
    myCollider = _collider;
    idleFrog = objectlinks::findInChildren(gameObject(), idleFrogName);
    pressFrog = objectlinks::findInChildren(gameObject(), pressFrogName);
}

void Frog::reset() {
    Obstacle::reset();
    objectlinks::setActive(idleFrog, true);
    objectlinks::setActive(pressFrog, false);
    collided = false;
    avoided = false;
}

void Frog::obstacleUpdate(float) {
    if (collided || avoided) {
        return;
    }
    if (apePosition().x > gameObject().position().x + AVOIDED_DISTANCE) {
        avoided = true;
        addStat(Stats::AVOIDED_FROGS, 1);
    }
}

void Frog::hitFrog() {
    IMainCharacter* character = mainCharacter();
    // A tackling ape gets no bounce, sound or statistic, yet the frog below is still pressed and
    // marked as collided.
    if (character && !character->isTackling()) {
        // The move state is read before the calls below move the ape and make him jump.
        if (character->getMoveState() == PlayerStates::FastFall) {
            addStat(Stats::BOUNCES_FROG_HIGH, 1);
        }
        if (myCollider) {
            // Lifts the ape to the top of the frog's box first, so the bounce starts from there
            // however deep he had sunk in.
            character->forceMoveToHeight(objectlinks::top(*myCollider));
        }
        const float impulse = character->forceJump(BOUNCE_NORMAL, BOUNCE_FAST_FALL);
        playFastSound("FrogBounce");
        addStat(Stats::BOUNCES_FROG, 1);
        if (auto* objects = game().find<ObjectManager>()) {
            // The bananas get the impulse that forceJump returned, so they follow the jump
            // actually made.
            objects->jumpOnFrogBananas(impulse);
        }
    }
    objectlinks::setActive(idleFrog, false);
    objectlinks::setActive(pressFrog, true);
    // Keeps obstacleUpdate from also counting this frog as avoided once the ape is more than 1
    // past it.
    collided = true;
}

}  // namespace mr
