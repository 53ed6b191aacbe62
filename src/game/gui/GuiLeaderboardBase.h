#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// The leaderboards: the best distances and the most bananas in one run of the players the
// game services know (on a desktop, the local players of this machine), best first.
// Widgets: "distanceList" and "bananaList" (each holds its rows, built from
// content/ui/rows/LeaderboardRow.json with the labels "rankLabel", "nameLabel" and
// "scoreLabel"), "emptyLabel" (shown when nobody has a score yet).
class GuiLeaderboardBase : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiLeaderboardBase.json";
    static constexpr const char* ROW_FILE = "ui/rows/LeaderboardRow.json";
    static constexpr const char* DISTANCE_BOARD = "leaderboard_marimbo_distance";
    static constexpr const char* BANANA_BOARD = "leaderboard_marimbo_bananas";
    static constexpr int MAX_ROWS = 8;
    static constexpr float ROW_STEP = 44.0f;

    explicit GuiLeaderboardBase(Game& game) : GuiMenuBase(game) {}
    void readFields(engine::FieldReader& fields) { GuiMenuBase::readFields(fields); }

    void onPressBackButton() override;
    // Fills both lists from the game services.
    void fillLists();
    // The shown rows of a list: name and score text.
    struct ShownRow {
        std::string name;
        std::string score;
    };
    std::vector<ShownRow> shownRows(bool distance) const;

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    struct Row {
        engine::SceneObject* object = nullptr;
        engine::ui::UiLabel* rank = nullptr;
        engine::ui::UiLabel* name = nullptr;
        engine::ui::UiLabel* score = nullptr;
    };
    void buildRows(class WidgetFinder& find, engine::SceneObject* list, std::vector<Row>& rows);
    void fill(std::vector<Row>& rows, const std::string& board, const char* unit);

    std::vector<Row> _distanceRows;
    std::vector<Row> _bananaRows;
    engine::SceneObject* _empty = nullptr;
};

}  // namespace mr
