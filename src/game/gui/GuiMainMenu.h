#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiTween;
class UiWidget;
}  // namespace mr::engine::ui

namespace mr {

// The main menu: Play, the sliding side panel with the shop, missions, statistics,
// leaderboards and options, the sign-in icon and the social links.
//
// Fields beside the screen's: "facebookUrl", "twitterUrl" (the social pages).
// Widgets (object names): "_shopCounter", "mainMenuRedIndicator", "leftArrow",
// "rightArrow", "googlePlayIcon", "twitterButton", "facebookButton",
// "mainMenuPanelContainer" (its six position tweens are told apart by tag: Begin is
// mainMenuBegin, OpenMenu mainMenuIn, CloseMenu mainMenuOut, End mainMenuStartPlay,
// EndSpecial mainMenuToStore, BeginSpecial mainMenuBackFromStore), and the buttons
// "PlayButton", "shopButton", "missionsButton", "statsButton", "leaderboardsButton",
// "optionsButton", "gameCenterButton", "toggleMenuButton".
class GuiMainMenu : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiMainMenu.json";
    // The panel's x off the right edge, where it slides to when the menu is left.
    static constexpr float PANEL_AWAY_X = 500.0f;

    explicit GuiMainMenu(Game& game);
    void readFields(engine::FieldReader& fields);

    std::string facebookUrl;
    std::string twitterUrl;

    void onClickPlay();
    void onClickShop();
    void onClickMissions();
    void onClickStats();
    void onClickLeaderboards();
    void onClickOptions();
    void onClickGameCenter();
    void onClickGoogleSignIcon();
    void onClickFacebook();
    void onClickTwitter();
    void onClickToggleMenu();
    void setMainMenuOpen(bool value);
    void endInitialShowingMainMenu();
    void startGame();
    // The side panel's positions for a wide screen (the camera's zoom factor).
    void SetUIForWideScreen(float factor);
    // The open (a) and closed (b) x of the side panel for a factor and a screen size.
    struct PanelPositions {
        float a;
        float b;
    };
    static PanelPositions panelPositions(float factor, int screenWidth, int screenHeight);

    bool isMenuOpen() const { return _menuOpen; }
    engine::SceneObject* panel() const { return mainMenuPanelContainer; }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void start() override;
    void onDestroy() override;

  private:
    void bindButton(engine::ui::UiButton* button, void (GuiMainMenu::*handler)());
    void leaveWithSpecial(MenuType next);
    void setTween(engine::ui::UiTween* tween, float fromX, float toX);

    engine::ui::UiLabel* _shopCounter = nullptr;
    engine::ui::UiWidget* mainMenuRedIndicator = nullptr;
    engine::SceneObject* leftArrow = nullptr;
    engine::SceneObject* rightArrow = nullptr;
    engine::SceneObject* googlePlayIcon = nullptr;
    engine::SceneObject* twitterButton = nullptr;
    engine::SceneObject* facebookButton = nullptr;
    engine::SceneObject* mainMenuPanelContainer = nullptr;
    engine::ui::UiTween* mainMenuIn = nullptr;
    engine::ui::UiTween* mainMenuOut = nullptr;
    engine::ui::UiTween* mainMenuStartPlay = nullptr;
    engine::ui::UiTween* mainMenuBegin = nullptr;
    engine::ui::UiTween* mainMenuToStore = nullptr;
    engine::ui::UiTween* mainMenuBackFromStore = nullptr;
    bool _menuOpen = false;
    std::vector<engine::Subscription> _clicks;
    engine::Subscription _wideScreen;
};

}  // namespace mr
