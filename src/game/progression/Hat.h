#pragma once

#include "game/progression/Item.h"
#include "game/progression/ItemInterfaces.h"

namespace mr {

// A hat: bought for bananas (or won on the reward track), worn one at a time. Its key holds
// its ItemStatus.
class Hat : public Item, public Buyable, public Equipable, public Unlockable {
  public:
    Hat(ShopManager& shop, const ItemCatalogue::HatEntry& entry);

    Hats hatIndex;
    std::string ingameAssetUrl;  // the sprite worn in the run

    bool buy() override;
    bool isBought() const override;
    bool canBuy() const override;
    bool equip() override;
    bool unequip() override;
    // Worn; when it is, also remembered as the worn hat.
    bool isEquipped() override;
    bool unlock() override { return equip(); }
    bool isLocked() const override;
    // A reward of the mission track, not owned yet: it cannot be bought.
    bool isRewardLocked() const;
    BarContent barContent() const override;
    // Also decides whether the bar may be expanded (not while reward-locked).
    void updateContent() override;
};

}  // namespace mr
