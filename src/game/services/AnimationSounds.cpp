/*
 * Turns named animation events into sounds. The base hook listens to an animator while it is
 * enabled and hands each name to the subclass, which calls the matching play method and ignores
 * other names. The cheetah limits its clips by real time, the crocodile delays its bite through
 * game updates, and the others play at once. Both play helpers stay silent when the game has no
 * matching sound manager.
 */
#include "game/services/AnimationSounds.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/jungleCroc.h"
#include "game/services/FastSoundsManager.h"
#include "game/services/SoundManager.h"
#include "game/world/WaterCrocodile.h"

namespace mr {

namespace {

void playFast(Game& game, FastSounds sound) {
    if (auto* fast = game.find<FastSoundsManager>()) {
        fast->playFastSound(sound);
    }
}

void playClip(Game& game, const std::string& clip, bool bound) {
    if (auto* sound = game.find<SoundManager>()) {
        sound->playSound(clip, bound);
    }
}

}  // namespace

void AnimationSoundHook::onEnable() {
    auto* animator = gameObject().getComponentInChildren<engine::Animator>();
    // An object without an animator gets no subscription, and its play methods still work when
    // called directly. The active() test keeps a repeated enable from subscribing twice, which
    // would double each sound.
    if (animator && !_animationEvent.active()) {
        _animationEvent = animator->onAnimationEvent.subscribe(
            [this](const std::string& name) { onAnimationEvent(name); });
    }
}

void AnimationSoundHook::onDisable() {
    _animationEvent.reset();
}

void CheetaSounds::readFields(engine::FieldReader& fields) {
    fields.optional("runningCheetaSound", runningCheetaSound)
        .optional("velocityCheetaSound", velocityCheetaSound);
}

// Both clocks start at the present, not at 0, so neither clip plays until its own interval has
// passed since awake().
void CheetaSounds::awake() {
    const double now = game().platform().realtimeSeconds();
    _lastRunningTime = now;
    _lastVelocityTime = now;
}

void CheetaSounds::onAnimationEvent(const std::string& name) {
    if (name == "playRunningSound") {
        playRunningSound();
    }
}

// The two limits run separately, each measured from its clip's last play, not from the last event.
// With events at 0.75, 1.5, 2.25 and 3.0 s after awake(), the first plays nothing, the second the
// velocity clip, the third the running clip, and the fourth the velocity clip again.
void CheetaSounds::playRunningSound() {
    const double now = game().platform().realtimeSeconds();
    if (now - _lastRunningTime > RUNNING_INTERVAL) {
        _lastRunningTime = now;
        playClip(game(), runningCheetaSound, true);
    }
    if (now - _lastVelocityTime > VELOCITY_INTERVAL) {
        _lastVelocityTime = now;
        playClip(game(), velocityCheetaSound, true);
    }
}

void CrocodileSound::readFields(engine::FieldReader& fields) {
    fields.optional("TimeToWaitUntilBiteSound", TimeToWaitUntilBiteSound, 0.0f, 10.0f);
}

void CrocodileSound::onEnable() {
    AnimationSoundHook::onEnable();
    // Adds a second trigger beside the animation event; a jungleCroc has to be on this very
    // object, as its children are not searched.
    if (auto* croc = gameObject().getComponent<jungleCroc>(); croc && !_snapToken.active()) {
        _snapToken = croc->onSnap.subscribe([this] { crocodileRoar(); });
    }
}

void CrocodileSound::onDisable() {
    AnimationSoundHook::onDisable();
    _snapToken.reset();
    _biteToken.reset();
    // `_biteTimer` may keep its old value, since crocodileRoar() sets it before a new countdown
    // starts.
    _waitForBite = false;
}

void CrocodileSound::onAnimationEvent(const std::string& name) {
    if (name == "crocodileRoar") {
        crocodileRoar();
    }
}

void CrocodileSound::crocodileRoar() {
    auto* logic = game().find<GameLogic>();
    // GameLogic supplies both the area and the update event that drives the countdown, so without
    // it neither roar nor bite is played.
    if (!logic || logic->currentAreaType == eArea::UNDERWATER) {
        return;
    }
    playFast(game(), FastSounds::CrocodileRoar);
    _waitForBite = true;
    // A roar during a pending bite restarts the wait on the existing subscription, so two quick
    // roars are followed by one bite.
    _biteTimer = TimeToWaitUntilBiteSound;
    if (!_biteToken.active()) {
        _biteToken = logic->onGameUpdate.subscribe([this] { biteCountdown(); });
    }
}

void CrocodileSound::biteCountdown() {
    // With a wait of 0.25 and a customDt of 0.1, the timer goes to 0.15, 0.05 and -0.05, so the
    // bite comes on the third update.
    _biteTimer -= game().globals().customDt;
    if (_biteTimer > 0.0f) {
        return;
    }
    _waitForBite = false;
    // Ends the countdown from within its own callback, or the bite would repeat on each update;
    // the next roar subscribes anew.
    _biteToken.reset();
    playFast(game(), FastSounds::CrocodileBite2);
}

void GorillaEatingSounds::onAnimationEvent(const std::string& name) {
    if (name == "gorillaEatingSound") {
        gorillaEatingSound();
    } else if (name == "gorillaChewingSound") {
        gorillaChewingSound();
    }
}

void GorillaEatingSounds::gorillaEatingSound() {
    playFast(game(), FastSounds::EatBanana);
}

void GorillaEatingSounds::gorillaChewingSound() {
    playClip(game(), gorillaChewing, false);
}

void WaterCrocodileSounds::findCrocodile() {
    if (!_lookedUp) {
        // Set before the result is known, so a failed search is remembered too: crocodile() then
        // stays null even if one appears later.
        _lookedUp = true;
        _crocodile = game().find<WaterCrocodile>();
    }
}

void WaterCrocodileSounds::onAnimationEvent(const std::string& name) {
    if (name == "playBitesFX") {
        playBitesFX();
    } else if (name == "playBiteFX") {
        playBiteFX();
    }
}

void WaterCrocodileSounds::playBitesFX() {
    findCrocodile();
    playFast(game(), FastSounds::CrocodileBite);
}

void WaterCrocodileSounds::playBiteFX() {
    findCrocodile();
    playFast(game(), FastSounds::CrocodileBite2);
}

}  // namespace mr
