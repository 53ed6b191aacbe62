#pragma once

#include "game/progression/Item.h"
#include "game/progression/ItemInterfaces.h"

namespace mr {

// A parachute: the leaf the ape glides with. Exactly one is worn at all times, the shop's
// first (the starting leaf) when nothing else is. Its key holds its ItemStatus.
class Parachute : public Item, public Buyable, public Equipable, public Unlockable {
  public:
    Parachute(ShopManager& shop, const ItemCatalogue::ParachuteEntry& entry);

    Parachutes parachuteIndex;
    std::string ingameAssetUrl;

    bool buy() override;
    bool isBought() const override;
    bool canBuy() const override;
    bool equip() override;
    // Puts the shop's first parachute back on. The first one itself cannot be taken off.
    bool unequip() override;
    bool isEquipped() override;
    bool unlock() override { return equip(); }
    bool isLocked() const override;
    bool isRewardLocked() const;
    BarContent barContent() const override;
    // Also decides whether the bar may be expanded (not while reward-locked).
    void updateContent() override;
};

}  // namespace mr
