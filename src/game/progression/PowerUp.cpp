/*
 * Sells a power-up level by level, with the profile key as the sole record of the level. That
 * level indexes the price list, so the number of prices is also the number of levels. A purchase
 * charges first, then raises the level, then reports.
 */
#include "game/progression/PowerUp.h"

#include <algorithm>

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

PowerUp::PowerUp(ShopManager& shop, const ItemCatalogue::PowerUpEntry& entry)
    : Item(shop, static_cast<ProfileData>(entry.itemID), entry.texts,
           entry.pricePerLevel.empty() ? 0.0f : entry.pricePerLevel.front()),
      pricePerLevel(entry.pricePerLevel),
      itemID(entry.itemID) {}

float PowerUp::getBasePrice() const {
    const int level = getCurrentLevel();
    // With three prices, levels 0 to 2 index the list and level 3 means complete. The test also
    // keeps a negative stored level from indexing the vector.
    if (level < 0 || level >= getTotalLevels()) {
        return 0.0f;
    }
    return pricePerLevel[static_cast<std::size_t>(level)];
}

bool PowerUp::buy() {
    if (isBought()) {
        return false;  // every level bought: nothing left to sell
    }
    // Read before the charge, because reportPurchase needs the balance from before it.
    const int bananasBefore = shop().currentBananas();
    if (!shop().substractBananas(chargedPrice())) {
        return false;
    }
    shop().onBuySound.fire();
    levelUp();
    shop().sendAnalytics("Transaction", "PowerUp", keyName());
    // Asked again after levelUp: with four prices, the purchase made at level 3 stores 4 and sends
    // this second event.
    if (isBought()) {
        shop().sendAnalytics("Transaction", "Complete PowerUp", keyName());
    }
    reportPurchase(bananasBefore);
    return true;
}

bool PowerUp::isBought() const {
    return getCurrentLevel() >= getTotalLevels();
}

bool PowerUp::canBuy() const {
    return Item::canBuy() && getCurrentLevel() < getTotalLevels();
}

void PowerUp::levelUp() {
    setCurrentLevel(getCurrentLevel() + 1);
    updateContent();
}

int PowerUp::getCurrentLevel() const {
    return keyValue();
}

void PowerUp::setCurrentLevel(int level) {
    setKeyValue(level);
}

BarContent PowerUp::barContent() const {
    BarContent c = baseContent();
    c.showLevelBar = true;
    // The bar has MAX_SEGMENTS segments whatever the number of prices, so a level of 6 lights 4.
    c.litSegments = std::clamp(getCurrentLevel(), 0, MAX_SEGMENTS);
    if (isBought()) {
        c.showPrice = false;  // complete: no button, price or banana icon
    } else {
        c.showBuyButton = true;
        c.confirmText = CONFIRM_TEXT;
    }
    return c;
}

}  // namespace mr
