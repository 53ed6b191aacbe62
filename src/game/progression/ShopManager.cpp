/*
 * Builds the shop's items from the catalogue file and handles the balances, item levels and worn
 * items, whose values are kept in the profile. _entries owns the hats, parachutes, power-ups and
 * utilities, while the other lists hold plain pointers into it for lookup, sorting and counting.
 * setUp fills these lists once, and updateEquipment then works out what is worn; it runs again
 * when the game start event arrives, since the profile may be loaded after this manager starts.
 * With no ProfileManager, reads fall back to the keys' defaults and writes and saves do nothing.
 */
#include "game/progression/ShopManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/FieldReader.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/HatManager.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"

namespace mr {

namespace {

// Golden hearts spent after which the first-use report goes out.
constexpr int FIRST_HEARTS_REPORTED = 4;

}  // namespace

ShopManager::ShopManager(Game& game) : Singleton(game) {}

ShopManager::~ShopManager() = default;

void ShopManager::readFields(engine::FieldReader& fields) {
    fields.optional("catalogue", catalogue);
}

void ShopManager::onAwake() {
    // A shop without its catalogue cannot be played with: the game does not start.
    ItemCatalogue items;
    // This load only tests the file: the items read are thrown away, and setUp reads the catalogue
    // again to build the shop.
    if (std::string problem = loadItemCatalogue(game().options().contentDir / catalogue, items);
        !problem.empty()) {
        game().refuseStart(problem);
    }
}

void ShopManager::start() {
    // The returned problem can be ignored here because setUp has already logged it.
    setUp();
    // The run loop loads the profile and then raises onGameStart: put the stored items on
    // again in case this manager started first.
    if (game().hasInstance<GameLogic>() && !_gameStartToken.active()) {
        _gameStartToken =
            game().instance<GameLogic>()->onGameStart.subscribe([this] { updateEquipment(); });
    }
}

void ShopManager::onDestroy() {
    // Ends the subscription whose handler captures this, so that it cannot run on a destroyed
    // manager.
    _gameStartToken.reset();
}

// Returns the load problem, or an empty string on success. A repeated call returns an empty string
// too, even after a failed first one, because the flag is set in both cases.
std::string ShopManager::setUp() {
    if (_setUp) {
        return {};
    }
    ItemCatalogue items;
    const std::string problem = loadItemCatalogue(game().options().contentDir / catalogue, items);
    if (!problem.empty()) {
        game().log().line("ShopManager: " + problem);
        _setUp = true;  // an empty shop; the content check refuses such a build
        return problem;
    }
    setUp(items);
    return {};
}

// Builds the shop from a catalogue already in memory. The flag keeps a second call from adding
// each item twice.
void ShopManager::setUp(const ItemCatalogue& items) {
    if (_setUp) {
        return;
    }
    _setUp = true;
    for (const auto& e : items.hats) {
        auto hat = std::make_unique<Hat>(*this, e);
        // The plain pointer is taken before ownership moves to _entries. The item itself stays
        // where it is on the heap, so the pointer remains valid while the vectors grow.
        _hatEntries.push_back(hat.get());
        _entries.push_back(std::move(hat));
    }
    for (const auto& e : items.parachutes) {
        auto parachute = std::make_unique<Parachute>(*this, e);
        _parachuteEntries.push_back(parachute.get());
        _entries.push_back(std::move(parachute));
    }
    // On the very first start the first parachute of the template order, the leaf, is put
    // on (and so becomes owned).
    updateEquipment();
    for (const auto& e : items.powerUps) {
        auto powerUp = std::make_unique<PowerUp>(*this, e);
        _powerUpEntries.push_back(powerUp.get());
        _powerUps.push_back(powerUp.get());
        _entries.push_back(std::move(powerUp));
    }
    for (const auto& e : items.utilities) {
        auto utility = std::make_unique<Utility>(*this, e);
        _utilityEntries.push_back(utility.get());
        _utilities.push_back(utility.get());
        _entries.push_back(std::move(utility));
    }
    // Cheapest first, by whole bananas; equal whole prices keep their template order.
    auto byPrice = [](const Item* a, const Item* b) {
        return static_cast<long long>(a->price) < static_cast<long long>(b->price);
    };
    // Sorting has to come after the equipment step above, which takes the front parachute as the
    // default: sorted earlier, the front would be the cheapest one instead of the first in the
    // template.
    std::stable_sort(_hatEntries.begin(), _hatEntries.end(), byPrice);
    std::stable_sort(_parachuteEntries.begin(), _parachuteEntries.end(), byPrice);
    // Copied after the sort so that both lists share one order. The second list is needed because
    // a vector of Hat pointers cannot be passed where a vector of Item pointers is expected.
    _hats.assign(_hatEntries.begin(), _hatEntries.end());
    _parachutes.assign(_parachuteEntries.begin(), _parachuteEntries.end());
    _freeBanana = std::make_unique<FreeBananaItem>(*this, items.freeBananas);
    _freeHeart = std::make_unique<FreeHeartItem>(*this, items.freeHeart);
}

// Profile access.

ProfileManager* ShopManager::profile() const {
    // Null when the game has no profile manager; the four wrappers below test for that, so the
    // rest of the class need not.
    return game().hasInstance<ProfileManager>() ? game().instance<ProfileManager>() : nullptr;
}

int ShopManager::profileValue(ProfileData key) const {
    const ProfileManager* p = profile();
    return p ? p->getData(key) : ProfileManager::getDefaultValue(key);
}

void ShopManager::setProfileValue(ProfileData key, int value, bool triggerEvent) {
    if (ProfileManager* p = profile()) {
        p->setData(key, value, triggerEvent);
    }
}

void ShopManager::addProfileValue(ProfileData key, int value, bool triggerEvent) {
    if (ProfileManager* p = profile()) {
        p->addData(key, value, triggerEvent);
    }
}

void ShopManager::saveProfile(bool shouldMergeWithCloud) {
    if (ProfileManager* p = profile()) {
        p->saveData(shouldMergeWithCloud);
    }
}

void ShopManager::sendAnalytics(std::string category, std::string action, std::string label,
                                std::optional<int> value) {
    onAnalyticsEvent.fire(
        ShopAnalyticsEvent{std::move(category), std::move(action), std::move(label), value});
}

bool ShopManager::isHatLocked(Hats hat) const {
    const RewardManager* rewards = RewardManager::find(game());
    // Without a reward manager no hat counts as locked.
    return rewards && rewards->isHatLocked(hat);
}

bool ShopManager::isParachuteLocked(Parachutes parachute) const {
    const RewardManager* rewards = RewardManager::find(game());
    return rewards && rewards->isParachuteLocked(parachute);
}

// Currencies.

int ShopManager::currentBananas() const {
    return profileValue(ProfileData::bananaCurrent);
}

void ShopManager::addBananas(int ammount) {
    // The amount goes to both the balance and the running total; substractBananas lowers the
    // balance alone, so spending does not reduce the total.
    addProfileValue(ProfileData::bananaCurrent, ammount);
    addProfileValue(ProfileData::bananaTotal, ammount);
    onInfoBarDirty.fire();
}

bool ShopManager::substractBananas(int amount) {
    // With 100 bananas, spending 30 stores 70, while spending 120 gives -20 and is refused with
    // nothing written. Unlike substractHearts, this does not save the profile, so the change waits
    // for the next save point.
    const int rest = currentBananas() - amount;
    if (rest < 0) {
        return false;
    }
    setProfileValue(ProfileData::bananaCurrent, rest);
    onInfoBarDirty.fire();
    return true;
}

// The balance is not stored but derived as hearts acquired minus hearts used. Reading it can
// therefore write: with 5 acquired and 7 used, used is set to 5, the profile is saved and 0 is
// returned.
int ShopManager::currentHearts() {
    const int acquired = profileValue(ProfileData::goldenHeartAcquired);
    const int hearts = acquired - profileValue(ProfileData::goldenHeartUsed);
    if (hearts >= 0) {
        return hearts;
    }
    // More spent than gained (a merge can do that): the balance is repaired to 0.
    setProfileValue(ProfileData::goldenHeartUsed, acquired);
    saveProfile(true);
    return 0;
}

void ShopManager::addHearts(int amount) {
    // Negative amounts are ignored, so hearts are taken away only through substractHearts.
    if (amount < 0) {
        return;
    }
    addProfileValue(ProfileData::goldenHeartAcquired, amount);
    onInfoBarDirty.fire();
}

bool ShopManager::substractHearts(int amount) {
    // A negative amount is refused before the balance is read, so such a call cannot set off the
    // repair in currentHearts.
    if (amount < 0 || currentHearts() < amount) {
        return false;
    }
    // Read after currentHearts, which may just have corrected this value.
    const int used = profileValue(ProfileData::goldenHeartUsed);
    // True only for the spend that crosses the limit: with 3 used, spending 2 gives 5 and reports;
    // with 5 already used, the first test fails.
    if (used <= FIRST_HEARTS_REPORTED && used + amount > FIRST_HEARTS_REPORTED) {
        sendAnalytics("Engagement", "Use First 5 GoldenHearts", "Number of runs when it happened",
                      profileValue(ProfileData::timesPlayed));
    }
    // Cleared on each successful spend, and before the save below so that both changes are written
    // together.
    setProfileValue(ProfileData::usedVideoPromoHeart, 0);
    addProfileValue(ProfileData::goldenHeartUsed, amount);
    saveProfile(true);
    onInfoBarDirty.fire();
    return true;
}

// Levels and counts.

int ShopManager::getItemLevel(Items item) const {
    // The item's number is used directly as its profile key, so the values of Items and
    // ProfileData have to stay in step.
    return profileValue(static_cast<ProfileData>(item));
}

void ShopManager::useItem(Items item, int times) {
    // The sign of times does not matter: 2 and -2 both take 2 away. From level 3 that stores 1;
    // from level 1 it would give -1, so nothing is written and the caller gets no sign of it.
    const int level = getItemLevel(item) - std::abs(times);
    if (level >= 0) {
        setProfileValue(static_cast<ProfileData>(item), level);
    }
}

// Searches power-ups and then utilities; hats and parachutes have lookups of their own. Null means
// that the catalogue had no such item.
Item* ShopManager::getItem(Items item) const {
    for (PowerUp* p : _powerUpEntries) {
        if (p->itemID == item) {
            return p;
        }
    }
    for (Utility* u : _utilityEntries) {
        if (u->utilityId == item) {
            return u;
        }
    }
    return nullptr;
}

Hat* ShopManager::getHat(Hats hat) const {
    for (Hat* h : _hatEntries) {
        if (h->hatIndex == hat) {
            return h;
        }
    }
    return nullptr;
}

Parachute* ShopManager::getParachute(Parachutes parachute) const {
    for (Parachute* p : _parachuteEntries) {
        if (p->parachuteIndex == parachute) {
            return p;
        }
    }
    return nullptr;
}

// Each item is compared with the full balance on its own: with 100 bananas, two items at 80 both
// count, although only one could be bought.
int ShopManager::getItemsAvailableCount(const std::vector<Item*>& items) const {
    const int bananas = currentBananas();
    int count = 0;
    for (const Item* item : items) {
        // A reward-locked hat or parachute cannot be bought, whatever the balance.
        if (auto* h = dynamic_cast<const Hat*>(item); h && h->isRewardLocked()) {
            continue;
        }
        if (auto* p = dynamic_cast<const Parachute*>(item); p && p->isRewardLocked()) {
            continue;
        }
        // A price equal to the balance counts as affordable.
        if (!item->isBought() && item->chargedPrice() <= bananas) {
            ++count;
        }
    }
    return count;
}

int ShopManager::getAllItemsAvailableCount() const {
    // The free banana and free heart items are in none of these lists, so they do not add to the
    // count.
    return getItemsAvailableCount(_hats) + getItemsAvailableCount(_parachutes) +
           getItemsAvailableCount(_powerUps) + getItemsAvailableCount(_utilities);
}

int ShopManager::countBoughtHats() const {
    return static_cast<int>(std::count_if(_hatEntries.begin(), _hatEntries.end(),
                                          [](const Hat* h) { return h->isBought(); }));
}

int ShopManager::countBoughtParachutes() const {
    // The leaf is left out because it is put on by default at the first start, without a purchase.
    return static_cast<int>(std::count_if(
        _parachuteEntries.begin(), _parachuteEntries.end(),
        [](const Parachute* p) { return p->parachuteIndex != Parachutes::Leaf && p->isBought(); }));
}

int ShopManager::countBoughtPowerups() const {
    // Adds up levels rather than items: power-ups at levels 2, 0 and 3 give 5.
    int levels = 0;
    for (const PowerUp* p : _powerUpEntries) {
        levels += p->getCurrentLevel();
    }
    return levels;
}

int ShopManager::countBoughtUtilities() const {
    // Adds up the amounts held, so three of one utility and two of another give 5.
    int count = 0;
    for (const Utility* u : _utilityEntries) {
        count += u->getAmmount();
    }
    return count;
}

// Worn items.

void ShopManager::updateEquipment() {
    // Starts from null and looks at each hat's own status, so a hat no longer worn is dropped. If
    // several are marked as equipped, the last in list order wins.
    Hat* worn = nullptr;
    for (Hat* h : _hatEntries) {
        if (h->isEquipped()) {
            worn = h;
        }
    }
    _equippedHat = worn;
    if (HatManager* hats = HatManager::find(game())) {
        // Null is passed on as well, since wearing no hat is allowed; a parachute, by contrast, is
        // filled in by the call below.
        hats->setCurrentHat(worn);
    }
    equipDefaultParachuteIfNoneEquipped();
}

void ShopManager::equipDefaultParachuteIfNoneEquipped() {
    Parachute* worn = nullptr;
    for (Parachute* p : _parachuteEntries) {
        if (p->isEquipped()) {
            worn = p;
        }
    }
    if (worn) {
        _equippedParachute = worn;
        if (ParachuteManager* parachutes = ParachuteManager::find(game())) {
            parachutes->setCurrentParachute(worn);
        }
        return;
    }
    // Cleared before equip() so that no pointer to a parachute taken off earlier remains, even
    // when the list is empty.
    _equippedParachute = nullptr;
    // The list is empty when the catalogue failed to load, and front() on an empty vector is
    // undefined.
    if (!_parachuteEntries.empty()) {
        _parachuteEntries.front()->equip();
    }
}

void ShopManager::setShopItemsDirty() {
    // A null list means there are no items to refresh.
    if (!currentList) {
        return;
    }
    for (Item* item : *currentList) {
        item->updateContent();
    }
}

}  // namespace mr
