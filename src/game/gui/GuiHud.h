#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine {
class SceneObject;
}
namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiSprite;
}  // namespace mr::engine::ui

namespace mr {

class GameLogic;
class GameStats;
class PowerupManager;
class ShopManager;

// The screen shown while a run is played: metres, score, multiplier and bananas, the
// power-dash bar (with its red overlay during a dash), the ride-energy bar, the power-up
// icons, the cheetah and extra-life buttons and the pause button. It reads the run's numbers
// every frame from the statistics and the power-up manager; the world tells it about events
// only through the screen controller's HUD forwarders. It has no show or hide tweens.
//
// Its widgets are the children of its object, found by name when it wakes (see
// content/ui/screens/GuiHud.json); a missing one refuses the start.
class GuiHud : public GuiMenuBase {
  public:
    static constexpr float MAGNET_BLINK_TIME = 0.2f;
    static constexpr float TIME_UPDATING_LABEL_SIZE = 0.166667f;
    static constexpr int BOOST_BUTTON_DISSAPEAR_DISTANCE = 40;
    static constexpr float RESUCITATE_TIME = 4.0f;
    static constexpr float REQUIRED_BANANAS = 11.0f;
    // The magnet starts blinking when this much of it is left.
    static constexpr float MAGNET_BLINK_FROM = 5.0f;
    // The banana counter's pulse: 1 + (timer / TIME_UPDATING_LABEL_SIZE) x this.
    static constexpr float BANANA_PULSE_SCALE = 1.2566371f;
    // Without a revive screen in the build, the HUD holds the run's end this long (that
    // screen's clock) before it moves on.
    static constexpr float REVIVE_STAND_IN_TIME = 3.0f;
    static constexpr const char* LAYOUT_FILE = "ui/screens/GuiHud.json";

    explicit GuiHud(Game& game);
    void readFields(engine::FieldReader& fields);

    void initHUD(bool fullReset);
    void setHudVisible(bool visible);
    void showCompleteHUD() { _canShowBars = true; }

    // Buttons (also reachable by the controller's forwarders).
    void onClickPause();
    void pauseGame();
    void onClickHeart();
    void onClickSimpleCheeta();
    void onClickDoubleCheeta();

    // Ride bar.
    void showHogBar();
    void hideBoarBar();
    void updateValueBoarBar(int energy, int maxEnergy);

    void showResuscitateHearts();
    void showMagnet();
    void deactivateMagnetHud();
    void onTackleStart();
    void onTackleEnd();
    void showTackleReady();
    bool isTackleIconReady() const;

    // Tutorial variants.
    void hideHudnotPause();
    void hidePauseButton();
    void showHudPowerbarOnly();
    void showHudEverything();
    void ResetTackleForTutorial();
    // The power-dash bar's shown value (the controller's GetTackleProgressForTutorial).
    float getTackleProgress() const;

    // Links to parts outside the interface, connected by the composition root.
    // category, action, label
    std::function<void(std::string_view, std::string_view, std::string_view)> analyticsEvent;
    std::function<void(std::string_view)> analyticsScreen;
    // The character's cheetah boost (false: simple, true: double); it consumes the item.
    std::function<void(bool longCheeta)> startCheeta;
    // Plays a named sound object of the HUD (the banana bar's animation hooks).
    std::function<void(std::string_view)> playSound;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("analyticsEvent", analyticsEvent);
        visit("analyticsScreen", analyticsScreen);
        visit("startCheeta", startCheeta);
        visit("playSound", playSound);
    }

    // Read-only views for the screens and the tests.
    float resuscitateRemaining() const { return _resuscitateRemaining; }
    // Whether the run's end waits here for want of a revive screen.
    bool holdingForRevive() const { return _reviveStandInRemaining > 0.0f; }
    bool canShowBars() const { return _canShowBars; }
    bool simpleBoostUsed() const { return _simpleBoostUsed; }
    bool doubleBoostUsed() const { return _doubleBoostUsed; }
    bool fullPowerDashUsed() const { return _fullPowerDashUsed; }
    bool magnetIconShow() const { return _magnetIconShow; }
    bool showingPowerbarOnly() const { return _showingPowerbarOnly; }
    float bananaScale() const;
    engine::SceneObject* element(std::string_view name) const;

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    // Every widget the HUD drives, by the names the layout gives its objects.
    enum Element : int {
        bananaCounter,
        bananaHUD,
        metersCounter,
        scoreLabel,
        multiplierLabel,
        multiplierBG,
        powerDashAllElements,
        tackleProgressBar,
        tackleProgressBarRed,
        tackleReady,
        tackleReadyRed,
        boarBar,
        boarEnergy,
        waterBounceIcon,
        bananaDashIcon,
        magnetIcon,
        buttonHeart,
        heartNumber,
        buttonCheetah1,
        cheetah1Number,
        buttonCheetah2,
        cheetah2Number,
        pauseButton,
        hudLeftElements,
        scorePanel,   // the score's and the distance's backgrounds: hidden with their
        metersPanel,  // numbers while the tutorial shows only parts of the HUD
        ElementCount
    };
    static const std::array<const char*, ElementCount> kElementNames;

    bool bindElements();
    void show(Element e, bool visible);
    bool shown(Element e) const;
    void frameStep(float dt);
    void setTackleBar(float value);
    void setTackleBarRed(float value);
    void leaveForRevive();
    void stepReviveStandIn(float dt);
    void onClickCheeta(bool longCheeta);
    void sendEvent(std::string_view label, std::string_view action = "Use Utility");
    int itemLevel(int item) const;

    std::array<engine::SceneObject*, ElementCount> _elements{};
    engine::ui::UiLabel* _bananaLabel = nullptr;
    engine::ui::UiLabel* _metersLabel = nullptr;
    engine::ui::UiLabel* _scoreLabel = nullptr;
    engine::ui::UiLabel* _multiplierLabel = nullptr;
    engine::ui::UiLabel* _heartNumber = nullptr;
    engine::ui::UiLabel* _cheetah1Number = nullptr;
    engine::ui::UiLabel* _cheetah2Number = nullptr;
    engine::ui::UiSprite* _tackleBar = nullptr;
    engine::ui::UiSprite* _tackleBarRed = nullptr;
    engine::ui::UiSprite* _boarEnergy = nullptr;
    engine::SceneObject* _bananaCounterObject = nullptr;  // scaled by the pulse
    bool _bound = false;

    GameLogic* _logic = nullptr;
    GameStats* _stats = nullptr;
    PowerupManager* _powerups = nullptr;
    ShopManager* _shop = nullptr;

    // Run-time state, reset by initHUD.
    bool _showingPowerbarOnly = false;
    bool _magnetIconShow = false;
    bool _magnetIconBlinkState = false;
    float _magnetIconBlinkTimer = 0.0f;
    bool _redTackleBarActive = false;
    int _score = 0;
    int _lastMeters = 0;
    int _lastScore = 0;
    float _lastTackleValue = 0.0f;
    bool _firstTimeShowingHUD = true;
    bool _simpleBoostUsed = false;
    bool _doubleBoostUsed = false;
    bool _showingBoostIcon = false;
    bool _fullPowerDashUsed = false;
    float _resuscitateRemaining = 0.0f;
    bool _oneTimePerRun = true;
    float _newBananaScaleTimer = 0.0f;
    bool _canShowBars = false;
    float _reviveStandInRemaining = 0.0f;

    engine::Subscription _pauseClick;
    engine::Subscription _heartClick;
    engine::Subscription _cheetah1Click;
    engine::Subscription _cheetah2Click;
};

}  // namespace mr
