/*
 * Shows one shop category as a scrolling list of rows and reuses the rows between visits.
 * onEnableActions takes the category from the GuiController, listFor finds its items and
 * setShopScrollWithList fills the container. A row is built from the JSON template the first time
 * its item is listed and then remembered in _rows; when the list changes it is parked under an
 * inactive holder for its category. _shown keeps the current rows in display order, which is what
 * the layout works from. The end of the first opening animation fits the list to the screen, and
 * input is blocked until then.
 */
#include "game/gui/GuiShopItem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Template.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiWidget.h"
#include "game/core/Game.h"
#include "game/gui/BarItem.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

struct CategoryInfo {
    const char* analytics;
    const char* title;
};

CategoryInfo categoryInfo(ShopType type) {
    switch (type) {
        case ShopType::MoreBananas:
            return {"Shop Bananas", "btnMorebananasStore"};
        case ShopType::MoreHearts:
            return {"Shop Hearts", "btnGoldenHearts"};
        case ShopType::Parachutes:
            return {"Shop Parachutes", "btnParachuteStore"};
        case ShopType::Hats:
            return {"Shop Hats", "btnHatStore"};
        case ShopType::Utilities:
            return {"Shop Utilities", "txtAnimals"};
        case ShopType::Powers:
            return {"Shop Power Ups", "btnPowerupsStore"};
    }
    // Reached only by a value outside the cases above; the empty title is then used as the key.
    return {"Shop", ""};
}

}  // namespace

void GuiShopItem::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    _scrollObject = find.object("shopScroll");
    scrollContainer = find.object("scrollContainer");
    _topBar = find.object("shopTopBar");
    _scrollBox = _scrollObject ? _scrollObject->getComponent<engine::ui::UiScrollView>() : nullptr;
    if (_scrollObject && !_scrollBox) {
        find.refuse("shopScroll", "is no UiScrollView");
    }
    _frame = find.optional<engine::ui::UiWidget>("shopFrame");
    if (_topBar) {
        shopTopBarPosition = _topBar->localPosition().y;
    }
    const std::filesystem::path file = game().options().contentDir / ROW_FILE;
    const std::string problem = engine::readJsonFile(file, _rowTemplate);
    if (!problem.empty()) {
        find.refuse("scrollContainer", "cannot get its row: " + problem);
    }
    if (ShopManager* shop = game().find<ShopManager>()) {
        _scrollReset = shop->onScrollReset.subscribe([this] { resetScroll(); });
    }
}

void GuiShopItem::onDestroy() {
    // The handler captures this, so it is dropped before the base class tears down.
    _scrollReset = {};
    GuiMenuBase::onDestroy();
}

// The enum value is the index into _holders, and a value beyond the array gives null. Holders are
// created on first use and stay inactive, so rows parked under them are inactive too.
engine::SceneObject* GuiShopItem::holderFor(ShopType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= _holders.size()) {
        return nullptr;
    }
    if (!_holders[index]) {
        engine::SceneObject& holder = game().scene().createObject(
            "shopRows_" + std::to_string(static_cast<int>(type)), &gameObject());
        holder.setActive(false);
        _holders[index] = &holder;
    }
    return _holders[index];
}

// Rows are matched by the item's address, not its title, so an Item must keep its address for its
// row to be found again.
BarItem* GuiShopItem::rowFor(const Item& item) const {
    for (BarItem* row : _rows) {
        if (row->getItem() == &item) {
            return row;
        }
    }
    return nullptr;
}

BarItem* GuiShopItem::buildRow(Item& item, engine::SceneObject& holder) {
    if (_rowTemplate.is_null()) {
        return nullptr;
    }
    // A copy, because the name is changed for each row while the template serves all of them.
    nlohmann::json data = _rowTemplate;
    data["name"] = "row_" + item.title;
    std::string error;
    engine::Template tmpl("BarItem", data);
    engine::SceneObject* object =
        tmpl.instantiate(game().scene(), game().factory(), &holder, error);
    BarItem* row = object ? object->getComponent<BarItem>() : nullptr;
    if (!row) {
        // Instantiation may fail with its own error, or succeed without a BarItem; the second case
        // gets its own text. Either way the start is refused.
        const std::string line = std::string(BarItem::LAYOUT) + ": " +
                                 (error.empty() ? "the row has no BarItem" : error);
        game().log().line(line);
        game().refuseStart(line);
        return nullptr;
    }
    row->setScreen(this);
    row->setItem(&item);
    _rows.push_back(row);
    return row;
}

std::vector<Item*> GuiShopItem::listFor(ShopType type) const {
    const ShopManager* shop = game().find<ShopManager>();
    if (!shop) {
        return {};
    }
    switch (type) {
        case ShopType::MoreBananas:
        case ShopType::MoreHearts: {
            // Both branches are cast to the shared base, because the conditional operator needs
            // one common type.
            FreeOfferItem* offer = type == ShopType::MoreBananas
                                       ? static_cast<FreeOfferItem*>(shop->freeBananaItem())
                                       : static_cast<FreeOfferItem*>(shop->freeHeartItem());
            if (!offer) {
                return {};
            }
            // Refreshed first so that the test sees the current state. clearShopScrollList also
            // calls listFor, so clearing a list refreshes the offers as well.
            offer->refreshVisibility();
            if (!offer->isVisible()) {
                return {};
            }
            return {offer};
        }
        case ShopType::Parachutes:
            return shop->parachutes();
        case ShopType::Hats:
            return shop->hats();
        case ShopType::Utilities:
            return shop->utilities();
        case ShopType::Powers:
            return shop->powerUps();
    }
    return {};
}

void GuiShopItem::onEnableActions() {
    playTweens(MenuTweenType::Begin, [this] { onFinishBeginAnim(); });
    GuiController* gui = controller();
    if (gui) {
        currentShopType = gui->getNextShopType();
    }
    if (isCurrency(currentShopType) && gui) {
        gui->showButtonsInfoBar(false);
    }
    const CategoryInfo info = categoryInfo(currentShopType);
    // Must be set before the list is filled: buildRow places new rows under it, and
    // clearShopScrollList falls back on it.
    _lastHolder = holderFor(currentShopType);
    setShopScrollWithList(listFor(currentShopType));
    registerAnalyticsScreen(game(), info.analytics);
    if (MenuTitle) {
        MenuTitle->setKey(info.title);
    }
    // Only the first showing needs the block, which onFinishBeginAnim lifts. This is tested after
    // playTweens, so if the callback has already run, setSize is true and no block is left behind.
    if (!setSize && gui) {
        gui->blockScreenInput();
    }
}

void GuiShopItem::clearShopScrollList() {
    if (!scrollContainer) {
        return;
    }
    // An open row is closed before it is parked, so that it does not come back open.
    if (activeItem) {
        activeItem->open(false, false);
        activeItem = nullptr;
    }
    // A copy, because setParent below changes the container's own list of children.
    const std::vector<engine::SceneObject*> children = scrollContainer->children();
    for (engine::SceneObject* child : children) {
        BarItem* row = child->getComponent<BarItem>();
        engine::SceneObject* home = nullptr;
        // Back under the holder of the category it belongs to.
        for (std::size_t i = 0; i < _holders.size() && row; ++i) {
            if (!_holders[i]) {
                continue;
            }
            // _lastHolder already belongs to the category being opened, so the old home has to be
            // found from the item: when Parachutes opens after Hats, a hat's row still goes to the
            // Hats holder. An item that is in no list now, such as an offer no longer visible,
            // takes the fallback below.
            for (Item* item : listFor(static_cast<ShopType>(i))) {
                if (item == row->getItem()) {
                    home = _holders[i];
                }
            }
        }
        if (!home) {
            home = _lastHolder;
        }
        child->setActive(false);
        if (home) {
            child->setParent(home);
        } else {
            game().scene().destroy(*child);
        }
    }
    _shown.clear();
}

void GuiShopItem::setShopScrollWithList(const std::vector<Item*>& list) {
    resetScroll();
    clearShopScrollList();
    if (!scrollContainer) {
        return;
    }
    ShopManager* shop = game().find<ShopManager>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Item* item = list[i];
        BarItem* row = item ? rowFor(*item) : nullptr;
        // Only an item without a row gets a new one; the others reuse the parked row. If no row
        // can be had, the item is left out.
        if (item && !row && _lastHolder) {
            row = buildRow(*item, *_lastHolder);
        }
        if (!row) {
            continue;
        }
        engine::SceneObject& object = row->gameObject();
        object.setParent(scrollContainer);
        object.transform().localScale = {1.0f, 1.0f};
        // Each row draws over the one above it: its widgets take depths i x 100 + their own.
        const int base = static_cast<int>(i) * 100;
        std::vector<engine::SceneObject*> stack{&object};
        while (!stack.empty()) {
            engine::SceneObject* o = stack.back();
            stack.pop_back();
            if (auto* widget = o->getComponent<engine::ui::UiWidget>()) {
                // The double modulo brings the widget's own depth into 0 to 99, even if negative
                // (-5 becomes 95), and strips the base of an earlier showing. With i = 3 a depth
                // of 7 becomes 307; if that row later comes first, 307 % 100 gives 7 again.
                widget->setDepth(base + (widget->depth() % 100 + 100) % 100);
            }
            for (engine::SceneObject* c : o->children()) {
                stack.push_back(c);
            }
        }
        object.setActive(true);
        _shown.push_back(row);
    }
    if (shop) {
        shop->currentList = nullptr;
    }
    resetScroll();
    updateItemPosition();
    // Needed once more, because the rows have just moved and resetScroll is what recalculates the
    // bounds.
    resetScroll();
}

void GuiShopItem::updateItemPosition() {
    float y = FIRST_ROW_Y;
    for (BarItem* row : _shown) {
        engine::SceneObject& object = row->gameObject();
        object.setLocalPosition({FIRST_ROW_X, y, object.localPosition().z});
        float a = row->closedHeight();
        if (row->isOpen()) {
            a += row->openExtra();
        }
        // Rows overlap by one unit: a closed height of 100 puts the next row 99 lower, and an open
        // part of 150 makes that 249.
        y -= a - 1.0f;
    }
}

void GuiShopItem::resetScroll() {
    if (_scrollBox) {
        _scrollBox->updateBounds();
        _scrollBox->resetPosition();
    }
}

void GuiShopItem::scrollToShow(BarItem& row) {
    if (!_scrollBox) {
        return;
    }
    _scrollBox->updateBounds();
    // The row's box in world units: its closed bar and, when open, the open part below.
    const float unit = 1.0f / engine::ui::UiRoot::kPixelsPerUnit;
    const engine::Vec3 p = row.gameObject().position();
    const float scale = row.gameObject().lossyScale().y;
    const float height = row.closedHeight() + (row.isOpen() ? row.openExtra() : 0.0f);
    // The row's position is the middle of its closed bar, and the open part hangs below. With a
    // closed height of 100, an extra 60 and a scale of 0.01, the top is p.y + 0.5, the height 1.6
    // and the bottom p.y - 1.1. The box is only a narrow strip around p.x.
    const float top = p.y + row.closedHeight() * 0.5f * scale;
    const float width = 10.0f * unit;
    _scrollBox->scrollToShow({p.x - width * 0.5f, top - height * scale, width, height * scale});
}

void GuiShopItem::setShopItemsDirty() {
    for (BarItem* row : _shown) {
        row->Dirt();
    }
}

void GuiShopItem::onFinishBeginAnim() {
    // The fitting is done once for the life of the screen; later openings return here.
    if (setSize) {
        return;
    }
    setSize = true;
    if (_scrollBox && _topBar) {
        // The list runs from under the top bar down to the bottom of the screen.
        const engine::Rect screen = _scrollBox->root().screenBox();
        const float bottom = screen.y + LIST_BOTTOM_MARGIN;
        const float top = _topBar->localPosition().y - TOP_BAR_HALF_HEIGHT;
        const float listHeight = std::max(MIN_LIST_HEIGHT, top - bottom);
        // Uses the old height, so it has to come before size.y is overwritten.
        scrollContentStartY =
            (_scrollBox->size.y - listHeight) / 2.0f + GUI_SCROLL_CONTENT_OFFSET_Y;
        _scrollBox->size.y = listHeight;
        // With the pivot at the upper edge, placing the box at top makes it reach down by
        // listHeight.
        _scrollBox->pivot.y = 1.0f;
        engine::Vec3 p = _scrollObject->localPosition();
        p.y = top;
        _scrollObject->setLocalPosition(p);
        if (_frame) {
            _frame->size.y = listHeight + FRAME_MARGIN * 2.0f;
            engine::Vec3 f = _frame->gameObject().localPosition();
            // The frame is placed by its middle: for a top of 400 and a list height of 1000 that
            // is -100, with FRAME_MARGIN left over above and below.
            f.y = top - listHeight * 0.5f;
            _frame->gameObject().setLocalPosition(f);
        }
    }
    resetScroll();
    if (GuiController* gui = controller()) {
        // Pairs with the block in onEnableActions, and runs even when there is no scroll box or
        // top bar to fit.
        gui->unblockScreenInput();
    }
}

void GuiShopItem::openMoreBananas() {
    GuiController* gui = controller();
    if (!gui) {
        return;
    }
    // The target is this same menu; onEnableActions reads the new type when it is entered again.
    gui->setNextShopType(ShopType::MoreBananas);
    leaveTo(MenuType::ShopItems);
}

void GuiShopItem::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    GuiController* gui = controller();
    if (!isCurrency(currentShopType) || !gui) {
        leaveTo(MenuType::Shop);
        return;
    }
    // Brings back the info bar buttons that onEnableActions hid for a currency list.
    gui->showButtonsInfoBar(true);
    const MenuType previous = gui->getLastMenuType();
    if (previous != MenuType::ShopItems) {
        leaveTo(previous == MenuType::None ? MenuType::Shop : previous);
        return;
    }
    const ShopType last = gui->getLastShopType();
    // The player came from another item list. If that was Hats, Hats opens again; if it was a
    // currency list too, the category menu opens instead, so back cannot bounce between two
    // currency lists.
    if (!isCurrency(last)) {
        gui->setNextShopType(last);
        leaveTo(MenuType::ShopItems);
    } else {
        leaveTo(MenuType::Shop);
    }
}

}  // namespace mr
