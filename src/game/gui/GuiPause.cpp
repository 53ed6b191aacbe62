/*
 * Runs the pause screen: the mission rows, the best distance, the tabs with this run's amounts and
 * the countdown back into the run. Enabling resets all of that and fills the rows; onUpdate then
 * steps the row animators, opens the tabs one after another and advances the countdown. Resume
 * plays the EndSpecial tweens beside the countdown, and their end unpauses the run. Restart and
 * main menu reset the missions, restart the game through the controller and leave with the End
 * tweens.
 */
#include "game/gui/GuiPause.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiController.h"
#include "game/gui/SetNewMissionInfo.h"
#include "game/progression/CumulativeMission.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"

namespace mr {

GuiPause::GuiPause(Game& game) : GuiMenuBase(game), _registration(game, this) {
    // EndSpecial is the extra tween tag that resume plays, in place of the End tweens used by the
    // other two buttons.
    extraTags.push_back(MenuTweenType::EndSpecial);
}

void GuiPause::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
}

void GuiPause::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder f(game(), gameObject(), "content/ui/screens/GuiPause.json");
    for (int i = 0; i < 3; ++i) {
        // Rows are indexed from 0 here but looked up with the numbers 1 to 3.
        _rows[static_cast<std::size_t>(i)].find(f, i + 1, false);
    }
    pauseMissionComplete = f.object("pauseMissionComplete");
    pauseBestDistance = f.widget<engine::ui::UiLabel>("pauseBestDistance", "UiLabel");
    countDown = f.object("countDown");
    countDownText = f.widget<engine::ui::UiLabel>("countDownText", "UiLabel");
    // The subscriptions are collected in _buttons so that they outlive this method; a button that
    // is not found adds none.
    auto subscribe = [&](const char* name, std::function<void()> fn) {
        if (auto* b = f.widget<engine::ui::UiButton>(name, "UiButton")) {
            _buttons.push_back(b->onClick.subscribe(std::move(fn)));
        }
    };
    subscribe("resumeButton", [this] { onClickResume(); });
    subscribe("restartButton", [this] { onClickRestart(); });
    subscribe("mainMenuButton", [this] { onClickMainMenu(); });
}

void GuiPause::onEnableActions() {
    // Runs before the Begin tweens, so the screen comes in with reset widgets and fresh numbers.
    initPauseScene();
    links.screen("Pause");
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiPause::initPauseScene() {
    if (MenuTitle) {
        MenuTitle->setText(links.tr("ctCurrentmissionPause"));
    }
    // The screen is enabled anew for each pause, so the countdown, the tab counters and the
    // widgets they changed all go back to their starting state.
    _isDuringCountDown = false;
    _countDownStep = 3;
    _countDownTimer = 0.0f;
    totalCumulativeTabs = 0;
    currentCumulativeTabs = 0;
    _currentAnimationIndex = 0;
    _startAnimationTime = START_ANIMATION_TIME;
    _tabsOpened = false;
    setObjectAlpha(countDown, 0.0f);
    if (countDown) {
        countDown->transform().localScale = {1.0f, 1.0f};
    }
    setLabel(countDownText, "3");
    for (MissionRowWidgets& row : _rows) {
        if (row.animator) {
            row.animator->resetRow();
        }
        setObjectAlpha(row.currentAmountTab, 0.0f);
    }
    auto* missions = game().find<MissionManager>();
    const auto* stats = game().find<GameStats>();
    // Without a MissionManager the rest is skipped, including the best distance, and the tab total
    // stays 0.
    if (!missions) {
        return;
    }
    const auto& current = missions->getCurrentMissions(true);
    for (std::size_t i = 0; i < 3; ++i) {
        // The cast gives null for an empty slot as well as for other mission types, so only
        // cumulative missions are counted. updateTabs relies on this total to know when it is
        // done.
        if (dynamic_cast<const CumulativeMission*>(current[i])) {
            ++totalCumulativeTabs;
            // The tab shows the linked stat's value from GameStats: 120 becomes "+120", and
            // without GameStats it reads "+0".
            const int run = stats ? stats->getValue(current[i]->getLinkedStat()) : 0;
            setLabel(_rows[i].currentAmountTabText, "+" + std::to_string(run));
        }
    }
    if (const auto* profile = game().find<ProfileManager>()) {
        setLabel(pauseBestDistance, std::to_string(profile->getData(ProfileData::bestScore)));
    }
    setVisible(pauseMissionComplete, false);
    bool any = false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (current[i]) {
            any = true;
            GuiMissions::initMissionData(game(), links, *current[i], _rows[i],
                                         current[i]->getLeftValue());
        } else {
            setVisible(_rows[i].missionBar, false);
        }
    }
    // The completion object appears only when all three slots are empty; one remaining mission
    // keeps it hidden.
    setVisible(pauseMissionComplete, !any);
}

void GuiPause::onUpdate(float dt) {
    GuiMenuBase::onUpdate(dt);
    for (MissionRowWidgets& row : _rows) {
        if (row.animator) {
            row.animator->step(dt);
        }
    }
    // Runs on every frame, not only while a tab waits; a value below zero means the next tab may
    // open.
    _startAnimationTime -= dt;
    if (!_tabsOpened) {
        updateTabs();
    }
    if (!_isDuringCountDown) {
        return;
    }
    _countDownTimer += dt;
    // The 3 is already on screen from onClickResume. The first full interval changes it to 2, the
    // second to 1 and ends the stepping. Leaving the screen does not happen here but at the end of
    // the EndSpecial tweens, so their length decides how long the 1 stays.
    if (_countDownTimer >= _TIME_FOR_NEXT_COUNTDOWN_STEP) {
        if (_countDownStep == 3) {
            if (playPauseThreeTwo) {
                playPauseThreeTwo();
            }
            _countDownStep = 2;
            setLabel(countDownText, "2");
        } else {
            setLabel(countDownText, "1");
            if (playPauseOne) {
                playPauseOne();
            }
            _isDuringCountDown = false;
        }
        _countDownTimer = 0.0f;
    }
}

// Moves along the slots by at most one per call and waits at a cumulative one until its tab may
// open. With a plain mission in slot 0 and cumulative ones in 1 and 2, the first call skips slot
// 0, later calls open tab 1 and, after TIME_BETWEEN_TABS, tab 2, and the call after that sets
// _tabsOpened. The total was counted in initPauseScene, so the missions must still be the same
// ones.
void GuiPause::updateTabs() {
    auto* missions = game().find<MissionManager>();
    if (!missions) {
        // Marks the work as done so that onUpdate stops calling.
        _tabsOpened = true;
        return;
    }
    const auto& current = missions->getCurrentMissions(false);
    if (currentCumulativeTabs < totalCumulativeTabs) {
        const auto i = static_cast<std::size_t>(_currentAnimationIndex);
        if (dynamic_cast<const CumulativeMission*>(current[i])) {
            if (_startAnimationTime < 0.0f) {
                if (_rows[i].animator) {
                    _rows[i].animator->setTrigger("in");
                }
                _startAnimationTime = TIME_BETWEEN_TABS;
                ++currentCumulativeTabs;
                ++_currentAnimationIndex;
            }
            return;
        }
    }
    if (_currentAnimationIndex >= 2) {
        _tabsOpened = true;
    } else {
        ++_currentAnimationIndex;
    }
}

void GuiPause::buttonSound() {
    playButtonSound();
}

void GuiPause::onClickResume() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    links.event("Ingame", "Continue Run", "403_Continue");
    // Countdown and tweens start together, and the run stays paused until the tweens end in
    // goToNextMenu.
    _isDuringCountDown = true;
    _countDownStep = 3;
    _countDownTimer = 0.0f;
    setLabel(countDownText, "3");
    if (playPauseThreeTwo) {
        playPauseThreeTwo();
    }
    playTweens(
        MenuTweenType::EndSpecial, [this] { goToNextMenu(); }, MenuType::Hud);
}

// Resume and main menu both finish here, and both lift the pause before the menu changes. The game
// music is resumed only on the way to the Hud.
void GuiPause::goToNextMenu() {
    if (auto* logic = game().find<GameLogic>()) {
        logic->Pause(false);
    }
    if (nextMenuType == MenuType::Hud && controller() && controller()->resumeGameMusic) {
        controller()->resumeGameMusic();
    }
    GuiMenuBase::goToNextMenu();
}

void GuiPause::onClickRestart() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    links.event("Ingame", "Restart Run", "402_Restart");
    if (links.resetSocialElements) {
        links.resetSocialElements();
    }
    auto* missions = game().find<MissionManager>();
    // The missions are reset before the controller restarts the game; the temporary values of the
    // cumulative ones follow as a separate step after the tweens have been started.
    if (missions) {
        missions->resetCurrentMissions();
    }
    if (controller()) {
        controller()->restartGame(true, true);
    }
    // These tweens end in OnRestartReady instead of goToNextMenu, so this path neither calls
    // Pause(false) nor resumes the music itself; the controller's restart calls take over.
    playTweens(
        MenuTweenType::End, [this] { OnRestartReady(); }, MenuType::Hud);
    if (missions) {
        missions->resetCurrentCumulativeMissionTempValues();
    }
}

void GuiPause::OnRestartReady() {
    if (controller()) {
        controller()->endRestartHud(true);
    }
}

// Follows the same steps as a restart, but passes false as the first argument of restartGame and
// leaves through goToNextMenu towards the main menu.
void GuiPause::onClickMainMenu() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    if (links.resetSocialElements) {
        links.resetSocialElements();
    }
    auto* missions = game().find<MissionManager>();
    if (missions) {
        missions->resetCurrentMissions();
    }
    if (controller()) {
        controller()->restartGame(false, true);
    }
    playTweens(
        MenuTweenType::End, [this] { goToNextMenu(); }, MenuType::MainMenu);
    if (missions) {
        missions->resetCurrentCumulativeMissionTempValues();
    }
}

}  // namespace mr
