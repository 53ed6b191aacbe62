/*
 * Pays mission rewards from a fixed table of 71 entries and keeps the player's place in it as
 * integers in ProfileManager. addCompletedMission raises a counter and, through checkReward, pays
 * the current entry once the counter reaches 3; bananas and hearts go through ShopManager, while
 * multipliers, unlocks and utility counts are written to profile keys here. Paying leaves the
 * position alone: setNextReward moves it in a separate call, so showRewardPopup has to come before
 * that call to show the reward just paid. With no ProfileManager, reads give the keys' defaults
 * and writes are dropped.
 */
#include "game/progression/RewardManager.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/Item.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

using R = RewardManager::Reward;
using T = RewardManager::RewardType;

// The amount is the multiplier to reach, not an increase: multiplier(6) raises a player at 5 to 6.
constexpr R multiplier(int n) {
    return R(T::Multiplier, n);
}
constexpr R bananas(int n) {
    return R(T::Banana, n);
}
constexpr R heart(int n) {
    return R(T::GoldenHeart, n);
}
// The item travels as a plain int in data, and applyCurrentReward casts it back to ShopItems to
// find the shop entry.
constexpr R utility(int n, ShopItems item) {
    return R(T::Utility, n, static_cast<int>(item));
}
// The amount of 1 is not read when a hat or parachute is paid; data alone selects the profile key.
constexpr R hat(Hats h) {
    return R(T::HatUnlock, 1, static_cast<int>(h));
}
constexpr R parachute(Parachutes p) {
    return R(T::ParachuteUnlock, 1, static_cast<int>(p));
}

// The profile stores a position in this table, so inserting, removing or reordering entries puts
// existing players on a different reward. Multipliers climb one at a time from 2 at index 0 to 30
// at index 57. Too many entries fail to compile, but missing ones would silently become default
// rewards of 0 bananas.
constexpr std::array<R, RewardManager::REWARDS_COUNT> kTrack = {{
    multiplier(2),                            // 0
    bananas(250),                             // 1
    multiplier(3),                            // 2
    heart(1),                                 // 3
    utility(2, ShopItems::SimpleBoost),       // 4
    multiplier(4),                            // 5
    hat(Hats::SonGomako),                     // 6
    multiplier(5),                            // 7
    bananas(250),                             // 8
    multiplier(6),                            // 9
    heart(1),                                 // 10
    multiplier(7),                            // 11
    utility(2, ShopItems::SimpleBoost),       // 12
    multiplier(8),                            // 13
    parachute(Parachutes::DragonMakoZ),       // 14
    multiplier(9),                            // 15
    bananas(250),                             // 16
    multiplier(10),                           // 17
    heart(1),                                 // 18
    multiplier(11),                           // 19
    utility(2, ShopItems::BananaDash),        // 20
    multiplier(12),                           // 21
    hat(Hats::MiningHelmet),                  // 22
    multiplier(13),                           // 23
    bananas(250),                             // 24
    multiplier(14),                           // 25
    heart(1),                                 // 26
    multiplier(15),                           // 27
    utility(1, ShopItems::OneUp),             // 28
    multiplier(16),                           // 29
    parachute(Parachutes::ChewingGumBubble),  // 30
    multiplier(17),                           // 31
    bananas(250),                             // 32
    multiplier(18),                           // 33
    heart(1),                                 // 34
    multiplier(19),                           // 35
    utility(2, ShopItems::BananaDash),        // 36
    multiplier(20),                           // 37
    hat(Hats::Arr),                           // 38
    multiplier(21),                           // 39
    bananas(250),                             // 40
    multiplier(22),                           // 41
    heart(1),                                 // 42
    multiplier(23),                           // 43
    utility(1, ShopItems::OneUp),             // 44
    multiplier(24),                           // 45
    parachute(Parachutes::PirateFlag),        // 46
    multiplier(25),                           // 47
    bananas(250),                             // 48
    multiplier(26),                           // 49
    heart(1),                                 // 50
    multiplier(27),                           // 51
    utility(2, ShopItems::BananaDash),        // 52
    multiplier(28),                           // 53
    bananas(250),                             // 54
    multiplier(29),                           // 55
    heart(1),                                 // 56
    multiplier(30),                           // 57
    bananas(250),                             // 58
    utility(5, ShopItems::SimpleBoost),       // 59
    hat(Hats::Irresistable),                  // 60
    bananas(250),                             // 61
    heart(1),                                 // 62
    utility(5, ShopItems::BananaDash),        // 63
    bananas(250),                             // 64
    heart(1),                                 // 65
    utility(2, ShopItems::BananaDash),        // 66
    bananas(250),                             // 67
    heart(1),                                 // 68
    utility(5, ShopItems::DoubleBanana),      // 69
    hat(Hats::KingMako),                      // 70
}};

// Relies on the hat keys lying side by side in ProfileData in the order of the Hats values: hat
// value 3 is stored at FIRST_HAT_KEY + 3. parachuteKey needs the same of the parachute keys.
ProfileData hatKey(int hat) {
    return static_cast<ProfileData>(FIRST_HAT_KEY + hat);
}
ProfileData parachuteKey(int parachute) {
    return static_cast<ProfileData>(FIRST_PARACHUTE_KEY + parachute);
}

}  // namespace

const std::array<RewardManager::Reward, RewardManager::REWARDS_COUNT>& RewardManager::track() {
    return kTrack;
}

// rewardList is const, so it is filled here by copying the table; the methods below read this copy
// rather than kTrack.
RewardManager::RewardManager(Game& game)
    : Singleton(game), rewardList(kTrack.begin(), kTrack.end()) {}

RewardManager::~RewardManager() = default;

void RewardManager::readFields(engine::FieldReader&) {}

// Gives null when the game has no reward manager, so callers have to test the result.
RewardManager* RewardManager::find(const Game& game) {
    return game.hasInstance<RewardManager>() ? game.instance<RewardManager>() : nullptr;
}

void RewardManager::start() {
    // The run loop raises onGameStart once the profile is loaded; if it already has, the
    // track is set up now.
    if (game().hasInstance<GameLogic>() && !_gameStartToken.active()) {
        // The active() test above keeps a repeated start from subscribing twice.
        GameLogic* logic = game().instance<GameLogic>();
        if (logic->gameState() != LOADING) {
            initRewardManager();
        }
        // Subscribes even when the setup has just run: a second run does no harm, as it keeps the
        // stored multiplier.
        _gameStartToken = logic->onGameStart.subscribe([this] { initRewardManager(); });
    }
}

void RewardManager::onDestroy() {
    // The handler captures this, so the subscription has to end before the manager goes away.
    _gameStartToken.reset();
}

int RewardManager::profileValue(ProfileData key) const {
    return game().hasInstance<ProfileManager>() ? game().instance<ProfileManager>()->getData(key)
                                                : ProfileManager::getDefaultValue(key);
}

void RewardManager::setProfileValue(ProfileData key, int value, bool triggerEvent) {
    if (game().hasInstance<ProfileManager>()) {
        game().instance<ProfileManager>()->setData(key, value, triggerEvent);
    }
}

void RewardManager::initRewardManager() {
    // Passing 0 requests no new multiplier and only applies the lower bound: a stored 0 becomes 1,
    // a stored 7 stays 7. The key is written, and its event raised, even when the value is
    // unchanged.
    setBestMultiplier(0);
}

int RewardManager::getMultiplier() const {
    const int m = profileValue(ProfileData::scoreMultiplier);
    return m < 2 ? 1 : m;
}

void RewardManager::setBestMultiplier(int multiplier) {
    // Takes the largest of three values: with 5 stored, a request for 3 keeps 5 and a request for
    // 6 stores 6.
    setProfileValue(ProfileData::scoreMultiplier, std::max({1, multiplier, getMultiplier()}), true);
}

void RewardManager::addCompletedMission(int amount) {
    // The new count is stored before checkReward reads it back from the profile. One call pays at
    // most one reward: from 2, adding 3 gives 5, pays once and the counter returns to 0.
    setProfileValue(ProfileData::completedMissionsSinceReward,
                    getCompletedMissionsSinceReward() + amount, true);
    checkReward();
}

void RewardManager::checkReward() {
    // The same as at least 3: a count of 2 waits, a count of 3 pays.
    if (getCompletedMissionsSinceReward() > COMPLETED_MISSIONS_FOR_REWARD - 1) {
        applyCurrentReward();
    }
}

// Tests neither the counter nor accepts(), so calling it directly pays at once. The entry is
// copied first, and the steps after the switch run for each reward type, whether or not a shop was
// there to take the payment.
void RewardManager::applyCurrentReward() {
    const Reward reward = getCurrentReward();
    ShopManager* shop =
        game().hasInstance<ShopManager>() ? game().instance<ShopManager>() : nullptr;
    switch (reward.type) {
        case RewardType::Multiplier:
            setBestMultiplier(reward.amount);
            break;
        case RewardType::Banana:
            if (shop) {
                shop->addBananas(reward.amount);
            }
            break;
        case RewardType::GoldenHeart:
            if (shop) {
                shop->addHearts(reward.amount);
            }
            break;
        case RewardType::Utility:
            if (shop) {
                // getItem also returns power-ups, and null for an unknown id; the cast turns both
                // cases into null, and then nothing is added.
                if (auto* u = dynamic_cast<Utility*>(
                        shop->getItem(static_cast<ShopItems>(reward.data)))) {
                    // Adds to the stock already held: 3 boosts and a reward of 2 store 5. The
                    // false keeps the key's change handlers from being called.
                    setProfileValue(u->profileIndex, u->getAmmount() + reward.amount, false);
                }
            }
            break;
        case RewardType::HatUnlock:
            // Replaces whatever status is stored, without looking at the price or the old value.
            // setNextReward keeps owned items from being paid again by stopping only at those
            // still AVAILABLE.
            setProfileValue(hatKey(reward.data), Item::BOUGHT, false);
            break;
        case RewardType::ParachuteUnlock:
            setProfileValue(parachuteKey(reward.data), Item::BOUGHT, false);
            break;
    }
    // The counter is cleared before receivedRewards goes up, so handlers of the counter's event
    // still read the old number of rewards.
    resetCompletedMissions();
    setProfileValue(ProfileData::receivedRewards, profileValue(ProfileData::receivedRewards) + 1,
                    true);
}

void RewardManager::resetCompletedMissions() {
    setProfileValue(ProfileData::completedMissionsSinceReward, 0, true);
}

float RewardManager::getRewardProgress() const {
    // Both sides are cast because integer division would give 0 until the third mission. Counts of
    // 0, 1 and 2 give 0, about 0.33 and about 0.67.
    return static_cast<float>(getCompletedMissionsSinceReward()) /
           static_cast<float>(COMPLETED_MISSIONS_FOR_REWARD);
}

int RewardManager::getCompletedMissionsSinceReward() const {
    return profileValue(ProfileData::completedMissionsSinceReward);
}

int RewardManager::getCurrentRewardIndex() const {
    // The clamp keeps the lookup in rewardList within bounds whatever the profile holds: a stored
    // 80 reads as 70 and a stored -5 as 0.
    return std::clamp(profileValue(ProfileData::currentRewardIndex), 0, REWARDS_COUNT - 1);
}

void RewardManager::setCurrentRewardIndex(int value) {
    // Stored as given; the bounds are applied when the index is read.
    setProfileValue(ProfileData::currentRewardIndex, value, true);
}

RewardManager::Reward RewardManager::getCurrentReward() const {
    return rewardList[static_cast<std::size_t>(getCurrentRewardIndex())];
}

// Decides whether setNextReward may stop at an entry. A multiplier equal to the current one is
// refused, and an unlock is refused for any status other than AVAILABLE.
bool RewardManager::accepts(const Reward& reward) const {
    switch (reward.type) {
        case RewardType::Multiplier:
            return reward.amount > getMultiplier();
        case RewardType::HatUnlock:
            return profileValue(hatKey(reward.data)) == Item::AVAILABLE;
        case RewardType::ParachuteUnlock:
            return profileValue(parachuteKey(reward.data)) == Item::AVAILABLE;
        case RewardType::Banana:
        case RewardType::GoldenHeart:
        case RewardType::Utility:
            return true;
    }
    // Reached only by a type value outside the enumerators above, which is then accepted.
    return true;
}

void RewardManager::setNextReward() {
    // Bananas and hearts are always accepted, so one lap of the track always ends.
    for (int step = 0; step < REWARDS_COUNT; ++step) {
        // The position is read back from the profile on each pass, so the loop depends on the
        // write below having taken effect. The step limit ends it even when no profile is there to
        // keep the write.
        int next = getCurrentRewardIndex() + 1;
        // From index 70 the next is 71, which wraps to 0. A player at multiplier 30 is refused the
        // multiplier of 2 there and stops at index 1, the bananas.
        if (next >= REWARDS_COUNT) {
            next -= REWARDS_COUNT;
        }
        // Skipped entries are stored too, so handlers of this key can run several times in one
        // call.
        setCurrentRewardIndex(next);
        if (accepts(rewardList[static_cast<std::size_t>(next)])) {
            return;
        }
    }
}

// Tells whether the track offers this hat, not whether it has been earned: the answer stays true
// after the unlock, and ownership has to be read from the hat's profile key.
bool RewardManager::isHatLocked(Hats h) const {
    return std::any_of(rewardList.begin(), rewardList.end(), [h](const Reward& r) {
        return r.type == RewardType::HatUnlock && r.data == static_cast<int>(h);
    });
}

bool RewardManager::isParachuteLocked(Parachutes p) const {
    return std::any_of(rewardList.begin(), rewardList.end(), [p](const Reward& r) {
        // The type is compared as well because data alone is ambiguous: a hat and a parachute can
        // share the same number.
        return r.type == RewardType::ParachuteUnlock && r.data == static_cast<int>(p);
    });
}

void RewardManager::showRewardPopup() {
    onShowRewardPopup.fire(getCurrentReward());
}

}  // namespace mr
