#include "game/progression/Hat.h"

#include "game/core/Game.h"
#include "game/progression/HatManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

Hat::Hat(ShopManager& shop, const ItemCatalogue::HatEntry& entry)
    : Item(shop, static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(entry.hatIndex)),
           entry.texts, entry.price),
      hatIndex(entry.hatIndex),
      ingameAssetUrl(entry.ingameAssetUrl) {}

bool Hat::isRewardLocked() const {
    return keyValue() == AVAILABLE && shop().isHatLocked(hatIndex);
}

bool Hat::buy() {
    if (isRewardLocked()) {
        return false;
    }
    const int bananasBefore = shop().currentBananas();
    if (!Item::buy()) {
        return false;
    }
    shop().onBuySound.fire();
    shop().sendAnalytics("Transaction", "Hat", keyName());
    equip();
    const int owned = shop().countBoughtHats();
    if (shop().profileValue(ProfileData::hatsBought) != owned) {
        shop().setProfileValue(ProfileData::hatsBought, owned);
    }
    reportPurchase(bananasBefore);
    return true;
}

bool Hat::isBought() const {
    return Item::isBought();
}

bool Hat::canBuy() const {
    return Item::canBuy();
}

bool Hat::equip() {
    if (Hat* worn = shop().equippedHat()) {
        worn->updateContent();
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

bool Hat::isLocked() const {
    return keyValue() == AVAILABLE;
}

void Hat::updateContent() {
    _canOpen = !isRewardLocked();
    Item::updateContent();
}

BarContent Hat::barContent() const {
    BarContent c = baseContent();
    if (isBought()) {
        const bool worn = keyValue() == EQUIPPED;
        c.showEquipButton = !worn;
        c.showUnequipButton = worn;
    } else if (isRewardLocked()) {
        c.locked = true;
        c.title = LOCKED_TITLE;
    } else {
        c.showBuyButton = true;
        c.confirmText = CONFIRM_TEXT;
    }
    return c;
}

}  // namespace mr
