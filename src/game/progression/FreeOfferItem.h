#pragma once

#include "game/progression/Item.h"

namespace mr {

// A shop entry that gives something for watching a rewarded video. It is never bought and
// can always be taken; it is shown only while the advertising side allows the offer (the
// shop's offer links). The reward itself is paid by the advertising side when the video
// completes.
class FreeOfferItem : public Item {
  public:
    static constexpr const char* PRICE_LABEL = "freeHeartButton";
    static constexpr const char* BUTTON_TEXT = "btnGet";

    FreeOfferItem(ShopManager& shop, const ItemCatalogue::Texts& texts);

    bool isVisible() const { return _visible; }
    // Shows the entry while the offer is allowed; hides it (list back to the top) otherwise.
    void refreshVisibility();
    // The player accepted the video: the entry hides itself.
    void offerAccepted();

    // Pressing the button opens the video offer.
    bool buy() override;
    bool canBuy() const override { return true; }
    bool isBought() const override { return false; }
    void onBarEnabled() override;
    BarContent barContent() const override;

  private:
    void hide();

    bool _visible = false;
};

}  // namespace mr
