/*
 * Moves a hat between owned and worn, keeping three records in step: its profile key, the shop's
 * equipped hat and, if the scene has one, the HatManager's current hat.
 */
#include "game/progression/Hat.h"

#include "game/core/Game.h"
#include "game/progression/HatManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

Hat::Hat(ShopManager& shop, const ItemCatalogue::HatEntry& entry)
    : WearableItem(shop, static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(entry.hatIndex)),
                   entry.texts, entry.price, entry.ingameAssetUrl),
      hatIndex(entry.hatIndex) {}

const char* Hat::purchaseLabel() const {
    return "Hat";
}

int Hat::ownedOfThisKind() const {
    return shop().countBoughtHats();
}

ProfileData Hat::ownedCountKey() const {
    return ProfileData::hatsBought;
}

bool Hat::isRewardLocked() const {
    // Only a hat still AVAILABLE can be locked; an owned one skips the shop's check.
    return keyValue() == AVAILABLE && shop().isHatLocked(hatIndex);
}

bool Hat::equip() {
    if (Hat* worn = shop().equippedHat()) {
        worn->updateContent();
        // The old hat comes off before the new one is recorded. If this hat is already worn, the
        // reverse order would leave its key at BOUGHT.
        worn->unequip();
    }
    shop().setEquippedHat(this);
    setKeyValue(EQUIPPED);
    if (HatManager* hats = HatManager::find(shop().game())) {
        hats->setCurrentHat(this);
    }
    updateContent();
    return true;
}

bool Hat::unequip() {
    setKeyValue(BOUGHT);
    // Cleared only if it still points here, so another hat's record survives.
    if (shop().equippedHat() == this) {
        shop().setEquippedHat(nullptr);
    }
    if (HatManager* hats = HatManager::find(shop().game())) {
        if (hats->getCurrentHat() == this) {
            hats->setCurrentHat(nullptr);
        }
    }
    updateContent();
    return true;
}

bool Hat::isEquipped() {
    if (keyValue() != EQUIPPED) {
        return false;
    }
    shop().setEquippedHat(this);
    return true;
}

}  // namespace mr
