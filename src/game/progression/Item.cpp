/*
 * Default behaviour of a shop entry. Ownership is read from and written to the profile through the
 * shop, and what the bar shows is computed afresh from the template fields. Charging, the
 * affordability check and the shown price all use chargedPrice(), so an override of
 * getDiscountPrice() changes them together.
 */
#include "game/progression/Item.h"

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

Item::Item(ShopManager& shop, ProfileData profileIndex, ItemCatalogue::Texts texts, float price)
    : profileIndex(profileIndex),
      iconSpriteName(std::move(texts.icon)),
      title(std::move(texts.title)),
      description(std::move(texts.description)),
      price(price),
      _shop(&shop) {}

void Item::updateContent() {
    if (barItem) {
        barItem->refresh(*this, barContent());
    }
}

bool Item::buy() {
    // The charge comes before the write, so a refused payment leaves the profile key as it was.
    if (!_shop->substractBananas(chargedPrice())) {
        return false;
    }
    setKeyValue(BOUGHT);
    return true;
}

bool Item::canBuy() const {
    return chargedPrice() <= _shop->currentBananas();
}

bool Item::isBought() const {
    const int status = keyValue();
    return status == BOUGHT || status == EQUIPPED;
}

BarContent Item::baseContent() const {
    BarContent c;
    c.title = title;
    c.description = description;
    c.icon = iconSpriteName;
    c.price = chargedPrice();
    return c;
}

BarContent Item::barContent() const {
    return baseContent();
}

std::string Item::keyName() const {
    return std::string(profileDataName(profileIndex));
}

int Item::keyValue() const {
    return _shop->profileValue(profileIndex);
}

void Item::setKeyValue(int value) {
    _shop->setProfileValue(profileIndex, value, true);
}

void Item::reportPurchase(int bananasBefore) const {
    const int runsWhenBought = _shop->profileValue(ProfileData::runsWhenBananaItemBought);
    // A stored 0 skips this report, since there is no earlier run count to measure from. With 9
    // stored and timesPlayed at 12, the value sent is 3.
    if (runsWhenBought != 0) {
        _shop->sendAnalytics("Engagement", "Runs since last Banana Purchase (" + keyName() + ")",
                             "Number of Runs",
                             _shop->profileValue(ProfileData::timesPlayed) - runsWhenBought);
    }
    _shop->sendAnalytics("Engagement", "Bananas inventory before Banana Purchase",
                         "Number of Bananas Owned", bananasBefore);
}

}  // namespace mr
