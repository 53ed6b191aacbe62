/*
 * Moves the ape through a run, from the position and speed of one step to the game over. A
 * character profile fills the slots kept on MainCharacter, and input gestures, contacts and area
 * changes then alter the state. On each unstopped step, update() lets ApeMotion change a copy of
 * the motion fields, writes it back, and fires the slots whose handlers answer a fall or drowning.
 * Handlers on onUpdateVelocity come after ApeMotion's speed step, which is how a dash, a liana or
 * a slowdown overrides it. Slots outlive a controller, so end() has to unhook it.
 */
#include "game/player/MoveController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/Rope.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ShopManager.h"
#include "game/world/Area.h"

namespace mr {

namespace {

constexpr float kPi = 3.14159265f;

constexpr float HARD_LANDING_SHAKE_STRENGTH = 0.5f;
constexpr float HARD_LANDING_SHAKE_DURATION = 0.133333f;
// A trip death hops with the first impulse, bounces once with the weaker second one, then slides
// to a stop.
constexpr float TRIP_IMPULSE = 7.2f;
constexpr float TRIP_BOUNCE_IMPULSE = 5.4f;
constexpr float TRIP_SLIDE_TIME = 0.7f;
// Speed kept per sixtieth of a second of the slide. Over 0.7 s that is 0.9 to the power 42, about
// 1.2 percent, before the slide's end sets the speed to zero.
constexpr float TRIP_SLIDE_DAMPING = 0.9f;
constexpr float TRIP_EXTRA_TIME = 1.0f;
constexpr float WATER_BOUNCE_FACTOR = 1.6f;

// Assigns a profile's single handler to a slot (an empty handler leaves it empty).
void assign(engine::Event<>& slot, const CharacterProfile::Handler& handler, MoveController& mc,
            engine::Subscription& owner) {
    // The slot is emptied first, so a profile without this handler does not inherit the one of the
    // profile before it.
    slot.clear();
    owner.reset();
    if (handler) {
        // The handler is copied into the closure, but the controller is held by reference, so the
        // subscription must end before the controller does.
        owner = slot.subscribe([handler, &mc] { handler(mc); });
    }
}

}  // namespace

// Takes the starting place from the scene object and the starting speed from the constants. No
// profile handler or gesture is hooked up here; that waits for a changeTo call.
MoveController::MoveController(MainCharacter& mainChac, engine::SceneObject& object)
    : _object(&object), _mainChac(&mainChac) {
    _lastHeight.fill(0.0f);
    _tripJumpAgain = true;
    _switchAreaVelocityReduction = 0.5f;
    _switchAreaVelocityTime = 10.0f;
    _desiredHorizontalVelocity = ConstantsMR::INITIAL_VELOCITY;
    _position = object.position().xy();
    _velocity = {ConstantsMR::INITIAL_VELOCITY, 0.0f};
    _impulse = {};
    _gravity = ConstantsMR::WORLD_GRAVITY;
    const auto* logic = game().find<GameLogic>();
    // The ground line is the area's vertical offset plus a fixed height; without a GameLogic the
    // offset counts as zero.
    _groundHeight = (logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT;
    _lastGroundHeight = _groundHeight;
    _currentUpperLimit = 0.0f;
}

// The slots hold closures that point at this controller, so they are emptied before it goes.
// MainCharacter declares its slots and links ahead of the controller, so both still exist when its
// members are destroyed in reverse order.
MoveController::~MoveController() {
    if (!_ended) {
        end();
    }
}

Game& MoveController::game() const {
    return _mainChac->game();
}

MoveControllerSlots& MoveController::slots() const {
    return _mainChac->slots;
}

const MoveControllerLinks& MoveController::links() const {
    return _mainChac->links;
}

// ---------------------------------------------------------------------------------------
// Profiles

bool MoveController::changeTo(CharacterProfileId id, engine::Animator* animator) {
    // The lookup comes before any change, so an unknown profile answers false and leaves the
    // running one as it was. On success, position, speed and state carry over unless the profile's
    // own settings change them.
    const CharacterProfile* profile = _mainChac->profiles().find(id);
    if (!profile) {
        game().log().line(std::string("MoveController: no character profile ") +
                          characterProfileName(id) + " in this build");
        return false;
    }
    _ended = false;
    _animator = animator;
    MoveControllerSlots& s = slots();
    // Temporary handlers of a dash, slowdown or cave exit go together with the old profile's, and
    // their tokens are dropped with them. Otherwise a token could still look active and keep its
    // handler from being added again.
    onUpdateVelocity.clear();
    _updateTackleToken.reset();
    _consumePowerDashToken.reset();
    _switchAreaVelocityToken.reset();
    _burningToken.reset();
    for (const auto& handler : profile->onUpdateVelocity) {
        onUpdateVelocity.add([this, handler](float dt) { handler(*this, dt); });
    }
    assign(s.onStartFall, profile->onStartFall, *this, _startFallToken);
    // This slot passes on whether the surface is breakable, so it cannot go through the assign
    // helper, which serves handlers without an argument.
    s.onEndFall.clear();
    _endFallToken.reset();
    if (profile->onEndFall) {
        _endFallToken = s.onEndFall.subscribe(
            [this, h = profile->onEndFall](bool breakable) { h(*this, breakable); });
    }
    assign(s.onStartJump, profile->onStartJump, *this, _startJumpToken);
    assign(s.onStartFastFall, profile->onStartFastFall, *this, _startFastFallToken);
    assign(s.onStartDash, profile->onStartDash, *this, _startDashToken);
    assign(s.onDeathByWater, profile->onDeathByWater, *this, _deathByWaterToken);
    // Settings run once the slots are filled and before input is connected, so no gesture can
    // reach a half-configured profile.
    if (profile->settings) {
        profile->settings(*this);
    }
    // Keeps a copy of the profile's gesture set, so input can be turned off and on again through
    // the slot without looking the profile up.
    s.onInput = [this, gestures = profile->gestures](bool add) {
        if (add) {
            subscribeGestures(gestures);
        } else {
            unsubscribeGestures();
        }
    };
    s.onInput(true);
    return true;
}

bool MoveController::changeToDefaultCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Default, animator);
}
bool MoveController::changeToHogCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Hog, animator);
}
bool MoveController::changeToToucanCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Toucan, animator);
}
bool MoveController::changeToWaterCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Water, animator);
}
bool MoveController::changeToTurtleCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Turtle, animator);
}
bool MoveController::changeToSnakeCharacter(engine::Animator* animator) {
    return changeTo(CharacterProfileId::Snake, animator);
}

// Empties the slots that a profile fills. The glide and dash-end slots, onStartGlide, onEndGlide
// and onEndTackle, are left alone, so their subscribers last across profiles.
void MoveController::clearProfileSlots() {
    MoveControllerSlots& s = slots();
    s.onStartFall.clear();
    s.onEndFall.clear();
    s.onStartJump.clear();
    s.onStartFastFall.clear();
    s.onStartDash.clear();
    s.onDeathByWater.clear();
}

// Detaches the controller from the slots, the input and the HUD. Position, speed and state keep
// their last values, while gravity, contact, rope and dash values are cleared.
void MoveController::end() {
    MoveControllerSlots& s = slots();
    if (s.onInput) {
        s.onInput(false);
    }
    s.onInput = nullptr;
    unsubscribeGestures();
    // The HUD is told directly instead of through endTackle(), which would put the ape in the Jump
    // state and turn gravity back on.
    if (_tackleTimer > 0.0f && links().hudOnTackleEnd) {
        links().hudOnTackleEnd();
    }
    _tackleTimer = 0.0f;
    _tackleExtraTimer = 0.0f;
    _tackleStartTimer = 0.0f;
    onUpdateVelocity.clear();
    _updateTackleToken.reset();
    _consumePowerDashToken.reset();
    _switchAreaVelocityToken.reset();
    _burningToken.reset();
    clearProfileSlots();
    _gravity = 0.0f;
    _isOnGround = false;
    _isTouching = false;
    _jumpNextFrame = false;
    _ropeBananaPrize = false;
    _ropeTimer = 0.0f;
    _rope = nullptr;
    _framesInWater = 0;
    // Keeps the destructor from running this a second time; a successful changeTo clears it again.
    _ended = true;
}

// ---------------------------------------------------------------------------------------
// Gestures

void MoveController::subscribeGestures(GestureSet gestures) {
    // Dropping the old tokens first means that a repeated call cannot make one tap jump twice.
    // Without an InputManager the ape simply gets no gestures.
    unsubscribeGestures();
    auto* input = game().find<InputManager>();
    if (!input) {
        return;
    }
    if (gestures & GestureJump) {
        _tapToken = input->onTapEvent.subscribe([this](engine::Vec2 p) { jumpAction(p); });
    }
    // Press and release are taken together, because the glide needs the release to clear the touch
    // flag that the press has set.
    if (gestures & GestureGlide) {
        _pressToken =
            input->onPressEvent.subscribe([this](engine::Vec2 p) { startTouchAction(p); });
        _releaseToken = input->onReleaseEvent.subscribe([this] { endTouchAction(); });
    }
    if (gestures & GestureFastFall) {
        // The swipe handlers return whether the swipe was used, unlike those for tap, press and
        // release.
        _swipeDownToken = input->onSwipeEventDown.subscribe([this] { return fastFallAction(); });
    }
    if (gestures & GestureDash) {
        _swipeRightToken = input->onSwipeEventRight.subscribe([this] { return dashAction(); });
    }
}

void MoveController::unsubscribeGestures() {
    _tapToken.reset();
    _pressToken.reset();
    _releaseToken.reset();
    _swipeDownToken.reset();
    _swipeRightToken.reset();
}

// Replaces the whole gesture set for now. The profile's set stays stored in the onInput slot, and
// calling that with true brings it back.
void MoveController::setGestures(GestureSet gestures) {
    unsubscribeGestures();
    subscribeGestures(gestures);
}

// The helpers from here to addDash install fixed sets, not changes to the current one. This one
// leaves just the jump, even if a dash was possible before.
void MoveController::addJumpInput() {
    setGestures(GestureJump);
}
void MoveController::addFastFall() {
    setGestures(GestureJump | GestureFastFall);
}
void MoveController::addGlide() {
    setGestures(GestureJump | GestureFastFall | GestureGlide);
}
// Jump, fast fall and glide are on afterwards whatever was on before, so the result is the same as
// that of addGlide.
void MoveController::removeDash() {
    setGestures(GestureJump | GestureFastFall | GestureGlide);
}
void MoveController::addDash() {
    setGestures(GestureJump | GestureFastFall | GestureGlide | GestureDash);
}

// ---------------------------------------------------------------------------------------
// Helpers

bool MoveController::isPaused() const {
    // Without a GameLogic the game counts as not paused, so gestures still work.
    const auto* logic = game().find<GameLogic>();
    return logic && logic->isPaused();
}

int MoveController::glideLevel() const {
    const auto* shop = game().find<ShopManager>();
    return shop ? shop->getItemLevel(ShopItems::Glide) : 0;
}

// Like the other animator helpers, does nothing for a figure without an animator, so the movement
// code can call it unconditionally.
void MoveController::setAnimTrigger(std::int32_t hash) const {
    if (_animator) {
        _animator->setTrigger(hash);
    }
}
void MoveController::resetAnimTrigger(std::int32_t hash) const {
    if (_animator) {
        _animator->resetTrigger(hash);
    }
}
void MoveController::setAnimBool(std::int32_t hash, bool value) const {
    if (_animator) {
        _animator->setBool(hash, value);
    }
}
void MoveController::setAnimInteger(std::int32_t hash, int value) const {
    if (_animator) {
        _animator->setInteger(hash, value);
    }
}
void MoveController::playFastSound(std::string_view sound) const {
    if (links().playFastSound) {
        links().playFastSound(sound);
    }
}
void MoveController::playCharacterSound(std::string_view clip) const {
    if (links().playCharacterSound) {
        links().playCharacterSound(clip);
    }
}

void MoveController::setPowerDashBar(float value) const {
    if (auto* powerups = game().find<PowerupManager>()) {
        powerups->setPowerDashValue(value);
    }
}

void MoveController::placeTransform() {
    _object->setPosition({_position.x, _position.y, 0.0f});
}

// Releasing the token is what takes the handler off onUpdateVelocity, and it lets the active()
// tests elsewhere add a new one later.
void MoveController::removeVelocityHandler(engine::Subscription& subscription) {
    subscription.reset();
}

// Covers the dash, a short time after it and a jump to safety. The extra timer keeps counting
// below zero, hence the comparison instead of a test for zero.
bool MoveController::isInvincible() const {
    return _state == PlayerStates::Tackle || _tackleExtraTimer > 0.0f || _isJumpingToSafety;
}

// ---------------------------------------------------------------------------------------
// The step

bool MoveController::update(float dt) {
    // Counted before the stop test below, because die() stops the ape and starts this delay
    // together. After that test it would never run out.
    if (_gameOverAfterTime > 0.0f) {
        _gameOverAfterTime -= dt;
        if (_gameOverAfterTime <= 0.0f) {
            if (auto* logic = game().find<GameLogic>()) {
                logic->GameOver();
            }
        }
    }
    // A stopped ape gets no physics step and its transform is not touched; false tells the caller
    // that no step was made.
    if (_playerStopped) {
        if (links().setRunningFeetLoop) {
            links().setRunningFeetLoop(false);
        }
        return false;
    }
    // Speed comes before position, so the position step already uses what the velocity handlers
    // wrote.
    updateVelocity(dt);
    // These timers run on below zero without a clamp, so code reading them must ask whether they
    // are above zero.
    _tackleExtraTimer -= dt;
    _timeToResetAcceleration -= dt;
    _ignoreInputTimer -= dt;
    // The prize is paid when the timer runs out, not at the jump itself. A dash made within that
    // time cancels it in startTackle().
    if (_ropeTimer > 0.0f) {
        _ropeTimer -= dt;
        if (_ropeTimer <= 0.0f && _ropeBananaPrize) {
            // The liana's prize: a burst of bananas from just above the ape.
            if (links().setBananaCreator) {
                links().setBananaCreator(8, 0.03f, {_position.x, _position.y + 0.7f}, _velocity,
                                         _gravity);
            }
            _ropeBananaPrize = false;
        }
    }
    // Read before the position step and its callbacks, so the footstep loop follows the state the
    // step began with, even if a fall or drowning changes it.
    const PlayerStates s = _state;
    ApeBody b = body();
    const ApeMoved moved = ApeMotion::stepPosition(b, _groundHeight, dt);
    // Written back before a slot fires. Handlers then see the new position, and what they change
    // is not overwritten by the older copy.
    setBody(b);
    if (moved.ranOffPlatform) {
        slots().onStartFall.fire();
    }
    if (links().setRunningFeetLoop) {
        links().setRunningFeetLoop(s == PlayerStates::Run);
    }
    if (moved.drowning) {
        slots().onDeathByWater.fire();
    }
    // Gives a tap that came too early a single retry. Passing false keeps it from being stored
    // again: if the ape landed since the tap it jumps now, else the tap is lost.
    if (_jumpNextFrame) {
        jumpAction(false);
        _jumpNextFrame = false;
    }
    // Placed after the callbacks, since they may have moved the ape, as the water bounce does.
    placeTransform();
    // Taken last from the final height, with a margin of 0.1 above it. A later fast fall copies
    // this level as its starting platform.
    _currentPlatformHeight = ApeMotion::platformLevel(_position.y + 0.1f, _groundHeight);
    return true;
}

// The start of a fall is announced before the velocity handlers run. Those have the last word: a
// dash can still zero the vertical speed that gravity has just changed.
void MoveController::updateVelocity(float dt) {
    ApeBody b = body();
    const bool startsFalling = ApeMotion::stepVelocity(b, dt);
    setBody(b);
    if (startsFalling) {
        slots().onStartFall.fire();
    }
    onUpdateVelocity.fire(dt);
}

// Copies the motion fields into the plain value that ApeMotion works on. It must list the same
// fields as setBody(), or a change made by ApeMotion would be lost.
ApeBody MoveController::body() const {
    ApeBody b;
    b.position = _position;
    b.velocity = _velocity;
    b.impulse = _impulse;
    b.gravity = _gravity;
    b.desiredVelocity = _desiredHorizontalVelocity;
    b.touchingPlatformTimer = _isTouchingPlatformTimer;
    b.tackleTimer = _tackleTimer;
    b.state = _state;
    b.falling = _isFalling;
    b.fastFallPlatformHeight = _fastFallPlatformHeight;
    b.lastHeight = _lastHeight;
    b.lastHeightIndex = _lastFramePosition;
    b.framesInWater = _framesInWater;
    return b;
}

// Overwrites the listed fields as a whole. No slot may fire between body() and this call, or the
// changes its handlers make would be undone.
void MoveController::setBody(const ApeBody& b) {
    _position = b.position;
    _velocity = b.velocity;
    _impulse = b.impulse;
    _gravity = b.gravity;
    _desiredHorizontalVelocity = b.desiredVelocity;
    _isTouchingPlatformTimer = b.touchingPlatformTimer;
    _tackleTimer = b.tackleTimer;
    _state = b.state;
    _isFalling = b.falling;
    _fastFallPlatformHeight = b.fastFallPlatformHeight;
    _lastHeight = b.lastHeight;
    _lastFramePosition = b.lastHeightIndex;
    _framesInWater = b.framesInWater;
}

// ---------------------------------------------------------------------------------------
// Jumping

void MoveController::jumpAction(engine::Vec2 fingerPos) {
    // A tap on the UI belongs to a button, so it must not also make the ape jump.
    if (isPaused() || _ignoreInputTimer > 0.0f || game().input().isOverUI(fingerPos)) {
        return;
    }
    jumpAction(true);
}

void MoveController::jumpAction(bool tryJumpAgain) {
    switch (_state) {
        // Jumps from these two states are counted in the statistics; those from a liana or in
        // water are not.
        case PlayerStates::Run:
        case PlayerStates::Fly:
            if (auto* stats = game().find<GameStats>()) {
                stats->addValue(Stats::JUMPS_PLAYER, 1);
            }
            jump(_jumpStrength);
            break;
        case PlayerStates::Rope:
            // Letting go comes first because it sets the forward speed and brings gravity back;
            // jump() then adds the upward impulse.
            jumpFromRope();
            jump(_jumpStrength);
            break;
        case PlayerStates::Swim:
            jump(_jumpStrength);
            break;
        // No jump is possible in these states. A player's tap is remembered for the next step,
        // while the retry from update() passes false and so clears it.
        case PlayerStates::Jump:
        case PlayerStates::Tackle:
        case PlayerStates::FastFall:
        case PlayerStates::Dead:
            _jumpNextFrame = tryJumpAgain;
            break;
    }
}

// Sets up the take-off but does not change the state: that is up to the onStartJump handler.
// Zeroing the platform timer lets go of the surface, so the ape is free to rise.
void MoveController::jump(float strength) {
    _impulse.y = strength;
    _isTouchingPlatformTimer = 0.0f;
    _fastFallPlatformHeight = 0;
    _isFalling = false;
    _isGliding = false;
    slots().onStartJump.fire();
}

void MoveController::jumpStartDefault() {
    // The impulse becomes the whole take-off speed.
    _velocity.y = 0.0f;
    playFastSound("Jump");
    // From here on, taps are held for the next step instead of starting a second jump in the air.
    _state = PlayerStates::Jump;
    setAnimTrigger(JumpTrigger);
    setAnimBool(GlideFlag, false);
    setAnimBool(OnPlatformFlag, false);
    setAnimBool(FallFlag, false);
}

// Answers the impulse given, or zero if a dash or death refuses the jump. A factor of 1.6 gives
// 1.6 times the normal jump strength.
float MoveController::forceJump(float normalFactor, float fastFallFactor) {
    if (_state == PlayerStates::Tackle || _state == PlayerStates::Dead) {
        return 0.0f;
    }
    // Chosen before onStartJump fires, because its handler usually moves the state away from
    // FastFall.
    const float factor = _state == PlayerStates::FastFall ? fastFallFactor : normalFactor;
    _velocity.y = 0.0f;
    _isTouchingPlatformTimer = 0.0f;
    _fastFallPlatformHeight = 0;
    _isFalling = false;
    _isGliding = false;
    _impulse.y = factor * ConstantsMR::JUMP_STRENGTH;
    slots().onStartJump.fire();
    // A glide or a liana leaves gravity at zero, and without this the ape would keep rising.
    _gravity = ConstantsMR::WORLD_GRAVITY;
    _isJumpingToSafety = false;
    return _impulse.y;
}

void MoveController::forceHeight(float height) {
    if (_state != PlayerStates::Dead) {
        _position.y = height;
    }
}

// ---------------------------------------------------------------------------------------
// Gliding

void MoveController::startTouchAction(engine::Vec2) {
    if (isPaused()) {
        return;
    }
    // Remembered even if no glide can start yet. A finger held down while the ape still rises then
    // opens the glide when the fall begins.
    _isTouching = true;
    if ((_state == PlayerStates::Jump || _state == PlayerStates::FastFall) && _isFalling &&
        !_isJumpingToSafety) {
        setGliding(true);
    }
}

// Not blocked by a pause, unlike the press, so lifting the finger during one does not leave the
// touch flag set.
void MoveController::endTouchAction() {
    _isTouching = false;
    if (_isGliding) {
        setGliding(false);
    }
}

void MoveController::startFallDefault() {
    setAnimBool(FallFlag, true);
    // Picks up a finger that was already down at the top of the jump. A jump to safety never turns
    // into a glide here.
    if (_isTouching && _state == PlayerStates::Jump && !_isJumpingToSafety) {
        setGliding(true);
    }
    setAnimBool(OnPlatformFlag, false);
}

// Turning the glide off also fires onEndGlide when none was running, and restores gravity in the
// Jump and FastFall states. Callers must therefore mind whether they change the state before or
// after this call.
void MoveController::setGliding(bool value) {
    _isGliding = value;
    if (_animator && _animator->isActiveAndEnabled()) {
        _animator->setBool(GlideFlag, value);
    }
    if (value) {
        // With no gravity the sink speed stays constant; how fast it is depends on the glide level
        // bought in the shop.
        _gravity = 0.0f;
        _velocity.y = ApeMotion::glideSink(glideLevel());
        slots().onStartGlide.fire();
    } else {
        // On a liana, in a dash or after death gravity is set by other code, so ending the glide
        // leaves it alone.
        if (_state == PlayerStates::Jump || _state == PlayerStates::FastFall) {
            _gravity = ConstantsMR::WORLD_GRAVITY;
        }
        slots().onEndGlide.fire();
    }
}

// ---------------------------------------------------------------------------------------
// Fast fall

bool MoveController::fastFallAction() {
    if (isPaused() || _ignoreInputTimer > 0.0f) {
        return false;
    }
    if (_state == PlayerStates::Tackle || _state == PlayerStates::FastFall ||
        _state == PlayerStates::Dead) {
        return false;
    }
    // The state change happens before the slot fires, so its handlers already see FastFall, or
    // still Swim after a dive.
    if (!normalFastFall()) {
        return false;
    }
    slots().onStartFastFall.fire();
    return true;
}

bool MoveController::normalFastFall() {
    // The state stays Swim, and the height test below does not apply. For 0.16 s, nearly ten steps
    // at 60 per second, taps and swipes are ignored.
    if (_state == PlayerStates::Swim) {
        // A dive.
        _velocity.y = 0.0f;
        _impulse.y = FAST_FALL_IMPULSE;
        _ignoreInputTimer = 0.16f;
        return true;
    }
    // Too close to the ground there is no room to fall, so the swipe is refused and nothing
    // changes.
    if (_position.y < _groundHeight + ConstantsMR::FAST_FALL_MIN_HEIGHT) {
        return false;
    }
    if (_state == PlayerStates::Rope) {
        jumpFromRope();
    }
    _fastFallPlatformHeight = _currentPlatformHeight;
    _state = PlayerStates::FastFall;
    _impulse.y = FAST_FALL_IMPULSE;
    _gravity = ConstantsMR::WORLD_GRAVITY;
    // Otherwise a tap held from before the swipe could throw the ape up again if it landed before
    // the next step.
    _jumpNextFrame = false;
    _mainChac->setInvulnerable();
    return true;
}

void MoveController::fastFallStartDefault() {
    setAnimTrigger(DownTrigger);
    setGliding(false);
    setAnimBool(OnPlatformFlag, false);
    playFastSound("SwipeDown");
}

// ---------------------------------------------------------------------------------------
// Power dash

bool MoveController::dashAction() {
    if (isPaused() || _ignoreInputTimer > 0.0f) {
        return false;
    }
    if (_state == PlayerStates::Tackle || _state == PlayerStates::Fly ||
        _state == PlayerStates::Swim || _state == PlayerStates::Dead) {
        return false;
    }
    // False also comes back from a liana dash, which has begun but goes up into the treetop.
    // onStartDash stays silent then and the swipe is reported as unused.
    if (!startTackle()) {
        return false;
    }
    slots().onStartDash.fire();
    return true;
}

bool MoveController::startTackle() {
    // A new dash must wait until the last one and its extra time are both over.
    if (_tackleTimer > 0.0f || _tackleExtraTimer > 0.0f) {
        return false;
    }
    auto* powerups = game().find<PowerupManager>();
    if (!powerups || !powerups->isPowerDashReady()) {
        return false;
    }
    // A slowdown still running would keep writing its own forward speed and work against the dash,
    // so it ends here, for the wave as well.
    if (_switchAreaVelocityTimer > 0.0f) {
        _switchAreaVelocityTimer = 0.0f;
        removeVelocityHandler(_switchAreaVelocityToken);
        if (links().setWaveSlowdownTimer) {
            links().setWaveSlowdownTimer(0.0f);
        }
    }
    playCharacterSound("powerDash");
    if (links().hudOnTackleStart) {
        links().hudOnTackleStart();
    }
    _tackleTimer = ConstantsMR::TACKLE_TIME;

    // Counts as a liana dash both while hanging and for ROPE_TIMER seconds after letting go, so a
    // slightly late swipe still leads to the treetop.
    bool lianaDash = false;
    if (_state == PlayerStates::Rope) {
        endRope();
        _ropeTimer = ROPE_TIMER;
        lianaDash = true;
    } else if (_ropeTimer > 0.0f) {
        lianaDash = true;
    }
    if (lianaDash) {
        // Up into the treetop: the area switch throws the ape up; the bar drains meanwhile.
        _consumePowerDashToken = addVelocityHandler([this](float dt) { comsumePowerDash(dt); });
        // Tells endTackle() to leave state, gravity and animation alone, because the throw into
        // the treetop controls them.
        _defaultTackle = false;
        if (auto* logic = game().find<GameLogic>()) {
            logic->switchArea(eArea::TREE_TOP);
        }
        _ropeBananaPrize = false;
        _ropeTimer = 0.0f;
        return false;
    }

    _tackleStartTimer = ConstantsMR::TACKLE_START_TIME;
    setAnimBool(TackleFlag, true);
    setAnimTrigger(StartTackleTrigger);
    // The dash flies level; endTackle() turns gravity back on.
    _gravity = 0.0f;
    _state = PlayerStates::Tackle;
    // Back to where the ape was two steps before the swipe was recognised (the finger
    // that started the swipe has already made it jump).
    _position.y = _lastHeight[static_cast<std::size_t>((_lastFramePosition + 1) % FRAMES_TO_SAVE)];
    _velocity.y = 0.0f;
    _isFalling = false;
    _tackleVelocityFactor = ConstantsMR::TACKLE_VELOCITY_FACTOR;
    _updateTackleToken = addVelocityHandler([this](float dt) { updateTackle(dt); });
    _defaultTackle = true;
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(Stats::USED_POWER_DASHES, 1);
    }
    return true;
}

void MoveController::dashStartDefault() {
    setAnimBool(FallFlag, true);
    // Nothing may be placed unseen into the dash's path.
    if (links().clearOffscreenScenes) {
        links().clearOffscreenScenes(0, 0);
    }
    setAnimBool(OnPlatformFlag, false);
}

// Zeroes the vertical speed again on each step, so whatever the speed step added cannot bend the
// path.
void MoveController::updateTackle(float dt) {
    _velocity.y = 0.0f;
    _tackleTimer -= dt;
    if (_tackleTimer <= 0.0f) {
        endTackle();
        return;
    }
    // The bar shows the share of the dash that is left: halfway through it stands at 0.5.
    setPowerDashBar(_tackleTimer / ConstantsMR::TACKLE_TIME);
    // The wind-up leaves the forward speed as it is. Both timers run together, so it uses up part
    // of the dash time instead of adding to it.
    if (_tackleStartTimer > 0.0f) {
        _tackleStartTimer -= dt;
    } else {
        _velocity.x = _desiredHorizontalVelocity * _tackleVelocityFactor;
    }
}

// Drains the bar like updateTackle() but never touches the speed, since the ape is on its way up
// to the treetop.
void MoveController::comsumePowerDash(float dt) {
    _tackleTimer -= dt;
    if (_tackleTimer <= 0.0f) {
        endTackle();
        return;
    }
    setPowerDashBar(_tackleTimer / ConstantsMR::TACKLE_TIME);
}

void MoveController::endTackle() {
    setPowerDashBar(0.0f);
    if (links().hudOnTackleEnd) {
        links().hudOnTackleEnd();
    }
    if (!_defaultTackle) {
        removeVelocityHandler(_consumePowerDashToken);
        return;
    }
    setAnimBool(TackleFlag, false);
    _gravity = ConstantsMR::WORLD_GRAVITY;
    // The ape goes on as if in a jump, so it falls from where the dash ended and lands in the
    // usual way.
    _state = PlayerStates::Jump;
    _tackleTimer = 0.0f;
    // Keeps the ape invincible a little longer and holds back the next dash.
    _tackleExtraTimer = ConstantsMR::TACKLE_EXTRA_TIME;
    removeVelocityHandler(_updateTackleToken);
    slots().onEndTackle.fire();
}

// Called before a change of state such as a death or the cave entrance. Ending the dash later
// would set the state back to Jump.
void MoveController::endRunningDash() {
    if (_tackleTimer > 0.0f) {
        endTackle();
    }
}

// Works from the wanted speed, not the current one, so repeated hits do not add up: at a wanted
// speed of 10, a slow of 0.8 gives 8 however often it is called.
void MoveController::slowVelocity(float slow) {
    if (!isInvincible()) {
        _velocity.x = _desiredHorizontalVelocity * slow;
    }
}

// ---------------------------------------------------------------------------------------
// Liana

void MoveController::startRope(Rope& rope) {
    if (_state == PlayerStates::Tackle) {
        return;
    }
    setAnimBool(VineFlag, true);
    _rope = &rope;
    _gravity = 0.0f;
    _velocity.y = 0.0f;
    _state = PlayerStates::Rope;
    _isFalling = false;
    _ropePos = rope.getPos();
    const engine::Vec2 away = _position - _ropePos;
    const float distance = std::sqrt(away.x * away.x + away.y * away.y);
    // Keeps the swing radius within its limits, wherever along the liana the ape touched it.
    _ropeLength = std::clamp(distance, MIN_ROPE_DISTANCE, MAX_ROPE_DISTANCE);
    // At the hanging point itself there is no direction to scale, and the division below would be
    // by zero.
    if (distance < 0.00001f) {
        _position = _ropePos;
    } else {
        // Moves the ape along the same line onto the swing circle. An offset of (3, -4) is 5 long;
        // with the radius limited to 4 it becomes (2.4, -3.2).
        _position = _ropePos + away * (_ropeLength / distance);
    }
    // In degrees from straight down, positive ahead of the hanging point: an offset of (1, -1)
    // gives 45.
    _ropeAngle = std::atan2(_position.x - _ropePos.x, _ropePos.y - _position.y) * 180.0f / kPi;
    setAnimBool(FallFlag, false);
    rope.setRopeAngle(_ropeAngle);
    // Comes after the state is set to Rope, so ending the glide does not bring gravity back while
    // the ape hangs.
    setGliding(false);
}

void MoveController::jumpFromRope() {
    endRope();
    // endRope() leaves the angle untouched, so it can still be judged here. With a wanted speed of
    // 10, the boost range gives 20 and an earlier release 6; past the range the current speed
    // stays.
    if (_ropeAngle >= ROPE_BOOST_MIN_ANGLE && _ropeAngle <= ROPE_BOOST_MAX_ANGLE) {
        _velocity.x = 2.0f * _desiredHorizontalVelocity;
        _ropeBananaPrize = true;
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::JUMPS_ROPE_BOOST, 1);
        }
    } else if (_ropeAngle < ROPE_BOOST_MIN_ANGLE) {
        _velocity.x = 0.6f * _desiredHorizontalVelocity;
    }
    // Delays the banana prize and, for the same time, lets a dash still count as one from the
    // liana.
    _ropeTimer = ROPE_TIMER;
}

// Leaves the state at Rope, so callers have to follow with a jump, a fast fall or a treetop dash
// that changes it.
void MoveController::endRope() {
    // The liana swings on by itself.
    if (_rope) {
        _rope->jumpFromRope();
        _rope = nullptr;
    }
    _gravity = ConstantsMR::WORLD_GRAVITY;
    // Undoes the tilt that updateRope() gives the object on the way.
    _object->transform().localRotation = 0.0f;
    setAnimBool(VineFlag, false);
}

void MoveController::updateRope(float) {
    if (_state != PlayerStates::Rope) {
        return;
    }
    const float dx = _position.x - _ropePos.x;
    // The forward speed moves the ape, and the circle supplies its height: with a radius of 5 and
    // 3 ahead, it hangs 4 below the point. Beyond the radius the root would be of a negative
    // number.
    if (std::fabs(dx) <= _ropeLength) {
        _position.y = _ropePos.y - std::sqrt(_ropeLength * _ropeLength - dx * dx);
        _ropeAngle = std::atan2(dx, _ropePos.y - _position.y) * 180.0f / kPi;
        if (_rope) {
            _rope->setRopeAngle(_ropeAngle);
        }
        if (_animator) {
            // Picks the pose straight from the angle: hanging straight down shows the middle of
            // the clip, half the range to either side its start or end.
            _animator->play(GorillaVineState, _ropeAngle / ROPE_ANIMATION_RANGE + 0.5f);
        }
        _object->transform().localRotation = _ropeAngle;
    }
    // A ride to the end goes through endRope() and not jumpFromRope(), so it earns neither the
    // boost nor the prize.
    if (_ropeAngle >= ROPE_RELEASE_ANGLE || std::fabs(dx) > _ropeLength) {
        endRope();
        jump(ROPE_RELEASE_JUMP);
    }
}

// ---------------------------------------------------------------------------------------
// Landing

bool MoveController::hitPlatform(float height, bool canIgnore, bool isBreakablePlatform) {
    // Once the trip's slide is over, breakable platforms no longer hold the dead ape, so it can
    // fall through to solid ground.
    if (_state == PlayerStates::Dead && _checkTripEndExtraTimer && isBreakablePlatform) {
        return false;
    }
    ApeBody b = body();
    const ApeLanding landing = ApeMotion::land(b, height, canIgnore, _groundHeight);
    setBody(b);
    if (landing == ApeLanding::FromAir) {
        slots().onEndFall.fire(isBreakablePlatform);  // still sees the impact speed
        // Read afresh, because the landing handlers have changed the state and perhaps the speed;
        // settling the older copy would undo that.
        b = body();
        ApeMotion::settleAfterLanding(b);
        setBody(b);
        if (_isJumpingToSafety) {
            _isJumpingToSafety = false;
            const auto* logic = game().find<GameLogic>();
            if (logic && logic->currentAreaType == eArea::BEACH) {
                playCharacterSound("endJumpToSafetyBeach");
            }
        }
        const auto* powerups = game().find<PowerupManager>();
        // Landing on solid ground sets the bounce count back to one. Further landings do not add
        // to it, and breakable platforms do not refill it.
        if (!isBreakablePlatform && powerups && powerups->hasWaterBounce()) {
            _waterBouncesRemaining = 1;
        }
        return true;
    }
    // Running along a surface also counts as contact, but it fires no landing handlers.
    return landing == ApeLanding::Running;
}

void MoveController::endFallDefault(bool) {
    setAnimBool(FallFlag, false);
    // Falling speed is negative, so this catches the fast landings. It depends on the slot firing
    // before the landing is settled.
    if (_velocity.y <= ConstantsMR::ROLL_ON_FALL_VELOCITY) {
        if (auto* camera = game().find<MRCamera>()) {
            camera->doShake(HARD_LANDING_SHAKE_STRENGTH, HARD_LANDING_SHAKE_DURATION);
        }
        setAnimTrigger(FastFallTrigger);
        playFastSound("Roll");
    }
    setAnimBool(OnPlatformFlag, true);
    setGliding(false);
    _state = PlayerStates::Run;
}

// The hog's handlers follow those of the ape on foot, but leave out the glide, the roll and the
// camera shake.
void MoveController::endFallHog(bool) {
    setAnimBool(FallFlag, false);
    setAnimBool(OnPlatformFlag, true);
    _state = PlayerStates::Run;
}

void MoveController::jumpStartHog() {
    _velocity.y = 0.0f;
    playFastSound("Jump");
    _state = PlayerStates::Jump;
    setAnimTrigger(JumpTrigger);
    setAnimBool(OnPlatformFlag, false);
    setAnimBool(FallFlag, false);
}

void MoveController::fastFallStartHog() {
    setAnimTrigger(DownTrigger);
    setAnimBool(OnPlatformFlag, false);
    playFastSound("SwipeDown");
}

void MoveController::jumpToSafety(float strength, float velScale) {
    setGliding(false);
    _velocity.y = 0.0f;
    jump(strength);
    setAnimBool(GlideFlag, false);
    setAnimTrigger(JumpSafetyTrigger);
    setAnimBool(FallFlag, true);
    // The jump's own handler may just have set this trigger, which would compete with the safety
    // animation.
    resetAnimTrigger(JumpTrigger);
    const auto* camera = game().find<MRCamera>();
    // Scales with the visible width: a scale of 4 and a view 10 wide give a speed of 40. A scale
    // of zero falls back on the normal running speed.
    if (velScale > 0.0f && camera) {
        _velocity.x = velScale * (camera->cameraRight - camera->cameraLeft);
    } else {
        _velocity.x = _desiredHorizontalVelocity;
    }
    // Makes the ape invincible and blocks gliding until it lands, or until a forced jump replaces
    // this one.
    _isJumpingToSafety = true;
    _ignoreInputTimer = JUMP_TO_SAFETY_INPUT_BLOCK;
    _state = PlayerStates::Jump;
}

void MoveController::forceMoveToCanopyRope() {
    float ropeHeight = 0.0f;
    // If the canopy has no rope to offer here, the ape stays where it is.
    if (!links().forceCanopyRope || !links().forceCanopyRope(_position.x, ropeHeight)) {
        return;
    }
    _position.y = ropeHeight - CANOPY_ROPE_HANG;
    setGliding(false);
    _isFalling = false;
    // Calls the landing handlers directly, without hitPlatform(). Nothing settles the ape
    // afterwards, so the lines below take away its speed and gravity themselves.
    slots().onEndFall.fire(false);
    _gravity = 0.0f;
    _velocity.y = 0.0f;
    _isTouchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
}

// Expects GameLogic to hold the new offset and previous area already. The throw into the treetop
// has a strength of 27.6 from the old ground line and 19.2 from 5.5 above it, so a higher ape is
// thrown less hard.
void MoveController::switchArea(eArea area) {
    // Saved before the new line is worked out, because the treetop throw and the cave entrance
    // still measure from the old one.
    _lastGroundHeight = _groundHeight;
    const auto* logic = game().find<GameLogic>();
    _groundHeight = (logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT;
    const bool fromCave = logic && logic->previousArea && logic->previousArea->type == eArea::CAVE;
    const bool fromTreetop =
        logic && logic->previousArea && logic->previousArea->type == eArea::TREE_TOP;
    if (fromCave && (area == eArea::JUNGLE || area == eArea::BEACH)) {
        jumpOutOfCave();
    } else if (fromTreetop && (area == eArea::JUNGLE || area == eArea::BEACH)) {
        // Down through the canopy's leaves to the ground below.
        if (!_isGliding) {
            _velocity.y = 0.0f;
        }
        playFastSound("HitLeaves");
    } else if (area == eArea::TREE_TOP) {
        // Thrown up into the treetop: weaker the higher the ape already is.
        jumpToSafety(((_lastGroundHeight - _position.y) / 5.5f + 1.0f) * 8.4f + 19.2f, 0.0f);
    } else if (area == eArea::CAVE) {
        enterCave();
    }
}

void MoveController::jumpOutOfCave() {
    setGliding(false);
    _velocity.y = 0.0f;
    jump(CAVE_EXIT_JUMP);
    setAnimBool(GlideFlag, false);
    setAnimTrigger(StartBurnTrigger);
    setAnimBool(FallFlag, false);
    setAnimBool(BurnFlag, true);
    _state = PlayerStates::Jump;
    _ignoreInputTimer = CAVE_EXIT_INPUT_BLOCK;
    // A second exit while the ape still burns must not add a second handler.
    if (!_burningToken.active()) {
        _burningToken = addVelocityHandler([this](float dt) { updateBurning(dt); });
    }
    // Keeps the ape invincible and unable to glide until it has risen out of the ground.
    _isJumpingToSafety = true;
}

void MoveController::updateBurning(float) {
    // The line is already the new area's, and the ape comes up from below it. Burning goes on
    // until it passes that height, then ends in one step.
    if (_position.y <= _groundHeight) {
        return;
    }
    if (auto* particles = game().find<ParticleManager>()) {
        particles->explosionGround({_position.x, _position.y, 0.0f});
    }
    setAnimBool(BurnFlag, false);
    removeVelocityHandler(_burningToken);
    _isJumpingToSafety = false;
    playFastSound("ExitCave");
}

void MoveController::enterCave() {
    // The ape drops through the entrance: from just under the old area's floor it falls to
    // the cave's ground, where the camera is gliding to.
    endRunningDash();
    _velocity.y = 0.0f;
    // The ground line less GROUND_HEIGHT is the old area's own offset, so the ape starts
    // CAVE_DROP_DEPTH below that.
    _position.y = _lastGroundHeight - ConstantsMR::GROUND_HEIGHT - CAVE_DROP_DEPTH;
    _impulse = {};
    _isTouchingPlatformTimer = 0.0f;  // nothing holds it any more: the next step falls
    setAnimTrigger(ForceRollTrigger);
    setAnimBool(FallFlag, true);
    _ignoreInputTimer = CAVE_INPUT_BLOCK;
    placeTransform();
}

// ---------------------------------------------------------------------------------------
// Falling below the ground line

void MoveController::deathByWaterDefault() {
    // Which area the ape falls out of decides the result: the treetop and the cave normally send
    // it back to the area before, elsewhere it bounces or dies.
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        return;
    }
    auto* stats = game().find<GameStats>();
    auto switchBack = [logic] {
        if (logic->previousArea) {
            logic->switchArea(logic->previousArea->type);
        }
    };
    switch (logic->currentAreaType) {
        case eArea::TREE_TOP:
            // The giraffe gets the first chance to catch the ape. A link that is not connected
            // counts as a failed bounce.
            if (!(links().tryGiraffeBounce && links().tryGiraffeBounce())) {
                switchBack();
            }
            return;
        case eArea::CAVE:
            // An ape that was already dying ends its run in the lava instead of being thrown back
            // out.
            if (_state == PlayerStates::Dead) {
                if (links().playWaveDeathSoundIfShowing) {
                    links().playWaveDeathSoundIfShowing();
                }
                die();
                return;
            }
            playCharacterSound("gorillaFallLava");
            if (links().lavaSplash) {
                links().lavaSplash(_position);
            }
            switchBack();
            if (stats) {
                stats->addValue(Stats::COLLISION_WITH_LAVA, 1);
            }
            return;
        default:
            break;
    }
    if (_waterBouncesRemaining > 0 && _state != PlayerStates::Dead) {
        --_waterBouncesRemaining;
        if (links().waterSplash) {
            links().waterSplash(_position);
        }
        // Lifted clear of the water before the jump, so the next step does not begin below the
        // line again.
        _position.y = _groundHeight + ConstantsMR::GROUND_WATER_DISTANCE;
        // Both factors are the same, so a fast fall into the water bounces no differently from a
        // plain one.
        forceJump(WATER_BOUNCE_FACTOR, WATER_BOUNCE_FACTOR);
        if (stats) {
            stats->addValue(Stats::BOUNCES_WATER, 1);
        }
        return;
    }
    if (links().playWaveDeathSoundIfShowing) {
        links().playWaveDeathSoundIfShowing();
    }
    playFastSound("ObjectFallWater");
    logic->deathByWater();
    die();
    if (auto* camera = game().find<MRCamera>()) {
        camera->SCREEN_MARGIN = DEATH_SCREEN_MARGIN;
    }
}

void MoveController::deathByWaterAnimal() {
    // The sound is chosen first, because ending the ride can change the state that isOnHog()
    // reads.
    playFastSound(_mainChac->isOnHog() ? "PigHitLava" : "ObjectFallWater");
    _mainChac->onHitAnimal(true);
}

// ---------------------------------------------------------------------------------------
// Deaths

void MoveController::tripDeath(bool isCrab) {
    // A dash ends first, so its end does not undo the death state below.
    endRunningDash();
    if (links().playDeathMusic) {
        links().playDeathMusic();
    }
    _state = PlayerStates::Dead;
    if (isCrab) {
        playCharacterSound("crabGrab");
        setAnimTrigger(StartCrashCrabTrigger);
    } else {
        setAnimTrigger(StartCrashTrigger);
    }
    _velocity.y = 0.0f;
    _isTouchingPlatformTimer = 0.0f;
    _fastFallPlatformHeight = 0;
    _impulse.y = TRIP_IMPULSE;
    _gravity = ConstantsMR::WORLD_GRAVITY;
    // The landing slot now drives the death: the first landing bounces, the second starts the
    // slide. The fall slot is emptied, so the profile's fall and glide handling stays out of it.
    MoveControllerSlots& s = slots();
    s.onStartFall.clear();
    s.onEndFall.clear();
    _endFallToken = s.onEndFall.subscribe([this](bool breakable) { endFallTrip(breakable); });
    _tripJumpAgain = true;
    _isFalling = false;
    setGliding(false);
}

void MoveController::endFallTrip(bool) {
    setAnimTrigger(ContinueCrashTrigger);
    // True for the first landing alone, so the body bounces exactly once before it slides.
    if (_tripJumpAgain) {
        _velocity.y = 0.0f;
        _isTouchingPlatformTimer = 0.0f;
        _fastFallPlatformHeight = 0;
        _impulse.y = TRIP_BOUNCE_IMPULSE;
        _tripJumpAgain = false;
        return;
    }
    // Leaves the slide as the sole velocity handler, so neither the profile nor a slowdown can
    // push the body on.
    onUpdateVelocity.clear();
    _updateTackleToken.reset();
    _consumePowerDashToken.reset();
    _switchAreaVelocityToken.reset();
    _burningToken.reset();
    onUpdateVelocity.add([this](float dt) { updateTripDeathEnd(dt); });
    _tripEndTimer = TRIP_SLIDE_TIME;
    slots().onEndFall.clear();
    _checkTripEndExtraTimer = false;
}

void MoveController::updateTripDeathEnd(float dt) {
    if (_tripEndTimer > 0.0f) {
        _tripEndTimer -= dt;
        // The power makes the braking independent of the step length: a step of 1/60 s keeps 0.9
        // of the speed and one of 1/30 s keeps 0.81, the same as two short ones.
        _velocity.x *= std::pow(TRIP_SLIDE_DAMPING, 60.0f * dt);
        if (_tripEndTimer <= 0.0f) {
            _velocity.x = 0.0f;
            _checkTripEndExtraTimer = true;
            if (links().stopWave) {
                links().stopWave();
            }
            // Waits up to a second for the body to reach solid ground before the death is final.
            _tripEndExtraTimer = TRIP_EXTRA_TIME;
            slots().onEndFall.clear();
            _endFallToken = slots().onEndFall.subscribe(
                [this](bool breakable) { endFallTripFinal(breakable); });
        }
        return;
    }
    if (_checkTripEndExtraTimer) {
        _velocity.x = 0.0f;
        _tripEndExtraTimer -= dt;
        if (_tripEndExtraTimer <= 0.0f) {
            die();
            onUpdateVelocity.clear();
        }
    }
}

void MoveController::endFallTripFinal(bool isBreakablePlatform) {
    // A solid landing cuts the wait short, and the next velocity step then calls die(). A
    // breakable one lets the timer run.
    if (!isBreakablePlatform) {
        _tripEndExtraTimer = 0.0f;
    }
}

void MoveController::hitDeath(float leftPos) {
    endRunningDash();
    if (links().playDeathMusic) {
        links().playDeathMusic();
    }
    _position.x = leftPos;
    // Must happen here: die() stops the ape, and update() then returns before it would place the
    // transform.
    placeTransform();
    _state = PlayerStates::Dead;
    setAnimTrigger(SolidCrashTrigger);
    setGliding(false);
    if (auto* camera = game().find<MRCamera>()) {
        camera->SCREEN_MARGIN = DEATH_SCREEN_MARGIN;
    }
    die();
}

// Leaves the state alone, so callers set Dead where it matters. The game over follows after a
// delay counted in update(), and another call would start that delay again.
void MoveController::die() {
    _velocity = {};
    _impulse = {};
    _gravity = 0.0f;
    if (links().stopWave) {
        links().stopWave();
    }
    stopPlayerMovement();
    _gameOverAfterTime = GAME_OVER_DELAY;
}

// Freezes the figure in its current pose and makes update() return early until
// startPlayerMovement() is called.
void MoveController::stopPlayerMovement() {
    if (_animator) {
        _animator->speed = 0.0f;
    }
    _playerStopped = true;
    _velocity = {};
}

// Starts again at the wanted running speed, not at the speed from before the stop, and without any
// rise or fall.
void MoveController::startPlayerMovement() {
    if (_animator) {
        _animator->speed = 1.0f;
    }
    _playerStopped = false;
    _velocity.y = 0.0f;
    _velocity.x = _desiredHorizontalVelocity;
}

// ---------------------------------------------------------------------------------------
// Temporary slowdown

void MoveController::temporalVelocityReduction(float time, float reduction) {
    const auto* logic = game().find<GameLogic>();
    // Early in a run there is no slowdown. A time of zero or less is refused as well, since the
    // slowdown later divides by it.
    if (!logic || logic->meters <= SLOWDOWN_MIN_METERS || time <= 0.0f) {
        return;
    }
    _switchAreaVelocityTime = time;
    _switchAreaVelocityTimer = time;
    _switchAreaVelocityReduction = reduction;
    // A call during a slowdown restarts it with the new values and keeps the handler, so the two
    // do not run side by side.
    if (!_switchAreaVelocityToken.active()) {
        _switchAreaVelocityToken =
            addVelocityHandler([this](float dt) { updateSwitchAreaVelocity(dt); });
    }
    if (links().setWaveSlowdownTimer) {
        links().setWaveSlowdownTimer(time);
    }
}

void MoveController::updateSwitchAreaVelocity(float dt) {
    if (_switchAreaVelocityTimer > 0.0f) {
        _switchAreaVelocityTimer -= dt;
        // Without the limit, the last step could overshoot below zero and push the ape past its
        // full speed.
        const float left = std::max(_switchAreaVelocityTimer, 0.0f);
        // The speed climbs back evenly. With a time of 10 and a reduction of 0.5 it starts at
        // half, reaches 0.75 with 5 seconds left and is full at the end.
        _velocity.x = _desiredHorizontalVelocity *
                      (1.0f - left * _switchAreaVelocityReduction / _switchAreaVelocityTime);
    }
    if (_switchAreaVelocityTimer <= 0.0f) {
        removeVelocityHandler(_switchAreaVelocityToken);
    }
}

}  // namespace mr
