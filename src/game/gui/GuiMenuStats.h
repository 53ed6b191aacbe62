#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

enum class ProfileData : int;

// A row of the statistics: a localised title and the profile value of its key. Fields
// "title" (a localisation key) and "value" (a profile key's name); labels "titleLabel"
// and "valueLabel" under the row. The row fills itself whenever it is enabled.
class GuiStat : public GameComponent {
  public:
    static constexpr const char* LAYOUT = "content/ui/rows/GuiStat.json";

    explicit GuiStat(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    std::string title;
    ProfileData value{};

    virtual void fill();
    // The shown title, which the screen sorts by.
    virtual std::string titleText() const;

  protected:
    void awake() override;
    void onEnable() override { fill(); }

    engine::ui::UiLabel* _titleLabel = nullptr;
    engine::ui::UiLabel* _valueLabel = nullptr;
};

// A row with a best and a total: fields "titleString", "bestString", "totalString" (keys),
// "bestValue", "totalValue" (profile keys); labels "titleLabel", "bestLabel",
// "bestValueLabel", "totalLabel", "totalValueLabel".
class GuiStatBestTotal : public GuiStat {
  public:
    static constexpr const char* ROW_LAYOUT = "content/ui/rows/GuiStatBestTotal.json";

    explicit GuiStatBestTotal(Game& game) : GuiStat(game) {}
    void readFields(engine::FieldReader& fields);

    std::string bestString;
    std::string totalString;
    std::string titleString;
    ProfileData bestValue{};
    ProfileData totalValue{};

    void fill() override;
    std::string titleText() const override;

  protected:
    void awake() override;

  private:
    engine::ui::UiLabel* _bestLabel = nullptr;
    engine::ui::UiLabel* _bestValueLabel = nullptr;
    engine::ui::UiLabel* _totalLabel = nullptr;
    engine::ui::UiLabel* _totalValueLabel = nullptr;
};

// The statistics: one row per entry of content/ui/stats_rows.json, sorted by title.
// Widgets: "statsParent" (holds the rows; its parent scrolls: "statScroll"), buttons
// "leaderboardButton" and "achievementsButton".
class GuiMenuStats : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiMenuStats.json";
    static constexpr const char* ROWS_FILE = "ui/stats_rows.json";
    static constexpr float ROW_X = -11.0f;
    static constexpr float FIRST_ROW_Y = 158.0f;
    static constexpr float ROW_STEP = 52.0f;

    explicit GuiMenuStats(Game& game) : GuiMenuBase(game) {}
    void readFields(engine::FieldReader& fields) { GuiMenuBase::readFields(fields); }

    void onClickLeaderboard();
    void onClickAchievements();
    void onPressBackButton() override;
    void sortStats();

    const std::vector<GuiStat*>& rows() const { return statList; }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onDestroy() override;

  private:
    void buildRows(class WidgetFinder& find);

    engine::SceneObject* statsParent = nullptr;
    engine::SceneObject* statScroll = nullptr;
    std::vector<GuiStat*> statList;
    std::vector<engine::Subscription> _clicks;
};

}  // namespace mr
