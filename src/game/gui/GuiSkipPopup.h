#pragma once

#include <vector>

#include "game/gui/GuiMenuPartBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

class GuiMissions;
class MissionRowAnimator;

// The paid mission skip of the missions screen: shows the time until the next free skip
// ("H:mm:ss") and skips the row's mission for `bananasNeededToSkip` bananas. Children:
// "skipTime" (label), "skipNowButton" and "closeButton". Field "bananasNeededToSkip".
class GuiSkipPopup : public GuiMenuPartBase {
  public:
    static constexpr int secondsToNextSkip = 86400;

    explicit GuiSkipPopup(Game& game) : GuiMenuPartBase(game) {}
    void readFields(engine::FieldReader& fields);

    int bananasNeededToSkip = 500;
    long long currentSeconds = 0;
    long long endSeconds = 0;
    MissionRowAnimator* missionAnimator = nullptr;
    GuiMissions* screen = nullptr;  // set by the missions screen

    void open(MissionRowAnimator* animator);
    void close();
    void onSkip();
    bool isOpen() const;
    const engine::ui::UiLabel* skipTimeLabel() const { return skipTime; }

  protected:
    void onAwake() override;
    void onUpdate(float unscaledDt) override;

  private:
    void refreshTime(bool force);

    engine::ui::UiLabel* skipTime = nullptr;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace mr
