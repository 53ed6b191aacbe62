/*
 * Shows the player's statistics as a scrolling list of rows sorted by title. When the screen
 * awakes, buildRows creates the row objects from a JSON list and two row templates, and sortStats
 * places them. Each time the screen is enabled, fresh counts go into the profile, the rows read
 * their numbers from it, and the list is sorted again and scrolled to the top. Rows hold profile
 * keys rather than values, so a number changes on screen only when fill runs.
 */
#include "game/gui/GuiMenuStats.h"

#include <algorithm>

#include "engine/scene/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollView.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {

int profileValue(const Game& game, ProfileData key) {
    const ProfileManager* profile = game.find<ProfileManager>();
    // Without a ProfileManager every statistic reads 0.
    return profile ? profile->getData(key) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Rows

void GuiStat::readFields(engine::FieldReader& fields) {
    std::string key;
    fields.optional("title", title).optional("value", key);
    // A row without "value" keeps the field's default; a name that is given but is no profile key
    // refuses the start.
    if (!key.empty()) {
        if (auto k = profileDataFromName(key)) {
            value = *k;
        } else {
            game().refuseStart(std::string(LAYOUT) + ": value \"" + key +
                               "\" is not a profile key");
        }
    }
}

void GuiStat::awake() {
    _titleLabel = findComponent<engine::ui::UiLabel>(gameObject(), "titleLabel");
    _valueLabel = findComponent<engine::ui::UiLabel>(gameObject(), "valueLabel");
    // Refuses the start when the row lacks a label, though fill still tests each pointer before
    // using it.
    if (!_titleLabel || !_valueLabel) {
        game().refuseStart(std::string(LAYOUT) +
                           ": a row needs the labels \"titleLabel\" and "
                           "\"valueLabel\"");
    }
}

std::string GuiStat::titleText() const {
    return menuText(game(), title);
}

void GuiStat::fill() {
    if (_titleLabel) {
        _titleLabel->setKey(title);
    }
    if (_valueLabel) {
        _valueLabel->setNumber(profileValue(game(), value));
    }
}

void GuiStatBestTotal::readFields(engine::FieldReader& fields) {
    std::string best;
    std::string total;
    fields.optional("bestString", bestString)
        .optional("totalString", totalString)
        .optional("titleString", titleString)
        .optional("bestValue", best)
        .optional("totalValue", total);
    // Both names go through this lookup, with no exception for one left out of the data, unlike
    // the plain row's "value".
    auto key = [&](const std::string& name, ProfileData& out) {
        if (auto k = profileDataFromName(name)) {
            out = *k;
        } else {
            game().refuseStart(std::string(ROW_LAYOUT) + ": \"" + name + "\" is not a profile key");
        }
    };
    key(best, bestValue);
    key(total, totalValue);
    // Copies the key to title as well, so code reading that field finds this row's title too.
    title = titleString;
}

void GuiStatBestTotal::awake() {
    _titleLabel = findComponent<engine::ui::UiLabel>(gameObject(), "titleLabel");
    _bestLabel = findComponent<engine::ui::UiLabel>(gameObject(), "bestLabel");
    _bestValueLabel = findComponent<engine::ui::UiLabel>(gameObject(), "bestValueLabel");
    _totalLabel = findComponent<engine::ui::UiLabel>(gameObject(), "totalLabel");
    _totalValueLabel = findComponent<engine::ui::UiLabel>(gameObject(), "totalValueLabel");
    if (!_titleLabel || !_bestLabel || !_bestValueLabel || !_totalLabel || !_totalValueLabel) {
        game().refuseStart(std::string(ROW_LAYOUT) +
                           ": a best/total row needs the labels \"titleLabel\", \"bestLabel\", "
                           "\"bestValueLabel\", \"totalLabel\" and \"totalValueLabel\"");
    }
}

std::string GuiStatBestTotal::titleText() const {
    return menuText(game(), titleString);
}

void GuiStatBestTotal::fill() {
    if (_titleLabel) {
        _titleLabel->setKey(titleString);
    }
    if (_bestLabel) {
        _bestLabel->setKey(bestString);
    }
    if (_totalLabel) {
        _totalLabel->setKey(totalString);
    }
    if (_bestValueLabel) {
        _bestValueLabel->setNumber(profileValue(game(), bestValue));
    }
    if (_totalValueLabel) {
        _totalValueLabel->setNumber(profileValue(game(), totalValue));
    }
}

// ---------------------------------------------------------------------------------------
// The screen

void GuiMenuStats::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    statsParent = find.object("statsParent");
    statScroll = find.object("statScroll");
    auto bind = [&](const char* name, void (GuiMenuStats::*handler)()) {
        if (auto* button = find.need<engine::ui::UiButton>(name, "UiButton")) {
            _clicks.push_back(button->onClick.subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    bind("leaderboardButton", &GuiMenuStats::onClickLeaderboard);
    bind("achievementsButton", &GuiMenuStats::onClickAchievements);
    // The base class's onAwake sets MenuTitle, so it has to run first; a screen without a title
    // label leaves it null.
    if (MenuTitle) {
        MenuTitle->setKey("ctStatsStats");
    }
    if (statsParent) {
        buildRows(find);
    }
    sortStats();
}

// Builds one object per entry of the rows file by laying the entry's fields over a copy of a row
// template. The first failure is reported through find and ends the work; rows made before it stay
// in statList.
void GuiMenuStats::buildRows(WidgetFinder& find) {
    const std::filesystem::path content = game().options().contentDir;
    const std::string rowsWhere = (content / ROWS_FILE).string();
    nlohmann::json rows;
    std::string problem = engine::readJsonFile(content / ROWS_FILE, rows);
    // Each step runs only while problem is empty, so the message kept is that of the first
    // failure.
    if (problem.empty() && !rows.is_array()) {
        problem = rowsWhere + ": must be a list of rows";
    }
    nlohmann::json plain;
    nlohmann::json bestTotal;
    if (problem.empty()) {
        problem = engine::readJsonFile(content / "ui/rows/GuiStat.json", plain);
    }
    if (problem.empty()) {
        problem = engine::readJsonFile(content / "ui/rows/GuiStatBestTotal.json", bestTotal);
    }
    if (!problem.empty()) {
        find.refuse("statsParent", "cannot get its rows: " + problem);
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        // The presence of "bestValue" chooses the best/total template; an entry without it becomes
        // a plain row.
        const bool isBestTotal = row.is_object() && row.contains("bestValue");
        // A copy, so the fields of one row do not leak into the next one built from the same
        // template.
        nlohmann::json data = isBestTotal ? bestTotal : plain;
        const std::string where = rowsWhere + ": /" + std::to_string(i);
        // The contains test comes before the indexing because operator[] on a changeable JSON
        // object would add a missing key as null.
        if (!row.is_object() || !data.contains("components") || !data["components"].is_array() ||
            data["components"].empty()) {
            find.refuse("statsParent", where + ": a row must be an object");
            return;
        }
        for (auto it = row.begin(); it != row.end(); ++it) {
            // The row's fields go into the template's first component and win over values already
            // there, so the row component has to stay first in the template files.
            data["components"][0][it.key()] = it.value();
        }
        // The name follows the position in the file, not the sorted place: the third entry is
        // "stat_2", and an error about it says "/2".
        data["name"] = "stat_" + std::to_string(i);
        std::string error;
        engine::Template tmpl("stat", data);
        engine::SceneObject* object =
            tmpl.instantiate(game().scene(), game().factory(), statsParent, error);
        // Asking for GuiStat lets both kinds of row share one list; an object without such a
        // component is refused like a failed instantiation.
        GuiStat* stat = object ? object->getComponent<GuiStat>() : nullptr;
        if (!stat) {
            find.refuse("statsParent", where + ": " + (error.empty() ? "no GuiStat row" : error));
            return;
        }
        statList.push_back(stat);
    }
}

void GuiMenuStats::onDestroy() {
    // The handlers capture this, so they are unsubscribed before the base class is torn down.
    _clicks.clear();
    GuiMenuBase::onDestroy();
}

void GuiMenuStats::onEnableActions() {
    if (GameStats* stats = game().find<GameStats>()) {
        // These three totals are counted now and written to the profile before the loop below,
        // because fill reads the profile and would otherwise show the previous figures.
        stats->setToProfile(stats->countObjectives(), ProfileData::completedObjectivesCount);
        stats->setToProfile(stats->countHatsBought(), ProfileData::hatsBought);
        stats->setToProfile(stats->countParachutesBought(), ProfileData::capesBought);
    }
    for (GuiStat* row : statList) {
        row->fill();
    }
    sortStats();
    // Back to the top of the list.
    if (auto* view = statScroll ? statScroll->getComponent<engine::ui::UiScrollView>() : nullptr) {
        // The bounds are measured after sorting has moved the rows, and before the reset that
        // relies on them.
        view->updateBounds();
        view->resetPosition();
    }
    playTweens(MenuTweenType::Begin, nullptr);
    registerAnalyticsScreen(game(), "Stats");
}

// Orders the rows by title text and lays them out from the top. Each text is fetched once, into
// pairs, instead of at every comparison. The pairs hold their own pointers, so statList can be
// overwritten while they are read.
void GuiMenuStats::sortStats() {
    std::vector<std::pair<std::string, GuiStat*>> order;
    order.reserve(statList.size());
    for (GuiStat* row : statList) {
        order.emplace_back(row->titleText(), row);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        statList[i] = order[i].second;
        engine::SceneObject& row = statList[i]->gameObject();
        const float z = row.localPosition().z;
        // Row 0 sits at FIRST_ROW_Y and row 2 two ROW_STEPs below it; z is left as it was.
        row.setLocalPosition({ROW_X, FIRST_ROW_Y - ROW_STEP * static_cast<float>(i), z});
    }
}

void GuiMenuStats::onClickLeaderboard() {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    // Counted before the sign-in test, so a press that only starts the sign-in is recorded too. In
    // that case the screen stays where it is.
    registerAnalyticsEvent(game(), "Flow", "Press Menu Button", "104_Visit_GameCenter");
    if (!signInFirst()) {
        leaveTo(MenuType::Leaderboards);
    }
}

void GuiMenuStats::onClickAchievements() {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    showAchievements();
}

void GuiMenuStats::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    // The way back is decided at the press: the main menu while GameLogic is in it, otherwise the
    // score screen.
    leaveTo(mainMenuOrScoreScreen());
}

}  // namespace mr
