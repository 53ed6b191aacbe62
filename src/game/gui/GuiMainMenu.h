#pragma once

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr {

// A minimal main menu that holds the place of the full one: a Play button ("PlayButton")
// that leaves for the HUD and starts the run once the hide tweens are over. Its opening
// tweens ending counts as the menu's intro finishing (sign-in and the first-launch
// questions hang on that).
class GuiMainMenu : public GuiMenuBase {
  public:
    explicit GuiMainMenu(Game& game) : GuiMenuBase(game) {}

    void onClickPlay();
    void goToNextMenu() override;

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    engine::Subscription _play;
};

}  // namespace mr
