/*
 * Ties one shop parachute to its profile key, the shop's record of the worn one and the in-run
 * picture. A change of parachute moves all three together: the keys of the old and new item, the
 * shop's equipped pointer, then ParachuteManager's current one. When no manager exists, the key
 * and the pointer still change.
 */
#include "game/progression/Parachute.h"

#include "game/core/Game.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

// The key is found by offset: index 3 gives the key three after FIRST_PARACHUTE_KEY, so the order
// of Parachutes must match the order of the parachute keys.
Parachute::Parachute(ShopManager& shop, const ItemCatalogue::ParachuteEntry& entry)
    : WearableItem(
          shop,
          static_cast<ProfileData>(FIRST_PARACHUTE_KEY + static_cast<int>(entry.parachuteIndex)),
          entry.texts, entry.price, entry.ingameAssetUrl),
      parachuteIndex(entry.parachuteIndex) {}

const char* Parachute::purchaseLabel() const {
    return "Glide";
}

int Parachute::ownedOfThisKind() const {
    return shop().countBoughtParachutes();
}

ProfileData Parachute::ownedCountKey() const {
    return ProfileData::capesBought;
}

bool Parachute::isRewardLocked() const {
    return keyValue() == AVAILABLE && shop().isParachuteLocked(parachuteIndex);
}

bool Parachute::equip() {
    // The worn item drops to BOUGHT before this one becomes EQUIPPED. If this one is already worn,
    // the reverse order would leave its own key at BOUGHT.
    if (Parachute* worn = shop().equippedParachute()) {
        worn->setKeyValue(BOUGHT);
        worn->updateContent();
    }
    shop().setEquippedParachute(this);
    setKeyValue(EQUIPPED);
    if (ParachuteManager* parachutes = ParachuteManager::find(shop().game())) {
        parachutes->setCurrentParachute(this);
    }
    updateContent();
    return true;
}

bool Parachute::unequip() {
    const auto& list = shop().parachuteEntries();
    if (list.empty() || list.front() == this) {
        return false;  // the default parachute stays on: one is always worn
    }
    Parachute* first = list.front();
    first->setKeyValue(EQUIPPED);
    shop().setEquippedParachute(first);
    if (ParachuteManager* parachutes = ParachuteManager::find(shop().game())) {
        parachutes->setCurrentParachute(first);
    }
    first->updateContent();
    setKeyValue(BOUGHT);
    updateContent();
    return true;
}

bool Parachute::isEquipped() {
    if (keyValue() != EQUIPPED) {
        return false;
    }
    // The key is the saved state, so asking also brings the shop's pointer in line with it.
    shop().setEquippedParachute(this);
    return true;
}

}  // namespace mr
