#pragma once

#include "game/progression/Item.h"
#include "game/progression/ItemInterfaces.h"

namespace mr {

// A consumable: bought any number of times; its key holds the number owned. Never counts
// as bought.
class Utility : public Item, public Buyable, public Consumable {
  public:
    Utility(ShopManager& shop, const ItemCatalogue::UtilityEntry& entry);

    ShopItems utilityId;

    bool buy() override;
    bool isBought() const override { return false; }
    bool canBuy() const override;
    bool consume() override;
    int getAmmount() const override;
    void setAmmout(int ammount);
    BarContent barContent() const override;
};

}  // namespace mr
