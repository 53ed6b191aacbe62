/*
 * Entering and staying share one path, so the first contact already pushes; the push counter rises
 * only when the ape's character was found.
 */
#include "game/objects/Geiser.h"

#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"

namespace mr {

void Geiser::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    onTriggerStay(self, other);
}

void Geiser::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    if (!inUse || !underwater::tagged(other, "Player")) {
        return;
    }
    if (MainCharacter* character = underwater::ape(game())) {
        character->onGeiser();
        ++_pushes;
    }
}

}  // namespace mr
