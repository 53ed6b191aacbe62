#pragma once

#include <string>
#include <utility>

#include "game/progression/Item.h"
#include "game/progression/ItemInterfaces.h"

namespace mr {

// What hats and parachutes share: bought for bananas (or won on the reward track), worn
// one at a time, shown in the run as a sprite. The key holds the ItemStatus.
class WearableItem : public Item, public Buyable, public Equipable, public Unlockable {
  public:
    std::string ingameAssetUrl;  // the sprite worn in the run

    // Buys, wears and books the purchase: the buy sound, the analytics event, the count of
    // owned items of this kind in the profile, the purchase report.
    bool buy() override;
    bool isBought() const override { return Item::isBought(); }
    bool canBuy() const override { return Item::canBuy(); }
    bool unlock() override { return equip(); }
    bool isLocked() const override { return keyValue() == AVAILABLE; }
    // A reward of the mission track, not owned yet: it cannot be bought.
    virtual bool isRewardLocked() const = 0;
    BarContent barContent() const override;
    // Also decides whether the bar may be expanded (not while reward-locked).
    void updateContent() override;

  protected:
    // The analytics label of a purchase ("Hat", "Glide"), how many of this kind are
    // owned, and the profile key that keeps that count.
    virtual const char* purchaseLabel() const = 0;
    virtual int ownedOfThisKind() const = 0;
    virtual ProfileData ownedCountKey() const = 0;

    WearableItem(ShopManager& shop, ProfileData key, ItemCatalogue::Texts texts, float price,
                 std::string inGameAsset)
        : Item(shop, key, std::move(texts), price), ingameAssetUrl(std::move(inGameAsset)) {}
};

}  // namespace mr
