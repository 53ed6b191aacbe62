/*
 * Shows two leaderboards, distance and bananas, in rows that are created once at wake and reused
 * whenever the screen is enabled. buildRows makes hidden rows from a JSON template; fillLists
 * first publishes the player's bests, then fill writes the service's entries into the rows and
 * hides the spare ones.
 */
#include "game/gui/GuiLeaderboardBase.h"

#include "engine/scene/Template.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/GameServices.h"

namespace mr {

void GuiLeaderboardBase::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    engine::SceneObject* distance = find.object("distanceList");
    engine::SceneObject* bananas = find.object("bananaList");
    _empty = find.object("emptyLabel");
    buildRows(find, distance, _distanceRows);
    buildRows(find, bananas, _bananaRows);
}

// Adds up to MAX_ROWS rows under list. A failure is reported through find.refuse and ends the
// loop, but rows already added stay usable.
void GuiLeaderboardBase::buildRows(WidgetFinder& find, engine::SceneObject* list,
                                   std::vector<Row>& rows) {
    if (!list) {
        return;
    }
    nlohmann::json data;
    const std::string problem = engine::readJsonFile(game().options().contentDir / ROW_FILE, data);
    if (!problem.empty()) {
        find.refuse(list->name(), "cannot get its rows: " + problem);
        return;
    }
    for (int i = 0; i < MAX_ROWS; ++i) {
        // The template data is reused with a new name for each row, so a list called
        // "distanceList" gets "distanceList_row0", "distanceList_row1" and so on.
        data["name"] = list->name() + "_row" + std::to_string(i);
        std::string error;
        engine::Template tmpl("LeaderboardRow", data);
        engine::SceneObject* object =
            tmpl.instantiate(game().scene(), game().factory(), list, error);
        if (!object) {
            find.refuse(list->name(), std::string(ROW_FILE) + ": " + error);
            return;
        }
        Row row{object, findComponent<engine::ui::UiLabel>(*object, "rankLabel"),
                findComponent<engine::ui::UiLabel>(*object, "nameLabel"),
                findComponent<engine::ui::UiLabel>(*object, "scoreLabel")};
        // Checked before the row is stored, because fill and shownRows use the labels without
        // testing them.
        if (!row.rank || !row.name || !row.score) {
            find.refuse(list->name(), std::string(ROW_FILE) +
                                          ": a row needs \"rankLabel\", \"nameLabel\" and "
                                          "\"scoreLabel\"");
            return;
        }
        // Rows run downwards from the list's origin: row 0 sits at 0 and row 2 at -2 x ROW_STEP.
        // They stay hidden until fill has an entry for them.
        object->setLocalPosition({0.0f, -ROW_STEP * static_cast<float>(i), 0.0f});
        object->setActive(false);
        rows.push_back(row);
    }
}

void GuiLeaderboardBase::onEnableActions() {
    fillLists();
    playTweens(MenuTweenType::Begin, nullptr);
    registerAnalyticsScreen(game(), "Leaderboards");
}

// Publishing comes before reading, so the entries are requested after the player's bests were
// handed over. It happens each time the screen is enabled, and a best of 0 is not posted.
void GuiLeaderboardBase::fillLists() {
    IGameServices* services = game().find<IGameServices>();
    if (services) {
        // The player's own bests are on the boards even before a run posts them.
        if (const ProfileManager* profile = game().find<ProfileManager>()) {
            const int distance = profile->getData(ProfileData::bestDistance);
            const int bananas = profile->getData(ProfileData::bananaBest);
            if (distance > 0) {
                services->publishScore(distance, DISTANCE_BOARD);
            }
            if (bananas > 0) {
                services->publishScore(bananas, BANANA_BOARD);
            }
        }
    }
    fill(_distanceRows, DISTANCE_BOARD, " m");
    fill(_bananaRows, BANANA_BOARD, "");
    bool any = false;
    for (const Row& row : _distanceRows) {
        any = any || row.object->activeSelf();
    }
    if (_empty) {
        _empty->setActive(!any);
    }
}

// Keeps the order the service returns and drops entries beyond the last row. Without a service the
// list is empty and every row is hidden.
void GuiLeaderboardBase::fill(std::vector<Row>& rows, const std::string& board, const char* unit) {
    const IGameServices* services = game().find<IGameServices>();
    const std::vector<MRLeaderboardData> entries =
        services ? services->getLeaderboardEntries(board) : std::vector<MRLeaderboardData>{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool shown = i < entries.size();
        row.object->setActive(shown);
        if (!shown) {
            continue;
        }
        // The rank is just the position: three entries show "1." to "3.", even when their scores
        // are equal.
        row.rank->setNumber(static_cast<long long>(i + 1), ".");
        row.name->setText(entries[i].name);
        row.score->setNumber(entries[i].score, unit);
    }
}

// Returns the texts as displayed, so a distance includes its unit.
std::vector<GuiLeaderboardBase::ShownRow> GuiLeaderboardBase::shownRows(bool distance) const {
    std::vector<ShownRow> out;
    for (const Row& row : distance ? _distanceRows : _bananaRows) {
        if (row.object->activeSelf()) {
            out.push_back({row.name->text(), row.score->text()});
        }
    }
    return out;
}

// Ignored during a transition, so a repeated press cannot request a second change of screen while
// the first is still animating.
void GuiLeaderboardBase::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    // Opened from the score screen, back returns there (the run is over, not left).
    leaveTo(mainMenuOrScoreScreen());
}

}  // namespace mr
