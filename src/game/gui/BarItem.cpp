/*
 * Drives one bar of a shop screen: it shows its item's content, unfolds to reveal a description
 * and an action button, and turns presses into buying, equipping or unequipping. setContentForItem
 * asks the item for content; refresh takes it in, picks the action, recomputes the fold positions
 * and applies them. Bars of a screen share its activeItem, so opening one closes the previous one.
 * A second component shrinks a label's font frame by frame and tells its bar after each step.
 */
#include "game/gui/BarItem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTween.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiShopItem.h"
#include "game/gui/IPopupPresenter.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ItemInterfaces.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

using engine::ui::UiButton;
using engine::ui::UiLabel;
using engine::ui::UiSprite;

void BarItem::awake() {
    WidgetFinder find(game(), gameObject(), LAYOUT);
    background = find.need<UiButton>("background", "UiButton");
    openBackground = find.need<UiSprite>("openBackground", "UiSprite");
    openBackgroundLow = find.need<UiSprite>("openBackgroundLow", "UiSprite");
    icon = find.need<UiSprite>("icon", "UiSprite");
    titleLabel = find.need<UiLabel>("title", "UiLabel");
    descriptionLabel = find.need<UiLabel>("description", "UiLabel");
    Price = find.need<UiLabel>("Price", "UiLabel");
    DiscountPrice = find.need<UiLabel>("DiscountPrice", "UiLabel");
    bananaIcon = find.object("bananaIcon");
    actionButton = find.need<UiButton>("actionButton", "UiButton");
    actionButtonText = find.need<UiLabel>("actionButtonText", "UiLabel");
    checkMark = find.object("checkMark");
    arrowTween = find.need<engine::ui::UiTween>("arrow", "UiTween");
    lock = find.object("lock");
    levelBar = find.object("levelBar");
    for (int i = 1; i <= LEVEL_SEGMENTS; ++i) {
        // A null result is pushed too, so index i stays segment i + 1, the order refresh relies on
        // to light them.
        segments.push_back(find.need<UiSprite>("segment" + std::to_string(i), "UiSprite"));
    }
    count = find.need<UiLabel>("count", "UiLabel");
    if (background) {
        _backgroundClick = background->onClick.subscribe([this] { onBackgroundClick(); });
    }
    if (actionButton) {
        _actionClick = actionButton->onClick.subscribe([this] { pressActionButton(); });
    }
    applyOpenState();
}

void BarItem::onEnable() {
    if (background) {
        _frame = background->root().onUpdate.subscribe([this](float) {
            if (_dirty) {
                // Cleared before the content is requested, so a mark set during that call survives
                // to the next frame; several marks within one frame cost a single request.
                _dirty = false;
                setContentForItem();
            }
        });
    }
    if (_item) {
        _item->onBarEnabled();
    }
}

void BarItem::onDisable() {
    _frame = {};
}

void BarItem::onDestroy() {
    if (_item && _item->getBarItem() == this) {
        _item->setBarItem(nullptr);
    }
    _backgroundClick = {};
    _actionClick = {};
}

// Moves the bar to another item. The old item is released first, and the new one gets its back
// pointer before its content is requested, so it can find this bar. Null only detaches; the
// widgets keep what they last showed.
void BarItem::setItem(Item* item) {
    if (_item && _item->getBarItem() == this) {
        _item->setBarItem(nullptr);
    }
    _item = item;
    if (_item) {
        _item->setBarItem(this);
        setContentForItem();
    }
}

void BarItem::setActive(engine::ui::UiWidget* widget, bool value) {
    if (widget) {
        widget->gameObject().setActive(value);
    }
}

void BarItem::setActive(engine::SceneObject* object, bool value) {
    if (object) {
        object->setActive(value);
    }
}

void BarItem::setLabel(UiLabel* label, const std::string& key) {
    if (label) {
        label->setKey(key);
    }
}

float BarItem::closedHeight() const {
    return background ? background->size.y : 0.0f;
}

// How far the open bar reaches below its closed bottom edge: with a bar 100 high, a lower piece 40
// high and openBarPosition 155, 20 + 155 - 50 = 125.
float BarItem::openExtra() const {
    if (!openBackgroundLow || !background) {
        return 0.0f;
    }
    return openBackgroundLow->size.y * 0.5f + openBarPosition - background->size.y * 0.5f;
}

// Derives how far below the bar's centre the lower piece sits in each state. Closed, its bottom
// edge meets the bar's: heights 100 and 40 give 50 - 20 = 30. Open, the text needs its printed
// height plus its offset, say 60 + 70 = 130; a shown button 50 high at y -150 needs 25 - 20 + 150
// = 155, and the larger wins.
void BarItem::setOpenClosePositions() {
    if (!background || !openBackgroundLow) {
        return;
    }
    const float halfLow = openBackgroundLow->size.y * 0.5f;
    closedBarPosition = background->size.y * 0.5f - halfLow;
    float descriptionPart = 0.0f;
    if (descriptionLabel) {
        descriptionPart = descriptionLabel->printedSize().y +
                          std::fabs(descriptionLabel->gameObject().localPosition().y);
    }
    openBarPosition = descriptionPart;
    if (_showButton && actionButton) {
        const float buttonPart = actionButton->size.y * 0.5f - halfLow +
                                 std::fabs(actionButton->gameObject().localPosition().y);
        openBarPosition = std::max(buttonPart, descriptionPart);
    }
}

// Pushes _open and the stored positions into the widgets without computing positions anew, so
// after a content change setOpenClosePositions has to run first.
void BarItem::applyOpenState() {
    if (openBackgroundLow) {
        engine::SceneObject& low = openBackgroundLow->gameObject();
        const float y = -1.0f - (_open ? openBarPosition : closedBarPosition);
        low.setLocalPosition({low.localPosition().x, y, low.localPosition().z});
    }
    if (openBackground && background && openBackgroundLow) {
        // The open part runs from the bar's top down to the lower piece.
        const float height = std::floor(background->size.y * 0.5f + std::fabs(openBarPosition) +
                                        openBackgroundLow->size.y * 0.5f);
        // The piece is placed by its centre, so it is lowered by half its height to keep the top
        // edge fixed: bar 100, position 155 and lower piece 40 give height 225 and centre 50 -
        // 112.5 = -62.5.
        openBackground->size.y = height;
        engine::SceneObject& o = openBackground->gameObject();
        const float top = background->size.y * 0.5f;
        o.setLocalPosition({o.localPosition().x, top - height * 0.5f, o.localPosition().z});
    }
    setActive(openBackground, _open);
    setActive(openBackgroundLow, _open);
    setActive(descriptionLabel, _open);
    setActive(actionButton, _open && _showButton);
    setActive(actionButtonText, _open && _showButton);
}

// Opening first closes the screen's active bar, without scrolling. That nested call clears
// activeItem, so this bar may enter itself there only afterwards. Closing leaves activeItem null
// if it named this bar.
void BarItem::open(bool value, bool shouldReposition) {
    if (value) {
        if (_screen && _screen->activeItem && _screen->activeItem != this) {
            _screen->activeItem->open(false, false);
        }
        _open = true;
        applyOpenState();
        if (_screen) {
            _screen->activeItem = this;
        }
        if (arrowTween) {
            arrowTween->playForward();
        }
    } else {
        _open = false;
        applyOpenState();
        if (_screen && _screen->activeItem == this && !shouldReposition) {
            _screen->activeItem = nullptr;
        }
        if (arrowTween) {
            arrowTween->playBackward();
        }
        if (_screen && _screen->activeItem == this) {
            _screen->activeItem = nullptr;
        }
    }
    if (_screen) {
        _screen->updateItemPosition();
        if (shouldReposition && value) {
            _screen->scrollToShow(*this);
        }
    }
}

void BarItem::onBackgroundClick() {
    if (!_item || !_item->canOpen()) {
        return;
    }
    if (_screen && _screen->isAnimating()) {
        return;
    }
    buttonSound();
    open(!_open, true);
}

void BarItem::shouldShowButton(bool value) {
    _showButton = value;
    applyOpenState();
}

// Takes content only from the item the bar currently holds, so a late call from a replaced item
// can't overwrite what is shown.
void BarItem::refresh(const Item& item, const BarContent& content) {
    if (&item != _item) {
        return;
    }
    _content = content;
    if (titleLabel) {
        titleLabel->setKey(content.locked ? Item::LOCKED_TITLE : content.title);
    }
    setLabel(descriptionLabel, content.description);
    if (Price) {
        if (!content.priceLabel.empty()) {
            Price->setKey(content.priceLabel);
        } else {
            Price->setKey({});
            Price->setNumber(content.price);
        }
        Price->color = {255, 255, 255, 255};
        setActive(Price, content.showPrice || !content.priceLabel.empty());
    }
    if (DiscountPrice) {
        DiscountPrice->setNumber(content.price);
        setActive(DiscountPrice, false);
    }
    setActive(bananaIcon, content.showPrice);
    if (icon) {
        icon->sprite = game().atlas().find(content.icon);
        setActive(icon, icon->sprite != nullptr);
    }
    setActive(lock, content.locked);
    setActive(levelBar, content.showLevelBar);
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        if (segments[static_cast<std::size_t>(i)]) {
            segments[static_cast<std::size_t>(i)]->alpha = i < content.litSegments ? 1.0f : 0.25f;
        }
    }
    if (count) {
        count->setKey({});
        count->setText(content.countText);
        setActive(count, content.showCount);
    }
    Item* target = _item;
    // Starts from no action and no button, so content asking for none of the three leaves the bar
    // without one. When several flags are set, buy wins over equip, and equip over unequip.
    _action = Action::None;
    _showButton = false;
    setActive(checkMark, false);
    if (content.showBuyButton) {
        setButtonToBuy(content.confirmText, target);
        // Has to follow setButtonToBuy, which writes the default caption.
        if (!content.buttonText.empty()) {
            setLabel(actionButtonText, content.buttonText);
        }
    } else if (content.showEquipButton) {
        setButtonToEquip(target);
    } else if (content.showUnequipButton) {
        setButtonToUnequip(target);
    }
    // Needed after the button choice, because a shown button can raise the open height. The
    // setButton calls already applied the old positions, so applyOpenState runs again with the new
    // ones.
    setOpenClosePositions();
    applyOpenState();
    if (_screen) {
        _screen->updateItemPosition();
    }
}

// Drops the action before asking the item, so a press does nothing until refresh has chosen one
// again.
void BarItem::setContentForItem() {
    if (!_item) {
        return;
    }
    _action = Action::None;
    _item->updateContent();
}

void BarItem::setButtonToBuy(const std::string& popupText, Item* obj) {
    (void)obj;
    _action = Action::Buy;
    _popupText = popupText;
    setLabel(actionButtonText, "btnBuyPowerUps");
    setActive(checkMark, false);
    shouldShowButton(true);
}

void BarItem::setButtonToEquip(Item* obj) {
    (void)obj;
    _action = Action::Equip;
    setLabel(actionButtonText, "btnEquip");
    setActive(checkMark, false);
    shouldShowButton(true);
}

void BarItem::setButtonToUnequip(Item* obj) {
    (void)obj;
    _action = Action::Unequip;
    setLabel(actionButtonText, "btnUnequip");
    setActive(checkMark, true);
    shouldShowButton(true);
}

void BarItem::buttonSound() {
    if (GuiController* gui = GuiController::Instance(game()); gui && gui->playButtonSound) {
        gui->playButtonSound();
    }
}

// What happens depends on the action refresh last chose, not on the caption; presses during a
// screen animation are ignored.
void BarItem::pressActionButton() {
    if (!_item || (_screen && _screen->isAnimating())) {
        return;
    }
    switch (_action) {
        case Action::Buy:
            askToBuy();
            break;
        case Action::Equip:
            EquipEvent();
            break;
        case Action::Unequip:
            UnequipEvent();
            break;
        case Action::None:
            break;
    }
}

// Nothing is bought here: when canBuy holds, the player is asked to confirm and BuyEvent runs on
// yes; otherwise the question leads to the screen's openMoreBananas.
void BarItem::askToBuy() {
    IPopupPresenter* popups = game().find<IPopupPresenter>();
    if (!popups) {
        game().log().line("BarItem: no popups to ask with");
        return;
    }
    if (_item->canBuy()) {
        popups->showYesNo(_popupText.empty() ? Item::CONFIRM_TEXT : _popupText, [this](bool yes) {
            if (yes) {
                BuyEvent();
            }
        });
        return;
    }
    popups->showYesNo(NO_BANANAS_QUESTION, [this](bool yes) {
        if (!yes || !_item) {
            return;
        }
        const ShopManager* shop = game().find<ShopManager>();
        // The shortfall: a price of 500 with 320 bananas reports 180; without a shop manager the
        // full price counts as missing.
        const int needed =
            static_cast<int>(_item->getDiscountPrice()) - (shop ? shop->currentBananas() : 0);
        registerAnalyticsEvent(game(), "Engagement", "Not Enough Bananas",
                               "Number of Bananas Needed", needed);
        if (_screen) {
            _screen->openMoreBananas();
        }
    });
}

void BarItem::BuyEvent() {
    buttonSound();
    // The item may have changed since the question was asked, so one already bought is refused
    // here, except a FreeOfferItem, which may be taken even when it reports itself bought.
    if (!_item || (_item->isBought() && !dynamic_cast<FreeOfferItem*>(_item))) {
        return;
    }
    if (!_item->buy()) {
        return;
    }
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(true);
    }
    if (GuiController* gui = GuiController::Instance(game())) {
        gui->setDirtyInfoBar();
    }
    if (_item->isBought()) {
        _showButton = false;
    }
    if (_screen) {
        _screen->setShopItemsDirty();
    }
}

void BarItem::EquipEvent() {
    buttonSound();
    // The cast yields null both for no item and for an item that can't be equipped, so one test
    // covers both.
    auto* equipable = dynamic_cast<Equipable*>(_item);
    if (!equipable || equipable->isEquipped()) {
        return;
    }
    if (equipable->equip()) {
        if (auto* profile = game().find<ProfileManager>()) {
            profile->saveData(true);
        }
        if (_screen) {
            _screen->setShopItemsDirty();
        }
    }
}

void BarItem::UnequipEvent() {
    buttonSound();
    auto* equipable = dynamic_cast<Equipable*>(_item);
    if (!equipable || !equipable->isEquipped()) {
        return;
    }
    if (equipable->unequip()) {
        if (auto* profile = game().find<ProfileManager>()) {
            profile->saveData(true);
        }
        if (_screen) {
            _screen->setShopItemsDirty();
        }
    }
}

// ---------------------------------------------------------------------------------------

void ResizeTextWhenIsNeeded::readFields(engine::FieldReader& fields) {
    fields.optional("_limitSize", _limitSize, 1.0f, 4096.0f)
        .optional("_fontMinSize", _fontMinSize, 1, 512);
}

void ResizeTextWhenIsNeeded::awake() {
    label = gameObject().getComponent<UiLabel>();
    barItem = gameObject().getComponentInParent<BarItem>();
    if (label) {
        _fontSize = label->fontSize;
    }
}

void ResizeTextWhenIsNeeded::onEnable() {
    if (label) {
        _frame = label->root().onUpdate.subscribe([this](float) { step(); });
    }
}

void ResizeTextWhenIsNeeded::onDisable() {
    _frame = {};
}

// Shrinks by one size per frame instead of looping, so a text three sizes too large settles over
// three frames. Returns whether it changed anything; the frame handler ignores the result.
bool ResizeTextWhenIsNeeded::step() {
    if (!label) {
        return false;
    }
    if (label->printedSize().y > _limitSize && label->fontSize >= _fontMinSize) {
        label->fontSize -= 1;
        _fontSize = label->fontSize;
        label->markChanged();
        game().log().line("el nuevo tamaño es " + std::to_string(_fontSize));
        if (barItem) {
            // The bar's open height can depend on this label's printed height, so the bar has to
            // hear of each step.
            barItem->Dirt();
        }
        return true;
    }
    return false;
}

}  // namespace mr
