/*
 * Carries a run from the main menu to game over by moving one state value and firing events at
 * each step. Waking resolves scene names to pointers, enabling hooks the engine's frame and fixed
 * steps, and starting initialises profile, statistics and ads before entering the menu.
 * startPlaying then waits on a timer that frameUpdate counts down; startRunning switches to
 * PLAYING, and from there frames add distance until GameOver. A restart passes through the same
 * reset as the first start. Collaborators are tested for null before use, so the loop also runs in
 * a scene that lacks some of them.
 */
#include "game/core/GameLogic.h"

#include <cmath>

#include "engine/anim/Animator.h"

#include "game/core/GameStats.h"
#include "game/gui/IPopupPresenter.h"
#include "game/player/IMainCharacter.h"
#include "game/player/InputManager.h"
#include "game/progression/CloudManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileManager.h"
#include "game/services/IAnalytics.h"
#include "game/services/MRAdManager.h"
#include "game/services/MRLocalNotifications.h"
#include "game/services/MusicManager.h"
#include "game/services/SoundManager.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"

namespace mr {

GameLogic::GameLogic(Game& game) : Singleton<GameLogic>(game) {}

void GameLogic::readFields(engine::FieldReader& fields) {
    // The enum travels through an int seeded with its present value, so writing it back below
    // changes nothing when the reader leaves the int alone.
    int area = static_cast<int>(startingArea);
    fields
        .optional("startingArea", area, static_cast<int>(eArea::CAVE),
                  static_cast<int>(eArea::BEACH))
        .optional("DebugNoDeath", DebugNoDeath)
        .optional("mainChar", mainCharName)
        .optional("introMainChar", introMainCharName)
        .optional("introBananaParticles", introBananaParticlesName)
        .optional("areas", areaNames);
    startingArea = static_cast<eArea>(area);
}

void GameLogic::onAwake() {
    // Creation: keep the screen awake; fill the area table from the scene's areas.
    game().platform().setKeepAwake(true);
    previousArea = nullptr;
    // A missing area is logged and skipped, so one bad name does not stop the others from being
    // entered.
    for (const std::string& name : areaNames) {
        engine::SceneObject* o = game().scene().find(name);
        Area* a = o ? o->getComponent<Area>() : nullptr;
        if (!a) {
            game().log().line("GameLogic: area object not found: " + name);
            continue;
        }
        // Keyed by the area's own type, not by its place in the list. If two areas share a type,
        // the later name replaces the earlier one.
        areasDict[a->type] = a;
    }
    if (!introMainCharName.empty()) {
        introMainChar = game().scene().find(introMainCharName);
        if (!introMainChar) {
            game().log().line("GameLogic: start figure not found: " + introMainCharName);
        } else {
            _introAnimator = introMainChar->getComponent<engine::Animator>();
        }
    }
    if (!introBananaParticlesName.empty()) {
        introBananaParticles = game().scene().find(introBananaParticlesName);
    }
    if (!mainCharName.empty()) {
        if (engine::SceneObject* o = game().scene().find(mainCharName)) {
            mainChar = o->getComponent<IMainCharacter>();
        }
    }
}

void GameLogic::onEnable() {
    // Both handlers capture this, so the tokens must be dropped in onDisable; otherwise a disabled
    // object would go on being driven.
    _frameToken = game().engine().onFrame.subscribe([this] { frameUpdate(); });
    _fixedToken = game().engine().onFixedStep.subscribe([this] { fixedUpdate(); });
}

void GameLogic::onDisable() {
    _frameToken.reset();
    _fixedToken.reset();
}

void GameLogic::start() {
    gameStart();
}

Area* GameLogic::getArea(eArea areaId) const {
    auto it = areasDict.find(areaId);
    return it == areasDict.end() ? nullptr : it->second;
}

void GameLogic::gameStart() {
    // The profile comes first because later steps and the game-start listeners may read it; the
    // statistics and ads follow, and the state is set last.
    if (auto* profile = game().instance<ProfileManager>()) {
        profile->initProfileData();
    }
    // The per-frame work reaches these two every frame: look them up once.
    _stats = game().instance<GameStats>();
    _input = game().find<InputManager>();
    if (_stats) {
        _stats->initGameStats();
    }
    if (auto* ads = game().find<MRAdManager>()) {
        ads->Initialize();
    }
    initGameState(true);
    // Fallback for a scene whose mainCharName led to no character: with a start figure present,
    // the object tagged Player supplies it.
    if (introMainChar && !mainChar) {
        if (engine::SceneObject* player = game().scene().findWithTag("Player")) {
            mainChar = player->getComponent<IMainCharacter>();
            _mainCharObject = player;
        }
    }
    onGameStart.fire();
    // Seeds all 15 samples with the current frame time. Left at zero, a first frame of 0.015 s
    // would average to 0.001 s and drag the custom step down until the ring had filled.
    _fpsArray.fill(game().clock().deltaTime());
    if (auto* analytics = game().find<IAnalytics>()) {
        analytics->RegisterEvent("", "", "109_Finish_Loading");
    }
}

void GameLogic::initGameState(bool fullreset) {
    if (mainChar) {
        mainChar->setVisible(false);
    }
    _paused = false;
    // A partial reset stops here: the character is hidden and the pause lifted, while state, area
    // and start figure stay as they were. restart then relies on startPlaying to move the state
    // on.
    if (!fullreset) {
        return;
    }
    if (introMainChar) {
        // startRunning leaves the figure off, but a restart can also find it on. Switching it off
        // first makes the activation a real change in both cases.
        introMainChar->setActive(false);
        introMainChar->setActive(true);
    }
    if (_introAnimator) {
        // A Fear trigger set by startPlaying may still be pending, so it is cleared before the
        // idle state is played.
        _introAnimator->resetTrigger(FearHash);
        _introAnimator->play(IdleHash);
    }
    _gameState = MAIN_MENU;
    if (!_mainCharObject && !mainCharName.empty()) {
        _mainCharObject = game().scene().find(mainCharName);
    }
    // If the starting area is already the active one, switchArea returns at once and no area
    // events fire for this reset.
    switchArea(startingArea);
}

void GameLogic::setCustomDt() {
    const engine::Clock& clock = game().clock();
    const float dt = clock.deltaTime();
    Globals& g = game().globals();
    // At any time scale other than 1 the raw frame time is used, and neither the sample ring nor
    // globalTimer moves. Slowed or stopped frames therefore do not distort the average.
    if (clock.timeScale() != 1.0f) {
        g.customDt = dt;
        return;
    }
    _currentFpsCounter = (_currentFpsCounter + 1) % FPS_SAMPLES;
    _fpsArray[static_cast<std::size_t>(_currentFpsCounter)] = dt;
    float sum = 0.0f;
    for (float f : _fpsArray) {
        sum += f;
    }
    float average = sum / static_cast<float>(FPS_SAMPLES);
    if (average > MAX_AVERAGE_DT) {
        average = MAX_AVERAGE_DT;
    }
    // Averages three readings: the capped mean of the last 15 frames, this frame and the engine's
    // smoothed time. With every reading at 0.05 s the mean is capped to 0.0333, giving (0.0333 +
    // 0.05 + 0.05) / 3, about 0.044 s. The cap limits the mean alone, not the result.
    g.customDt = (average + dt + clock.smoothDeltaTime()) / 3.0f;
    globalTimer += dt;
}

void GameLogic::frameUpdate() {
    // Must come first, since the start timer, the distance and the animations below all read
    // customDt. Input and permission answers are handled before the pause test, so they also work
    // while paused.
    setCustomDt();
    if (_input) {
        _input->updateInput();
    }
    _native.deliver([this](const std::string& s) { ConfirmNotificationPermission(s); });

    if (_timeToHideGameTutorial > 0.0f) {
        // Uses unscaled time because needsToShowTutorial has paused the game and set the time
        // scale to 0; scaled time would leave this countdown standing still.
        _timeToHideGameTutorial -= game().clock().unscaledDeltaTime();
        if (_timeToHideGameTutorial <= 0.0f) {
            // Set to exactly zero before GameOver is called, because GameOver returns early while
            // this timer is above zero.
            _timeToHideGameTutorial = 0.0f;
            if (setHudVisible) {
                setHudVisible(false);
            }
            Pause(false);
            GameOver();
        }
    }
    if (_paused) {
        return;
    }
    // The timer holds 2.4 s after a full start and 0 after a continued one, so a continued run
    // starts on the next unpaused frame. startRunning sets PLAYING, which lets the block below run
    // in the same frame.
    if (_gameState == WAITING_START) {
        _startTimer -= game().globals().customDt;
        if (_startTimer <= 0.0f) {
            startRunning();
        }
    } else if (_gameState == MAIN_MENU) {
        if (auto* cloud = game().find<CloudManager>()) {
            cloud->updateInMainMenu();
        }
    }
    // Distance is counted after the listeners have run, and only when there is at least one. A
    // listener that ends the run still gets this frame's distance counted.
    if (_gameState == PLAYING && !onGameUpdate.empty()) {
        onGameUpdate.fire();
        distanceUpdate();
    }
    if (_introAnimator && _introAnimator->isActiveAndEnabled()) {
        _introAnimator->update(game().globals().customDt);
    }
    // These two events fire on every unpaused frame whatever the state, so menu and game-over
    // parts can hang on them too.
    onUpdateAnimations.fire();
    onUpdate.fire();
}

void GameLogic::fixedUpdate() {
    if (!_paused) {
        onGameFixedUpdate.fire();
    }
}

void GameLogic::distanceUpdate() {
    GameStats* stats = _stats;
    if (!stats || !stats->updateStats || !mainChar) {
        return;
    }
    const bool gliding = mainChar->isGliding();
    const float before = meters;
    meters += game().globals().customDt * mainChar->horizontalVelocity() * 100.0f /
              ConstantsMR::PIXELS_TO_METERS * 0.5f;
    // Counts whole-metre crossings, with the fraction kept in meters. Going from 12.8 to 13.1
    // gives 1; going from 13.1 to 13.9 gives 0 and returns, so everything below runs on frames
    // that complete a metre.
    const int whole = static_cast<int>(std::trunc(meters)) - static_cast<int>(std::trunc(before));
    if (whole == 0) {
        return;
    }
    stats->addValue(Stats::DISTANCE, whole);
    switch (currentAreaType) {
        case eArea::JUNGLE:
            stats->addValue(Stats::DISTANCE_JUNGLE, whole);
            break;
        case eArea::TREE_TOP:
            stats->addValue(Stats::DISTANCE_TREETOP, whole);
            break;
        case eArea::UNDERWATER:
            stats->addValue(Stats::DISTANCE_UNDERWATER, whole);
            // Hat index 4 is the one whose underwater metres also go to DISTANCE_WITH_SCUBA. If
            // the link is not connected, none are counted there.
            if (wornHatIndex && wornHatIndex() == 4) {
                stats->addValue(Stats::DISTANCE_WITH_SCUBA, whole);
            }
            break;
        case eArea::BEACH:
            stats->addValue(Stats::DISTANCE_BEACH, whole);
            break;
        case eArea::CAVE:
            stats->addValue(Stats::DISTANCE_CAVE, whole);
            break;
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
    switch (mainChar->getPlayerState()) {
        case PlayerState::Snake:
            stats->addValue(Stats::DISTANCE_SNAKE, whole);
            if (gliding) {
                stats->addValue(Stats::DISTANCE_GLIDE_SNAKE, whole);
            }
            break;
        case PlayerState::Hog:
            stats->addValue(Stats::DISTANCE_HOG, whole);
            break;
        case PlayerState::Toucan:
            stats->addValue(Stats::DISTANCE_TOUCAN, whole);
            break;
        default:
            break;
    }
    // DISTANCE_GLIDE_SINGLE_JUMP gathers the current glide and is settled at the first whole metre
    // covered without gliding. Steps of 5 and 3 metres make 8; if the best was 6 it becomes 8, and
    // the running value goes back to 0.
    if (gliding) {
        stats->addValue(Stats::DISTANCE_GLIDE, whole);
        stats->addValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP, whole);
        if (equippedParachuteIndex && equippedParachuteIndex() != 0) {
            stats->addValue(Stats::DISTANCE_WITH_NEW_PARACHUTE, whole);
        }
    } else {
        if (stats->getValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP) >
            stats->getValue(Stats::BEST_GLIDE_DISTANCE)) {
            stats->setValue(Stats::BEST_GLIDE_DISTANCE,
                            stats->getValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP));
        }
        stats->setValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP, 0);
    }
}

void GameLogic::startPlaying(bool fullreset) {
    auto* profile = game().instance<ProfileManager>();
    // With the tutorial on, the world of the run is the tutorial's until it hands over.
    const bool tutorialOff = profile && profile->getData(ProfileData::tutorialEnabled) == 1;
    // A stored value of 1 means the tutorial is off. Any other value, or a missing profile, leaves
    // scene generation off for this run.
    sceneGenerationEnabled = tutorialOff;
    if (auto* wave = game().find<BananaWave>()) {
        wave->startWave();
    }
    _gameState = WAITING_START;
    // A full start resets the distance, plays the frightened figure and waits for it. A continued
    // run keeps its metres and skips the wait, and onStartPlaying does not fire.
    if (fullreset) {
        meters = 0.0f;
        if (_introAnimator) {
            _introAnimator->setTrigger(FearHash);
        }
        if (auto* music = game().find<MusicManager>()) {
            music->playStartSound();
        }
        _startTimer = SURPRISED_ANIMATION_LENGTH;
        if (auto* missions = game().find<MissionManager>()) {
            missions->getCurrentMissions(true);
        }
        if (introBananaParticles) {
            introBananaParticles->setActive(true);
        }
        onStartPlaying.fire();
    } else {
        _startTimer = 0.0f;
    }
    if (currentAreaType == eArea::JUNGLE) {
        if (auto* sound = game().find<SoundManager>()) {
            sound->ToggleJungleBackgroundLoop(true);
        }
    }
}

void GameLogic::startRunning() {
    if (hudshowCompleteHUD) {
        hudshowCompleteHUD();
    }
    _gameState = PLAYING;
    if (mainChar) {
        mainChar->setVisible(true);
    }
    if (introMainChar) {
        introMainChar->setActive(false);
    }
    if (mainChar) {
        mainChar->startRunning();
    }
    if (auto* music = game().find<MusicManager>()) {
        music->playMainLoop();
    }
    // The countdown hangs on onGameUpdate, so it runs while playing and stands still when paused.
    // The token test keeps a second pass through here from subscribing again while a countdown is
    // active.
    if (introBananaParticles && introBananaParticles->activeSelf() && !_introBananaToken.active()) {
        _introBananaToken = onGameUpdate.subscribe([this] { introBananaCountdown(); });
    }
    onStartRunning.fire();
}

void GameLogic::introBananaCountdown() {
    _introBananaTimeRemaining -= game().globals().customDt;
    if (_introBananaTimeRemaining <= 0.0f) {
        StopIntroBananaParticle();
    }
}

void GameLogic::StopIntroBananaParticle() {
    if (!introBananaParticles || !introBananaParticles->activeSelf()) {
        return;
    }
    introBananaParticles->setActive(false);
    // Refilled for the next run, since the countdown itself never sets it back. When the countdown
    // calls this method, the token is dropped while onGameUpdate is still being fired.
    _introBananaTimeRemaining = BANANA_INTRO_TIMER;
    _introBananaToken.reset();
}

void GameLogic::restart(bool play, bool fullreset) {
    if (fullreset) {
        previousArea = nullptr;
    }
    if (auto* sound = game().find<SoundManager>()) {
        sound->stopCurrentSounds();
    }
    game().clock().setTimeScale(1.0f);
    _paused = false;
    alreadyDead = false;
    // Listeners of this event still see the old state and area. Those of onLateGameReset run after
    // initGameState, so what depends on the new state belongs there.
    onGameReset.fire(fullreset);
    initGameState(fullreset);
    onLateGameReset.fire(fullreset);
    // Has to precede startPlaying, which switches the particles on again for a full start.
    StopIntroBananaParticle();
    if (play) {
        startPlaying(fullreset);
    } else if (auto* wave = game().find<BananaWave>()) {
        wave->stopWave();
    }
}

void GameLogic::GameOver() {
    // Ignored while the tutorial hint is counting down, with DebugNoDeath set, or when the run has
    // already ended. The last test keeps several hits in one run from showing the screen twice;
    // restart clears the flag.
    if (_timeToHideGameTutorial > 0.0f || DebugNoDeath || alreadyDead) {
        return;
    }
    alreadyDead = true;
    _gameState = GAME_OVER;
    if (hudShowResuscitateHearts) {
        hudShowResuscitateHearts();
    }
    if (auto* ads = game().find<MRAdManager>()) {
        ads->PreloadGameOverAd();
    }
}

void GameLogic::Pause(bool val) {
    _paused = val;
    // Leaving a pause sets the scale to 1 whatever it was before. The game state is not touched,
    // so a paused run is still PLAYING.
    game().clock().setTimeScale(val ? 0.0f : 1.0f);
    auto* sound = game().find<SoundManager>();
    if (!sound) {
        return;
    }
    if (val) {
        sound->ToggleRollingLogSound(false);
        sound->ToggleTreetopBackgroundLoop(false);
        sound->ToggleJungleBackgroundLoop(false);
        sound->ToggleBananaWaveMovingSound(false);
        sound->ToggleFeetLoop(false);
    } else if (currentAreaType == eArea::TREE_TOP) {
        sound->ToggleTreetopBackgroundLoop(true);
    } else if (currentAreaType == eArea::JUNGLE) {
        sound->ToggleJungleBackgroundLoop(true);
    }
    sound->pauseUnpauseCurrentSounds(_paused);
}

void GameLogic::needsToShowTutorial() {
    // Pausing stops the run while frameUpdate counts the hint's 3.5 s in real time. If nothing
    // else intervenes, the countdown then unpauses and calls GameOver.
    Pause(true);
    _gameState = SHOWING_GAME_TUTORIAL;
    _timeToHideGameTutorial = GAME_TUTORIAL_HINT_TIME;
}

void GameLogic::switchArea(eArea area) {
    if (activeArea && activeArea->type == area) {
        return;
    }
    // Fired while activeArea is still the old one; onSwitchArea fires once the change is complete.
    // The new area is switched on before the old one is switched off.
    onStartSwitchArea.fire(area);
    if (auto* stats = game().find<GameStats>()) {
        areaStartMeters = stats->getValue(Stats::DISTANCE);
    }
    previousArea = activeArea;
    activeArea = getArea(area);
    if (activeArea) {
        activeArea->setAreaActive(true);
    } else {
        // No area object for this type in the scene: keep the run loop consistent anyway.
        currentAreaType = area;
    }
    if (previousArea) {
        previousArea->setAreaActive(false);
    }
    onSwitchArea.fire(area);
}

void GameLogic::deathByWater() {
    if (auto* music = game().find<MusicManager>()) {
        music->playDeathSound();
    }
    if (mainChar) {
        mainChar->setVisible(false);
    }
    if (playWaterSplash) {
        playWaterSplash();
    }
    if (mainChar) {
        mainChar->setDeathType(DeathType::Water);
    }
}

void GameLogic::playRebirthAnimation() {
    // Counted before the event, so a listener of onRebirth already finds the revive in the
    // statistics.
    if (auto* stats = game().instance<GameStats>()) {
        stats->addValue(Stats::USED_ONE_UP, 1);
    }
    onRebirth.fire();
}

void GameLogic::addBanana(int qty) {
    (void)qty;  // each banana reaching the bar is one step, whatever its value
    if (_gameState != PLAYING) {
        return;
    }
    if (powerDashStep) {
        powerDashStep();
    }
}

void GameLogic::OnMainMenuIntroFinished() {
    // Runs once in this object's life: the flag is cleared here and no restart sets it again.
    if (!_isOnGameStart) {
        return;
    }
    _isOnGameStart = false;
    onLateGameStart.fire();
    auto* profile = game().instance<ProfileManager>();
    // 0 means not yet asked, 1 declined and 2 accepted. Without a profile the value is taken as 1,
    // so no question is shown whose answer could not be stored.
    const int asked = profile ? profile->getData(ProfileData::notificationsOn) : 1;
    if (asked == 2) {
        if (auto* notifications = game().find<MRLocalNotifications>()) {
            notifications->initManager();
        }
    } else if (asked == 0) {
        if (auto* popups = game().find<IPopupPresenter>()) {
            popups->showYesNo("notification_alert", [this](bool yes) {
                if (yes) {
                    CheckNotificationPermission();
                } else {
                    ConfirmNotifications(false);
                }
            });
        } else {
            game().log().line("No popup presenter on scene: the notification question waits");
        }
    }
    if (auto* ads = game().find<MRAdManager>()) {
        ads->mainGameStarted();
    }
}

void GameLogic::CheckNotificationPermission() {
    // Stored before the request is made, so an answer finds its receiver. A yes in the popup is
    // recorded as accepted only if the platform grants it too.
    notificationCallback = [this](bool granted) { ConfirmNotifications(granted); };
    _native.checkPermission();
}

void GameLogic::ConfirmNotificationPermission(const std::string& s) {
    if (!notificationCallback) {
        return;  // no request pending
    }
    // Taken out and cleared before the call, so the callback may begin a new request without
    // having it wiped afterwards. The explicit null is needed because a moved-from std::function
    // has no specified content. Any answer other than "1" counts as refused.
    auto callback = std::move(notificationCallback);
    notificationCallback = nullptr;
    callback(s == "1");
}

void GameLogic::ConfirmNotifications(bool accepted) {
    auto* profile = game().instance<ProfileManager>();
    if (!profile) {
        return;
    }
    // Either answer replaces the 0, so the popup does not come back at the next start once this is
    // saved.
    profile->setData(ProfileData::notificationsOn, accepted ? 2 : 1);
    if (accepted) {
        if (auto* notifications = game().find<MRLocalNotifications>()) {
            notifications->initManager();
        }
    }
    if (auto* analytics = game().find<IAnalytics>()) {
        analytics->RegisterEvent(
            "", "", accepted ? "107_Accept_Notifications" : "108_Reject_Notifications");
    }
    profile->saveData();
}

}  // namespace mr
