/*
 * Shows the shop's category menu and passes the player on to the item list. On each enable the
 * buyable items are counted again for the indicators. The four category clicks meet in
 * openCategory, which leaves the chosen type with the GuiController and then moves to the
 * ShopItems menu, where GuiShopItem picks the type up; the type must be set before the move.
 * Clicks and the back button are ignored while the screen is animating.
 */
#include "game/gui/GuiShop.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

void GuiShop::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    // Takes a member pointer, so each button below needs one line. The subscription is kept in
    // _clicks because the handler captures this.
    auto bind = [&](const char* name, void (GuiShop::*handler)()) {
        if (auto* button = find.need<engine::ui::UiButton>(name, "UiButton")) {
            _clicks.push_back(button->onClick.subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    bind("parachutesButton", &GuiShop::onClickParachutes);
    bind("hatsButton", &GuiShop::onClickHats);
    bind("utilitiesButton", &GuiShop::onClickUtilities);
    bind("powerButton", &GuiShop::onClickPower);
    bind("achievementsButton", &GuiShop::onClickAchievements);
    auto category = [&](const char* counter, const char* indicator) {
        return Category{find.need<engine::ui::UiLabel>(counter, "UiLabel"), find.object(indicator)};
    };
    _parachutes = category("_parachuteCounter", "_parachuteIndicator");
    _hats = category("_hatCounter", "_hatIndicator");
    _utilities = category("_utilityCounter", "_utilityIndicator");
    _powers = category("_powerCounter", "_powerIndicator");
    if (MenuTitle) {
        MenuTitle->setKey("ctStoreStore");
    }
}

void GuiShop::onDestroy() {
    // Drops the handlers before the base class tears down, as they call into this object.
    _clicks.clear();
    GuiMenuBase::onDestroy();
}

void GuiShop::onEnableActions() {
    playTweens(MenuTweenType::Begin, nullptr);
    refreshCounters();
    registerAnalyticsScreen(game(), "Shop Main");
}

// Without a ShopManager the count is 0. At 0 the label is not written, since it sits inside the
// indicator that has just been hidden.
void GuiShop::showCount(Category& category, const std::vector<Item*>& items) {
    const ShopManager* shop = game().find<ShopManager>();
    const int n = shop ? shop->getItemsAvailableCount(items) : 0;
    if (category.indicator) {
        category.indicator->setActive(n > 0);
    }
    if (category.counter && n > 0) {
        category.counter->setNumber(n);
    }
}

void GuiShop::refreshCounters() {
    const ShopManager* shop = game().find<ShopManager>();
    // Without a shop the indicators keep their present state.
    if (!shop) {
        return;
    }
    showCount(_parachutes, shop->parachutes());
    showCount(_utilities, shop->utilities());
    showCount(_powers, shop->powerUps());
    showCount(_hats, shop->hats());
}

void GuiShop::openCategory(ShopType type) {
    if (GuiController* gui = controller()) {
        if (gui->playButtonSound) {
            gui->playButtonSound();
        }
        gui->setNextShopType(type);
    }
    leaveTo(MenuType::ShopItems);
}

void GuiShop::onClickParachutes() {
    if (isAnimating()) {
        return;
    }
    // Done before the list opens, so its rows are filled after the default has been equipped.
    if (ShopManager* shop = game().find<ShopManager>()) {
        shop->equipDefaultParachuteIfNoneEquipped();
    }
    openCategory(ShopType::Parachutes);
}

void GuiShop::onClickHats() {
    if (isAnimating()) {
        return;
    }
    openCategory(ShopType::Hats);
}

void GuiShop::onClickUtilities() {
    if (isAnimating()) {
        return;
    }
    openCategory(ShopType::Utilities);
    if (MRAchievementManager* achievements = game().find<MRAchievementManager>()) {
        achievements->RefreshAchievement(MRAchievements::WellArmored);
    }
}

void GuiShop::onClickPower() {
    if (isAnimating()) {
        return;
    }
    openCategory(ShopType::Powers);
}

void GuiShop::onClickAchievements() {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    showAchievements();
}

void GuiShop::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    leaveTo(mainMenuOrScoreScreen());
}

}  // namespace mr
