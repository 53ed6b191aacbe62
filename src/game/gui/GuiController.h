#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/gui/MenuTypes.h"

namespace mr::engine {
class Animator;
class Camera2D;
class Log;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class GuiBase;
class GuiMenuBase;
class GuiMenuPartBase;
class GuiHud;
class GuiRewardPopup;
class Mission;
struct PopupConfig;

// The platform's back key: each press is seen once.
class BackButtonHandler {
  public:
    // Bound to the platform's back-key event; logs "BACKBUTTON: setup callback".
    void BackButtonPressed(engine::Log& log);
    // The flag, cleared by reading it.
    bool IsPressed();

  private:
    bool wasPressed = false;
};

// Owner of every screen and shared part: switches screens, shows and hides the shared
// parts, routes the back key, reacts to the app losing focus, forwards run events to the
// HUD and keeps the final numbers of the last run for the score screen. Screens and parts
// are the objects built from content/ui (one template per screen or part); each registers
// itself with the controller by its own type when it is created.
class GuiController : public Singleton<GuiController> {
  public:
    static constexpr float callbackAfterAnimationFailSafeTime = 5.0f;

    explicit GuiController(Game& game);
    void readFields(engine::FieldReader& fields);

    // Scene-set: show the frame-rate part.
    bool useFps = false;
    // Where the layouts are, below the content folder: one template file per screen and
    // per part, built in name order under the interface root when the controller wakes.
    std::string screensFolder = "ui/screens";
    std::string partsFolder = "ui/parts";

    // Screens and parts register themselves when created.
    void registerMenu(GuiMenuBase& menu);
    void registerMenuPart(GuiMenuPartBase& part);
    GuiMenuBase* menu(MenuType type) const;
    GuiMenuPartBase* menuPart(MenuPartType type) const;
    void registerRewardPopup(GuiRewardPopup& popup);
    GuiRewardPopup* rewardPopup() const { return _rewardPopup; }
    // The top objects of the layouts built, in build order.
    const std::vector<engine::SceneObject*>& layouts() const { return _layouts; }
    template <typename T>
    T* menuAs(MenuType type) const {
        return dynamic_cast<T*>(menu(type));
    }
    template <typename T>
    T* partAs(MenuPartType type) const {
        return dynamic_cast<T*>(menuPart(type));
    }

    // Screen switching.
    void changeToMenu(MenuType type);
    void goToNextMenu(MenuType nextMenu);
    void closeCurrentMenu();
    void closeGuiParts(MenuType type);
    bool isMenuAnimating() const;
    bool menuHasBackButton() const;
    MenuType getCurrentMenuType() const { return currentMenuType; }
    MenuType getLastMenuType() const { return lastMenuType; }
    GuiMenuBase* getCurrentMenu() const { return currentMenu; }
    void onPressBackButton();

    // Shared parts.
    void showPopup(const PopupConfig& config);
    void closePopup();
    void showMissionPopup(const Mission& mission);
    void blockScreenInput();
    void unblockScreenInput();
    void showBlackScreen(bool value);
    bool isShowingBlackScreen() const { return showingBlackScreen; }
    void setDirtyInfoBar();
    void showButtonsInfoBar(bool value);
    engine::Vec3 getBananaPositionInfoBar() const;
    engine::Vec3 getHeartPositionInfoBar() const;

    // Forwarders to the HUD: each acts only while the HUD is the current screen.
    void hudShowBoarBar();
    void hudHideBoarBar();
    void hudUpdateValueBoarBar(int energy, int maxEnergy);
    void hudShowResuscitateHearts();
    void hudShowMagnet();
    void hudOnTackleStart();
    void hudOnTackleEnd();
    void hudshowCompleteHUD();
    void setHudVisible(bool value);
    bool isTackleIconReady() const;
    void initHUD(bool fullReset);
    void clickPause();
    void hideHudnotPause();
    void hidePauseButton();
    void showHudPowerbarOnly();
    void showHudEverything();
    void ResetTackleForTutorial();
    float GetTackleProgressForTutorial() const;

    // Forwarders to other screens, each acting only on its own screen.
    void clickResume();
    void changeMission(int index);
    engine::SceneObject* getBananaThrower() const;
    void setPromotionActive(bool active);
    void CheckForRebirth();
    void moreHeartsPopUpShow(bool show);
    engine::SceneObject* getScrollContainer() const;

    // Run restart and revive.
    void restartGame(bool startPlaying, bool fullreset);
    void endRestartHud(bool fullreset);
    void StartRebirth();

    // Last-run numbers.
    void commitStats();
    int TempScore() const { return tempScore; }
    int TempDistance() const { return tempDistance; }
    int TempBananas() const { return tempBananas; }
    void ResetTempStats();
    void setNextShopType(ShopType type);
    ShopType getNextShopType() const { return nextShopType; }
    ShopType getLastShopType() const { return lastShopType; }

    // Animation wait: `callback` runs once when `animator`'s first layer is in `state`,
    // or after callbackAfterAnimationFailSafeTime seconds.
    void callbackAfterAnimation(std::function<void()> callback, engine::Animator* animator,
                                std::string state);

    // The app losing focus (pause = true) or coming back.
    void DoForcedPauseFlow(bool pause);

    BackButtonHandler& backButtonHandler() { return _backButtonHandler; }

    // Sounds the screens play (bound by the composition root; silent until sound exists).
    std::function<void()> playButtonSound;         // HitButton
    std::function<void()> playWindowSound;         // windowSound
    std::function<void()> playLateralWindowSound;  // lateralWindowSound
    std::function<void()> playBuySound;            // buySound
    std::function<void()> playMenuMusic;           // the menu music loop
    std::function<void()> playMainMusic;           // the run's music loop
    std::function<void()> resumeGameMusic;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("playButtonSound", playButtonSound);
        visit("playWindowSound", playWindowSound);
        visit("playLateralWindowSound", playLateralWindowSound);
        visit("playBuySound", playBuySound);
        visit("playMenuMusic", playMenuMusic);
        visit("playMainMusic", playMainMusic);
        visit("resumeGameMusic", resumeGameMusic);
    }

  protected:
    void onAwake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    std::string buildLayout(const std::filesystem::path& file);
    void frameUpdate(float unscaledDt);
    void stepAnimationWait(float unscaledDt);
    void checkBackButton();
    void askToQuit();
    void saveRunOnQuit();
    void showPart(MenuPartType type);
    void logUnregistered(std::string_view name) const;
    // Reaching the screens other files define (see GuiForwarders.cpp).
    GuiHud* hud() const;
    bool missionsContinueShown() const;
    void missionsContinue();
    void scoreScreenHome();

    std::array<GuiMenuBase*, static_cast<int>(MenuType::MAX)> menusReady{};
    std::array<GuiMenuPartBase*, static_cast<int>(MenuPartType::MAX)> menuPartsReady{};
    GuiMenuBase* currentMenu = nullptr;
    MenuType currentMenuType = MenuType::None;
    MenuType lastMenuType = MenuType::None;
    int tempScore = 0;
    int tempDistance = 0;
    int tempBananas = 0;
    ShopType nextShopType = ShopType::MoreBananas;
    ShopType lastShopType = ShopType::MoreBananas;
    bool showingBlackScreen = false;
    std::function<void()> callbackFct;
    engine::Animator* currentAnimator = nullptr;
    std::string animationState;
    float callbackAfterAnimationFailSafeTimer = 0.0f;
    std::int32_t _animationStateHash = 0;
    BackButtonHandler _backButtonHandler;
    GuiRewardPopup* _rewardPopup = nullptr;
    std::vector<engine::SceneObject*> _layouts;
    engine::Subscription _update;
    engine::Subscription _quit;
    engine::Subscription _startPlaying;
};

}  // namespace mr
