/*
 * Runs a trail banana as a plain pick-up: reset chooses its look before the base reset, and a pick
 * pays one banana and stores it.
 */
#include "game/objects/BananaSpawn.h"

#include "engine/scene/SceneObject.h"
#include "game/objects/Banana.h"

namespace mr {

void BananaSpawn::readFields(engine::FieldReader& fields) {
    Pickup::readFields(fields);
    fields.optional("goldenBananaSound", goldenBananaSound)
        .optional("normalModel", normalModelName)
        .optional("goldenModel", goldenModelName);
}

void BananaSpawn::onAwake() {
    normalModel = findLook(normalModelName);
    goldenModel = findLook(goldenModelName);
}

void BananaSpawn::reset() {
    if (engine::Renderable* look = chooseBananaLook(game(), normalModel, goldenModel)) {
        spriteRenderer = look;
    }
    Pickup::reset();
}

void BananaSpawn::objectUpdate() {
    // The result isn't needed, as this banana has no movement to hold back.
    checkUpdate();
}

void BananaSpawn::onPick() {
    playFastSound("PickBanana");
    // Paid before storing, while the position is still the banana's own.
    payBananas(gameObject().position(), 1, true);
    StoreIntoPool();
}

}  // namespace mr
