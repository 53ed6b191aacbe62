#pragma once

#include "game/progression/WearableItem.h"

namespace mr {

// A hat: bought for bananas (or won on the reward track), worn one at a time. Its key holds
// its ItemStatus.
class Hat : public WearableItem {
  public:
    Hat(ShopManager& shop, const ItemCatalogue::HatEntry& entry);

    Hats hatIndex;

    bool equip() override;
    bool unequip() override;
    // Worn; when it is, also remembered as the worn hat.
    bool isEquipped() override;
    bool isRewardLocked() const override;

  protected:
    const char* purchaseLabel() const override;
    int ownedOfThisKind() const override;
    ProfileData ownedCountKey() const override;
};

}  // namespace mr
