#pragma once

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr {

// Placeholders for the run's screens until the real ones are built: each serves its
// screen type only while no real screen of that type is registered ("standIn": true in
// its layout).

// Holds the HUD's place: an empty screen during the run. When the run is over it waits
// out the revive offer's clock (REVIVE_OFFER_SECONDS) and leaves for the score screen.
class GuiRunStandIn : public GuiMenuBase {
  public:
    static constexpr float REVIVE_OFFER_SECONDS = 3.0f;
    explicit GuiRunStandIn(Game& game) : GuiMenuBase(game) {}

  protected:
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    float _gameOverTime = 0.0f;
};

// Holds the score screen's place: when it becomes current the run's statistics are
// committed (GuiController::commitStats) and the profile is saved; "PlayAgainButton"
// plays again, "HomeButton" (and the back key) goes home.
class GuiScoreStandIn : public GuiMenuBase {
  public:
    explicit GuiScoreStandIn(Game& game) : GuiMenuBase(game) {}

    void onClickPlayAgain();
    void onClickHome();
    void onPressBackButton() override { onClickHome(); }
    void goToNextMenu() override;

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    engine::Subscription _again, _home;
    bool _playAgain = false;
};

}  // namespace mr
