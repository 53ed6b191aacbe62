/*
 * Swaps a chest's closed look for its open one and pays out bananas when it is picked. reset hides
 * the open look, onInit decides through the powerup manager whether the chest shows in this use,
 * and onPick pays by the treasure level.
 */
#include "game/objects/TreasureChest.h"

#include "engine/scene/SceneObject.h"
#include "game/objects/PowerupManager.h"

namespace mr {

void TreasureChest::readFields(engine::FieldReader& fields) {
    Pickup::readFields(fields);
    fields.optional("openSpriteRenderer", openSpriteRendererName);
}

void TreasureChest::onAwake() {
    openSpriteRenderer = lookSprite(findLook(openSpriteRendererName));
}

void TreasureChest::reset() {
    Pickup::reset();
    setSpriteVisible(openSpriteRenderer, false);
}

void TreasureChest::onInit() {
    Pickup::onInit();
    auto* manager = powerups();
    // A chest that may not show hides both looks and is marked as picked; a missing manager counts
    // as a refusal.
    if (!manager || !manager->canShowTreasureChest()) {
        setSpriteVisible(spriteRenderer, false);
        setSpriteVisible(openSpriteRenderer, false);
        picked = true;
    }
}

void TreasureChest::objectUpdate() {
    checkUpdate();
}

int TreasureChest::chestBananas(int level) {
    if (level <= 0) {
        return 0;
    }
    // Level 2 gives 200; level 3 and above give 300.
    return level >= 3 ? 300 : level * 100;
}

void TreasureChest::onPick() {
    playFastSound("OpenChest");
    const engine::Vec3 at = gameObject().position();
    const int bananas = chestBananas(itemLevel(ShopItems::Treasure));
    if (bananas > 0) {
        for (int i = 0; i < CHEST_PICKUPS; ++i) {
            // The five pick-ups lie at -0.5, -0.3, -0.1, 0.1 and 0.3 from the chest; 300 bananas
            // make 60 in each.
            const float x = at.x + CHEST_SPREAD_START + CHEST_SPREAD_STEP * static_cast<float>(i);
            payBananas({x, at.y, at.z}, bananas / CHEST_PICKUPS, true);
        }
    } else {
        payBananas(at, 0, true);
    }
    setSpriteVisible(openSpriteRenderer, true);
    setSpriteVisible(spriteRenderer, false);
    addStat(Stats::COLLISION_WITH_TREASURE, 1);
    addStat(Stats::GRABBED_BANANAS_TREASURE, bananas);
}

}  // namespace mr
