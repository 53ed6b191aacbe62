/*
 * Shows the player's banana and heart totals and turns a tap on either counter's button into a
 * trip to the shop. The children are looked up when the part awakes; until all of them are found,
 * refreshing the totals and switching the buttons do nothing. The totals are rewritten on each
 * enable and, once flagged dirty, on the next update. Both taps end in one shared handler that
 * differs only in the shop category it asks for.
 */
#include "game/gui/GuiPartInfoBar.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/progression/ShopManager.h"

namespace mr {

GuiPartInfoBar::GuiPartInfoBar(Game& game) : GuiMenuPartBase(game) {
    menuPartType = MenuPartType::InfoBar;
}

void GuiPartInfoBar::readFields(engine::FieldReader& fields) {
    GuiMenuPartBase::readFields(fields);
    fields.optional("bananas", bananas).optional("hearts", hearts);
}

// All six lookups run before the result is judged, and a single null leaves the part unbound. Once
// bound, further calls return at once, so the clicks are not subscribed a second time.
bool GuiPartInfoBar::bind() {
    if (_bound) {
        return true;
    }
    const std::string file = (game().options().contentDir / LAYOUT_FILE).string();
    auto object = [&](const char* name) {
        engine::SceneObject* found = gameObject().findChild(name);
        if (!found) {
            game().refuseStart(file + ": the info bar has no object \"" + name + "\"");
        }
        return found;
    };
    auto label = [&](const char* name) {
        engine::SceneObject* found = object(name);
        auto* l = found ? found->getComponent<engine::ui::UiLabel>() : nullptr;
        // A missing object is already reported by object(), so only an object that lacks the label
        // is reported here.
        if (found && !l) {
            game().refuseStart(file + ": the info bar's \"" + name + "\" has no UiLabel");
        }
        return l;
    };
    auto button = [&](const char* name) {
        engine::SceneObject* found = object(name);
        auto* b = found ? found->getComponent<engine::ui::UiButton>() : nullptr;
        if (found && !b) {
            game().refuseStart(file + ": the info bar's \"" + name + "\" has no UiButton");
        }
        return b;
    };
    _bananaCounter = label("BananaCounter");
    _heartCounter = label("HeartCounter");
    engine::ui::UiButton* bananaButton = button("bananaButton");
    engine::ui::UiButton* heartButton = button("heartButton");
    _bananaNoButton = object("bananaNoButton");
    _heartNoButton = object("heartNoButton");
    if (!_bananaCounter || !_heartCounter || !bananaButton || !heartButton || !_bananaNoButton ||
        !_heartNoButton) {
        return false;
    }
    // The scene objects are kept rather than the button components, because showButtons switches
    // whole objects on and off.
    _bananaButton = &bananaButton->gameObject();
    _heartButton = &heartButton->gameObject();
    _bananaClick = bananaButton->onClick.subscribe([this] { onClickMoreBananas(); });
    _heartClick = heartButton->onClick.subscribe([this] { onClickMoreHearts(); });
    _bound = true;
    return true;
}

void GuiPartInfoBar::onAwake() {
    GuiMenuPartBase::onAwake();
    bind();
}

void GuiPartInfoBar::onEnableActions() {
    GuiMenuPartBase::onEnableActions();
    refresh();
}

void GuiPartInfoBar::onUpdate(float unscaledDt) {
    GuiMenuPartBase::onUpdate(unscaledDt);
    if (_dirty) {
        refresh();
    }
}

void GuiPartInfoBar::refresh() {
    if (!_bound) {
        return;
    }
    // Cleared before the shop is looked up: without a ShopManager the counters keep their text and
    // the part does not try again each frame, only at the next enable or setDirty().
    _dirty = false;
    auto* shop = game().find<ShopManager>();
    if (!shop) {
        return;
    }
    // The sum is made in long long so that the offset cannot overflow an int: a balance of
    // 2147483647 with an offset of 10 shows 2147483657.
    _bananaCounter->setNumber(static_cast<long long>(shop->currentBananas()) + bananas);
    _heartCounter->setNumber(static_cast<long long>(shop->currentHearts()) + hearts);
}

// Gives the zero vector while the counter has not been found.
engine::Vec3 GuiPartInfoBar::getBananaPosition() const {
    return _bananaCounter ? _bananaCounter->gameObject().position() : engine::Vec3{};
}

engine::Vec3 GuiPartInfoBar::getHeartPosition() const {
    return _heartCounter ? _heartCounter->gameObject().position() : engine::Vec3{};
}

void GuiPartInfoBar::showButtons(bool value) {
    if (!_bound) {
        return;
    }
    _bananaButton->setActive(value);
    _heartButton->setActive(value);
    _bananaNoButton->setActive(!value);
    _heartNoButton->setActive(!value);
}

// Looking at the banana button is enough, since showButtons switches both currencies together.
bool GuiPartInfoBar::showingButtons() const {
    return _bananaButton && _bananaButton->activeSelf();
}

void GuiPartInfoBar::onClickMoreBananas() {
    onClickMore(false);
}

void GuiPartInfoBar::onClickMoreHearts() {
    onClickMore(true);
}

void GuiPartInfoBar::onClickMore(bool moreHearts) {
    GuiController* gui = controller();
    if (!gui || gui->isMenuAnimating()) {
        return;
    }
    if (gui->playButtonSound) {
        gui->playButtonSound();
    }
    // The category is set before the menu changes, so it is in place by the time the shop screen
    // is opened.
    gui->setNextShopType(moreHearts ? ShopType::MoreHearts : ShopType::MoreBananas);
    gui->goToNextMenu(MenuType::ShopItems);
}

}  // namespace mr
