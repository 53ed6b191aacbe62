#include "game/progression/WearableItem.h"

namespace mr {

void WearableItem::updateContent() {
    _canOpen = !isRewardLocked();
    Item::updateContent();
}

BarContent WearableItem::barContent() const {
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
