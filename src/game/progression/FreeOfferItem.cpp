#include "game/progression/FreeOfferItem.h"

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

FreeOfferItem::FreeOfferItem(ShopManager& shop, const ItemCatalogue::Texts& texts)
    : Item(shop, ProfileData::MAX, texts, 0.0f) {}

void FreeOfferItem::refreshVisibility() {
    if (canShowOffer && canShowOffer()) {
        _visible = true;
        return;
    }
    hide();
}

void FreeOfferItem::offerAccepted() {
    hide();
}

void FreeOfferItem::hide() {
    _visible = false;
    shop().onScrollReset.fire();
}

bool FreeOfferItem::buy() {
    if (!openOffer) {
        return false;
    }
    openOffer();
    return true;
}

void FreeOfferItem::onBarEnabled() {
    refreshVisibility();
    updateContent();
}

BarContent FreeOfferItem::barContent() const {
    BarContent c = baseContent();
    c.showPrice = false;
    c.priceLabel = PRICE_LABEL;
    c.showBuyButton = true;
    c.buttonText = BUTTON_TEXT;
    return c;
}

}  // namespace mr
