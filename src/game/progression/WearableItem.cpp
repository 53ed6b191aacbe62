/*
 * Carries out the purchase of a wearable, putting it on at once, and chooses what its bar offers:
 * wear, take off, buy, or nothing but a title while reward-locked.
 */
#include "game/progression/WearableItem.h"

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

bool WearableItem::buy() {
    if (isRewardLocked()) {
        return false;
    }
    const int bananasBefore = shop().currentBananas();
    if (!Item::buy()) {
        return false;
    }
    shop().onBuySound.fire();
    shop().sendAnalytics("Transaction", purchaseLabel(), keyName());
    equip();
    // Recounted rather than incremented, so a stored count that had drifted is corrected too; an
    // equal count is not written again.
    const int owned = ownedOfThisKind();
    if (shop().profileValue(ownedCountKey()) != owned) {
        shop().setProfileValue(ownedCountKey(), owned);
    }
    reportPurchase(bananasBefore);
    return true;
}

void WearableItem::updateContent() {
    _canOpen = !isRewardLocked();
    Item::updateContent();
}

BarContent WearableItem::barContent() const {
    BarContent c = baseContent();
    // Ownership is tested first, so an owned item gets its wear or take-off button whatever its
    // reward state.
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
