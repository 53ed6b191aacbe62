#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/progression/Item.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiSprite;
class UiTween;
class UiWidget;
}  // namespace mr::engine::ui

namespace mr {

class GuiShopItem;

// One row of the shop list: a closed bar with the icon, title and price, which opens to
// show the description and the action button (buy, equip or take off). The item fills the
// row (ItemBar::refresh) and the row turns what it is told into its widgets.
//
// Widgets (object names, in content/ui/rows/BarItem.json): "background" (the closed bar, a
// button that opens and closes the row), "openBackground", "openBackgroundLow" (the open
// part), "icon", "title", "description", "Price", "DiscountPrice", "bananaIcon",
// "actionButton" with its label "actionButtonText", "checkMark", "arrow" (its rotation
// tween turns it when the row opens), "lock", "levelBar" with "segment1".."segment4",
// "count".
class BarItem : public GameComponent, public ItemBar {
  public:
    static constexpr const char* LAYOUT = "content/ui/rows/BarItem.json";
    static constexpr const char* NO_BANANAS_QUESTION = "ctNobananasPowerUps";
    static constexpr int LEVEL_SEGMENTS = 4;

    explicit BarItem(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    // The shop screen that shows the row.
    void setScreen(GuiShopItem* screen) { _screen = screen; }
    void setItem(Item* item);

    void open(bool value, bool shouldReposition);
    bool isOpen() const { return _open; }
    Item* getItem() const { return _item; }
    // Shows the action button (and its text) while the row is open.
    void shouldShowButton(bool value);
    void setButtonToBuy(const std::string& popupText, Item* obj);
    void setButtonToEquip(Item* obj);
    void setButtonToUnequip(Item* obj);
    void setContentForItem();
    void setOpenClosePositions();
    // Refill on the next frame.
    void Dirt() { _dirty = true; }
    bool isDirty() const { return _dirty; }

    // ItemBar: the item tells the row what to show.
    void refresh(const Item& item, const BarContent& content) override;

    // Layout: the closed bar's height and the extra height of the open part, in pixels.
    float closedHeight() const;
    float openExtra() const;
    float closedBarPosition = 0.0f;
    float openBarPosition = 0.0f;

    // What the action button does now (for the screen's tests and the bot).
    enum class Action { None, Buy, Equip, Unequip };
    Action action() const { return _action; }
    bool buttonShown() const { return _showButton; }
    const std::string& popupText() const { return _popupText; }
    void pressActionButton();

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void applyOpenState();
    void onBackgroundClick();
    void BuyEvent();
    void EquipEvent();
    void UnequipEvent();
    void askToBuy();
    void buttonSound();
    void setLabel(engine::ui::UiLabel* label, const std::string& key);
    void setActive(engine::ui::UiWidget* widget, bool value);
    void setActive(engine::SceneObject* object, bool value);

    GuiShopItem* _screen = nullptr;
    Item* _item = nullptr;
    bool _open = false;
    bool _dirty = false;
    bool _showButton = false;
    Action _action = Action::None;
    std::string _popupText;
    BarContent _content;

    engine::ui::UiButton* background = nullptr;
    engine::ui::UiSprite* openBackground = nullptr;
    engine::ui::UiSprite* openBackgroundLow = nullptr;
    engine::ui::UiSprite* icon = nullptr;
    engine::ui::UiLabel* titleLabel = nullptr;
    engine::ui::UiLabel* descriptionLabel = nullptr;
    engine::ui::UiLabel* Price = nullptr;
    engine::ui::UiLabel* DiscountPrice = nullptr;
    engine::SceneObject* bananaIcon = nullptr;
    engine::ui::UiButton* actionButton = nullptr;
    engine::ui::UiLabel* actionButtonText = nullptr;
    engine::SceneObject* checkMark = nullptr;
    engine::ui::UiTween* arrowTween = nullptr;
    engine::SceneObject* lock = nullptr;
    engine::SceneObject* levelBar = nullptr;
    std::vector<engine::ui::UiSprite*> segments;
    engine::ui::UiLabel* count = nullptr;
    engine::Subscription _backgroundClick;
    engine::Subscription _actionClick;
    engine::Subscription _frame;
};

// Lowers the font size of its label while the label is taller than `_limitSize` pixels
// (and the size is at least `_fontMinSize`), one step per frame, and marks its row for a
// refill. Fields "_limitSize" (140), "_fontMinSize" (18).
class ResizeTextWhenIsNeeded : public GameComponent {
  public:
    explicit ResizeTextWhenIsNeeded(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    float _limitSize = 140.0f;
    int _fontMinSize = 18;
    int _fontSize = 0;

    // One step; true when the size went down.
    bool step();

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::ui::UiLabel* label = nullptr;
    BarItem* barItem = nullptr;
    engine::Subscription _frame;
};

}  // namespace mr
