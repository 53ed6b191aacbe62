#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/gui/GuiMenuBase.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/RunScreenSupport.h"

namespace mr {

// The pause screen: the current missions (drawn as the missions screen draws them, with a
// tab of the run's share on each cumulative mission), the best distance, and resume with a
// 3-2-1 countdown (its EndSpecial tweens), restart and main menu. Buttons: "resumeButton",
// "restartButton", "mainMenuButton".
class GuiPause : public GuiMenuBase {
  public:
    static constexpr float _TIME_FOR_NEXT_COUNTDOWN_STEP = 0.65f;
    static constexpr float TIME_BETWEEN_TABS = 0.1666667f;
    static constexpr float START_ANIMATION_TIME = 0.5f;

    explicit GuiPause(Game& game);
    void readFields(engine::FieldReader& fields);

    void onClickResume();
    void onClickRestart();
    void onClickMainMenu();
    void OnRestartReady();
    void goToNextMenu() override;
    void updateTabs();
    void onPressBackButton() override { onClickResume(); }

    bool isDuringCountDown() const { return _isDuringCountDown; }
    int countDownStep() const { return _countDownStep; }
    bool tabsOpened() const { return _tabsOpened; }
    int openedTabs() const { return currentCumulativeTabs; }

    int totalCumulativeTabs = 0;
    int currentCumulativeTabs = 0;

    RunScreenLinks links;
    std::function<void()> playPauseThreeTwo;
    std::function<void()> playPauseOne;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
        visit("playPauseThreeTwo", playPauseThreeTwo);
        visit("playPauseOne", playPauseOne);
    }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    SelfRegistration<GuiPause> _registration;
    void initPauseScene();
    void buttonSound();

    std::array<MissionRowWidgets, 3> _rows;
    engine::SceneObject* pauseMissionComplete = nullptr;
    engine::ui::UiLabel* pauseBestDistance = nullptr;
    // The resume countdown's number and the object its EndSpecial tweens show.
    engine::SceneObject* countDown = nullptr;
    engine::ui::UiLabel* countDownText = nullptr;
    std::vector<engine::Subscription> _buttons;

    bool _isDuringCountDown = false;
    int _countDownStep = 3;
    float _countDownTimer = 0.0f;
    int _currentAnimationIndex = 0;
    float _startAnimationTime = START_ANIMATION_TIME;
    bool _tabsOpened = false;
};

}  // namespace mr
