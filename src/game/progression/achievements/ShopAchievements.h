#pragma once

#include "game/progression/MRAchievement.h"

namespace mr {

// Achievements that follow the shop's item keys and the banana balance.

// The first change of any item key: a purchase, or wearing, taking off or using an item.
// The leaf, worn and taken off without a purchase, does not count.
class UpgradeAchievement : public MRAchievement {
  public:
    UpgradeAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
};

// Everything owned: parachutes other than the leaf, hats, power-up levels, utilities.
class ShoppingTourAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
    int ownedCount() const;
};

// Bananas spent: the bananas ever gained minus the balance.
class WellFundedAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

// The share of all power-up levels bought.
class FullyEquippedAchievement : public MRAchievement {
  public:
    FullyEquippedAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
    double boughtShare() const;
};

// Hats owned.
class FashionVictimAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

// Parachutes owned other than the leaf.
class TrendSetterAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

}  // namespace mr
