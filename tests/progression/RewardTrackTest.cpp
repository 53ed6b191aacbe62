// The mission reward track on a real game: the 71 entries, payment, the choice of the next
// reward with its skips and wrap-around, and the link from the mission store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using Reward = RewardManager::Reward;
using T = RewardManager::RewardType;

// Shared by RewardWorld and by the last test, which builds its own Game, so both run on the same
// test content directory with both log switches off.
GameOptions quietOptions() {
    GameOptions o;
    o.echoLog = false;
    o.logToFile = false;
    o.contentDir = test::contentDir();
    return o;
}

// A complete game with the five managers on one scene object, ready to resolve missions. A test
// normally places the track with setBestMultiplier and setCurrentRewardIndex, calls resolveGroup
// to have one reward paid, then reads the result from the managers, the profile keys or popups.
// Each test builds its own world, so no progress carries over. The popup handler holds this, so a
// world must not be copied or moved after construction.
struct RewardWorld {
    RewardWorld() : game(platform, quietOptions(), marimboAssembly()) {
        game.log().setCapture(true);
        auto& o = game.scene().createObject("managers");
        stats = &o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        missions = &o.addComponent<MissionManager>(game);
        shop = &o.addComponent<ShopManager>(game);
        rewards = &o.addComponent<RewardManager>(game);
        // Wiring comes after the five addComponent calls because it is handed only the game, not
        // the components. The last test leaves this call out and has to report its completed
        // missions to the RewardManager by hand.
        wireGameParts(game);
        // The profile is set up first because the reward state lives in it: the multiplier, the
        // reward index and the count of received rewards are all read back through profile keys in
        // the tests.
        profile->initProfileData();
        rewards->initRewardManager();
        stats->initGameStats();
        game.frame();
        // The result is dropped: the call is made for its effect on the MissionManager, before a
        // test resolves a mission.
        missions->getCurrentMissions(true);
        // Subscribed as the last step of the setup, so popups holds just the rewards announced
        // while the test itself runs.
        rewards->onShowRewardPopup.add([this](const Reward& r) { popups.push_back(r); });
    }

    // A mission resolved on the missions screen (here: the one-run mission of slot 1).
    void resolveMission() { ASSERT_TRUE(missions->resolveMission(1)); }
    // Three resolved missions complete one reward step, so a call that starts with the counter at
    // 0 pays exactly one reward and leaves the counter at 0 again. The same slot can be resolved
    // three times in a row. A failed ASSERT inside resolveMission only leaves that helper, so the
    // loop and the calling test still go on.
    void resolveGroup() {
        for (int i = 0; i < 3; ++i) {
            resolveMission();
        }
    }
    int key(ProfileData k) const { return profile->getData(k); }

    // Must stay declared before game: members are constructed in declaration order and the Game
    // constructor takes the platform. Destruction runs the other way round, so the platform also
    // outlives the game.
    engine::HeadlessPlatform platform;
    Game game;
    // These pointers do not own anything. They refer to components created through the game's
    // scene and are usable only as long as game exists.
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
    ShopManager* shop = nullptr;
    RewardManager* rewards = nullptr;
    std::vector<Reward> popups;
};

// The number is the multiplier reached, not an amount added: multiplier(12) takes a player from 11
// to 12. That is why the track can skip an entry whose number is not above the current best.
Reward multiplier(int n) {
    return Reward(T::Multiplier, n);
}
Reward bananas() {
    return Reward(T::Banana, 250);
}
Reward heart() {
    return Reward(T::GoldenHeart, 1);
}
// The third argument carries the item as a plain int whose meaning depends on the reward type: a
// ShopItems value here, a Hats or Parachutes value in the two helpers below.
Reward utility(int n, ShopItems item) {
    return Reward(T::Utility, n, static_cast<int>(item));
}
Reward hat(Hats h) {
    return Reward(T::HatUnlock, 1, static_cast<int>(h));
}
Reward parachute(Parachutes p) {
    return Reward(T::ParachuteUnlock, 1, static_cast<int>(p));
}

TEST(RewardManager, TheTrackHas71EntriesInOrder) {
    // Written out in full instead of being computed, so that a moved or changed entry shows up at
    // its own index. The other tests use these positions as bare numbers (4, 21, 57, 70), so a
    // change to the order affects them too.
    const std::vector<Reward> expected = {multiplier(2),
                                          bananas(),
                                          multiplier(3),
                                          heart(),
                                          utility(2, ShopItems::SimpleBoost),
                                          multiplier(4),
                                          hat(Hats::SonGomako),
                                          multiplier(5),
                                          bananas(),
                                          multiplier(6),
                                          heart(),
                                          multiplier(7),
                                          utility(2, ShopItems::SimpleBoost),
                                          multiplier(8),
                                          parachute(Parachutes::DragonMakoZ),
                                          multiplier(9),
                                          bananas(),
                                          multiplier(10),
                                          heart(),
                                          multiplier(11),
                                          utility(2, ShopItems::BananaDash),
                                          multiplier(12),
                                          hat(Hats::MiningHelmet),
                                          multiplier(13),
                                          bananas(),
                                          multiplier(14),
                                          heart(),
                                          multiplier(15),
                                          utility(1, ShopItems::OneUp),
                                          multiplier(16),
                                          parachute(Parachutes::ChewingGumBubble),
                                          multiplier(17),
                                          bananas(),
                                          multiplier(18),
                                          heart(),
                                          multiplier(19),
                                          utility(2, ShopItems::BananaDash),
                                          multiplier(20),
                                          hat(Hats::Arr),
                                          multiplier(21),
                                          bananas(),
                                          multiplier(22),
                                          heart(),
                                          multiplier(23),
                                          utility(1, ShopItems::OneUp),
                                          multiplier(24),
                                          parachute(Parachutes::PirateFlag),
                                          multiplier(25),
                                          bananas(),
                                          multiplier(26),
                                          heart(),
                                          multiplier(27),
                                          utility(2, ShopItems::BananaDash),
                                          multiplier(28),
                                          bananas(),
                                          multiplier(29),
                                          heart(),
                                          multiplier(30),
                                          bananas(),
                                          utility(5, ShopItems::SimpleBoost),
                                          hat(Hats::Irresistable),
                                          bananas(),
                                          heart(),
                                          utility(5, ShopItems::BananaDash),
                                          bananas(),
                                          heart(),
                                          utility(2, ShopItems::BananaDash),
                                          bananas(),
                                          heart(),
                                          utility(5, ShopItems::DoubleBanana),
                                          hat(Hats::KingMako)};
    RewardWorld w;
    ASSERT_EQ(expected.size(), 71u);
    // Fatal on purpose: with a shorter rewardList the loop below would read past its end.
    ASSERT_EQ(w.rewards->rewardList.size(), 71u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.rewards->rewardList[i], expected[i]) << "entry " << i;
    }
    // These are the five hats that appear on the track, and a new player has earned none of them.
    // Afro and Leaf below are not on the track, so they are not locked.
    for (Hats h :
         {Hats::SonGomako, Hats::MiningHelmet, Hats::Arr, Hats::Irresistable, Hats::KingMako}) {
        EXPECT_TRUE(w.rewards->isHatLocked(h));
    }
    EXPECT_FALSE(w.rewards->isHatLocked(Hats::Afro));
    EXPECT_TRUE(w.rewards->isParachuteLocked(Parachutes::PirateFlag));
    EXPECT_FALSE(w.rewards->isParachuteLocked(Parachutes::Leaf));
}

TEST(RewardManager, ANewPlayersFirstThreeMissionsRaiseTheMultiplierToTwo) {
    RewardWorld w;
    EXPECT_EQ(w.rewards->getMultiplier(), 1);
    EXPECT_EQ(w.key(ProfileData::scoreMultiplier), 1);  // written at start
    EXPECT_TRUE(w.profile->isChanged(ProfileData::scoreMultiplier));

    w.resolveMission();
    w.resolveMission();
    // Progress is the share of the current group of three: two missions done give 2/3, and no
    // reward is announced yet.
    EXPECT_FLOAT_EQ(w.rewards->getRewardProgress(), 2.0f / 3.0f);
    EXPECT_TRUE(w.popups.empty());
    w.resolveMission();

    EXPECT_EQ(w.rewards->getMultiplier(), 2);
    EXPECT_EQ(w.stats->getMultiplier(), 2);  // the score reads it
    EXPECT_EQ(w.rewards->getCompletedMissionsSinceReward(), 0);
    EXPECT_EQ(w.key(ProfileData::receivedRewards), 1);
    ASSERT_EQ(w.popups.size(), 1u);
    EXPECT_EQ(w.popups[0], multiplier(2));  // the reward just paid
    EXPECT_EQ(w.rewards->getCurrentRewardIndex(), 1);
    EXPECT_EQ(w.rewards->getCurrentReward(), bananas());

    // The second group pays entry 1, the 250 bananas, and the track moves on to entry 2.
    // Multiplier 3 is above the current 2, so it is not skipped.
    w.resolveGroup();
    EXPECT_EQ(w.shop->currentBananas(), 250);
    EXPECT_EQ(w.rewards->getCurrentReward(), multiplier(3));
}

TEST(RewardManager, AfterTheLastMultiplierTheTrackPaysItemsAndThenWrapsAround) {
    RewardWorld w;
    // Entry 57 is multiplier 30, the highest on the track. The best value is set to 29 so that
    // this entry still counts as a raise and gets paid.
    w.rewards->setBestMultiplier(29);
    w.rewards->setCurrentRewardIndex(57);
    w.resolveGroup();
    EXPECT_EQ(w.rewards->getMultiplier(), 30);

    // The position expected before a group is resolved, and the reward waiting there.
    struct Step {
        int index;
        Reward paid;
    };
    const std::vector<Step> steps = {
        {58, bananas()},
        {59, utility(5, ShopItems::SimpleBoost)},
        {60, hat(Hats::Irresistable)},
        {61, bananas()},
    };
    for (const Step& s : steps) {
        // Fatal, because from a wrong position every later step would pay a different reward and
        // only add misleading failures.
        ASSERT_EQ(w.rewards->getCurrentRewardIndex(), s.index);
        EXPECT_EQ(w.rewards->getCurrentReward(), s.paid);
        w.resolveGroup();
    }
    EXPECT_EQ(w.shop->getItemLevel(ShopItems::SimpleBoost), 5);
    // A hat's profile key is FIRST_HAT_KEY plus its enum value, so the hat keys must follow the
    // order of Hats. A hat inserted in one enum only would still compile but address another key.
    EXPECT_EQ(w.key(static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(Hats::Irresistable))),
              Item::BOUGHT);  // owned, not worn
    EXPECT_EQ(w.shop->equippedHat(), nullptr);
    // Entries 58 and 61 paid 250 each.
    EXPECT_EQ(w.shop->currentBananas(), 500);

    // From the last entry the track starts again, where 2 and 3 are no longer higher than 30.
    w.rewards->setCurrentRewardIndex(70);
    // Pays the hat at entry 70, then looks for the next reward from entry 0. Multiplier 2 is
    // passed over, so the index stops at 1.
    w.resolveGroup();
    EXPECT_EQ(w.key(static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(Hats::KingMako))),
              Item::BOUGHT);
    EXPECT_EQ(w.rewards->getCurrentRewardIndex(), 1);
    EXPECT_EQ(w.rewards->getCurrentReward(), bananas());
    w.resolveGroup();
    EXPECT_EQ(w.rewards->getCurrentRewardIndex(), 3);  // entry 2 (multiplier 3) skipped
    EXPECT_EQ(w.rewards->getMultiplier(), 30);
}

TEST(RewardManager, AnOwnedItemOnTheTrackIsSkipped) {
    RewardWorld w;
    // The hat at entry 22 is marked as owned directly in the profile, without a purchase. The
    // track stands at 21, so the choice made after the payment meets that hat first and goes on to
    // 23.
    w.profile->setData(
        static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(Hats::MiningHelmet)),
        Item::BOUGHT);
    w.rewards->setBestMultiplier(11);
    w.rewards->setCurrentRewardIndex(21);
    w.resolveGroup();  // pays multiplier 12
    EXPECT_EQ(w.rewards->getMultiplier(), 12);
    EXPECT_EQ(w.rewards->getCurrentRewardIndex(), 23);
    EXPECT_EQ(w.rewards->getCurrentReward(), multiplier(13));
}

TEST(RewardManager, StoredValuesOutOfRangeAreReadSafely) {
    struct Case {
        int stored;
        int index;
    };
    // The index is held between 0 and 70, the last entry: 70 is kept, while 71, one past the end,
    // already reads as 70. Each case gets a fresh world.
    for (const Case& c : {Case{-4, 0}, Case{70, 70}, Case{71, 70}, Case{1000, 70}}) {
        RewardWorld w;
        w.profile->setData(ProfileData::currentRewardIndex, c.stored);
        EXPECT_EQ(w.rewards->getCurrentRewardIndex(), c.index) << c.stored;
    }
    RewardWorld w;
    // A stored 0 reads as 1, the lowest multiplier.
    w.profile->setData(ProfileData::scoreMultiplier, 0);
    EXPECT_EQ(w.rewards->getMultiplier(), 1);
    w.rewards->setBestMultiplier(5);
    w.rewards->setBestMultiplier(3);  // never goes down
    EXPECT_EQ(w.rewards->getMultiplier(), 5);
}

// Built without RewardWorld because that always adds a ShopManager. Only the profile and the
// rewards exist here, and neither wireGameParts nor initRewardManager is called.
TEST(RewardManager, AUtilityRewardWithoutItsShopItemPaysNothingButMovesOn) {
    engine::HeadlessPlatform platform;
    Game game(platform, quietOptions(), marimboAssembly());
    auto& o = game.scene().createObject("managers");
    auto& profile = o.addComponent<ProfileManager>(game);
    auto& rewards = o.addComponent<RewardManager>(game);
    profile.initProfileData();
    game.frame();
    rewards.setCurrentRewardIndex(4);  // 2 x SimpleBoost, and no shop
    // Reports a whole group in one call. The reward counts as received and the mission counter
    // returns to 0, although the SimpleBoost count in the profile stays at 0.
    rewards.addCompletedMission(3);
    EXPECT_EQ(profile.getData(ProfileData::simpleBoostUtil), 0);
    EXPECT_EQ(profile.getData(ProfileData::receivedRewards), 1);
    EXPECT_EQ(rewards.getCompletedMissionsSinceReward(), 0);
    // The test asks for the next reward itself. Entry 5 is multiplier 4, which this new profile
    // has not reached, so the index goes from 4 to 5 without a skip.
    rewards.setNextReward();
    EXPECT_EQ(rewards.getCurrentRewardIndex(), 5);
}

}  // namespace
}  // namespace mr
