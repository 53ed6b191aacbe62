#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

class Item;

// The shop's categories: parachutes, hats, utilities and power-ups, each with the number
// of its items the player can buy now on a red indicator.
// Widgets: the buttons "parachutesButton", "hatsButton", "utilitiesButton", "powerButton",
// "achievementsButton"; the counters "_parachuteCounter", "_hatCounter",
// "_utilityCounter", "_powerCounter" (labels inside the indicators "_parachuteIndicator",
// "_hatIndicator", "_utilityIndicator", "_powerIndicator").
class GuiShop : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiShop.json";

    explicit GuiShop(Game& game) : GuiMenuBase(game) {}
    void readFields(engine::FieldReader& fields) { GuiMenuBase::readFields(fields); }

    void onClickParachutes();
    void onClickHats();
    void onClickUtilities();
    void onClickPower();
    void onClickAchievements();
    void onPressBackButton() override;

    // The counters and indicators from the items the player can buy now.
    void refreshCounters();

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onDestroy() override;

  private:
    struct Category {
        engine::ui::UiLabel* counter = nullptr;
        engine::SceneObject* indicator = nullptr;
    };
    void showCount(Category& category, const std::vector<Item*>& items);
    void openCategory(ShopType type);

    Category _parachutes;
    Category _hats;
    Category _utilities;
    Category _powers;
    std::vector<engine::Subscription> _clicks;
};

}  // namespace mr
