#pragma once

#include <memory>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Hash.h"
#include "engine/core/Math.h"
#include "game/core/ConstantsMR.h"
#include "game/core/eArea.h"
#include "game/player/ApeMotion.h"
#include "game/player/CharacterProfile.h"
#include "game/player/PlayerState.h"

namespace mr::engine {
class Animator;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class Game;
class MainCharacter;
class Rope;

// The controller's handler slots. They outlive any one controller (the main character
// owns them), so listeners that the tutorial adds to onEndTackle, onStartGlide and
// onEndGlide survive a new run; a profile change replaces the other slots.
struct MoveControllerSlots {
    std::function<void(bool add)> onInput;  // subscribes (true) or drops (false) the gestures
    engine::Event<> onStartFall;
    engine::Event<bool> onEndFall;  // isBreakablePlatform
    engine::Event<> onStartJump;
    engine::Event<> onStartFastFall;
    engine::Event<> onStartDash;
    engine::Event<> onEndTackle;
    engine::Event<> onStartGlide;
    engine::Event<> onEndGlide;
    engine::Event<> onDeathByWater;
};

// What the controller asks of parts that live in other modules (sound, the banana wave,
// the HUD, the scene and object managers, the treetop's giraffe). The composition root
// connects every entry at start, to its owner or to the stand-in of a part not built yet;
// the start-up check names any entry left empty.
struct MoveControllerLinks {
    std::function<void(std::string_view sound)> playFastSound;  // "Jump", "Roll", ...
    // The main character's own clips: "powerDash", "gorillaFallLava", "crabGrab",
    // "endJumpToSafetyBeach".
    std::function<void(std::string_view clip)> playCharacterSound;
    std::function<void(bool on)> setRunningFeetLoop;
    std::function<void()> playDeathMusic;
    std::function<void()> hudOnTackleStart;
    std::function<void()> hudOnTackleEnd;
    std::function<void()> stopWave;
    std::function<void(float seconds)> setWaveSlowdownTimer;
    std::function<void()> playWaveDeathSoundIfShowing;
    std::function<void(int, int)> clearOffscreenScenes;
    // The canopy's rope under the ape on the snake: puts a rope at x and answers its height
    // (false when there is no canopy).
    std::function<bool(float x, float& ropeHeight)> forceCanopyRope;
    // The snake mode's other questions to the canopy, one per step: is a rope under x
    // (running past its end drops the ape), its height at x, does the falling ape catch a
    // rope at its feet, letting go (a jump or a fast fall force it), the slope's speed factor.
    std::function<bool(float x)> canopyIsOnRope;
    std::function<float(float x)> canopyRopeHeight;
    std::function<bool(engine::Vec2 feet)> canopyCheckRopeCollision;
    std::function<void(bool force, bool isFastFall)> canopyLoseRope;
    std::function<float()> canopySpeedMultiplier;
    std::function<void(engine::Vec2 at)> waterSplash;
    std::function<void(engine::Vec2 at)> lavaSplash;
    std::function<bool()> tryGiraffeBounce;  // the treetop's safety net
    // The object manager's banana burst: count, seconds apart, start, velocity, gravity.
    std::function<void(int, float, engine::Vec2, engine::Vec2, float)> setBananaCreator;

    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("playFastSound", playFastSound);
        visit("playCharacterSound", playCharacterSound);
        visit("setRunningFeetLoop", setRunningFeetLoop);
        visit("playDeathMusic", playDeathMusic);
        visit("hudOnTackleStart", hudOnTackleStart);
        visit("hudOnTackleEnd", hudOnTackleEnd);
        visit("stopWave", stopWave);
        visit("setWaveSlowdownTimer", setWaveSlowdownTimer);
        visit("playWaveDeathSoundIfShowing", playWaveDeathSoundIfShowing);
        visit("clearOffscreenScenes", clearOffscreenScenes);
        visit("forceCanopyRope", forceCanopyRope);
        visit("canopyIsOnRope", canopyIsOnRope);
        visit("canopyRopeHeight", canopyRopeHeight);
        visit("canopyCheckRopeCollision", canopyCheckRopeCollision);
        visit("canopyLoseRope", canopyLoseRope);
        visit("canopySpeedMultiplier", canopySpeedMultiplier);
        visit("waterSplash", waterSplash);
        visit("lavaSplash", lavaSplash);
        visit("tryGiraffeBounce", tryGiraffeBounce);
        visit("setBananaCreator", setBananaCreator);
    }
};

// The ape's hand-written physics and move set: integrates position and velocity, keeps
// the run speed growing and turns gestures into jumps, glides, fast falls and power
// dashes. Platforms are reported to it through hitPlatform(); the behaviour per ride is
// a CharacterProfile. One controller exists at a time; the main character makes a fresh
// one for every run and every revive and ticks it once per frame with the custom step.
class MoveController {
  public:
    static constexpr float MIN_ROPE_DISTANCE = 2.5f;
    static constexpr float MAX_ROPE_DISTANCE = 3.7f;
    static constexpr float SCREEN_HEIGHT_LIMIT_TOUCAN = 4.04f;
    static constexpr float SCREEN_HEIGHT_LIMIT_WATER = 5.04f;
    static constexpr float ROPE_TIMER = 0.1f;
    static constexpr float MIN_VERTICAL_MOVEMENT_PER_FRAME = -0.38f;
    static constexpr int FRAMES_TO_SAVE = ApeBody::FRAMES_TO_SAVE;
    static constexpr float DIVING_ACCEL_Y = 2.16f;
    static constexpr float DIVING_ACCEL_Y_FIRST = 3.72f;
    static constexpr float TIME_RESET_ACCELERATION = 0.5f;

    // Speed factor of the approach to the run speed, per second.
    static constexpr float VELOCITY_APPROACH_RATE = 3.0f;
    static constexpr float FAST_FALL_IMPULSE = -12.0f;
    static constexpr float GLIDE_SINK_VELOCITY = -2.4f;
    static constexpr float GLIDE_SINK_PER_LEVEL = 0.36f;
    static constexpr float GAME_OVER_DELAY = 0.1f;
    static constexpr float DEATH_SCREEN_MARGIN = -1.5f;
    static constexpr float SLOWDOWN_MIN_METERS = 500.0f;
    static constexpr float JUMP_TO_SAFETY_INPUT_BLOCK = 0.6f;
    // The liana: a tap at a forward swing angle in this range (degrees) throws the ape
    // forward at twice the run speed and wins the banana prize; at 63 degrees or more the
    // ape lets go by itself.
    static constexpr float ROPE_BOOST_MIN_ANGLE = 18.0f;
    static constexpr float ROPE_BOOST_MAX_ANGLE = 54.0f;
    static constexpr float ROPE_RELEASE_ANGLE = 63.0f;
    static constexpr float ROPE_RELEASE_JUMP = 2.4f;
    static constexpr float ROPE_ANIMATION_RANGE = 130.0f;
    static constexpr std::int32_t GorillaVineState = engine::hashName("Gorilla_Vine");
    // The throw up out of the Cave's lava and how long it blocks input.
    static constexpr float CAVE_EXIT_JUMP = 27.6f;
    static constexpr float CAVE_EXIT_INPUT_BLOCK = 1.0f;
    // Entering the Cave: how far under the old area's floor the ape starts its fall, and
    // how long input stays blocked.
    static constexpr float CAVE_DROP_DEPTH = 0.8f;
    static constexpr float CAVE_INPUT_BLOCK = 0.5f;
    // On the snake the ape hangs this far below the canopy's rope.
    static constexpr float CANOPY_ROPE_HANG = 0.8f;
    // Swimming: a dive blocks input this long, is damped from DIVE_DAMP_TIME on and ends at
    // DIVE_END_TIME; a creature's hit blocks the swim animations this long.
    static constexpr float DIVE_INPUT_BLOCK = 0.16f;
    static constexpr float DIVE_DAMP_TIME = 0.11f;
    static constexpr float DIVE_END_TIME = 0.17f;
    static constexpr float DIVE_DAMPING = 0.7f;
    static constexpr float WATER_HIT_BLOCK_TIME = 1.5f;
    // A caught jellyfish lets go this far from the ape.
    static constexpr float JELLYFISH_RELEASE_X = 0.24f;
    static constexpr float JELLYFISH_RELEASE_Y = 0.15f;
    // The turtle: calm and frightened speeds (times the run speed) and the frightened kick.
    static constexpr float TURTLE_CALM_SPEED = 1.2f;
    static constexpr float TURTLE_FRIGHTENED_SPEED = 2.5f;
    static constexpr float TURTLE_KICK = 7.2f;
    static constexpr float TURTLE_DASH_TIMER = 3.5f;
    static constexpr float TURTLE_DASH_TIMER_TOP_LEVEL = 2.0f;
    // Streams: the pull to the centre line (per second), how far the centre lies below the
    // stream's origin, the speed gain's scale, where the banana trail starts and how far
    // above the run speed the ape leaves the current.
    static constexpr float STREAM_PULL = 12.0f;
    static constexpr float STREAM_CENTRE_OFFSET = 0.28f;
    static constexpr float STREAM_SPEED_GAIN = 60.0f / 19.0f;
    static constexpr float STREAM_BANANA_X = 1.2f;
    static constexpr float STREAM_EXIT_SPEED_MARGIN = 1.2f;
    static constexpr int STREAM_BANANAS_PER_COUNT = 3;
    static constexpr int STREAM_MAX_BANANAS = 9;
    static constexpr float BANANA_BURST_INTERVAL = 0.03f;
    // Geysers: a falling ape's speed is halved every 1/60 s; the push per second squared.
    static constexpr float GEYSER_DAMPING = 0.5f;
    static constexpr float GEYSER_PUSH = 43.2f;
    // Area moves: the throws out of the water and up into the treetop are
    // ((old ground - y) / span + 1) * scale + base.
    static constexpr float AREA_JUMP_SCALE = 8.4f;
    static constexpr float AREA_JUMP_BASE = 19.2f;
    static constexpr float TREETOP_JUMP_SPAN = 5.5f;
    static constexpr float WATER_EXIT_INPUT_BLOCK = 1.0f;
    static constexpr float WATER_DROP_DEPTH = 0.8f;
    static constexpr float SLOWDOWN_TIME = 10.0f;
    static constexpr float SLOWDOWN_REDUCTION = 0.4f;
    // The crocodile's sign stands this far ahead of the ape entering the water.
    static constexpr float CROCODILE_SIGN_AHEAD = 69.0f;
    // The cheetah: speed factor, metre limit, extra time after it and the camera's smoothing,
    // for the short (simple) and the long (double) boost.
    static constexpr float CHEETA_FACTOR_SHORT = 5.0f;
    static constexpr float CHEETA_FACTOR_LONG = 10.0f;
    static constexpr float CHEETA_METERS_SHORT = 470.0f;
    static constexpr float CHEETA_METERS_LONG = 970.0f;
    static constexpr float CHEETA_EXTRA_TIME_SHORT = 0.5f;
    static constexpr float CHEETA_EXTRA_TIME_LONG = 0.1f;
    static constexpr float CHEETA_SMOOTH_SHORT = 0.28f;
    static constexpr float CHEETA_SMOOTH_LONG = 0.14f;
    static constexpr float CHEETA_DASH_TIMER = 10000.0f;

    // Animation parameters.
    static constexpr std::int32_t JumpTrigger = engine::hashName("JumpTrigger");
    static constexpr std::int32_t FallFlag = engine::hashName("FallFlag");
    static constexpr std::int32_t GlideFlag = engine::hashName("GlideFlag");
    static constexpr std::int32_t DownTrigger = engine::hashName("DownTrigger");
    static constexpr std::int32_t StartTackleTrigger = engine::hashName("StartTackleTrigger");
    static constexpr std::int32_t TackleFlag = engine::hashName("TackleFlag");
    static constexpr std::int32_t VineFlag = engine::hashName("VineFlag");
    static constexpr std::int32_t SolidCrashTrigger = engine::hashName("SolidCrashTrigger");
    static constexpr std::int32_t StartBurnTrigger = engine::hashName("StartBurnTrigger");
    static constexpr std::int32_t StartCrashTrigger = engine::hashName("StartCrashTrigger");
    static constexpr std::int32_t ContinueCrashTrigger = engine::hashName("ContinueCrashTrigger");
    static constexpr std::int32_t FastFallTrigger = engine::hashName("FastFallTrigger");
    static constexpr std::int32_t JumpSafetyTrigger = engine::hashName("JumpSafetyTrigger");
    static constexpr std::int32_t ForceRollTrigger = engine::hashName("ForceRollTrigger");
    static constexpr std::int32_t BurnFlag = engine::hashName("BurnFlag");
    static constexpr std::int32_t ExitWaterTrigger = engine::hashName("ExitWaterTrigger");
    static constexpr std::int32_t ExitWaterFlag = engine::hashName("ExitWaterFlag");
    static constexpr std::int32_t StartCrashCrabTrigger = engine::hashName("StartCrashCrabTrigger");
    static constexpr std::int32_t OnPlatformFlag = engine::hashName("OnPlatformFlag");
    static constexpr std::int32_t SquidTrigger = engine::hashName("SquidTrigger");
    static constexpr std::int32_t JellyTrigger = engine::hashName("JellyTrigger");
    static constexpr std::int32_t EelTrigger = engine::hashName("EelTrigger");
    static constexpr std::int32_t BackToIdleTrigger = engine::hashName("BackToIdleTrigger");
    static constexpr std::int32_t SwimFrag = engine::hashName("SwimFrag");
    static constexpr std::int32_t RandomAnim = engine::hashName("RandomAnim");
    static constexpr std::int32_t OnAirFlag = engine::hashName("OnAirFlag");
    static constexpr std::int32_t anim2Trigger = engine::hashName("anim2Trigger");
    static constexpr std::int32_t anim3Trigger = engine::hashName("anim3Trigger");
    static constexpr std::int32_t anim4Trigger = engine::hashName("anim4Trigger");

    // Per-step handlers run at the end of every velocity step (argument: dt).
    using VelocityEvent = engine::Event<float>;

    // Created on the main character's scene object, at its position.
    MoveController(MainCharacter& mainChac, engine::SceneObject& object);
    ~MoveController();
    MoveController(const MoveController&) = delete;
    MoveController& operator=(const MoveController&) = delete;

    // One step with the custom time step; false while the player is stopped.
    bool update(float dt);
    // Before the controller is replaced or its profile changes.
    void end();

    // Profiles. Each stores the animator, installs the profile's handlers and settings and
    // subscribes its gestures; false (and a log line) when this build lacks the profile.
    bool changeTo(CharacterProfileId id, engine::Animator* animator);
    bool changeToDefaultCharacter(engine::Animator* animator);
    bool changeToHogCharacter(engine::Animator* animator);
    bool changeToToucanCharacter(engine::Animator* animator);
    bool changeToWaterCharacter(engine::Animator* animator);
    bool changeToTurtleCharacter(engine::Animator* animator);
    bool changeToSnakeCharacter(engine::Animator* animator);

    // From the main character and the contact dispatch.
    bool hitPlatform(float height, bool canIgnore, bool isBreakablePlatform);
    void forceHeight(float height);
    float forceJump(float normalFactor, float fastFallFactor);
    void slowVelocity(float slow);
    void tripDeath(bool isCrab);
    void hitDeath(float leftPos);
    void stopPlayerMovement();
    void startPlayerMovement();
    void temporalVelocityReduction(float time, float reduction);
    void ignoreInput(float time) { _ignoreInputTimer = time; }
    bool isInputBlocked() const { return _ignoreInputTimer > 0.0f; }
    // The ape is thrown up (and forward with `velScale` screen widths per second, or at
    // the run speed for 0), invincible until it lands; input is blocked 0.6 s.
    void jumpToSafety(float strength, float velScale);
    // On the snake, solid ground puts the ape on the canopy's rope instead.
    void forceMoveToCanopyRope();
    // The canopy lost its rope under the ape on the snake: he falls.
    void fallFromRope();
    // Currents (every physics step while the ape touches them). A stream carries the ape
    // along its centre line and answers whether it took him; a geyser pushes him up.
    bool hitStream(float streamX, float streamY);
    void onGeiser();
    // The swimming ape's reactions to creatures: each blocks the swim animations 1.5 s.
    void hitWaterEel();
    void hitWaterJellyFish();
    void hitWaterSquid();
    void releaseJellyfish();
    void resetWaterAnimFlags();
    bool hasJellyfish() const { return _releaseJellyfish; }
    // The cheetah boost: a dash at 5 (short) or 10 (long) times the run speed until the run
    // passes 470 or 970 m, plus 0.5 or 0.1 s.
    bool startCheeta(bool longCheeta);
    void endCheeta();
    bool isOnCheetaTackle() const { return _isOnCheetaTackle; }
    // Area switch: the ground line follows the run loop's new area; into the Cave the ape
    // drops below the old floor and falls to the cave's ground; leaving the Cave for the
    // area above throws the ape up out of the lava (jumpOutOfCave).
    void switchArea(eArea area);
    // Burning, the ape is thrown up out of the Cave, invincible and with input blocked 1 s,
    // until it rises above the new ground line.
    void jumpOutOfCave();

    // Tutorial gesture sets: each drops the current gestures and subscribes its own.
    void addJumpInput();
    void addFastFall();
    void addGlide();
    void removeDash();
    void addDash();

    // Queries.
    // The kinematics as the shared step (ApeMotion) sees them.
    ApeBody body() const;
    engine::Vec2 position() const { return _position; }
    engine::Vec2 getVelocity() const { return _velocity; }
    float getDesiredVelocity() const { return _desiredHorizontalVelocity; }
    void setDesiredVelocity(float val) { _desiredHorizontalVelocity = val; }
    bool isFalling() const { return _isFalling; }
    bool isGliding() const { return _isGliding; }
    bool isOnStream() const { return _onStream; }
    int currentPlatformHeight() const { return _currentPlatformHeight; }
    bool isOnGround() const { return _state == PlayerStates::Run || _isOnGround; }
    bool isRunning() const { return _state == PlayerStates::Run; }
    bool isTouchingPlatform() const { return _isTouchingPlatformTimer > 0.0f; }
    bool isInvincible() const;
    bool isOnTackle() const { return _state == PlayerStates::Tackle || _tackleExtraTimer > 0.0f; }
    PlayerStates getMoveState() const { return _state; }
    bool canStartCheeta() const { return _state == PlayerStates::Run; }
    bool isPlayerStopped() const { return _playerStopped; }
    bool isJumpingToSafety() const { return _isJumpingToSafety; }
    float groundHeight() const { return _groundHeight; }
    float gravity() const { return _gravity; }
    float tackleTimer() const { return _tackleTimer; }
    float tackleExtraTimer() const { return _tackleExtraTimer; }
    float gameOverAfterTime() const { return _gameOverAfterTime; }
    bool isDefaultTackle() const { return _defaultTackle; }
    float currentUpperLimit() const { return _currentUpperLimit; }
    void setUpperLimit(float limit) { _currentUpperLimit = limit; }
    int tappingCount() const { return _tappingCount; }
    bool isSwimming() const { return _isSwimming; }
    bool isDivingInWater() const { return _fastFallWater; }
    float blockingAnimationsWaterTimer() const { return _blockingAnimationsWaterTimer; }
    int turtleState() const { return _turtleState; }
    float turtleStateTimer() const { return _turtleStateTimer; }
    bool turtleFrightened() const { return _turtleFrightenedMode; }
    void resetTurtle() {
        _turtleState = 0;
        _turtleStateTimer = ConstantsMR::TURTLE_CONTROL_TIME;
        _turtleFrightenedMode = false;
    }
    int snakeRandomAnim() const { return _snakeRandomAnim; }
    float extraVelocityOnStream() const { return _extraVelocityOnStream; }

    // Gestures (the input manager's lists call these).
    void jumpAction(engine::Vec2 fingerPos);
    void jumpAction(bool tryJumpAgain);
    void startTouchAction(engine::Vec2 fingerPos);
    void endTouchAction();
    bool fastFallAction();
    bool dashAction();

    // Moves shared by the profiles.
    void jump(float strength);
    void setGliding(bool value);
    bool startTackle();
    void endTackle();
    void die();
    // The liana: the ape takes it (ignored during a dash), hangs on the circle below its
    // pivot while he keeps moving, and lets go by a tap or a swipe (jumpFromRope), by
    // swinging too far, or by leaving its reach.
    void startRope(Rope& rope);
    void jumpFromRope();
    void endRope();
    float ropeAngle() const { return _ropeAngle; }
    bool ropeBananaPrize() const { return _ropeBananaPrize; }

    // The on-foot profile's handlers.
    void startFallDefault();
    void endFallDefault(bool isBreakablePlatform);
    void jumpStartDefault();
    void fastFallStartDefault();
    void dashStartDefault();
    void deathByWaterDefault();
    void updateRope(float dt);

    // The boar's handlers, and the fall into the water of every ride.
    void endFallHog(bool isBreakablePlatform);
    void jumpStartHog();
    void fastFallStartHog();
    void deathByWaterAnimal();

    // The swimming ape's handlers (also the turtle's, but for its own step).
    void updateUpperLimit(float dt);
    void updateLowerLimit(float dt);
    void updateVelocityWater(float dt);
    void updateFastFallWater(float dt);
    void jumpStartWater();
    void fastFallStartWater();
    // The turtle's step: its state rhythm sets the speed.
    void updateVelocityTurtle(float dt);
    // The toucan's handlers.
    void updateVelocityToucan(float dt);
    void hitPlatformToucan(bool isBreakablePlatform);
    void jumpStartToucan();
    // The snake's handlers.
    void updateVelocitySnake(float dt);
    void jumpStartSnake();
    void fastFallStartSnake();
    void startFallSnake();
    void endFallSnake(bool isBreakablePlatform);

    // What profiles written elsewhere work with.
    Game& game() const;
    MainCharacter& mainCharacter() const { return *_mainChac; }
    MoveControllerSlots& slots() const;
    const MoveControllerLinks& links() const;
    VelocityEvent onUpdateVelocity;
    [[nodiscard]] engine::Subscription addVelocityHandler(std::function<void(float)> handler) {
        return onUpdateVelocity.subscribe(std::move(handler));
    }
    void removeVelocityHandler(engine::Subscription& subscription);
    engine::Animator* animator() const { return _animator; }
    void setState(PlayerStates state) { _state = state; }
    engine::Vec2& velocity() { return _velocity; }
    engine::Vec2& impulse() { return _impulse; }
    void setPosition(engine::Vec2 p) { _position = p; }
    void setGravity(float g) { _gravity = g; }
    void setJumpStrength(float s) { _jumpStrength = s; }
    void setFalling(bool value) { _isFalling = value; }
    void setTouchingPlatformTimer(float t) { _isTouchingPlatformTimer = t; }
    void setOnGround(bool value) { _isOnGround = value; }
    void setAnimTrigger(std::int32_t hash) const;
    void resetAnimTrigger(std::int32_t hash) const;
    void setAnimBool(std::int32_t hash, bool value) const;
    void setAnimInteger(std::int32_t hash, int value) const;
    void playFastSound(std::string_view sound) const;
    void playCharacterSound(std::string_view clip) const;

  private:
    void updateVelocity(float dt);
    void setBody(const ApeBody& b);
    bool normalFastFall();
    void updateTackle(float dt);
    void comsumePowerDash(float dt);
    void endRunningDash();
    void enterCave();
    void enterWater();
    void jumpOutOfWater();
    void updateWaterSplash(float dt);
    void updateOutOfWater(float dt);
    void updateInStream(float dt);
    void updateCheeta(float dt);
    void waterHit(std::int32_t animTrigger);
    void advanceSnakeAnim();
    void dropModeHandlers();
    void updateSwitchAreaVelocity(float dt);
    void updateBurning(float dt);
    void endFallTrip(bool isBreakablePlatform);
    void updateTripDeathEnd(float dt);
    void endFallTripFinal(bool isBreakablePlatform);
    void subscribeGestures(GestureSet gestures);
    void unsubscribeGestures();
    void setGestures(GestureSet gestures);
    void clearProfileSlots();
    void setPowerDashBar(float value) const;
    void placeTransform();
    bool isPaused() const;
    int glideLevel() const;

    // Links.
    engine::Animator* _animator = nullptr;
    engine::SceneObject* _object;
    MainCharacter* _mainChac;

    // Kinematics.
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    engine::Vec2 _impulse;
    float _gravity = ConstantsMR::WORLD_GRAVITY;
    float _desiredHorizontalVelocity = ConstantsMR::INITIAL_VELOCITY;
    float _jumpStrength = ConstantsMR::JUMP_STRENGTH;

    // Move state.
    PlayerStates _state = PlayerStates::Run;
    bool _isFalling = false;
    bool _isGliding = false;
    bool _isTouching = false;
    bool _jumpNextFrame = false;
    bool _isJumpingToSafety = false;
    bool _isOnGround = false;
    bool _playerStopped = false;
    bool _defaultTackle = true;
    bool _ended = false;

    // Timers.
    float _isTouchingPlatformTimer = 0.0f;
    float _tackleStartTimer = 0.0f;
    float _tackleTimer = 0.0f;
    float _tackleExtraTimer = 0.0f;
    float _ignoreInputTimer = 0.0f;
    float _gameOverAfterTime = 0.0f;
    float _timeToResetAcceleration = 0.0f;
    float _ropeTimer = 0.0f;
    bool _ropeBananaPrize = false;
    Rope* _rope = nullptr;  // the liana the ape hangs on (pooled, never destroyed in a run)
    float _ropeLength = 0.0f;
    engine::Vec2 _ropePos;
    float _ropeAngle = 0.0f;

    float _tackleVelocityFactor = ConstantsMR::TACKLE_VELOCITY_FACTOR;

    // Platforms.
    float _groundHeight = 0.0f;
    float _lastGroundHeight = 0.0f;
    int _currentPlatformHeight = 0;
    int _fastFallPlatformHeight = 0;
    std::array<float, FRAMES_TO_SAVE> _lastHeight{};
    int _lastFramePosition = 0;
    float _currentUpperLimit = 0.0f;

    // Swimming.
    int _tappingCount = 0;
    bool _isSwimming = false;
    float _blockingAnimationsWaterTimer = 0.0f;
    bool _fastFallWater = false;
    float _fastFallWaterTimer = 0.0f;
    bool _releaseJellyfish = false;

    // Stream.
    float _onStreamTime = 0.0f;
    bool _onStream = false;
    float _extraVelocityOnStream = 0.0f;
    float _streamPositionY = 0.0f;

    // Turtle.
    float _turtleStateTimer = 0.0f;
    int _turtleState = 0;
    bool _turtleFrightenedMode = false;

    // Cheetah.
    float _remainingCheetaBoost = 0.0f;
    float _cheetaMetersLimit = 0.0f;
    float _cheetaBoostExtraTime = 0.0f;
    bool _isOnCheetaTackle = false;
    bool _cheetaExtraTimeRunning = false;

    // Snake.
    int _snakeRandomAnim = 0;

    // Water and death.
    int _framesInWater = 0;
    int _waterBouncesRemaining = 0;
    bool _tripJumpAgain = true;
    float _tripEndTimer = 0.0f;
    float _tripEndExtraTimer = 0.0f;
    bool _checkTripEndExtraTimer = false;

    // Temporary slowdown.
    float _switchAreaVelocityTime = 10.0f;
    float _switchAreaVelocityReduction = 0.5f;
    float _switchAreaVelocityTimer = 0.0f;

    // Handlers this controller added to onUpdateVelocity.
    engine::Subscription _updateTackleToken;
    engine::Subscription _consumePowerDashToken;
    engine::Subscription _switchAreaVelocityToken;
    engine::Subscription _burningToken;
    engine::Subscription _streamToken;
    engine::Subscription _waterSplashToken;
    engine::Subscription _outOfWaterToken;
    engine::Subscription _cheetaToken;

    // Gesture subscriptions.
    engine::Subscription _tapToken;
    engine::Subscription _pressToken;
    engine::Subscription _releaseToken;
    engine::Subscription _swipeDownToken;
    engine::Subscription _swipeRightToken;
    // The profile's handlers in the main character's slots: they go with this controller,
    // also when it ends in the middle of a firing.
    engine::Subscription _startFallToken;
    engine::Subscription _endFallToken;
    engine::Subscription _startJumpToken;
    engine::Subscription _startFastFallToken;
    engine::Subscription _startDashToken;
    engine::Subscription _deathByWaterToken;
};

}  // namespace mr
