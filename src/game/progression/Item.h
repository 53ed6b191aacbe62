#pragma once

#include <string>

#include "game/progression/ItemCatalogue.h"

namespace mr {

class Game;
class Item;
class ShopManager;
enum class ProfileData : int;

// What one shop bar shows for its entry. Texts are localisation keys.
struct BarContent {
    std::string title;
    std::string description;
    std::string icon;
    int price = 0;  // whole bananas
    bool showPrice = true;
    std::string priceLabel;  // a text in place of the price (free offers)
    bool showBuyButton = false;
    std::string buttonText;   // a text on the buy button (free offers)
    std::string confirmText;  // asked before buying
    bool showEquipButton = false;
    bool showUnequipButton = false;
    bool locked = false;  // reward-locked: lock shown instead of the buy button
    bool showLevelBar = false;
    int litSegments = 0;
    bool showCount = false;
    std::string countText;
};

// The shop bar of an entry (the shop screen's widget). The entry tells it what to show.
class ItemBar {
  public:
    virtual ~ItemBar() = default;
    virtual void refresh(const Item& item, const BarContent& content) = 0;
};

// Base of every shop entry. An entry's state lives only in its profile key; the entry
// itself holds the template data (prices, texts, icon) and reads the key when asked.
class Item {
  public:
    enum ItemStatus : int {
        AVAILABLE = 0,  // not owned
        BOUGHT = 1,     // owned
        EQUIPPED = 2,   // owned and worn
    };

    static constexpr const char* CONFIRM_TEXT = "ctAreyousurePowerUps";
    static constexpr const char* LOCKED_TITLE = "txtCompleteMissionsToUnlock";

    Item(ShopManager& shop, ProfileData profileIndex, ItemCatalogue::Texts texts, float price);
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    ProfileData profileIndex;
    std::string iconSpriteName;
    std::string title;
    std::string description;
    float price = 0.0f;

    // Redraws the bar (when there is one) from barContent().
    virtual void updateContent();
    // The bar became visible: plain price, then its content.
    virtual void onBarEnabled() { updateContent(); }
    virtual float getDiscountPrice() const { return getBasePrice(); }
    virtual float getBasePrice() const { return price; }
    // Charges the price and marks the key owned; false (nothing changed) without the
    // bananas.
    virtual bool buy();
    virtual bool canBuy() const;
    virtual bool isBought() const;
    // What the bar shows now.
    virtual BarContent barContent() const;

    void setCanOpen(bool value) { _canOpen = value; }
    bool canOpen() const { return _canOpen; }
    ItemBar* getBarItem() const { return barItem; }
    void setBarItem(ItemBar* bar) { barItem = bar; }

    // The price as charged: its whole part.
    int chargedPrice() const { return static_cast<int>(getDiscountPrice()); }
    // The profile key's name ("hat8", "toucanPowerup"), used in analytics labels.
    std::string keyName() const;

  protected:
    int keyValue() const;
    void setKeyValue(int value);
    ShopManager& shop() const { return *_shop; }
    BarContent baseContent() const;
    // The analytics reports shared by every purchase.
    void reportPurchase(int bananasBefore) const;

    ItemBar* barItem = nullptr;
    bool _canOpen = true;

  private:
    ShopManager* _shop;
};

}  // namespace mr
