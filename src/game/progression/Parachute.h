#pragma once

#include "game/progression/WearableItem.h"

namespace mr {

// A parachute: the leaf the ape glides with. Exactly one is worn at all times, the shop's
// first (the starting leaf) when nothing else is. Its key holds its ItemStatus.
class Parachute : public WearableItem {
  public:
    Parachute(ShopManager& shop, const ItemCatalogue::ParachuteEntry& entry);

    Parachutes parachuteIndex;

    bool equip() override;
    // Puts the shop's first parachute back on. The first one itself cannot be taken off.
    bool unequip() override;
    bool isEquipped() override;
    bool isRewardLocked() const override;

  protected:
    const char* purchaseLabel() const override;
    int ownedOfThisKind() const override;
    ProfileData ownedCountKey() const override;
};

}  // namespace mr
