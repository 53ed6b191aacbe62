#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/gui/GuiMenuBase.h"
#include "game/gui/RunScreenSupport.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiSprite;
}  // namespace mr::engine::ui

namespace mr {

class GuiSkipPopup;
class Mission;
class MissionRowAnimator;
class ObjectThrower;

// The widgets of one mission row, as the missions and pause screens name them (the row's
// number is 1..3 in the names): missionBar, missionText, missionSprite, missionCheck,
// missionBG, missionCumulative, missionCumulativeText, skipButton (missions screen only),
// currentAmountTab with currentAmountTabText, and the row's animation state machine (on
// missionBar).
struct MissionRowWidgets {
    engine::SceneObject* missionBar = nullptr;
    engine::SceneObject* missionCumulative = nullptr;
    engine::SceneObject* missionBG = nullptr;
    engine::SceneObject* missionCheck = nullptr;
    engine::SceneObject* skipButton = nullptr;
    engine::SceneObject* currentAmountTab = nullptr;
    engine::ui::UiSprite* missionSprite = nullptr;
    engine::ui::UiLabel* missionText = nullptr;
    engine::ui::UiLabel* missionCumulativeText = nullptr;
    engine::ui::UiLabel* currentAmountTabText = nullptr;
    MissionRowAnimator* animator = nullptr;

    void find(WidgetFinder& finder, int number, bool withSkipButton);
};

// The missions screen: the three current missions and the progress towards the next
// reward of the track. From the menus a plain overview with skip buttons; at the end of a
// run it commits the run, counts each cumulative mission's share on a tab, plays the
// completion animation of every mission won in the run (which resolves it and shows the
// next one), fills the reward bar with flying bananas, and shows Continue.
class GuiMissions : public GuiMenuBase {
  public:
    enum RewardObjects {
        BananaReward = 0,
        HeartReward = 1,
        MultiplierReward = 2,
        ShopItem = 3,
        MAX = 4
    };

    static constexpr float TIME_START_ANIM = 1.0f;

    explicit GuiMissions(Game& game);
    void readFields(engine::FieldReader& fields);

    // Timings (set when the screen is created).
    float timeToTabIn = 1.0f;
    float timeToTabAnimate = 1.0f;
    float timeToTabOut = 1.0f;
    float timeToConsumeTabValue = 1.0f;
    float timeBetweenTabs = 0.33333334f;
    float timeToResolution = 2.0f;
    float timeBetweenResolution = 2.0f;

    bool IsComingFromGameplayMenu() const;
    void initMissionData();
    void initMissionCompletedFlow();
    // Draws one row (also used by the pause screen, without a skip button).
    static void initMissionData(Game& game, const RunScreenLinks& links, const Mission& mission,
                                const MissionRowWidgets& row, int tempValueLeft);
    void updateTitleBar();
    void updateRewardFill();
    void updateTabs();
    void updateTabsIn();
    void updateTabsValues();
    void updateTabsOut();
    void animateCompleteMissions();
    void changeMission(int index);
    bool showingBackButton() const override;
    void onPressBackButton() override;
    void onPressSkipButton1() { skipMission(0); }
    void onPressSkipButton2() { skipMission(1); }
    void onPressSkipButton3() { skipMission(2); }
    void skipMission(int id);
    void continueToScore();
    const std::string& getLeftText();

    bool isContinueShown() const;
    // The flying-banana effect's object (the controller hands it out), and the effect.
    engine::SceneObject* getBananaThrower() const;
    ObjectThrower* bananaThrower() const { return BananaThrower; }
    GuiSkipPopup* getSkipPopup() const { return skipPopup; }
    MissionRowAnimator* rowAnimator(int index) const;
    bool missionsResolved() const { return _missionsResolved; }
    bool isFromRun() const { return _fromRun; }
    int tabsOpenedCount() const { return currentCumulativeTabs; }

    // Shown progress (0..1) and the target it moves towards.
    float currentMissionProgress = 0.0f;
    float desiredMissionProgress = 0.0f;
    // A skip or completion animation runs: skip and back are ignored.
    bool animating = false;
    std::array<int, 3> tempMissionIncrease{};
    std::array<int, 3> tempMissionValue{};
    float currentTabValueFactor = 0.0f;
    int currentRewardIndex = -1;
    int totalCumulativeTabs = 0;
    int currentCumulativeTabs = 0;

    RunScreenLinks links;
    // The rewarded video of a free skip: opens it and calls the completion when it has been
    // watched; false when no video can be shown.
    std::function<bool(std::function<void()>)> showSkipVideo;
    // Whether rewarded videos exist in this build (set by the composition root).
    bool advertisingAvailable = false;
    // Seconds since 2010 (the skip clock); the wall clock unless a test sets it.
    std::function<int()> nowSeconds;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
        visit("showSkipVideo", showSkipVideo);
        visit("nowSeconds", nowSeconds);
    }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onDisableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    SelfRegistration<GuiMissions> _registration;
    void drawRow(int index, const Mission* mission);
    void openFreeSkip(int id, int askedAt);
    engine::SceneObject* rewardLabelOwner(RewardObjects group) const;

    std::array<MissionRowWidgets, 3> _rows;
    std::array<engine::SceneObject*, MAX> rewards{};
    engine::SceneObject* missionCompletedText = nullptr;
    engine::ui::UiLabel* rewardTitle = nullptr;
    engine::ui::UiLabel* rewardFillPercentText = nullptr;
    engine::ui::UiLabel* rewardPercentText = nullptr;
    engine::ui::UiSprite* rewardFill = nullptr;
    engine::SceneObject* flyObject = nullptr;
    ObjectThrower* BananaThrower = nullptr;
    GuiSkipPopup* skipPopup = nullptr;
    engine::SceneObject* continueButton = nullptr;
    std::vector<engine::Subscription> _buttons;

    int _currentAnimationIndex = 0;
    bool _tabsOpened = false;
    bool _tabsClosed = false;
    bool _tabsAnimated = false;
    bool _missionsResolved = false;
    float _startAnimationTime = TIME_START_ANIM;
    std::array<bool, 3> _missionTmpState{};
    bool _fromRun = false;
    std::string _leftText;
    bool _leftTextRead = false;
    int _shownPercent = -1;
    float _dt = 0.0f;
};

}  // namespace mr
