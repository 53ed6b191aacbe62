/*
 * Shows or hides a shop entry and opens its offer through callbacks held by the shop. Each
 * callback may be unset: the entry then stays hidden, or buy() fails.
 */
#include "game/progression/FreeOfferItem.h"

#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

FreeOfferItem::FreeOfferItem(ShopManager& shop, const ItemCatalogue::Texts& texts)
    : Item(shop, ProfileData::MAX, texts, 0.0f) {}

void FreeOfferItem::refreshVisibility() {
    const ShopManager::OfferLinks& links = shop().offerLinks();
    if (links.canShowOffer && links.canShowOffer(*this)) {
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
    // Fires even if the entry was already hidden.
    shop().onScrollReset.fire();
}

bool FreeOfferItem::buy() {
    const ShopManager::OfferLinks& links = shop().offerLinks();
    if (!links.openOffer) {
        return false;
    }
    links.openOffer(*this);
    // True means the offer was opened, not that a reward was paid.
    return true;
}

void FreeOfferItem::onBarEnabled() {
    // Visibility is settled before the content is refreshed.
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
