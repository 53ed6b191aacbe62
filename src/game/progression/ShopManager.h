#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/progression/FreeBananaItem.h"
#include "game/progression/FreeHeartItem.h"
#include "game/progression/Hat.h"
#include "game/progression/ItemCatalogue.h"
#include "game/progression/Parachute.h"
#include "game/progression/PowerUp.h"
#include "game/progression/Utility.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

class ProfileManager;

// One analytics event of the shop: category, action, label and an optional value.
struct ShopAnalyticsEvent {
    std::string category;
    std::string action;
    std::string label;
    std::optional<int> value;
};

// The shop: owner of the item lists (built from the item catalogue when the manager
// starts) and of the two currencies, bananas and golden hearts, which live in profile keys.
// Every profile write here raises the key's event; none saves by itself except spending
// golden hearts.
class ShopManager : public Singleton<ShopManager> {
  public:
    using Items = ShopItems;

    explicit ShopManager(Game& game);
    ~ShopManager() override;

    // Scene field "catalogue": the item file, relative to the content folder.
    void readFields(engine::FieldReader& fields);
    std::string catalogue = "items.json";

    // Builds the lists (once) and puts on the worn hat and parachute. Runs when the object
    // starts; empty on success, otherwise the catalogue's problem (also logged), and the
    // shop is then empty.
    std::string setUp();
    // Builds from a catalogue already read (tests, tools).
    void setUp(const ItemCatalogue& items);
    bool isSetUp() const { return _setUp; }

    // Currencies.
    int currentBananas() const;
    void addBananas(int ammount);
    bool substractBananas(int amount);
    int currentHearts();
    void addHearts(int amount);
    bool substractHearts(int amount);

    // Levels and counts.
    int getItemLevel(Items item) const;
    void useItem(Items item, int times);
    Item* getItem(Items item) const;
    Hat* getHat(Hats hat) const;
    Parachute* getParachute(Parachutes parachute) const;
    int getItemsAvailableCount(const std::vector<Item*>& items) const;
    int getAllItemsAvailableCount() const;
    int countBoughtHats() const;
    int countBoughtParachutes() const;
    int countBoughtPowerups() const;
    int countBoughtUtilities() const;

    // Worn items.
    void updateEquipment();
    void equipDefaultParachuteIfNoneEquipped();
    Hat* equippedHat() const { return _equippedHat; }
    Parachute* equippedParachute() const { return _equippedParachute; }
    void setEquippedHat(Hat* hat) { _equippedHat = hat; }
    void setEquippedParachute(Parachute* parachute) { _equippedParachute = parachute; }

    // The lists, as the shop screen shows them (hats and parachutes by price).
    const std::vector<Item*>& hats() const { return _hats; }
    const std::vector<Item*>& parachutes() const { return _parachutes; }
    const std::vector<Item*>& powerUps() const { return _powerUps; }
    const std::vector<Item*>& utilities() const { return _utilities; }
    const std::vector<Hat*>& hatEntries() const { return _hatEntries; }
    const std::vector<Parachute*>& parachuteEntries() const { return _parachuteEntries; }
    const std::vector<PowerUp*>& powerUpEntries() const { return _powerUpEntries; }
    const std::vector<Utility*>& utilityEntries() const { return _utilityEntries; }
    FreeBananaItem* freeBananaItem() const { return _freeBanana.get(); }
    FreeHeartItem* freeHeartItem() const { return _freeHeart.get(); }

    // The list the shop screen shows; asks every bar of it to redraw.
    std::vector<Item*>* currentList = nullptr;
    void setShopItemsDirty();

    // The advertising side's rewarded videos behind the free entries: whether the offer
    // of an entry may be shown now, and opening it (the advertising side calls the entry's
    // offerAccepted() when the player accepts, and pays the reward itself).
    struct OfferLinks {
        std::function<bool(const FreeOfferItem&)> canShowOffer;
        std::function<void(FreeOfferItem&)> openOffer;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("canShowOffer", canShowOffer);
            visit("openOffer", openOffer);
        }
    };
    OfferLinks& offerLinks() { return _offerLinks; }
    const OfferLinks& offerLinks() const { return _offerLinks; }

    // Hooks for the screens and services. Each fires synchronously.
    engine::Event<const ShopAnalyticsEvent&> onAnalyticsEvent;
    engine::Event<> onBuySound;      // the screen controller's buy sound
    engine::Event<> onInfoBarDirty;  // the info bar redraws its counters
    engine::Event<> onScrollReset;   // a free offer hid itself: list back to the top

    // Profile access for the entries.
    ProfileManager* profile() const;
    int profileValue(ProfileData key) const;
    void setProfileValue(ProfileData key, int value, bool triggerEvent = true);
    void addProfileValue(ProfileData key, int value, bool triggerEvent = true);
    void saveProfile(bool shouldMergeWithCloud);
    void sendAnalytics(std::string category, std::string action, std::string label,
                       std::optional<int> value = std::nullopt);

    // Whether the reward track names this hat or parachute (it cannot be bought).
    bool isHatLocked(Hats hat) const;
    bool isParachuteLocked(Parachutes parachute) const;

  protected:
    void onAwake() override;
    void start() override;
    void onDestroy() override;

  private:
    std::vector<std::unique_ptr<Item>> _entries;  // owns every entry
    std::vector<Item*> _hats;
    std::vector<Item*> _parachutes;
    std::vector<Item*> _powerUps;
    std::vector<Item*> _utilities;
    std::vector<Hat*> _hatEntries;
    std::vector<Parachute*> _parachuteEntries;
    std::vector<PowerUp*> _powerUpEntries;
    std::vector<Utility*> _utilityEntries;
    std::unique_ptr<FreeBananaItem> _freeBanana;
    std::unique_ptr<FreeHeartItem> _freeHeart;
    Hat* _equippedHat = nullptr;
    Parachute* _equippedParachute = nullptr;
    bool _setUp = false;
    OfferLinks _offerLinks;
    engine::Subscription _gameStartToken;
};

}  // namespace mr
