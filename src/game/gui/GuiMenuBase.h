#pragma once

#include <string>

#include "game/gui/GuiBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// A screen. Fields read from data, beside GuiBase's: "menuType" (its MenuType number),
// "hasBackButton", "hasGreenBackground", "hasInfobar", "title" (name of an optional
// title label under the object).
class GuiMenuBase : public GuiBase {
  public:
    explicit GuiMenuBase(Game& game) : GuiBase(game) {}
    void readFields(engine::FieldReader& fields);

    MenuType menuType = MenuType::None;
    engine::ui::UiLabel* MenuTitle = nullptr;
    bool hasBackButton = false;
    bool hasGreenBackground = false;
    bool hasInfobar = false;
    MenuType nextMenuType = MenuType::None;

    // Stores `nextMenu` and, for End and EndSpecial, hides the parts the next screen does
    // not use (GuiController::closeGuiParts) before playing the set.
    void playTweens(MenuTweenType type, simpleDelegate callback,
                    MenuType nextMenu = MenuType::None) override;

    virtual void onPressBackButton();
    virtual bool showingBackButton() const { return hasBackButton; }
    virtual bool showingGreenBackground() const { return hasGreenBackground; }
    virtual bool showingInfobar() const { return hasInfobar; }
    // Default: GuiController::changeToMenu(nextMenuType).
    virtual void goToNextMenu();

    // Where the menus reached from both the main menu and the score screen go back to:
    // the main menu while the run loop is in it, else the score screen.
    MenuType mainMenuOrScoreScreen() const;

    // The game services' views want a signed-in player: signed out, this starts the
    // sign-in and answers true (the caller stops there).
    bool signInFirst();
    // The achievements buttons: sign in first; the local game services keep the
    // achievements without a view of their own.
    void showAchievements();

    // Plays End (or `type`) and, when it ends, goToNextMenu towards `next`.
    void leaveTo(MenuType next, MenuTweenType type = MenuTweenType::End);

  protected:
    void onAwake() override;

  private:
    std::string _titleName;
};

}  // namespace mr
