/*
 * Runs a screen of three mission rows and a reward bar, opened either from a menu or straight
 * after a run. Opening it takes a snapshot of each mission's figures and, after a run, commits the
 * run's statistics and saves the profile. onUpdate then moves the reward bar and, after a run,
 * steps the rows through four phases: tabs in, values counted, tabs out, completed missions
 * resolved. The phases share one countdown and one row index, so each must leave both ready for
 * the next. The continue button appears when the last phase ends, and until then going back and
 * skipping are refused.
 */
#include "game/gui/GuiMissions.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiSkipPopup.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/SetNewMissionInfo.h"
#include "game/progression/CumulativeMission.h"
#include "game/progression/Hat.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Parachute.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

constexpr const char* kFile = "content/ui/screens/GuiMissions.json";

// A null mission gives false, because dynamic_cast of a null pointer yields null. Callers rely on
// this and pass empty mission slots without a check of their own.
bool isCumulative(const Mission* m) {
    return dynamic_cast<const CumulativeMission*>(m) != nullptr;
}

}  // namespace

// n counts from 1 and is appended to each widget name, so row index 0 binds to "missionBar1",
// "missionText1" and so on. A layout that renames or renumbers a widget must keep this pattern.
void MissionRowWidgets::find(WidgetFinder& f, int n, bool withSkipButton) {
    const std::string s = std::to_string(n);
    missionBar = f.object("missionBar" + s);
    missionCumulative = f.object("missionCumulative" + s);
    missionBG = f.object("missionBG" + s);
    missionCheck = f.object("missionCheck" + s);
    currentAmountTab = f.object("currentAmountTab" + s);
    missionSprite = f.widget<engine::ui::UiSprite>("missionSprite" + s, "UiSprite");
    missionText = f.widget<engine::ui::UiLabel>("missionText" + s, "UiLabel");
    missionCumulativeText = f.widget<engine::ui::UiLabel>("missionCumulativeText" + s, "UiLabel");
    currentAmountTabText = f.widget<engine::ui::UiLabel>("currentAmountTabText" + s, "UiLabel");
    if (withSkipButton) {
        skipButton = f.object("skipButton" + s);
    }
    // The animator sits on the bar object itself. When it is absent, the finder is asked for it by
    // name and the result is dropped, so the call matters only for its effect on the finder;
    // animator stays null, and its users check for that.
    if (missionBar) {
        animator = missionBar->getComponent<MissionRowAnimator>();
        if (!animator) {
            f.widget<MissionRowAnimator>("missionBar" + s, "MissionRowAnimator");
        }
    }
}

// nowSeconds is a replaceable function, not a direct call, so the clock behind the free skip's
// waiting time can be swapped. skipMission takes the time as 0 if it is empty.
GuiMissions::GuiMissions(Game& game) : GuiMenuBase(game), _registration(game, this) {
    nowSeconds = [] { return MRUtils::getSecondsSince2010(); };
}

void GuiMissions::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
}

void GuiMissions::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder f(game(), gameObject(), kFile);
    for (int i = 0; i < 3; ++i) {
        _rows[static_cast<std::size_t>(i)].find(f, i + 1, true);
    }
    missionCompletedText = f.object("missionCompletedText");
    // The order must match the RewardObjects values, since updateTitleBar picks groups with
    // expressions such as rewards[BananaReward]. Reordering one without the other would show the
    // wrong reward group.
    static constexpr const char* rewardNames[MAX] = {"BananaReward", "HeartReward",
                                                     "MultiplierReward", "ShopItem"};
    for (int i = 0; i < MAX; ++i) {
        rewards[static_cast<std::size_t>(i)] = f.object(rewardNames[i]);
    }
    rewardTitle = f.widget<engine::ui::UiLabel>("rewardTitle", "UiLabel");
    rewardFillPercentText = f.widget<engine::ui::UiLabel>("rewardFillPercentText", "UiLabel");
    rewardPercentText = f.widget<engine::ui::UiLabel>("rewardPercentText", "UiLabel");
    rewardFill = f.widget<engine::ui::UiSprite>("rewardFill", "UiSprite");
    flyObject = f.object("flyObject");
    BananaThrower = f.widget<ObjectThrower>("BananaThrower", "ObjectThrower");
    skipPopup = f.widget<GuiSkipPopup>("skipPopup", "GuiSkipPopup");
    continueButton = f.object("continueButton");
    // Stops before anything is wired: after a failed lookup no button reacts and the skip popup
    // gets no link back to this screen.
    if (!f.ok()) {
        return;
    }
    auto subscribe = [this](engine::SceneObject* o, std::function<void()> fn) {
        if (auto* b = o ? o->getComponent<engine::ui::UiButton>() : nullptr) {
            _buttons.push_back(b->onClick.subscribe(std::move(fn)));
        }
    };
    subscribe(continueButton, [this] {
        if (!isAnimating()) {
            playButtonSound();
            continueToScore();
        }
    });
    subscribe(_rows[0].skipButton, [this] { onPressSkipButton1(); });
    subscribe(_rows[1].skipButton, [this] { onPressSkipButton2(); });
    subscribe(_rows[2].skipButton, [this] { onPressSkipButton3(); });
    if (skipPopup) {
        skipPopup->screen = this;
    }
}

// Compares the last menu with the three that count as coming from a run: Revive, NoGoldenHearts
// and Hud. Without a controller the answer is false, so the screen behaves as if opened from a
// menu.
bool GuiMissions::IsComingFromGameplayMenu() const {
    const GuiController* c = controller();
    if (!c) {
        return false;
    }
    const MenuType last = c->getLastMenuType();
    return last == MenuType::Revive || last == MenuType::NoGoldenHearts || last == MenuType::Hud;
}

void GuiMissions::onEnableActions() {
    // The answer is kept for the whole visit. It selects the snapshot flow in initMissionData, the
    // phases in onUpdate and the locks on going back and skipping, which must all agree.
    _fromRun = IsComingFromGameplayMenu();
    if (_fromRun) {
        if (controller()) {
            controller()->showButtonsInfoBar(false);
        }
        links.screen("Missions Resoluition");
    } else {
        links.screen("Missions");
    }
    setVisible(continueButton, false);
    animating = false;
    updateRewardFill();
    initMissionData();
    // Must come before the progress is read below: when the reward index has changed,
    // updateTitleBar sets desiredMissionProgress to 0, which would wipe a value stored earlier.
    // currentMissionProgress also starts at 0, so the bar grows from empty on every opening.
    updateTitleBar();
    currentMissionProgress = 0.0f;
    if (const auto* rewardsMgr = game().find<RewardManager>()) {
        desiredMissionProgress = rewardsMgr->getRewardProgress();
    }
    playTweens(MenuTweenType::Begin, nullptr);
}

// Drops what could outlast the screen: bananas still held by the thrower, and a skip popup left
// open, which would otherwise still be active at the next opening.
void GuiMissions::onDisableActions() {
    if (BananaThrower) {
        BananaThrower->clear();
    }
    if (skipPopup && skipPopup->gameObject().activeSelf()) {
        skipPopup->gameObject().setActive(false);
    }
}

// Resets the animation state and rows, takes the figures to show, then draws. The order matters:
// the "+N" tabs and the rows read tempMissionIncrease and tempMissionValue, so both must be filled
// first.
void GuiMissions::initMissionData() {
    _currentAnimationIndex = 0;
    totalCumulativeTabs = 0;
    currentCumulativeTabs = 0;
    // This wait holds for an opening from a menu; initMissionCompletedFlow replaces it with
    // TIME_START_ANIM after a run.
    _startAnimationTime = timeToTabIn;
    _tabsOpened = _tabsClosed = _tabsAnimated = false;
    // Undoes what earlier animations may have left on a row: tabs are hidden again, the animator
    // goes back to its start and the bar returns to full scale.
    for (MissionRowWidgets& row : _rows) {
        setObjectAlpha(row.currentAmountTab, 0.0f);
        if (row.animator) {
            row.animator->resetRow();
        }
        if (row.missionBar) {
            row.missionBar->transform().localScale = {1.0f, 1.0f};
        }
    }
    auto* missions = game().find<MissionManager>();
    if (!missions) {
        return;
    }
    if (_fromRun) {
        initMissionCompletedFlow();
    } else {
        const auto& current = missions->getCurrentMissions(false);
        for (std::size_t i = 0; i < 3; ++i) {
            tempMissionValue[i] = current[i] ? current[i]->getLeftValue() : 0;
        }
    }
    const auto& now = missions->getCurrentMissions(true);
    for (std::size_t i = 0; i < 3; ++i) {
        if (isCumulative(now[i])) {
            ++totalCumulativeTabs;
            setLabel(_rows[i].currentAmountTabText, "+" + std::to_string(tempMissionIncrease[i]));
        }
    }
    const auto* logic = game().find<GameLogic>();
    const auto& shown = missions->getCurrentMissions(logic && logic->isOnMainMenu());
    setVisible(missionCompletedText, false);
    bool any = false;
    for (std::size_t i = 0; i < 3; ++i) {
        setVisible(_rows[i].missionBar, false);
        if (shown[i]) {
            any = true;
            drawRow(static_cast<int>(i), shown[i]);
        }
        // Restores bars that changeMission made transparent when their slot had no mission;
        // otherwise a row refilled later would stay invisible.
        setObjectAlpha(_rows[i].missionBar, 1.0f);
    }
    if (!any) {
        setVisible(missionCompletedText, true);
    }
}

// Prepares the animated flow after a run. The gains and the amounts left are copied before
// commitStats, so the tabs count from figures taken ahead of the commit, whatever it changes.
void GuiMissions::initMissionCompletedFlow() {
    _missionTmpState = {};
    _currentAnimationIndex = 0;
    _startAnimationTime = TIME_START_ANIM;
    _missionsResolved = false;
    if (controller() && controller()->playMenuMusic) {
        controller()->playMenuMusic();
    }
    auto* missions = game().find<MissionManager>();
    const auto* stats = game().find<GameStats>();
    const auto& current = missions->getCurrentMissions(false);
    for (std::size_t i = 0; i < 3; ++i) {
        const Mission* m = current[i];
        // The run's gain is the value of the statistic the mission is linked to. It is 0 for an
        // empty slot or without statistics, and the counting phase then finishes that tab at once.
        tempMissionIncrease[i] = m && stats ? stats->getValue(m->getLinkedStat()) : 0;
        tempMissionValue[i] = m ? m->getLeftValue() : 0;
    }
    if (controller()) {
        controller()->commitStats();
        controller()->setDirtyInfoBar();  // the run's bananas are in the balance now
    }
    // The committed run reaches the disk at once: it survives the app being closed on
    // this screen.
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(true);
    }
}

// Fills one row from a mission, using only its arguments. tempValueLeft is passed separately so
// that the row can show the amount from before the run while the tab is still to be counted down.
// A cumulative mission shows that amount; any other gets the "in one run" heading above its title
// and a taller text box.
void GuiMissions::initMissionData(Game& game, const RunScreenLinks& links, const Mission& mission,
                                  const MissionRowWidgets& row, int tempValueLeft) {
    setVisible(row.missionBar, true);
    if (isCumulative(&mission)) {
        setVisible(row.missionCumulative, true);
        setVisible(row.missionBG, false);
        if (row.missionCumulativeText) {
            // The amount left, a blank and the localised "left".
            setLabel(row.missionCumulativeText,
                     std::to_string(tempValueLeft) + " " + links.tr("txtLeft"));
        }
        if (row.missionText) {
            setLabel(row.missionText, links.tr(mission.getTitleTextKey()));
            row.missionText->gameObject().setLocalPosition({-20.0f, 10.0f, 0.0f});
            row.missionText->size = {440.0f, 80.0f};
        }
    } else {
        setVisible(row.missionCumulative, false);
        setVisible(row.missionBG, true);
        if (row.missionText) {
            setLabel(row.missionText, "[ffef74]" + links.tr("txtInOneRun") + "[-]\n" +
                                          links.tr(mission.getTitleTextKey()));
            row.missionText->gameObject().setLocalPosition({-20.0f, -5.0f, 0.0f});
            row.missionText->size = {440.0f, 100.0f};
        }
    }
    if (row.skipButton) {
        // isNotResolved() is true for a completed mission here: it hides the skip button and shows
        // the check mark below. The same reading holds in animateCompleteMissions and skipMission.
        setVisible(row.skipButton, !mission.isNotResolved());
    }
    if (row.missionSprite) {
        row.missionSprite->sprite = game.atlas().find(mission.getImageURL());
    }
    setVisible(row.missionCheck, mission.isNotResolved());
}

void GuiMissions::drawRow(int index, const Mission* mission) {
    const auto i = static_cast<std::size_t>(index);
    if (!mission) {
        setVisible(_rows[i].missionBar, false);
        return;
    }
    initMissionData(game(), links, *mission, _rows[i], tempMissionValue[i]);
}

// The localised word is looked up on first use and then kept, as the counting phase needs it on
// every frame.
const std::string& GuiMissions::getLeftText() {
    if (!_leftTextRead) {
        _leftText = links.tr("txtLeft");
        _leftTextRead = true;
    }
    return _leftText;
}

// The countdown is lowered before the phases run, so they see this frame's value; it may go below
// zero, and they test only its sign. _dt is stored because updateTabsValues needs the frame time
// but takes no argument.
void GuiMissions::onUpdate(float dt) {
    _dt = dt;
    _startAnimationTime -= dt;
    GuiMenuBase::onUpdate(dt);
    for (MissionRowWidgets& row : _rows) {
        if (row.animator) {
            row.animator->step(dt);
        }
    }
    if (BananaThrower) {
        BananaThrower->step(dt);
    }
    updateRewardFill();
    if (_fromRun) {
        updateTabs();
    }
    updateTitleBar();
}

// At most one phase runs per frame. Each sets its own flag when done, and the next starts on the
// following frame with the wait it was left.
void GuiMissions::updateTabs() {
    if (!_tabsOpened) {
        updateTabsIn();
    } else if (!_tabsAnimated) {
        updateTabsValues();
    } else if (!_tabsClosed) {
        updateTabsOut();
    } else if (!_missionsResolved) {
        animateCompleteMissions();
    }
}

// Opens the tabs of the cumulative rows one after another. Other rows are passed within the same
// call: with rows 1 and 3 cumulative, row 1 opens, row 2 is stepped over, and the call returns at
// row 3 until timeBetweenTabs has run out.
void GuiMissions::updateTabsIn() {
    auto* missions = game().find<MissionManager>();
    const auto& current = missions->getCurrentMissions(false);
    while (_currentAnimationIndex < 3) {
        const auto i = static_cast<std::size_t>(_currentAnimationIndex);
        if (isCumulative(current[i])) {
            if (_startAnimationTime >= 0.0f) {
                return;
            }
            if (_rows[i].animator) {
                _rows[i].animator->setTrigger("in");
            }
            _startAnimationTime = timeBetweenTabs;
            ++currentCumulativeTabs;
        }
        ++_currentAnimationIndex;
    }
    _tabsOpened = true;
    // The index and the tab count go back to 0 because the next phase walks the same rows from the
    // start.
    _currentAnimationIndex = 0;
    currentCumulativeTabs = 0;
    _startAnimationTime = timeToTabAnimate;
}

// Counts each tab's gain down to zero while the amount left falls by the same number. One row is
// worked on at a time, spread over many frames by currentTabValueFactor, which runs from 0 to 1.
// The mission values are committed only after the last row.
void GuiMissions::updateTabsValues() {
    auto* missions = game().find<MissionManager>();
    const auto& current = missions->getCurrentMissions(false);
    while (_currentAnimationIndex < 3) {
        const auto i = static_cast<std::size_t>(_currentAnimationIndex);
        const Mission* m = current[i];
        if (isCumulative(m) && currentCumulativeTabs < totalCumulativeTabs) {
            if (_startAnimationTime >= 0.0f) {
                return;
            }
            MissionRowWidgets& row = _rows[i];
            // The closing step writes the mission's own amount left and "+0", so rounding during
            // the count cannot remain on screen. The factor returns to 0 for the next tab.
            if (currentTabValueFactor >= 1.0f) {
                currentTabValueFactor = 0.0f;
                ++currentCumulativeTabs;
                ++_currentAnimationIndex;
                _startAnimationTime = timeBetweenTabs;
                setLabel(row.missionCumulativeText,
                         std::to_string(m->getLeftValue()) + " " + getLeftText());
                setLabel(row.currentAmountTabText, "+0");
                return;
            }
            const int increase = tempMissionIncrease[i];
            // timeToConsumeTabValue multiplies the frame time, so it acts as a rate: at 2, a tab
            // would empty in about half a second. A gain of 0 adds 1 at once, and the row closes
            // on the next frame.
            currentTabValueFactor += increase == 0 ? 1.0f : timeToConsumeTabValue * _dt;
            // Example: with a gain of 10, 25 left and a factor of 0.37, counted is 3 and the row
            // shows 22 and "+7". The factor can overshoot: at 1.15 counted is 11, and the clamp
            // below shows "+0" instead of a negative number.
            const int counted =
                static_cast<int>(std::floor(currentTabValueFactor * static_cast<float>(increase)));
            setLabel(
                row.missionCumulativeText,
                std::to_string(std::max(tempMissionValue[i] - counted, 0)) + " " + getLeftText());
            setLabel(row.currentAmountTabText,
                     "+" + std::to_string(std::max(increase - counted, 0)));
            return;
        }
        ++_currentAnimationIndex;
        // A row without a tab restarts the wait too, so a cumulative row after it starts
        // timeBetweenTabs later.
        _startAnimationTime = timeBetweenTabs;
    }
    _tabsAnimated = true;
    _currentAnimationIndex = 0;
    currentCumulativeTabs = 0;
    _startAnimationTime = timeToTabOut;
    missions->commitCurrentCumulativeMissionTempValues();
}

void GuiMissions::updateTabsOut() {
    auto* missions = game().find<MissionManager>();
    const auto& current = missions->getCurrentMissions(false);
    while (_currentAnimationIndex < 3) {
        const auto i = static_cast<std::size_t>(_currentAnimationIndex);
        if (isCumulative(current[i])) {
            if (_startAnimationTime >= 0.0f) {
                return;
            }
            if (_rows[i].animator) {
                _rows[i].animator->setTrigger("out");
            }
            _startAnimationTime = timeBetweenTabs;
            ++currentCumulativeTabs;
        }
        ++_currentAnimationIndex;
    }
    _currentAnimationIndex = 0;
    _tabsClosed = true;
    // The gains are used up once the tabs are closed; clearing them keeps a later opening from a
    // menu from writing this run's numbers into the tabs.
    tempMissionIncrease = {};
    _startAnimationTime = timeToResolution;
}

// Looks at one row per call. A completed mission starts its row animation and a wait of
// timeBetweenResolution; other rows are passed without a wait. The continue button therefore
// appears only after the last completed row has had its time.
void GuiMissions::animateCompleteMissions() {
    if (_startAnimationTime > 0.0f) {
        return;
    }
    if (_currentAnimationIndex >= 3) {
        setVisible(continueButton, true);
        _missionsResolved = true;
        return;
    }
    auto* missions = game().find<MissionManager>();
    const auto i = static_cast<std::size_t>(_currentAnimationIndex);
    const Mission* m = missions->getCurrentMissions(false)[i];
    if (m && m->isNotResolved()) {
        _missionTmpState[i] = true;
        animating = true;
        if (_rows[i].animator) {
            _rows[i].animator->setTrigger("start");
        }
        _startAnimationTime = timeBetweenResolution;
    }
    ++_currentAnimationIndex;
}

// Redraws a single row from the mission now in its slot, refreshing the stored amount first
// because drawRow shows that copy. An empty slot makes the bar transparent and leaves it active.
void GuiMissions::changeMission(int index) {
    if (index < 0 || index >= 3) {
        return;
    }
    auto* missions = game().find<MissionManager>();
    const Mission* m =
        missions ? missions->getCurrentMissions(false)[static_cast<std::size_t>(index)] : nullptr;
    MissionRowWidgets& row = _rows[static_cast<std::size_t>(index)];
    if (!m) {
        setObjectAlpha(row.missionBar, 0.0f);
        return;
    }
    tempMissionValue[static_cast<std::size_t>(index)] = m->getLeftValue();
    drawRow(index, m);
}

void GuiMissions::updateRewardFill() {
    // Each call closes a tenth of the remaining gap, so the bar slows as it nears its target: from
    // 0 towards 0.8 it goes to 0.08, then 0.152.
    currentMissionProgress += (desiredMissionProgress - currentMissionProgress) * 0.1f;
    if (!rewardFill) {
        return;
    }
    const float width = rewardFill->size.x;
    // The filled width is cut to an even whole number. With a width of 300 and progress 0.512,
    // 153.6 becomes 153, then 152, and fillAmount is 152 / 300.
    float clipped = std::floor(width * std::clamp(currentMissionProgress, 0.0f, 1.0f));
    clipped -= std::fmod(clipped, 2.0f);
    rewardFill->fillMethod = engine::ui::FillMethod::Horizontal;
    rewardFill->fillAmount = width > 0.0f ? clipped / width : 0.0f;
    if (flyObject) {
        const engine::Vec3 fill = rewardFill->gameObject().localPosition();
        engine::Vec3 p = flyObject->localPosition();
        // Puts the flying object at the end of the fill: the sprite's left edge is its position
        // minus width times pivot. With width 300, pivot 0.5 and 152 filled, that is 2 to the
        // right of the sprite's position.
        p.x = fill.x - width * rewardFill->pivot.x + clipped;
        flyObject->setLocalPosition(p);
    }
    const int percent = static_cast<int>(std::lrint(currentMissionProgress * 100.0f));
    // The text is rebuilt only when the rounded percentage changes, which spares a lookup and two
    // label updates on most frames.
    if (percent != _shownPercent) {
        _shownPercent = percent;
        const std::string text = std::to_string(percent) + "% " + links.tr("ctRewardDone");
        setLabel(rewardFillPercentText, text);
        setLabel(rewardPercentText, text);
    }
}

engine::SceneObject* GuiMissions::rewardLabelOwner(RewardObjects group) const {
    return rewards[static_cast<std::size_t>(group)];
}

// Rebuilds the reward's title, icon and amount, but only when the reward index differs from the
// one last shown, so it is cheap to call every frame. All groups are hidden first, since each
// reward type turns on just its own.
void GuiMissions::updateTitleBar() {
    const auto* track = game().find<RewardManager>();
    if (!track || track->getCurrentRewardIndex() == currentRewardIndex) {
        return;
    }
    desiredMissionProgress = 0.0f;
    currentRewardIndex = track->getCurrentRewardIndex();
    for (engine::SceneObject* o : rewards) {
        setVisible(o, false);
    }
    const RewardManager::Reward r = track->getCurrentReward();
    const std::string amount = std::to_string(r.amount);
    auto label = [](engine::SceneObject* group, const char* name) -> engine::ui::UiLabel* {
        engine::SceneObject* o = group ? findDescendant(*group, name) : nullptr;
        return o ? o->getComponent<engine::ui::UiLabel>() : nullptr;
    };
    // Utility items, hats and parachutes share the ShopItem group and differ only in icon and
    // text. The unlocks pass an empty text, which clears an amount left by an earlier utility
    // reward.
    auto showItem = [&](const std::string& icon, const std::string& text) {
        engine::SceneObject* group = rewardLabelOwner(ShopItem);
        setVisible(group, true);
        engine::SceneObject* iconObject = group ? findDescendant(*group, "Icon") : nullptr;
        if (auto* sprite =
                iconObject ? iconObject->getComponent<engine::ui::UiSprite>() : nullptr) {
            sprite->sprite = game().atlas().find(icon);
        }
        setLabel(label(group, "Text"), text);
    };
    const auto* shop = game().find<ShopManager>();
    switch (r.type) {
        case RewardManager::RewardType::Multiplier:
            setLabel(rewardTitle, "x" + amount + " " + links.tr("ctRewardMultiplier"));
            setVisible(rewards[MultiplierReward], true);
            setLabel(label(rewards[MultiplierReward], "MultiplierText"), "x" + amount);
            setLabel(label(rewards[MultiplierReward], "Text"), "Scores");
            break;
        case RewardManager::RewardType::Banana:
            setLabel(rewardTitle, "+" + amount + " " + links.tr("ctRewardBananas"));
            setVisible(rewards[BananaReward], true);
            setLabel(label(rewards[BananaReward], "Text"), "+" + amount);
            break;
        case RewardManager::RewardType::GoldenHeart:
            setLabel(rewardTitle, "+" + amount + " " +
                                      links.tr(r.amount == 1 ? "txtRewardSingularGoldenHeart"
                                                             : "ctRewardGoldenHearts"));
            setVisible(rewards[HeartReward], true);
            setLabel(label(rewards[HeartReward], "Text"), "+" + amount);
            break;
        case RewardManager::RewardType::Utility: {
            // r.data is a bare number whose meaning depends on r.type: an item here, a hat or a
            // parachute in the cases below. The cast must match the case.
            const Item* item = shop ? shop->getItem(static_cast<ShopItems>(r.data)) : nullptr;
            setLabel(rewardTitle, "+" + amount + " " + (item ? links.tr(item->title) : ""));
            showItem(item ? item->iconSpriteName : "", "+" + amount);
            break;
        }
        case RewardManager::RewardType::HatUnlock: {
            const Hat* hat = shop ? shop->getHat(static_cast<Hats>(r.data)) : nullptr;
            setLabel(rewardTitle, hat ? links.tr(hat->title) : "");
            showItem(hat ? hat->iconSpriteName : "", "");
            break;
        }
        case RewardManager::RewardType::ParachuteUnlock: {
            const Parachute* p =
                shop ? shop->getParachute(static_cast<Parachutes>(r.data)) : nullptr;
            setLabel(rewardTitle, p ? links.tr(p->title) : "");
            showItem(p ? p->iconSpriteName : "", "");
            break;
        }
    }
}

bool GuiMissions::showingBackButton() const {
    // The controller is asked as well as the stored flag, which covers a call made before
    // onEnableActions has set _fromRun for this visit.
    if (_fromRun || IsComingFromGameplayMenu()) {
        return false;
    }
    return hasBackButton;
}

void GuiMissions::onPressBackButton() {
    // Two separate states block leaving: the base menu's isAnimating() and this screen's own flag,
    // which is raised for row animations and the free skip.
    if (isAnimating() || animating) {
        return;
    }
    if (_fromRun && !isContinueShown()) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    leaveTo(logic && logic->isOnMainMenu() ? MenuType::MainMenu : MenuType::ScoreScreen);
}

bool GuiMissions::isContinueShown() const {
    return continueButton && continueButton->activeSelf();
}

void GuiMissions::continueToScore() {
    leaveTo(MenuType::ScoreScreen);
}

engine::SceneObject* GuiMissions::getBananaThrower() const {
    return BananaThrower ? &BananaThrower->gameObject() : nullptr;
}

MissionRowAnimator* GuiMissions::rowAnimator(int index) const {
    return index >= 0 && index < 3 ? _rows[static_cast<std::size_t>(index)].animator : nullptr;
}

// Decides what a press on a skip button does. Completed or empty slots are ignored, and after a
// run nothing happens until the continue button is shown. Then either the skip popup opens or the
// free skip is offered.
void GuiMissions::skipMission(int id) {
    if (animating || isAnimating() || id < 0 || id >= 3) {
        return;
    }
    if (_fromRun && !isContinueShown()) {
        return;
    }
    auto* missions = game().find<MissionManager>();
    const Mission* m =
        missions ? missions->getCurrentMissions(false)[static_cast<std::size_t>(id)] : nullptr;
    if (!m || m->isNotResolved()) {
        return;
    }
    playButtonSound();
    const int now = nowSeconds ? nowSeconds() : 0;
    const auto* profile = game().find<ProfileManager>();
    const long long last = profile ? profile->getData(ProfileData::missionSkipedDateSeconds) : 0;
    // The popup opens while fewer than secondsToNextSkip seconds have passed since the last free
    // skip, or when no advertising is available. The subtraction is done in long long, the type of
    // the stored date.
    if (static_cast<long long>(now) - last < GuiSkipPopup::secondsToNextSkip ||
        !advertisingAvailable) {
        if (skipPopup) {
            skipPopup->open(_rows[static_cast<std::size_t>(id)].animator);
        }
        return;
    }
    openFreeSkip(id, now);
}

// Asks for confirmation, then shows the video. The animating flag stays up throughout, so back and
// further skips are refused; it is lowered if the popup is unavailable, the player declines or the
// video is not shown.
void GuiMissions::openFreeSkip(int id, int askedAt) {
    animating = true;
    if (!links.showYesNoPopup) {
        animating = false;
        return;
    }
    links.showYesNoPopup("ctRewardSkipMission", [this, id, askedAt](bool yes) {
        if (!yes) {
            animating = false;
            return;
        }
        const bool shown = showSkipVideo && showSkipVideo([this, id, askedAt] {
                               animating = true;
                               if (auto* profile = game().find<ProfileManager>()) {
                                   // The date stored is that of the button press, not of the
                                   // video's end, so the wait for the next free skip counts from
                                   // the press.
                                   profile->setData(ProfileData::missionSkipedDateSeconds, askedAt);
                               }
                               if (MissionRowAnimator* row = rowAnimator(id)) {
                                   // Fires the same trigger as a completed mission in
                                   // animateCompleteMissions, so a skipped row plays the same
                                   // animation.
                                   row->setTrigger("start");
                               }
                           });
        if (!shown) {
            animating = false;
        }
    });
}

}  // namespace mr
