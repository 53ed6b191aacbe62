#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Hash.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/core/eGameState.h"
#include "game/services/NativeActivity.h"

namespace mr::engine {
class Animator;
}

namespace mr {

class Area;
class GameStats;
class IMainCharacter;
class InputManager;

// The hub of the game: the run's state machine, the custom time step, input polling,
// distance counting, areas, pause, game over, restarts and the run-loop events that drive
// every other moving part. Nothing of the run ticks by itself; it hangs on these events.
class GameLogic : public Singleton<GameLogic> {
  public:
    static constexpr float SURPRISED_ANIMATION_LENGTH = 2.4f;
    static constexpr float BANANA_INTRO_TIMER = 3.0f;
    static constexpr float GAME_TUTORIAL_HINT_TIME = 3.5f;
    static constexpr int FPS_SAMPLES = 15;
    static constexpr float MAX_AVERAGE_DT = 0.033333335f;

    // Shared animation triggers.
    static constexpr int ActionHash = engine::hashName("Action");
    static constexpr int ResetHash = engine::hashName("Reset");
    static constexpr int HitHash = engine::hashName("Hit");
    static constexpr int RedFishHash = engine::hashName("RedFish");
    static constexpr int InflatingHash = engine::hashName("Inflating");
    static constexpr int DeadHash = engine::hashName("Dead");
    static constexpr int HideTriggerHash = engine::hashName("HideTrigger");
    static constexpr int BiteTriggerHash = engine::hashName("BiteTrigger");
    static constexpr int CocoHash = engine::hashName("Coco");
    // The start figure's states and trigger.
    static constexpr int FearHash = engine::hashName("Fear");
    static constexpr int IdleHash = engine::hashName("Idle");

    using simpleDelegate = engine::Event<>;
    using boolDelegate = engine::Event<bool>;
    using switchDelegate = engine::Event<eArea>;

    explicit GameLogic(Game& game);

    void readFields(engine::FieldReader& fields);

    // Events.
    simpleDelegate onGameStart, onLateGameStart, onStartPlaying, onGameFixedUpdate, onGameUpdate,
        onUpdateAnimations, onUpdate, onRebirth, onStartRunning;
    boolDelegate onGameReset, onLateGameReset;
    switchDelegate onStartSwitchArea, onSwitchArea;

    // Queries.
    bool isGameRunning() const { return _gameState == PLAYING; }
    bool isOnMainMenu() const { return _gameState == MAIN_MENU; }
    bool isWaitingForStart() const { return _gameState == WAITING_START; }
    bool IsOnGameOver() const { return _gameState == GAME_OVER; }
    bool isShowingGameTutorial() const { return _gameState == SHOWING_GAME_TUTORIAL; }
    bool isPaused() const { return _paused; }
    eGameState gameState() const { return _gameState; }
    Area* getArea(eArea areaId) const;
    engine::SceneObject* mainCharacterObject() const { return _mainCharObject; }
    IMainCharacter* mainCharacter() const { return mainChar; }

    // Commands.
    void startPlaying(bool fullreset);
    void restart(bool play, bool fullreset);
    void GameOver();
    void Pause(bool val);
    void needsToShowTutorial();
    void switchArea(eArea area);
    void deathByWater();
    void playRebirthAnimation();
    void addBanana(int qty);
    void OnMainMenuIntroFinished();
    void ConfirmNotificationPermission(const std::string& s);
    void StopIntroBananaParticle();

    // The per-frame work (also reachable from tests that drive the loop by hand).
    void setCustomDt();
    void frameUpdate();
    void fixedUpdate();

    // Scene data.
    eArea startingArea = eArea::JUNGLE;
    bool DebugNoDeath = false;
    std::string mainCharName;       // object holding the main character
    std::string introMainCharName;  // the menu's ape figure
    std::string introBananaParticlesName;
    std::vector<std::string> areaNames;

    // Run-time state (public where the design lets other parts read or write it).
    eArea currentAreaType = eArea::JUNGLE;
    float currentYoffset = 0.0f;
    int areaStartMeters = 0;
    float meters = 0.0f;
    bool alreadyDead = false;
    float globalTimer = 0.0f;
    int globalFrame = 0;
    Area* activeArea = nullptr;
    Area* previousArea = nullptr;

    // Whether the scene manager's per-frame generation runs: off for a run that starts
    // with the tutorial on (the tutorial feeds its own scenes and switches it back on).
    bool sceneGenerationEnabled = true;

    // Links to other parts, connected by the composition root.
    std::function<int()> wornHatIndex;               // shop: index of the worn hat
    std::function<int()> equippedParachuteIndex;     // shop: index of the equipped parachute
    std::function<void()> powerDashStep;             // power-ups: one banana reached the bar
    std::function<void()> playWaterSplash;           // particles: the splash where the ape fell
    std::function<void()> hudShowResuscitateHearts;  // screens: the run is over
    std::function<void()> hudshowCompleteHUD;        // screens: the run starts moving
    std::function<void(bool)> setHudVisible;         // screens: the game-tutorial timeout
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("wornHatIndex", wornHatIndex);
        visit("equippedParachuteIndex", equippedParachuteIndex);
        visit("powerDashStep", powerDashStep);
        visit("playWaterSplash", playWaterSplash);
        visit("hudShowResuscitateHearts", hudShowResuscitateHearts);
        visit("hudshowCompleteHUD", hudshowCompleteHUD);
        visit("setHudVisible", setHudVisible);
    }

    NativeActivity& nativeActivity() { return _native; }
    float startTimer() const { return _startTimer; }
    float timeToHideGameTutorial() const { return _timeToHideGameTutorial; }
    const std::array<float, FPS_SAMPLES>& fpsArray() const { return _fpsArray; }

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    void gameStart();
    void initGameState(bool fullreset);
    void startRunning();
    void distanceUpdate();
    void introBananaCountdown();
    void CheckNotificationPermission();
    void ConfirmNotifications(bool accepted);

    IMainCharacter* mainChar = nullptr;
    GameStats* _stats = nullptr;  // looked up at game start
    InputManager* _input = nullptr;
    engine::SceneObject* introMainChar = nullptr;
    engine::Animator* _introAnimator = nullptr;  // the start figure's, if it has one
    engine::SceneObject* introBananaParticles = nullptr;
    engine::SceneObject* _mainCharObject = nullptr;
    std::map<eArea, Area*> areasDict;

    eGameState _gameState = LOADING;
    bool _paused = false;
    bool _isOnGameStart = true;
    float _startTimer = 0.0f;
    float _timeToHideGameTutorial = 0.0f;
    float _introBananaTimeRemaining = BANANA_INTRO_TIMER;
    std::array<float, FPS_SAMPLES> _fpsArray{};
    int _currentFpsCounter = 0;
    engine::Subscription _introBananaToken;
    std::function<void(bool)> notificationCallback;
    NativeActivity _native;
    engine::Subscription _frameToken;
    engine::Subscription _fixedToken;
};

}  // namespace mr
