#pragma once

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiScrollView;
class UiWidget;
}  // namespace mr::engine::ui

namespace mr {

class BarItem;
class Item;

// The items of one shop category, one expandable row each (BarItem), in a scrolled list.
// Widgets: "shopScroll" (the visible list area), "scrollContainer" (its content, holding
// the rows), "shopTopBar" (the bar above the list). Rows are built from
// content/ui/rows/BarItem.json the first time their category is shown and are kept under
// one holder object per category while another category shows.
class GuiShopItem : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiShopItem.json";
    static constexpr const char* ROW_FILE = "ui/rows/BarItem.json";
    static constexpr float GUI_SCROLL_CONTENT_OFFSET_Y = -147.0f;
    static constexpr float FIRST_ROW_X = -6.0f;
    static constexpr float FIRST_ROW_Y = 174.0f;
    static constexpr int CATEGORIES = 6;
    // The list's box: below the top bar, above the screen's bottom edge.
    static constexpr float TOP_BAR_HALF_HEIGHT = 44.0f;
    static constexpr float LIST_BOTTOM_MARGIN = 24.0f;
    static constexpr float MIN_LIST_HEIGHT = 120.0f;
    static constexpr float FRAME_MARGIN = 20.0f;

    explicit GuiShopItem(Game& game) : GuiMenuBase(game) {}
    void readFields(engine::FieldReader& fields) { GuiMenuBase::readFields(fields); }

    ShopType currentShopType = ShopType::Parachutes;
    engine::SceneObject* scrollContainer = nullptr;
    float shopTopBarPosition = 0.0f;
    bool setSize = false;
    float scrollContentStartY = 0.0f;

    engine::SceneObject* getScrollContainer() const { return scrollContainer; }

    void setShopScrollWithList(const std::vector<Item*>& list);
    void clearShopScrollList();
    void onFinishBeginAnim();
    void onPressBackButton() override;

    // Stacks the rows of the list from the top (the open row takes its open height).
    void updateItemPosition();
    // The rows shown now, in list order.
    const std::vector<BarItem*>& shownRows() const { return _shown; }
    BarItem* rowFor(const Item& item) const;
    // The open row (at most one).
    BarItem* activeItem = nullptr;
    // The list of a category (what the shop shows for it now).
    std::vector<Item*> listFor(ShopType type) const;
    // Scrolls so that a row's box is inside the visible area.
    void scrollToShow(BarItem& row);
    // Back to the top of the list.
    void resetScroll();
    // Marks every shown row for a refill.
    void setShopItemsDirty();

    // The not-enough-bananas answer: the MoreBananas category.
    void openMoreBananas();

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onDestroy() override;

  private:
    BarItem* buildRow(Item& item, engine::SceneObject& holder);
    engine::SceneObject* holderFor(ShopType type);
    static bool isCurrency(ShopType type) {
        return type == ShopType::MoreBananas || type == ShopType::MoreHearts;
    }

    engine::ui::UiScrollView* _scrollBox = nullptr;
    engine::ui::UiWidget* _frame = nullptr;
    engine::SceneObject* _scrollObject = nullptr;
    engine::SceneObject* _topBar = nullptr;
    std::array<engine::SceneObject*, CATEGORIES> _holders{};
    engine::SceneObject* _lastHolder = nullptr;
    std::vector<BarItem*> _shown;
    std::vector<BarItem*> _rows;
    nlohmann::json _rowTemplate;
    engine::Subscription _scrollReset;
};

}  // namespace mr
