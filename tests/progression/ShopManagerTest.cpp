// The shop on a real game: currencies, buying, wearing and taking off, levels and counts,
// reward-locked items, and the item catalogue with its checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/HatManager.h"
#include "game/progression/ItemCatalogue.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

// Runs the shop inside a real Game on the headless platform and checks what each operation leaves
// behind. Tests of behaviour mostly start from a ShopWorld, whose constructor attaches and wires
// the managers, loads the profile and runs one frame; they then change balances or profile keys
// and compare the stored key, the shop's answer and the item the hat or parachute manager holds,
// which must agree. Tests that need something set before the first frame, or that only build
// components, create their own Game. The catalogue tests at the end need no Game: they feed the
// loader the shipped JSON and damaged copies of it.
GameOptions quietOptions() {
    GameOptions o;
    o.echoLog = false;
    o.logToFile = false;
    o.contentDir = test::contentDir();
    return o;
}

// The shop with its neighbours, started as the game starts them: the profile is loaded,
// then the first frame starts the managers.
struct ShopWorld {
    ShopWorld() : game(platform, quietOptions(), marimboAssembly()) {
        game.log().setCapture(true);
        auto& o = game.scene().createObject("managers");
        stats = &o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        rewards = &o.addComponent<RewardManager>(game);
        hats = &o.addComponent<HatManager>(game);
        parachutes = &o.addComponent<ParachuteManager>(game);
        shop = &o.addComponent<ShopManager>(game);
        // Wiring comes after the last addComponent, so that all six components are already on the
        // object when the parts are connected.
        wireGameParts(game);
        profile->initProfileData();
        stats->initGameStats();
        // The listener is added before the first frame, so events sent while the managers start
        // are recorded too. It captures this, so a ShopWorld has to stay where it was built: a
        // copy would leave the listener filling the old object's vector.
        shop->onAnalyticsEvent.add([this](const ShopAnalyticsEvent& e) { analytics.push_back(e); });
        game.frame();
    }

    int key(ProfileData k) const { return profile->getData(k); }
    // Matches the action text exactly. The result is cast to int so that the tests can compare it
    // with plain literals without mixing signed and unsigned.
    int count(const std::string& action) const {
        return static_cast<int>(std::count_if(analytics.begin(), analytics.end(),
                                              [&](const auto& e) { return e.action == action; }));
    }

    // Has to be declared before game: members are constructed in declaration order, and game's
    // constructor is given the platform.
    engine::HeadlessPlatform platform;
    Game game;
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    RewardManager* rewards = nullptr;
    HatManager* hats = nullptr;
    ParachuteManager* parachutes = nullptr;
    ShopManager* shop = nullptr;
    std::vector<ShopAnalyticsEvent> analytics;
};

// The profile keeps the hats' states under consecutive keys, so the hat with enum value 3 is found
// at FIRST_HAT_KEY + 3. This holds only while the hat keys stand in the same order as the Hats
// enum.
ProfileData hatKey(Hats h) {
    return static_cast<ProfileData>(FIRST_HAT_KEY + static_cast<int>(h));
}
// Uses the same offset scheme as hatKey, counted from the first parachute key, and so depends on
// the order of Parachutes in the same way.
ProfileData parachuteKey(Parachutes p) {
    return static_cast<ProfileData>(FIRST_PARACHUTE_KEY + static_cast<int>(p));
}

TEST(ShopManager, NewProfileOwnsFiveHeartsAndWearsTheLeafOnly) {
    ShopWorld w;
    ASSERT_TRUE(w.shop->isSetUp());
    // These sizes follow the shipped catalogue. Adding or removing a hat also affects the 38 - 5
    // of the reward-lock test, the 38u + 17u of the sprite check and the loader's message about 38
    // entries.
    EXPECT_EQ(w.shop->hats().size(), 38u);
    EXPECT_EQ(w.shop->parachutes().size(), 17u);
    EXPECT_EQ(w.shop->powerUps().size(), 9u);
    EXPECT_EQ(w.shop->utilities().size(), 7u);

    EXPECT_EQ(w.shop->currentBananas(), 0);
    EXPECT_EQ(w.shop->currentHearts(), 5);
    EXPECT_EQ(w.key(ProfileData::parachute1), Item::EQUIPPED);
    Parachute* leaf = w.shop->getParachute(Parachutes::Leaf);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(w.shop->equippedParachute(), leaf);
    EXPECT_EQ(w.parachutes->getCurrentParachute(), leaf);
    // The leaf comes first because the list is ordered by price and the loader insists that the
    // other parachutes cost more than the leaf.
    EXPECT_EQ(w.shop->parachutes().front(), leaf);
    EXPECT_EQ(w.shop->equippedHat(), nullptr);
    EXPECT_EQ(w.hats->getCurrentHat(), nullptr);
    EXPECT_EQ(w.shop->countBoughtHats(), 0);
    // The leaf is worn from the start but was not paid for, so it does not count as bought.
    EXPECT_EQ(w.shop->countBoughtParachutes(), 0);
    EXPECT_EQ(w.shop->countBoughtPowerups(), 0);
    EXPECT_EQ(w.shop->countBoughtUtilities(), 0);
    for (int k = FIRST_HAT_KEY; k < FIRST_HAT_KEY + HATS_COUNT; ++k) {
        EXPECT_EQ(w.key(static_cast<ProfileData>(k)), Item::AVAILABLE) << k;
    }
    // Power-ups and utilities share one unbroken range of ids, hence the inclusive upper bound.
    // getItemLevel answers for both kinds: the level of a power-up and the number owned of a
    // utility.
    for (int k = FIRST_POWERUP_ITEM; k <= LAST_UTILITY_ITEM; ++k) {
        EXPECT_EQ(w.shop->getItemLevel(static_cast<ShopItems>(k)), 0) << k;
    }
    // The lists are shown cheapest first.
    for (const auto* list : {&w.shop->hats(), &w.shop->parachutes()}) {
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), [](const Item* a, const Item* b) {
            return a->price < b->price;
        }));
    }
    // The game's other parts read the worn items through the shop.
    EXPECT_EQ(w.stats->countParachutesBought(), 0);
}

TEST(ShopManager, BuyingAHatChargesItsWholePriceAndWearsItInPlaceOfTheLastOne) {
    ShopWorld w;
    Hat* first = w.shop->getHat(Hats::Banana);
    Hat* second = w.shop->getHat(Hats::Afro);
    // The fraction is high on purpose: rounding to nearest would charge 751 and leave 2249, while
    // dropping it charges 750 and leaves 2250. The second hat is then paid out of those 2250.
    first->price = 750.9f;  // charged as its whole part
    w.shop->addBananas(3000);
    EXPECT_EQ(w.key(ProfileData::bananaTotal), 3000);

    ASSERT_TRUE(first->buy());
    EXPECT_EQ(w.shop->currentBananas(), 3000 - 750);
    EXPECT_EQ(w.key(hatKey(Hats::Banana)), Item::EQUIPPED);
    EXPECT_EQ(w.hats->getCurrentHat(), first);
    EXPECT_EQ(w.key(ProfileData::hatsBought), 1);

    ASSERT_TRUE(second->buy());
    EXPECT_EQ(w.key(hatKey(Hats::Afro)), Item::EQUIPPED);
    EXPECT_EQ(w.key(hatKey(Hats::Banana)), Item::BOUGHT);  // still owned, no longer worn
    EXPECT_EQ(w.shop->equippedHat(), second);
    EXPECT_EQ(w.hats->getCurrentHat(), second);
    EXPECT_EQ(w.shop->countBoughtHats(), 2);
    EXPECT_EQ(w.key(ProfileData::hatsBought), 2);
    EXPECT_EQ(w.key(ProfileData::bananaTotal), 3000);  // spending lowers only the balance

    EXPECT_EQ(w.count("Hat"), 2);
    // find_if stops at the first such event, which belongs to the first hat. Its value of 3000
    // shows that the balance was read before the price was taken off; afterwards it would have
    // been 2250.
    const auto before = std::find_if(w.analytics.begin(), w.analytics.end(), [](const auto& e) {
        return e.action == "Bananas inventory before Banana Purchase";
    });
    // Has to be an ASSERT, because the next check dereferences the iterator.
    ASSERT_NE(before, w.analytics.end());
    EXPECT_EQ(before->value, 3000);
    // Nothing records when the last purchase happened, so that report stays silent.
    EXPECT_EQ(w.count("Runs since last Banana Purchase (hat2)"), 0);
}

// One item of each kind is tried because they record ownership differently: a hat in its state
// key, a power-up in its level and a utility in its count. None of the three may move when the
// purchase is refused.
TEST(ShopManager, APurchaseWithoutEnoughBananasChangesNothing) {
    ShopWorld w;
    w.shop->addBananas(100);
    Hat* hat = w.shop->getHat(Hats::Banana);
    PowerUp* magnet = dynamic_cast<PowerUp*>(w.shop->getItem(ShopItems::Magnet));
    Utility* boost = dynamic_cast<Utility*>(w.shop->getItem(ShopItems::SimpleBoost));
    // dynamic_cast gives null when an id no longer names an item of the expected kind, so the
    // pointers are checked before the loop uses them.
    ASSERT_TRUE(hat && magnet && boost);
    // The vector's type is spelled out because the three pointers have different types and a bare
    // braced list could not deduce a common one.
    for (Item* item : std::vector<Item*>{hat, magnet, boost}) {
        EXPECT_FALSE(item->canBuy()) << item->title;
        EXPECT_FALSE(item->buy()) << item->title;
    }
    EXPECT_EQ(w.shop->currentBananas(), 100);
    EXPECT_EQ(w.key(hatKey(Hats::Banana)), Item::AVAILABLE);
    EXPECT_EQ(magnet->getCurrentLevel(), 0);
    EXPECT_EQ(boost->getAmmount(), 0);
    // A refused purchase sends no event, and neither does starting the shop, since the listener
    // was there from before the first frame.
    EXPECT_TRUE(w.analytics.empty());
}

TEST(ShopManager, TakingOffTheWornParachuteBringsTheLeafBackAndTheLeafStaysOn) {
    ShopWorld w;
    w.shop->addBananas(100000);
    Parachute* leaf = w.shop->getParachute(Parachutes::Leaf);
    Parachute* feather = w.shop->getParachute(Parachutes::Feather);
    ASSERT_TRUE(feather->buy());
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Feather)), Item::EQUIPPED);
    // Being replaced moves the leaf to BOUGHT and not back to AVAILABLE, so it stays owned and can
    // return without a payment.
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Leaf)), Item::BOUGHT);
    EXPECT_EQ(w.parachutes->getCurrentParachute(), feather);
    EXPECT_EQ(w.key(ProfileData::capesBought), 1);

    ASSERT_TRUE(feather->unequip());
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Feather)), Item::BOUGHT);
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Leaf)), Item::EQUIPPED);
    EXPECT_EQ(w.shop->equippedParachute(), leaf);
    EXPECT_EQ(w.parachutes->getCurrentParachute(), leaf);

    // One parachute is always worn: the leaf cannot be taken off.
    EXPECT_FALSE(leaf->unequip());
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Leaf)), Item::EQUIPPED);

    // Taking off the worn hat leaves no hat.
    Hat* hat = w.shop->getHat(Hats::Punk);
    ASSERT_TRUE(hat->buy());
    ASSERT_TRUE(hat->unequip());
    EXPECT_EQ(w.key(hatKey(Hats::Punk)), Item::BOUGHT);
    EXPECT_EQ(w.shop->equippedHat(), nullptr);
    EXPECT_EQ(w.hats->getCurrentHat(), nullptr);
}

TEST(ShopManager, APowerUpWithFourPricesCanBeBoughtFourTimes) {
    ShopWorld w;
    auto* glide = dynamic_cast<PowerUp*>(w.shop->getItem(ShopItems::Glide));
    ASSERT_NE(glide, nullptr);
    ASSERT_EQ(glide->getTotalLevels(), 4);
    // Each price is cut to its whole part before adding, as each purchase is charged by itself.
    // Cutting the sum instead could differ: prices of 1.6 and 1.6 cost 1 + 1 = 2, not 3. This is
    // what makes exactly 50 remain at the end.
    int spent = 0;
    for (float p : glide->pricePerLevel) {
        spent += static_cast<int>(p);
    }
    w.shop->addBananas(spent + 50);
    for (int level = 0; level < 4; ++level) {
        // The base price is that of the next level to buy, so the current level serves as the
        // index: at level 0 it is the first price, at level 3 the last.
        EXPECT_EQ(glide->getBasePrice(), glide->pricePerLevel[static_cast<std::size_t>(level)]);
        EXPECT_FALSE(glide->isBought());
        ASSERT_TRUE(glide->buy()) << level;
        EXPECT_EQ(w.shop->getItemLevel(ShopItems::Glide), level + 1);
        EXPECT_EQ(glide->barContent().litSegments, level + 1);
    }
    EXPECT_TRUE(glide->isBought());
    EXPECT_FALSE(glide->canBuy());
    // With all levels bought there is no next price and 0 is returned. The 50 bananas left would
    // cover that, so the refusal has to come from the level and not from the balance.
    EXPECT_EQ(glide->getBasePrice(), 0.0f);
    EXPECT_FALSE(glide->barContent().showBuyButton);
    EXPECT_EQ(w.shop->currentBananas(), 50);
    // Nothing is left to sell: a fifth purchase changes nothing.
    EXPECT_FALSE(glide->buy());
    EXPECT_EQ(glide->getCurrentLevel(), 4);
    EXPECT_EQ(w.shop->currentBananas(), 50);
    EXPECT_EQ(w.count("PowerUp"), 4);
    // The completion event belongs to the fourth purchase alone, while the plain event is sent for
    // all four.
    EXPECT_EQ(w.count("Complete PowerUp"), 1);
    // Levels are counted here, not items: one power-up at level 4 gives 4.
    EXPECT_EQ(w.shop->countBoughtPowerups(), 4);
}

TEST(ShopManager, UtilitiesAreNeverBoughtAndUsingThemStopsAtZero) {
    ShopWorld w;
    auto* boost = dynamic_cast<Utility*>(w.shop->getItem(ShopItems::SimpleBoost));
    ASSERT_NE(boost, nullptr);
    // The charged price is used rather than the raw one so that twice this amount pays for exactly
    // two purchases. Unlike a power-up's, the price does not change with the number owned.
    const int price = boost->chargedPrice();
    w.shop->addBananas(price * 2);
    ASSERT_TRUE(boost->buy());
    ASSERT_TRUE(boost->buy());
    EXPECT_EQ(boost->getAmmount(), 2);
    EXPECT_FALSE(boost->isBought());
    EXPECT_EQ(boost->barContent().countText, "x2");

    // Affordable whenever its price is covered, however many are owned.
    EXPECT_EQ(w.shop->getItemsAvailableCount(w.shop->utilities()), 0);
    w.shop->addBananas(price);
    // At least one, because other utilities may cost the same or less and then count as well.
    EXPECT_GE(w.shop->getItemsAvailableCount(w.shop->utilities()), 1);

    // A request is met in full or not at all: asking for 3 with 2 owned leaves 2, not 0.
    w.shop->useItem(ShopItems::SimpleBoost, 3);  // more than owned: nothing happens
    EXPECT_EQ(w.shop->getItemLevel(ShopItems::SimpleBoost), 2);
    w.shop->useItem(ShopItems::SimpleBoost, -1);  // the sign does not matter
    EXPECT_EQ(w.shop->getItemLevel(ShopItems::SimpleBoost), 1);
    // The first call uses up the last one owned; the second finds none, reports false and must not
    // take the count below zero.
    EXPECT_TRUE(boost->consume());
    EXPECT_FALSE(boost->consume());
    EXPECT_EQ(boost->getAmmount(), 0);
}

TEST(ShopManager, GoldenHearts) {
    struct Case {
        int acquired;
        int used;
        int spend;
        bool accepted;
        int heartsAfter;
    };
    // The balance is hearts acquired minus hearts used: 5 - 3 = 2, so spending 2 is accepted and
    // leaves 0, while spending 3 is refused and leaves 2. Spending 0 counts as accepted although
    // nothing changes.
    const Case cases[] = {
        {5, 3, 3, false, 2},                        // two left: three cannot be spent
        {5, 3, 2, true, 0},  {5, 0, -1, false, 5},  // a negative amount is refused
        {5, 0, 0, true, 5},  {3, 7, 1, false, 0},   // more spent than gained: repaired to 0 first
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the keys written by one case from reaching the next.
        ShopWorld w;
        w.profile->setData(ProfileData::goldenHeartAcquired, c.acquired);
        w.profile->setData(ProfileData::goldenHeartUsed, c.used);
        const int usedBefore = w.key(ProfileData::goldenHeartUsed);
        EXPECT_EQ(w.shop->substractHearts(c.spend), c.accepted) << c.acquired << "/" << c.used;
        EXPECT_EQ(w.shop->currentHearts(), c.heartsAfter) << c.acquired << "/" << c.used;
        // Left out for the inconsistent case of 3 acquired and 7 used: there the repair lowers the
        // used count, so it cannot equal the value read before, even though the spending is
        // refused.
        if (!c.accepted && c.used <= c.acquired) {
            EXPECT_EQ(w.key(ProfileData::goldenHeartUsed), usedBefore);
        }
    }

    ShopWorld repaired;
    repaired.profile->setData(ProfileData::goldenHeartAcquired, 2);
    repaired.profile->setData(ProfileData::goldenHeartUsed, 6);
    EXPECT_EQ(repaired.shop->currentHearts(), 0);
    EXPECT_EQ(repaired.key(ProfileData::goldenHeartUsed), 2);
    EXPECT_EQ(repaired.game.settings().get("goldenHeartUsed", -1), 2);  // saved at once
    repaired.shop->addHearts(-4);
    EXPECT_EQ(repaired.shop->currentHearts(), 0);
    // The new heart has to show as 1. Without the repair the balance would be 2 - 6 = -4, and one
    // more heart would still leave a debt.
    repaired.shop->addHearts(1);
    EXPECT_EQ(repaired.shop->currentHearts(), 1);
}

TEST(ShopManager, SpendingThePastFourthGoldenHeartIsReportedOnce) {
    ShopWorld w;
    // Together with the 5 hearts of a new profile this makes 15, enough for the eight spendings
    // below.
    w.shop->addHearts(10);
    w.profile->setData(ProfileData::timesPlayed, 12);
    w.profile->setData(ProfileData::usedVideoPromoHeart, 1);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(w.shop->substractHearts(1));
        // The loop counts from 0, so i == 4 is the fifth heart spent: the event appears there, and
        // the sixth to eighth hearts must not send it again.
        EXPECT_EQ(w.count("Use First 5 GoldenHearts"), i < 4 ? 0 : 1) << i;
    }
    const auto it = std::find_if(w.analytics.begin(), w.analytics.end(), [](const auto& e) {
        return e.action == "Use First 5 GoldenHearts";
    });
    // The event carries the number of games played, set to 12 above, and not a number of hearts.
    EXPECT_EQ(it->value, 12);
    EXPECT_EQ(w.key(ProfileData::usedVideoPromoHeart), 0);
    EXPECT_EQ(w.game.settings().get("goldenHeartUsed", -1), 8);
}

TEST(ShopManager, RewardLockedItemsCannotBeBoughtUntilTheTrackPaysThem) {
    ShopWorld w;
    w.shop->addBananas(100000);
    Hat* helmet = w.shop->getHat(Hats::MiningHelmet);
    Parachute* flag = w.shop->getParachute(Parachutes::PirateFlag);
    ASSERT_TRUE(helmet->isRewardLocked());
    ASSERT_TRUE(flag->isRewardLocked());
    EXPECT_FALSE(w.shop->getHat(Hats::Afro)->isRewardLocked());

    EXPECT_FALSE(helmet->buy());
    EXPECT_EQ(w.shop->currentBananas(), 100000);
    const BarContent bar = helmet->barContent();
    EXPECT_TRUE(bar.locked);
    EXPECT_FALSE(bar.showBuyButton);
    EXPECT_EQ(bar.title, "txtCompleteMissionsToUnlock");
    helmet->updateContent();
    EXPECT_FALSE(helmet->canOpen());
    // Affordable does not mean buyable: the shop's counter leaves locked items out.
    const int available = w.shop->getItemsAvailableCount(w.shop->hats());
    // Five hats are reward-locked, which leaves 33. The result relies on 100000 bananas covering
    // the price of each of the others.
    EXPECT_EQ(available, 38 - 5);

    // Paid by the reward track: owned, not worn, then worn like any other hat.
    w.profile->setData(hatKey(Hats::MiningHelmet), Item::BOUGHT, false);
    EXPECT_FALSE(helmet->isRewardLocked());
    EXPECT_TRUE(helmet->barContent().showEquipButton);
    ASSERT_TRUE(helmet->equip());
    EXPECT_EQ(w.hats->getCurrentHat(), helmet);
}

TEST(ShopManager, FreeOffersShowOnlyWhileTheVideoIsOfferedAndHideWhenTaken) {
    ShopWorld w;
    int scrollResets = 0;
    w.shop->onScrollReset.add([&scrollResets] { ++scrollResets; });
    bool allowed = false;
    std::vector<const FreeOfferItem*> asked;
    std::vector<const FreeOfferItem*> opened;
    // The advertising side, as the test plays it.
    w.shop->offerLinks().canShowOffer = [&allowed, &asked](const FreeOfferItem& offer) {
        asked.push_back(&offer);
        return allowed;
    };
    w.shop->offerLinks().openOffer = [&opened](FreeOfferItem& offer) { opened.push_back(&offer); };
    FreeOfferItem* offers[] = {w.shop->freeBananaItem(), w.shop->freeHeartItem()};
    for (FreeOfferItem* offer : offers) {
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->isBought());
        // True with a balance of 0, since an offer costs no bananas.
        EXPECT_TRUE(offer->canBuy());
        const BarContent bar = offer->barContent();
        EXPECT_EQ(bar.priceLabel, "freeHeartButton");
        EXPECT_EQ(bar.buttonText, "btnGet");
        EXPECT_FALSE(bar.showPrice);
    }
    FreeOfferItem& bananas = *offers[0];
    bananas.onBarEnabled();
    EXPECT_FALSE(bananas.isVisible());
    // Hiding an entry changes the length of the list, and a scroll reset is announced for it. The
    // final count of 2 comes from this refusal and the later acceptance; becoming visible adds
    // none.
    EXPECT_EQ(scrollResets, 1);
    allowed = true;
    bananas.onBarEnabled();
    EXPECT_TRUE(bananas.isVisible());
    // Exactly two questions, one for each onBarEnabled call: the canBuy and barContent calls above
    // did not consult the hook.
    EXPECT_EQ(asked, (std::vector<const FreeOfferItem*>{&bananas, &bananas}));
    ASSERT_TRUE(bananas.buy());
    EXPECT_EQ(opened, std::vector<const FreeOfferItem*>{&bananas});  // the offer of this entry
    EXPECT_EQ(w.shop->currentBananas(), 0);  // the advertising side pays, not the shop
    bananas.offerAccepted();
    EXPECT_FALSE(bananas.isVisible());
    EXPECT_EQ(scrollResets, 2);
}

TEST(ShopManager, UpdateEquipmentFollowsTheKeysAfterAMerge) {
    ShopWorld w;
    // A merge wrote these keys behind the shop's back.
    w.profile->setData(hatKey(Hats::Cowboy), Item::EQUIPPED, false);
    w.profile->setData(hatKey(Hats::Tiara), Item::EQUIPPED, false);
    w.profile->setData(parachuteKey(Parachutes::Leaf), Item::BOUGHT, false);
    w.profile->setData(parachuteKey(Parachutes::Octopus), Item::EQUIPPED, false);
    w.shop->updateEquipment();
    // The last worn hat in list order (by price) wins.
    EXPECT_EQ(w.shop->equippedHat(), w.shop->getHat(Hats::Tiara));
    EXPECT_EQ(w.hats->getCurrentHat(), w.shop->getHat(Hats::Tiara));
    EXPECT_EQ(w.parachutes->getCurrentParachute(), w.shop->getParachute(Parachutes::Octopus));

    // No parachute worn at all: the leaf goes on.
    w.profile->setData(parachuteKey(Parachutes::Octopus), Item::BOUGHT, false);
    // With the octopus only owned, no parachute key says EQUIPPED. The update then has to write
    // the leaf's key as well as hand the leaf to the manager.
    w.shop->updateEquipment();
    EXPECT_EQ(w.key(parachuteKey(Parachutes::Leaf)), Item::EQUIPPED);
    EXPECT_EQ(w.parachutes->getCurrentParachute(), w.shop->getParachute(Parachutes::Leaf));
}

TEST(ShopManager, HatPicturesAreFoundByTheirInRunSpriteName) {
    engine::HeadlessPlatform platform;
    Game game(platform, quietOptions(), marimboAssembly());
    auto& pictures = game.scene().createObject("HatPictures");
    game.scene().createObject("hat_afro", &pictures);
    game.scene().createObject("hat_punk", &pictures);
    auto& o = game.scene().createObject("managers");
    auto& profile = o.addComponent<ProfileManager>(game);
    auto& hats = o.addComponent<HatManager>(game);
    // Names the parent object whose children are the pictures. It is set, and the children are
    // created, before the first frame starts the managers.
    hats.hatList = "HatPictures";
    auto& shop = o.addComponent<ShopManager>(game);
    profile.initProfileData();
    game.frame();
    shop.addBananas(10000);
    ASSERT_TRUE(shop.getHat(Hats::Afro)->buy());
    ASSERT_NE(hats.currentPicture(), nullptr);
    EXPECT_EQ(hats.currentPicture()->name(), "hat_afro");
    ASSERT_TRUE(shop.getHat(Hats::Cowboy)->buy());  // no picture of that name
    // The picture of the former hat must be dropped: keeping hat_afro would show a hat that is no
    // longer worn.
    EXPECT_EQ(hats.currentPicture(), nullptr);
}

TEST(ShopManager, IsBuiltFromTheMainSceneByName) {
    engine::HeadlessPlatform platform;
    Game game(platform, quietOptions(), marimboAssembly());
    auto& o = game.scene().createObject("shop");
    for (const char* type : {"ProfileManager", "ShopManager", "HatManager", "ParachuteManager",
                             "RewardManager", "MRAchievementManager"}) {
        // build returns an empty string on success and a description of the problem otherwise.
        EXPECT_EQ(game.factory().build(o, {{"type", type}}), "") << type;
    }
    // The catalogue is a file name, so a number in its place has to be reported instead of being
    // ignored or converted.
    EXPECT_NE(game.factory().build(o, {{"type", "ShopManager"}, {"catalogue", 7}}), "");
}

TEST(ShopManager, AMissingCatalogueLeavesAnEmptyShopAndSaysWhy) {
    engine::HeadlessPlatform platform;
    Game game(platform, quietOptions(), marimboAssembly());
    game.log().setCapture(true);
    auto& o = game.scene().createObject("shop");
    o.addComponent<ProfileManager>(game);
    auto& shop = o.addComponent<ShopManager>(game);
    // Set before the first frame, because that is when the shop reads its catalogue. The failure
    // must leave lookups usable: getItem returns null and the lists are empty.
    shop.catalogue = "no_such_items.json";
    game.frame();
    EXPECT_TRUE(shop.hats().empty());
    EXPECT_EQ(shop.getItem(ShopItems::Magnet), nullptr);
    EXPECT_TRUE(game.log().contains("no_such_items.json: cannot be read"));
}

// The catalogue as shipped, and what the loader refuses.

nlohmann::json shippedCatalogue() {
    return nlohmann::json::parse(test::readFile(test::contentDir() / "items.json"));
}

TEST(ItemCatalogue, ShippedCatalogueIsCompleteAndEveryTextIsLocalised) {
    ItemCatalogue items;
    ASSERT_EQ(loadItemCatalogue(test::contentDir() / "items.json", items), "");
    const auto english =
        nlohmann::json::parse(test::readFile(test::contentDir() / "localization" / "english.json"));
    ASSERT_TRUE(english.is_object());
    for (const std::string& key : items.textKeys()) {
        ASSERT_TRUE(english.contains(key)) << key;
        EXPECT_FALSE(english[key].get<std::string>().empty()) << key;
    }
    // Texts that the shop's bars show by themselves, such as the hint on a locked item, are
    // checked in addition to the keys the catalogue lists.
    for (const char* key :
         {"txtCompleteMissionsToUnlock", "ctAreyousurePowerUps", "freeHeartButton", "btnGet"}) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    std::set<std::string> assets;
    for (const auto& h : items.hats) {
        assets.insert(h.ingameAssetUrl);
    }
    for (const auto& p : items.parachutes) {
        assets.insert(p.ingameAssetUrl);
    }
    // A set keeps equal names once, so two items sharing a sprite name would give 54 instead of
    // 55. The names must differ because hat pictures are looked up by them.
    EXPECT_EQ(assets.size(), 38u + 17u);
    // Levels that the run reads: turtle and treasure go up to 4.
    for (const auto& p : items.powerUps) {
        if (p.itemID == ShopItems::Turtle || p.itemID == ShopItems::Treasure) {
            EXPECT_EQ(p.pricePerLevel.size(), 4u);
        }
    }
}

TEST(ItemCatalogue, ProblemsNameTheFileTheJsonPathAndWhatIsWrong) {
    // damage edits a valid catalogue in one place and expected is the complete message, path
    // included. A null damage stands for text that is not JSON at all.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* expected;
    };
    using J = nlohmann::json;
    // The path names the place where the rule fails, which need not be the place edited: raising
    // the leaf's price is reported at /parachutes/1/price, the first parachute that no longer
    // costs more than the leaf.
    const std::vector<Case> cases = {
        {"not JSON", nullptr, "items.json: /: not valid JSON"},
        {"hat missing", [](J& d) { d["hats"].erase(d["hats"].size() - 1); },
         "items.json: /hats: must have 38 entries, has 37"},
        {"hat twice", [](J& d) { d["hats"][1]["hatIndex"] = "Piranha"; },
         "items.json: /hats/1/hatIndex: \"Piranha\" appears twice"},
        {"unknown hat", [](J& d) { d["hats"][2]["hatIndex"] = "Fez"; },
         "items.json: /hats/2/hatIndex: \"Fez\" is not a known name"},
        {"wrong key", [](J& d) { d["hats"][0]["profileIndex"] = "hat2"; },
         "items.json: /hats/0/profileIndex: must be \"hat1\", is \"hat2\""},
        {"negative price", [](J& d) { d["hats"][3]["price"] = -5; },
         "items.json: /hats/3/price: must be a number of bananas, 0 or more"},
        {"no sprite", [](J& d) { d["parachutes"][4].erase("ingameAssetUrl"); },
         "items.json: /parachutes/4/ingameAssetUrl: must be a non-empty string"},
        {"leaf not first", [](J& d) { std::swap(d["parachutes"][0], d["parachutes"][1]); },
         "items.json: /parachutes/0/parachuteIndex: must be \"Leaf\""},
        {"leaf not cheapest", [](J& d) { d["parachutes"][0]["price"] = 100000; },
         "items.json: /parachutes/1/price: must be above the leaf's price"},
        {"five levels",
         [](J& d) {
             // The braced list becomes a JSON array of five prices, one more than the four a
             // power-up may have.
             d["powerUps"][0]["pricePerLevel"] = {1, 2, 3, 4, 5};
         },
         "items.json: /powerUps/0/pricePerLevel: must be an array of 1 to 4 prices"},
        {"utility as power-up", [](J& d) { d["powerUps"][0]["itemID"] = "OneUp"; },
         "items.json: /powerUps/0/itemID: must name a power-up"},
        {"no title", [](J& d) { d["utilities"][6]["title"] = ""; },
         "items.json: /utilities/6/title: must be a non-empty string"},
        {"no free offers", [](J& d) { d.erase("freeOffers"); },
         "items.json: /freeOffers: must be an object"},
    };
    for (const Case& c : cases) {
        std::string text = "{ not json";
        if (c.damage) {
            J doc = shippedCatalogue();
            c.damage(doc);
            text = doc.dump();
        }
        ItemCatalogue items;
        EXPECT_EQ(parseItemCatalogue(text, "items.json", items), c.expected) << c.what;
        // Also checked for faults that lie after the hats, such as the missing freeOffers, where
        // the hats themselves are valid. The output therefore has to stay empty unless the whole
        // document passes.
        EXPECT_TRUE(items.hats.empty()) << c.what;
    }
}

}  // namespace
}  // namespace mr
