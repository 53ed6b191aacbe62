/*
 * Keeps the stock of a consumable as the number in its profile key: buying spends bananas and adds
 * one, using takes one away, and the bar shows the count.
 */
#include "game/progression/Utility.h"

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

// The utility's id doubles as its profile key, so the two enums must agree in value.
Utility::Utility(ShopManager& shop, const ItemCatalogue::UtilityEntry& entry)
    : Item(shop, static_cast<ProfileData>(entry.utilityId), entry.texts, entry.price),
      utilityId(entry.utilityId) {}

bool Utility::buy() {
    // Read before the charge, because reportPurchase() is handed the balance from before the
    // purchase.
    const int bananasBefore = shop().currentBananas();
    if (!shop().substractBananas(chargedPrice())) {
        return false;
    }
    setAmmout(getAmmount() + 1);
    updateContent();
    shop().onBuySound.fire();
    shop().sendAnalytics("Transaction", "Utility", keyName());
    reportPurchase(bananasBefore);
    return true;
}

bool Utility::canBuy() const {
    return Item::canBuy();
}

bool Utility::consume() {
    const int count = getAmmount();
    // Keeps the count from dropping below zero.
    if (count <= 0) {
        return false;
    }
    setAmmout(count - 1);
    return true;
}

int Utility::getAmmount() const {
    return keyValue();
}

void Utility::setAmmout(int ammount) {
    setKeyValue(ammount);
}

BarContent Utility::barContent() const {
    BarContent c = baseContent();
    c.showBuyButton = true;
    c.confirmText = CONFIRM_TEXT;
    c.showCount = true;
    // Appending (rather than "x" + string) also keeps GCC 12's -Wrestrict false positive away.
    c.countText = "x";
    c.countText += std::to_string(getAmmount());
    return c;
}

}  // namespace mr
