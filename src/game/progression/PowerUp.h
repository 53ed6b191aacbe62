#pragma once

#include <vector>

#include "game/progression/Item.h"
#include "game/progression/ItemInterfaces.h"

namespace mr {

// An upgradable power-up: one price per level; its key holds the level (0 = not bought).
class PowerUp : public Item, public Buyable, public Levelable {
  public:
    static constexpr int MAX_SEGMENTS = 4;

    PowerUp(ShopManager& shop, const ItemCatalogue::PowerUpEntry& entry);

    std::vector<float> pricePerLevel;
    ShopItems itemID;

    // The next level's price; 0 once every level is bought.
    float getBasePrice() const override;
    bool buy() override;
    bool isBought() const override;
    bool canBuy() const override;
    void levelUp() override;
    int getCurrentLevel() const override;
    void setCurrentLevel(int level);
    int getTotalLevels() const override { return static_cast<int>(pricePerLevel.size()); }
    BarContent barContent() const override;
};

}  // namespace mr
