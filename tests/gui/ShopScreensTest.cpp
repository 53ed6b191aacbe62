// The shop's categories and item rows, driven by taps on their buttons: opening rows,
// buying every kind of item, wearing and taking off, the locked rewards, the free offers
// and the way back from the currency categories.
#include <gtest/gtest.h>

#include "engine/ui/UiLabel.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiShop.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "gui/MenuTestSupport.h"

using namespace mr;
using test::GuiGame;

namespace {

// Plays the shop the way a player does, by taps, on top of a full game. A test opens a category,
// finds the row of an item, opens it with tapRow, presses its button with tapRowAction and, where
// a popup asks, answers Yes. It then compares the bananas and the profile value with those read
// beforehand. A row has to be open before its button is pressed, and a few frames have to pass
// before the popup or the new state is read.
struct ShopGame : GuiGame {
    ShopGame() {
        shop = game().find<ShopManager>();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_NE(shop, nullptr);
    }
    GuiShopItem* category(ShopType type) { return test::showCategory(*this, type); }
    BarItem* row(GuiShopItem& screen, Item& item) {
        BarItem* r = screen.rowFor(item);
        // Reports a missing row under the item's title but does not end the test; the null pointer
        // is still returned.
        EXPECT_NE(r, nullptr) << item.title;
        return r;
    }
    bool answerYes() {
        // The popup has to finish moving before its button can be tapped. The result tells whether
        // the tap was made, not what the answer led to.
        settle();
        return test::tapButton(booted, "YesButton");
    }
    ShopManager* shop = nullptr;
};

}  // namespace

TEST(ShopItems, ARowThatCannotBeBoughtAsksForMoreBananas) {
    ShopGame g;
    // The test depends on an empty purse, so that is checked first rather than assumed.
    ASSERT_EQ(g.shop->currentBananas(), 0);
    GuiShopItem* screen = g.category(ShopType::Hats);
    ASSERT_NE(screen, nullptr);
    Item* hat = g.shop->hats().front();
    BarItem* row = g.row(*screen, *hat);
    ASSERT_TRUE(test::tapRow(g, *screen, *row));
    ASSERT_TRUE(row->isOpen());
    ASSERT_TRUE(test::tapRowAction(g, *screen, *row));
    g.frames(2);
    ASSERT_TRUE(g.popups->isPopupActive());
    EXPECT_EQ(g.popups->getCurrentPopup().title, BarItem::NO_BANANAS_QUESTION);
    // Yes leads to the bananas on offer.
    ASSERT_TRUE(g.answerYes());
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::ShopItems);
    // The same screen object serves all the item categories, so the way to the bananas shows as a
    // new currentShopType on it.
    EXPECT_EQ(screen->currentShopType, ShopType::MoreBananas);
}

TEST(ShopItems, OpeningASecondRowClosesTheFirst) {
    ShopGame g;
    GuiShopItem* screen = g.category(ShopType::Powers);
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(g.shop->powerUps().size(), 2u);
    BarItem* first = g.row(*screen, *g.shop->powerUps()[0]);
    BarItem* second = g.row(*screen, *g.shop->powerUps()[1]);
    ASSERT_TRUE(test::tapRow(g, *screen, *first));
    ASSERT_TRUE(first->isOpen());
    ASSERT_TRUE(test::tapRow(g, *screen, *second));
    EXPECT_TRUE(second->isOpen());
    EXPECT_FALSE(first->isOpen());
    // The screen keeps track of the open row here, and it has to follow the tap to the second one.
    EXPECT_EQ(screen->activeItem, second);
    // The rows below an open row make room for it.
    const float gap =
        first->gameObject().localPosition().y - second->gameObject().localPosition().y;
    // The first row is closed again, so its neighbour sits one closed height less 1 below it: with
    // a height of 100 the gap would be 99. Space left over from the open state would show up as a
    // larger gap.
    EXPECT_NEAR(gap, first->closedHeight() - 1.0f, 0.01f);
}

// The free banana video is the list of MoreBananas: on its 24-hour pause the list is empty.
TEST(ShopItems, MoreBananasWithoutAVideoOfferIsEmpty) {
    // The cases lie on both sides of the limit: after exactly 24 hours the pause still holds,
    // after 25 there is one row.
    struct Case {
        int hoursSinceLastVideo;
        std::size_t rows;
    };
    for (const Case c : {Case{0, 0u}, Case{24, 0u}, Case{25, 1u}}) {
        ShopGame g;
        auto* profile = g.game().find<ProfileManager>();
        ASSERT_NE(profile, nullptr);
        // The profile holds the date as a whole number of hours, so the age is subtracted from the
        // current hour. It is set before the category opens, so the list is built from it.
        profile->setData(ProfileData::videoPromoBananaLastDate,
                         static_cast<int>(MRUtils::getHoursSince1601()) - c.hoursSinceLastVideo);
        GuiShopItem* screen = g.category(ShopType::MoreBananas);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentShopType, ShopType::MoreBananas);
        EXPECT_EQ(screen->shownRows().size(), c.rows) << c.hoursSinceLastVideo << " h";
    }
}

TEST(ShopItems, BackFromMoreHeartsReachedFromTheShopItemsReturnsToTheCategory) {
    ShopGame g;
    GuiShopItem* screen = g.category(ShopType::Utilities);
    ASSERT_NE(screen, nullptr);
    // The info bar's hearts button, as it does on any screen that shows it.
    g.controller->setNextShopType(ShopType::MoreHearts);
    // The screen leaves to its own type: the menu stays ShopItems and only the category changes.
    screen->leaveTo(MenuType::ShopItems);
    ASSERT_TRUE(g.settle());
    ASSERT_EQ(screen->currentShopType, ShopType::MoreHearts);
    g.pressBack();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::ShopItems);
    // MoreHearts is a detour, so back returns to the category it was entered from and not to the
    // shop's front screen.
    EXPECT_EQ(screen->currentShopType, ShopType::Utilities);
    // And back from a regular category: the shop's categories.
    g.pressBack();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Shop);
}

// Each kind of item is bought by opening its row, pressing Buy and answering Yes.
TEST(ShopItems, EveryKindOfItemIsBoughtThroughItsRow) {
    struct Case {
        ShopType category;
        const char* what;
    };
    const Case cases[] = {{ShopType::Hats, "hat"},
                          {ShopType::Parachutes, "parachute"},
                          {ShopType::Utilities, "utility"},
                          {ShopType::Powers, "power-up level"}};
    for (const Case& c : cases) {
        ShopGame g;
        // Enough that no purchase here fails over its price.
        g.shop->addBananas(1000000);
        GuiShopItem* screen = g.category(c.category);
        ASSERT_NE(screen, nullptr) << c.what;
        const std::vector<Item*> list = screen->listFor(c.category);
        // The first entry not owned yet and not a locked reward.
        Item* item = nullptr;
        for (Item* candidate : list) {
            // Owned items would offer to wear or take off instead of Buy, and locked rewards do
            // not open at all.
            if (!candidate->isBought() && candidate->canOpen()) {
                item = candidate;
                break;
            }
        }
        ASSERT_NE(item, nullptr) << c.what;
        const ProfileData key = item->profileIndex;
        const int before = g.booted.profile->getData(key);
        const int bananas = g.shop->currentBananas();
        // Level, balance and price are all read before buying, so the checks do not depend on what
        // the item costs afterwards.
        const int price = item->chargedPrice();
        BarItem* row = g.row(*screen, *item);
        ASSERT_TRUE(test::tapRow(g, *screen, *row)) << c.what;
        // Confirms what the button will do before it is pressed.
        ASSERT_EQ(row->action(), BarItem::Action::Buy) << c.what;
        ASSERT_TRUE(test::tapRowAction(g, *screen, *row)) << c.what;
        g.frames(2);
        ASSERT_TRUE(g.popups->isPopupActive()) << c.what;
        EXPECT_EQ(g.popups->getCurrentPopup().title, Item::CONFIRM_TEXT) << c.what;
        ASSERT_TRUE(g.answerYes()) << c.what;
        g.frames(2);
        EXPECT_EQ(g.shop->currentBananas(), bananas - price) << c.what;
        const int after = g.booted.profile->getData(key);
        // For hats and parachutes the profile value is a state (available, bought, worn); for the
        // other two it is a count that goes up by one.
        if (c.category == ShopType::Hats || c.category == ShopType::Parachutes) {
            EXPECT_EQ(after, Item::EQUIPPED) << c.what;  // bought and worn at once
        } else {
            EXPECT_EQ(after, before + 1) << c.what;  // one more level or one more owned
        }
        // Saved at once.
        EXPECT_FALSE(g.booted.profile->isChanged(key)) << c.what;
    }
}

TEST(ShopItems, AWornHatIsTakenOffAndPutOnAgainThroughItsRow) {
    ShopGame g;
    g.shop->addBananas(1000000);
    Hat* hat = g.shop->getHat(Hats::Banana);
    ASSERT_NE(hat, nullptr);
    // Bought directly, without row or popup, as only wearing and taking off are tested here.
    ASSERT_TRUE(hat->buy());  // bought: worn
    GuiShopItem* screen = g.category(ShopType::Hats);
    ASSERT_NE(screen, nullptr);
    BarItem* row = g.row(*screen, *hat);
    g.frames(2);
    ASSERT_TRUE(test::tapRow(g, *screen, *row));
    ASSERT_EQ(row->action(), BarItem::Action::Unequip);
    ASSERT_TRUE(test::tapRowAction(g, *screen, *row));
    g.frames(2);
    // Back to BOUGHT, not AVAILABLE: a hat taken off is still owned and can be put on again for
    // nothing.
    EXPECT_EQ(g.booted.profile->getData(hat->profileIndex), Item::BOUGHT);
    EXPECT_EQ(g.shop->equippedHat(), nullptr);
    // The row stays open and its button changes its meaning in place, so the next press needs no
    // new tapRow.
    ASSERT_EQ(row->action(), BarItem::Action::Equip);
    ASSERT_TRUE(test::tapRowAction(g, *screen, *row));
    g.frames(2);
    EXPECT_EQ(g.booted.profile->getData(hat->profileIndex), Item::EQUIPPED);
    EXPECT_EQ(g.shop->equippedHat(), hat);
}

TEST(ShopItems, ARewardLockedItemCannotBeOpenedOrBought) {
    ShopGame g;
    // With this many bananas, only the lock can keep the item from being bought.
    g.shop->addBananas(1000000);
    Hat* locked = nullptr;
    for (Hat* hat : g.shop->hatEntries()) {
        // Searched for rather than named, so the test holds whichever hats the reward track gives.
        if (g.shop->isHatLocked(hat->hatIndex) && !hat->isBought()) {
            locked = hat;
            break;
        }
    }
    ASSERT_NE(locked, nullptr) << "the reward track names a hat";
    GuiShopItem* screen = g.category(ShopType::Hats);
    BarItem* row = g.row(*screen, *locked);
    g.frames(2);
    EXPECT_FALSE(locked->canOpen());
    // The result of the tap is left unchecked on purpose; what counts is that the row stays closed
    // afterwards.
    test::tapRow(g, *screen, *row);
    EXPECT_FALSE(row->isOpen());
    EXPECT_NE(row->action(), BarItem::Action::Buy);
    EXPECT_EQ(g.booted.profile->getData(locked->profileIndex), Item::AVAILABLE);
}

TEST(Shop, EachCategoryShowsHowManyOfItsItemsCanBeBought) {
    ShopGame g;
    // Given before the screen is shown, so the indicators are worked out from this balance.
    g.shop->addBananas(1000);
    test::showScreen(g, MenuType::Shop);
    auto* shopScreen = g.controller->menuAs<GuiShop>(MenuType::Shop);
    ASSERT_NE(shopScreen, nullptr);
    struct Case {
        const char* indicator;
        const char* counter;
        // Points at the manager's own list, which lives as long as the game in this test.
        const std::vector<Item*>* items;
    };
    const Case cases[] = {{"_hatIndicator", "_hatCounter", &g.shop->hats()},
                          {"_parachuteIndicator", "_parachuteCounter", &g.shop->parachutes()},
                          {"_utilityIndicator", "_utilityCounter", &g.shop->utilities()},
                          {"_powerIndicator", "_powerCounter", &g.shop->powerUps()}};
    for (const Case& c : cases) {
        const int n = g.shop->getItemsAvailableCount(*c.items);
        engine::SceneObject* indicator = findObject(shopScreen->gameObject(), c.indicator);
        ASSERT_NE(indicator, nullptr);
        // A category with nothing to buy hides its indicator instead of showing 0, so the
        // counter's text is only read when n is above zero.
        EXPECT_EQ(indicator->activeSelf(), n > 0) << c.indicator;
        if (n > 0) {
            const auto* label =
                findComponent<engine::ui::UiLabel>(shopScreen->gameObject(), c.counter);
            EXPECT_EQ(label->text(), std::to_string(n)) << c.counter;
        }
    }
}
