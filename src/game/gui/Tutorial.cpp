/*
 * Runs the guided first run. When a run starts, tutorialStart takes world generation away from
 * SceneManager, lays its own pieces and walks through a chain of steps. A step typically shows its
 * hint once the ape passes a set x, grants or watches a gesture, waits a moment, then calls
 * advanceTutorial and setStep for the next one. The steps share the hint flag, tick counter and
 * timers, which advanceTutorial clears between lessons. The chain ends in stepFinish, or early
 * through an area switch, a game reset or disabling, and each of these goes through resetTutorial.
 */
#include "game/gui/Tutorial.h"

#include <limits>

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTween.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiController.h"
#include "game/objects/ObjectManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "game/services/DesktopSettings.h"
#include "game/world/BananaWave.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

static_assert(Tutorial::TUTORIAL_CATEGORY == SceneManager::TUTORIAL_CATEGORY,
              "the tutorial reads the pieces the validator requires");
// Keys count from 0, so the highest one is SCENE_COUNT - 1.
static_assert(Tutorial::SCENE_COUNT - 1 == MRScene::TUTORIAL_LAST_KEY,
              "the tutorial reads every key its pieces may have");

Tutorial::Tutorial(Game& game) : Singleton<Tutorial>(game) {}

// Only object names are read here; start() looks the objects up under the hint container.
void Tutorial::readFields(engine::FieldReader& fields) {
    fields.optional("guiTutorialContainer", containerName)
        .optional("guiJump1", hintNames[HintJump1])
        .optional("guiJump2", hintNames[HintJump2])
        .optional("guiSwipeDown", hintNames[HintSwipeDown])
        .optional("guiHold", hintNames[HintHold])
        .optional("guiSwipeRight", hintNames[HintSwipeRight])
        .optional("guiPowerDash", hintNames[HintPowerDash])
        .optional("guiGoodLuck", hintNames[HintGoodLuck])
        .optional("guiCollect", hintNames[HintCollect])
        .optional("guiJumpTick", jumpTickNames)
        .optional("guiGlideTick", glideTickNames);
}

void Tutorial::onAwake() {
    _fadeTokens.reserve(HINT_COUNT);
    _jumpTicks.reserve(jumpTickNames.size());
    _glideTicks.reserve(glideTickNames.size());
}

void Tutorial::start() {
    // The interface and the scene library are built when every manager has woken.
    _container = game().scene().find(containerName);
    if (!_container) {
        game().log().line("Tutorial: hint layer not found: " + containerName);
    } else {
        // Hidden until tutorialStart or updateLayer shows it.
        _container->setActive(false);
        for (int h = 0; h < HINT_COUNT; ++h) {
            engine::SceneObject* o = _container->findChild(hintNames[static_cast<std::size_t>(h)]);
            if (!o) {
                game().log().line("Tutorial: hint not found: " +
                                  hintNames[static_cast<std::size_t>(h)]);
                // The hint's slot stays null. showHint, hideHint and hideAt all accept that, so
                // the lesson still runs, only without its hint.
                continue;
            }
            _hints[static_cast<std::size_t>(h)] = o;
            // The label is expected in a child named after the hint with "Text" appended.
            if (engine::SceneObject* text =
                    o->findChild(hintNames[static_cast<std::size_t>(h)] + "Text")) {
                if (auto* label = text->getComponent<engine::ui::UiLabel>()) {
                    _hintLabels[static_cast<std::size_t>(h)] = label;
                    // The label's own key is remembered because updateHintTexts overwrites it for
                    // keyboard and gamepad and needs it back for touch.
                    _gestureKeys[static_cast<std::size_t>(h)] = label->key();
                }
            }
            auto* tween = o->getComponent<engine::ui::UiTween>();
            _tweens[static_cast<std::size_t>(h)] = tween;
            if (tween) {
                // A hint fading out goes away when its tween is back at the start.
                _fadeTokens.push_back(tween->onFinished.subscribe([o, tween] {
                    if (!tween->playingForward()) {
                        o->setActive(false);
                    }
                }));
            }
            o->setActive(false);
        }
        // Both tick lists get the same treatment. A name that is not found is left out, so the
        // later marks move up one place.
        for (auto [names, ticks] :
             {std::pair{&jumpTickNames, &_jumpTicks}, std::pair{&glideTickNames, &_glideTicks}}) {
            for (const std::string& name : *names) {
                if (engine::SceneObject* t = _container->findChild(name)) {
                    t->setActive(false);
                    ticks->push_back(t);
                } else {
                    game().log().line("Tutorial: tick mark not found: " + name);
                }
            }
        }
    }
    // Every piece of the scene library in the tutorial's category, by its difficulty.
    if (const auto* scenes = game().find<SceneManager>()) {
        for (const auto& [key, list] : scenes->scenesDict()) {
            if (std::get<2>(key) != TUTORIAL_CATEGORY) {
                continue;
            }
            for (MRScene* s : list) {
                // The difficulty serves as the key in the tutorial's order. If two pieces share
                // one, the last one visited is kept.
                _tutorialScenes[s->difficulty] = s;
            }
        }
    }
    // All or nothing: a single gap empties the map, which leaves _currentTutorialScene null and
    // makes tutorialStart hand over to the normal world instead of stopping halfway through the
    // lessons.
    for (int k = 0; k < SCENE_COUNT; ++k) {
        if (!tutorialScene(k)) {
            game().log().line("Tutorial: no tutorial scene piece for key " + std::to_string(k) +
                              ": the tutorial is left out and every run generates the world");
            _tutorialScenes.clear();
            break;
        }
    }
    _currentTutorialScene = tutorialScene(0);
}

// Without GameLogic nothing is subscribed, so the tutorial does not start.
void Tutorial::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (!logic) {
        return;
    }
    _startRunningToken = logic->onStartRunning.subscribe([this] { tutorialStart(); });
    _resetToken = logic->onGameReset.subscribe([this](bool full) { resetTutorial(full); });
    _switchToken = logic->onStartSwitchArea.subscribe([this](eArea a) { onStartSwitchArea(a); });
    // The layer follows the interface's update, while the lesson steps run on the game's own
    // update.
    _layerToken = game().uiRoot().onUpdate.subscribe([this](float) { updateLayer(); });
}

// Keeps the hint layer visible only while the tutorial runs in a game that is neither stopped nor
// paused, and refreshes the texts only then.
void Tutorial::updateLayer() {
    if (!_container) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    const bool show = isRunning() && logic && logic->isGameRunning() && !logic->isPaused();
    if (_container->activeSelf() != show) {
        _container->setActive(show);
    }
    if (show) {
        updateHintTexts();
    }
}

namespace {

// What each hint says on a keyboard and on a gamepad, and the key it names.
struct HintWords {
    const char* keysText;  // "{0}" is the key's name
    const char* padText;
    engine::KeyAction action;
};

// Rows are in the order of the Hint values, because updateHintTexts indexes this table and
// _hintLabels with the same number. A row without texts keeps the label's own key on every device,
// and its action is not read.
constexpr std::array<HintWords, Tutorial::HINT_COUNT> kHintWords = {{
    {"tutJump1Keys", "tutJump1Pad", engine::KeyAction::Jump},                 // HintJump1
    {"tutJump2Keys", "tutJump2Pad", engine::KeyAction::Jump},                 // HintJump2
    {"tutSwipeDownKeys", "tutSwipeDownPad", engine::KeyAction::FastFall},     // HintSwipeDown
    {"tutHoldKeys", "tutHoldPad", engine::KeyAction::Jump},                   // HintHold
    {"tutSwipeRightKeys", "tutSwipeRightPad", engine::KeyAction::PowerDash},  // HintSwipeRight
    {"tutPowerDashKeys", "tutPowerDashPad", engine::KeyAction::PowerDash},    // HintPowerDash
    {nullptr, nullptr, engine::KeyAction::Count},                             // HintGoodLuck
    {nullptr, nullptr, engine::KeyAction::Count},                             // HintCollect
}};

}  // namespace

// Called on each interface update while the layer is shown, so it returns early unless the input
// device, the key bindings or the localisation revision differ from those of the last build.
// Anything else a hint text comes to depend on must join that test, or the label will keep showing
// the old text.
void Tutorial::updateHintTexts() {
    const HintDevice device = hintDevice(game());
    const engine::KeyBindings& keys = game().platform().keyBindings();
    const unsigned revision = game().localization().revision();
    if (_textsBuilt && device == _textDevice && keys.keys == _textKeys.keys &&
        revision == _textRevision) {
        return;
    }
    _textsBuilt = true;
    _textDevice = device;
    _textKeys = keys;
    _textRevision = revision;
    for (std::size_t h = 0; h < _hintLabels.size(); ++h) {
        engine::ui::UiLabel* label = _hintLabels[h];
        const HintWords& words = kHintWords[h];
        if (!label) {
            continue;
        }
        if (device == HintDevice::Touch || !words.keysText) {
            label->setKey(_gestureKeys[h]);
        } else if (device == HintDevice::Gamepad) {
            label->setKey(words.padText);
        } else {
            // The keyboard text is composed here from a template and the name of the bound key, so
            // no single localisation key stands for it. A language change reaches it through the
            // revision test above.
            label->setKey({});
            label->setText(fillInText(game().localization().get(words.keysText),
                                      {localKeyName(game(), keys.key(words.action))}));
        }
    }
}

// Gives a view, not a copy, and an empty one when the hint has no label.
std::string_view Tutorial::hintText(Hint hint) const {
    const engine::ui::UiLabel* label = _hintLabels[static_cast<std::size_t>(hint)];
    return label ? std::string_view(label->text()) : std::string_view();
}

void Tutorial::onDisable() {
    _startRunningToken.reset();
    _resetToken.reset();
    _switchToken.reset();
    _layerToken.reset();
    // Comes after the subscriptions are dropped. It also ends the filler and the current step, and
    // gives the wave and the statistics back their normal mode.
    resetTutorial(false);
}

MRScene* Tutorial::tutorialScene(int key) const {
    auto it = _tutorialScenes.find(key);
    return it == _tutorialScenes.end() ? nullptr : it->second;
}

// A hint that is fading out no longer counts as shown, although its object is still active until
// the tween ends.
bool Tutorial::hintShown(Hint hint) const {
    const engine::SceneObject* o = _hints[static_cast<std::size_t>(hint)];
    const engine::ui::UiTween* tween = _tweens[static_cast<std::size_t>(hint)];
    return o && o->activeInHierarchy() && (!tween || tween->playingForward());
}

int Tutorial::ticksShown() const {
    int n = 0;
    for (const auto* ticks : {&_jumpTicks, &_glideTicks}) {
        for (const engine::SceneObject* t : *ticks) {
            // Marks below a hidden container do not count, even when they are switched on
            // themselves.
            n += t->activeInHierarchy() ? 1 : 0;
        }
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// Fading

void Tutorial::showHint(engine::SceneObject* hint) {
    if (!hint) {
        return;
    }
    hint->setActive(true);
    for (std::size_t h = 0; h < _hints.size(); ++h) {
        if (_hints[h] == hint && _tweens[h]) {
            // Restarting forward also rescues a hint caught in its fade-out: the handler set up in
            // start() then sees a forward tween and leaves the object active.
            _tweens[h]->resetToBeginning();
            _tweens[h]->playForward();
        }
    }
}

// With a tween this only starts the fade; the handler from start() switches the object off when it
// ends. A hint that has no tween, or is already inactive, is switched off directly.
void Tutorial::hideHint(engine::SceneObject* hint) {
    if (!hint) {
        return;
    }
    for (std::size_t h = 0; h < _hints.size(); ++h) {
        if (_hints[h] == hint && _tweens[h] && hint->activeSelf()) {
            _tweens[h]->playBackward();
            return;
        }
    }
    hint->setActive(false);
}

// Hides without a fade, for resetTutorial, where nothing may linger into the next run.
void Tutorial::hideAt(engine::SceneObject* hint) {
    if (hint) {
        hint->setActive(false);
    }
}

void Tutorial::showTick(std::vector<engine::SceneObject*>& ticks, int count) {
    // The count starts at 1, so 2 lights ticks[1]. A count beyond the marks that were found lights
    // nothing, but the sound still plays.
    if (count >= 1 && count <= static_cast<int>(ticks.size())) {
        ticks[static_cast<std::size_t>(count - 1)]->setActive(true);
    }
    if (playCheckSound) {
        playCheckSound();
    }
}

// ---------------------------------------------------------------------------------------
// Start and reset

void Tutorial::resetTutorial(bool reset) {
    (void)reset;
    // Puts the whole tutorial back to before the first lesson, whichever value the parameter has.
    // It is used before a start, after the finish and on every early exit, so state added to a
    // step must be cleared here too.
    _currentTutorialLevel = 0;
    _tutorialAux = 0;
    _currentTutorialScene = tutorialScene(0);
    _moveToNextTutorial = 0.0f;
    _addControlNextSeconds = 0.0f;
    _timerGliding = 0.0f;
    _lessonDone = false;
    _hintShown = false;
    for (engine::SceneObject* h : _hints) {
        hideAt(h);
    }
    for (auto* ticks : {&_jumpTicks, &_glideTicks}) {
        for (engine::SceneObject* t : *ticks) {
            t->setActive(false);
        }
    }
    if (auto* wave = game().find<BananaWave>()) {
        wave->setTutorial(false);
    }
    // Dropping these ends the filler, the step loop and every gesture listener, so no callback of
    // an abandoned lesson can fire in a later run.
    _fillerToken.reset();
    _stepToken.reset();
    _stepHandler = nullptr;
    _jumpToken.reset();
    _fastFallToken.reset();
    _endGlideToken.reset();
    _dashStartToken.reset();
    _dashEndToken.reset();
    _step = Step::Idle;
    if (auto* stats = game().find<GameStats>()) {
        stats->updateStats = true;
    }
}

// Starts the lessons on a new run. With the tutorial turned off in the profile it returns before
// touching anything. Otherwise the order matters: resetTutorial comes first because it switches
// the statistics on and the wave's tutorial mode off, both of which are set the other way further
// down, and because it would drop the filler and step subscriptions made after it.
void Tutorial::tutorialStart() {
    auto* profile = game().find<ProfileManager>();
    if (!profile || profile->getData(ProfileData::tutorialEnabled) == ProfileManager::TURNED_OFF) {
        return;
    }
    auto* logic = game().find<GameLogic>();
    auto* scenes = game().find<SceneManager>();
    engine::SceneObject* apeObject = logic ? logic->mainCharacterObject() : nullptr;
    _ape = apeObject ? apeObject->getComponent<MainCharacter>() : nullptr;
    // Can be set only when the ape was found, so the check below covers both pointers and the
    // steps use them without testing again.
    _moveController = _ape ? _ape->moveController() : nullptr;
    if (!scenes || !_moveController || !_currentTutorialScene) {
        handOver("the tutorial cannot run (no tutorial scene pieces, scene manager or ape)");
        return;
    }
    // 2.
    resetTutorial(false);
    if (_container) {
        _container->setActive(true);
    }
    // Both switches are turned off, and handOver or onRockDashEnd must turn both on again before
    // the normal world can generate.
    scenes->disableUpdate();
    logic->sceneGenerationEnabled = false;
    // Jump is the one gesture granted here; fast fall, glide and dash are added by their own
    // lessons.
    _moveController->addJumpInput();
    // 3.
    _fillerToken = logic->onGameUpdate.subscribe([this] { updateTutorialScenes(); });
    setStep(Step::Jump1);
    // 4.
    auto* wave = game().find<BananaWave>();
    if (wave) {
        wave->stopWave();
        wave->setTutorial(true);
    }
    if (auto* gui = game().find<GuiController>()) {
        gui->hideHudnotPause();
    }
    if (auto* stats = game().find<GameStats>()) {
        // The lessons do not count towards the statistics until resetTutorial switches them on
        // again.
        stats->updateStats = false;
    }
    if (auto* objects = game().find<ObjectManager>(); objects && objects->bestDistanceSign()) {
        // stepFinish asks for the sign again once the lessons are over.
        objects->bestDistanceSign()->setActive(false);
    }
    if (wave) {
        wave->resetWave(false);
        wave->startWave();
    }
}

// Gives generation back to the normal world and logs why. The profile is left alone, so the
// tutorial is tried again on a later run.
void Tutorial::handOver(const char* why) {
    game().log().line(std::string("Tutorial: ") + why + ": the normal world generates");
    if (auto* logic = game().find<GameLogic>()) {
        logic->sceneGenerationEnabled = true;
    }
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->enableUpdate();
    }
}

// Abandons the lessons when the run enters an area other than the Jungle. The reset comes first so
// that no step or filler goes on working while the controls, the HUD and world generation are
// given back.
void Tutorial::onStartSwitchArea(eArea area) {
    if (!isRunning() || area == eArea::JUNGLE) {
        return;
    }
    resetTutorial(false);
    if (_container) {
        _container->setActive(false);
    }
    if (_moveController) {
        _moveController->addDash();  // every gesture again
        // The ape may be standing still in front of the rock, where stepRock stopped it.
        _moveController->startPlayerMovement();
    }
    if (auto* gui = game().find<GuiController>()) {
        gui->showHudEverything();
    }
    handOver("the run left the Jungle before the lessons were over (the tutorial stays on)");
}

// ---------------------------------------------------------------------------------------
// The filler and the lesson scenes

void Tutorial::updateTutorialScenes() {
    // Each game update removes the pieces behind the camera and fills up to its right edge with
    // the current filler. Without a scene manager, camera or filler nothing changes.
    auto* scenes = game().find<SceneManager>();
    const auto* camera = game().find<MRCamera>();
    if (!scenes || !camera || !_currentTutorialScene) {
        return;
    }
    const float left = camera->cameraLeft;
    const float right = camera->cameraRight;
    float end = -std::numeric_limits<float>::max();
    const std::vector<MRScene*>& active = scenes->activeSceneList();
    // Runs backwards because removeScene can shrink this same list. The test inside covers a
    // removal that took out more than one entry.
    for (std::size_t i = active.size(); i-- > 0;) {
        if (i >= active.size()) {
            continue;
        }
        MRScene* s = active[i];
        // The right edge is the position plus the width: at x 10 with minX -2 and maxX 8 it is 20.
        // The largest edge among the kept pieces is where the next one is attached.
        const float e = s->gameObject().position().x + s->maxX - s->minX;
        if (e < left) {
            scenes->removeScene(*s);
        } else if (e > end) {
            end = e;
        }
    }
    // No piece is left, so filling starts at the camera's left edge.
    if (end == -std::numeric_limits<float>::max()) {
        end = left;
    }
    while (end < right) {
        const float before = end;
        // addScene moves end forward. With end at 20, the camera's right at 45 and pieces 10 long,
        // it goes to 30, 40 and 50, then stops. If a piece cannot be added or has no length, the
        // loop ends instead of spinning forever.
        if (!scenes->addScene(*_currentTutorialScene, end, true) || end <= before) {
            break;
        }
    }
    if (_moveController) {
        _moveController->setDesiredVelocity(RUN_SPEED);
    }
}

// Clears the state shared by the steps, then moves two keys on: odd keys are lessons, laid once,
// and even keys are the filler that follows. The first call lays 1 and makes 2 the filler, the
// second uses 3 and 4, and the sixth, from stepDash, uses 11 and 12. A key without a piece leaves
// the previous filler in place.
void Tutorial::advanceTutorial() {
    _moveToNextTutorial = 0.0f;
    _addControlNextSeconds = 0.0f;
    _timerGliding = 0.0f;
    _tutorialAux = 0;
    _lessonDone = false;
    _hintShown = false;
    auto* scenes = game().find<SceneManager>();
    ++_currentTutorialLevel;
    if (MRScene* lesson = tutorialScene(_currentTutorialLevel); lesson && scenes) {
        // The lesson goes behind the last piece laid. The value left in pos becomes _scenePos, the
        // x the ape must pass before the next step shows its hint.
        float pos = scenes->lastSceneX;
        scenes->addScene(*lesson, pos, true);
        _scenePos = pos;
    }
    ++_currentTutorialLevel;
    if (MRScene* filler = tutorialScene(_currentTutorialLevel)) {
        _currentTutorialScene = filler;
    }
}

// ---------------------------------------------------------------------------------------
// The lessons

float Tutorial::apeX() const {
    return _ape ? _ape->gameObject().position().x : 0.0f;
}

float Tutorial::apeY() const {
    return _ape ? _ape->gameObject().position().y : 0.0f;
}

float Tutorial::dashBar() const {
    const auto* gui = game().find<GuiController>();
    // Without a controller the bar reads 0, so stepBarWait keeps waiting.
    return gui ? gui->GetTackleProgressForTutorial() : 0.0f;
}

float Tutorial::dt() const {
    return game().globals().customDt;
}

// Selects the function that runs on each game update. A step that calls this is still running, so
// the new handler first runs on a later update. Idle and RockRelease have no handler: in
// RockRelease the tutorial moves on through the dash events alone.
void Tutorial::setStep(Step step) {
    _step = step;
    // Cleared before the early return, so no handler of the previous step stays behind when
    // GameLogic is gone.
    _stepHandler = nullptr;
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        return;
    }
    void (Tutorial::*handler)() = nullptr;
    switch (step) {
        case Step::Jump1:
            handler = &Tutorial::stepJump1;
            break;
        case Step::Jump2:
            handler = &Tutorial::stepJump2;
            break;
        case Step::SwipeDown:
            handler = &Tutorial::stepSwipeDown;
            break;
        case Step::Glide:
            handler = &Tutorial::stepGlide;
            break;
        case Step::Collect:
            handler = &Tutorial::stepCollect;
            break;
        case Step::Dash:
            handler = &Tutorial::stepDash;
            break;
        case Step::BarWait:
            handler = &Tutorial::stepBarWait;
            break;
        case Step::Rock:
            handler = &Tutorial::stepRock;
            break;
        case Step::Finish:
            handler = &Tutorial::stepFinish;
            break;
        case Step::Idle:
        case Step::RockRelease:
            break;
    }
    // One handler on the run loop for the whole chain (a frame's step allocates nothing).
    _stepHandler = handler;
    // The subscription is made once and then reused; later steps only swap the pointer it calls.
    if (handler && !_stepToken.active()) {
        _stepToken = logic->onGameUpdate.subscribe([this] {
            if (_stepHandler) {
                (this->*_stepHandler)();
            }
        });
    }
}

// Counts down the wait after a lesson's condition; true when it is over.
bool Tutorial::waitOver() {
    if (!_lessonDone) {
        return false;
    }
    // Every call takes one frame off the wait, so a step may call this only once per update.
    _moveToNextTutorial -= dt();
    return _moveToNextTutorial <= 0.0f;
}

void Tutorial::lessonDone(float wait) {
    // Only the first call sets the wait. stepJump2 calls this on every frame the ape is high
    // enough, and without the guard the 1.6 would start over each time.
    if (!_lessonDone) {
        _lessonDone = true;
        _moveToNextTutorial = wait;
    }
}

void Tutorial::stepJump1() {
    if (!_hintShown) {
        // No lesson piece has been laid yet, so the first hint uses a fixed x instead of
        // _scenePos.
        if (apeX() > FIRST_HINT_X) {
            _hintShown = true;
            showHint(_hints[HintJump1]);
            _jumpToken = _ape->slots.onStartJump.subscribe([this] {
                // Jumps count only once the hint is up, and those made during the closing wait add
                // no further ticks.
                if (_tutorialAux < TICKS) {
                    ++_tutorialAux;
                    showTick(_jumpTicks, _tutorialAux);
                    if (_tutorialAux == TICKS) {
                        lessonDone(0.3f);
                    }
                }
            });
        }
        return;
    }
    if (waitOver()) {
        _jumpToken.reset();
        hideHint(_hints[HintJump1]);
        for (engine::SceneObject* t : _jumpTicks) {
            t->setActive(false);
        }
        // Must come before the step change: it clears _hintShown and the counters, so the next
        // step begins with its own hint.
        advanceTutorial();
        setStep(Step::Jump2);
    }
}

void Tutorial::stepJump2() {
    if (!_hintShown) {
        if (apeX() > _scenePos) {
            _hintShown = true;
            showHint(_hints[HintJump2]);
        }
        return;
    }
    // The ape has to be above the height at one update only; it may come down again during the
    // wait.
    if (apeY() > JUMP_HEIGHT) {
        lessonDone(1.6f);
    }
    if (waitOver()) {
        hideHint(_hints[HintJump2]);
        advanceTutorial();
        setStep(Step::SwipeDown);
    }
}

void Tutorial::stepSwipeDown() {
    if (!_hintShown) {
        if (apeX() > _scenePos) {
            _hintShown = true;
            showHint(_hints[HintSwipeDown]);
            _addControlNextSeconds = 0.3f;
        }
        return;
    }
    // Second phase: the gesture is granted, and its listener attached, only after the hint has
    // been up for 0.3. From then on the first fast fall completes the lesson.
    if (_addControlNextSeconds > 0.0f) {
        _addControlNextSeconds -= dt();
        if (_addControlNextSeconds <= 0.0f) {
            _addControlNextSeconds = 0.0f;
            _moveController->addFastFall();
            _fastFallToken = _ape->slots.onStartFastFall.subscribe([this] { lessonDone(1.1f); });
        }
        return;
    }
    if (waitOver()) {
        _fastFallToken.reset();
        hideHint(_hints[HintSwipeDown]);
        advanceTutorial();
        setStep(Step::Glide);
    }
}

void Tutorial::stepGlide() {
    if (!_hintShown) {
        if (apeX() > _scenePos) {
            _hintShown = true;
            showHint(_hints[HintHold]);
            _moveController->addGlide();
            _timerGliding = 0.0f;
            // Ending a glide throws away the time gathered so far, so a tick needs one unbroken
            // glide of GLIDE_TICK_TIME and several short ones do not add up.
            _endGlideToken = _ape->slots.onEndGlide.subscribe([this] { _timerGliding = 0.0f; });
        }
        return;
    }
    if (_tutorialAux < TICKS && _moveController->isGliding()) {
        _timerGliding += dt();
        if (_timerGliding >= GLIDE_TICK_TIME) {
            // Starts the next tick within the same glide, so one long glide can earn several.
            _timerGliding = 0.0f;
            ++_tutorialAux;
            showTick(_glideTicks, _tutorialAux);
            if (_tutorialAux == TICKS) {
                lessonDone(0.3f);
            }
        }
    }
    if (waitOver()) {
        _endGlideToken.reset();
        hideHint(_hints[HintHold]);
        for (engine::SceneObject* t : _glideTicks) {
            t->setActive(false);
        }
        if (auto* gui = game().find<GuiController>()) {
            gui->ResetTackleForTutorial();
        }
        advanceTutorial();
        setStep(Step::Collect);
    }
}

void Tutorial::stepCollect() {
    if (!_hintShown) {
        if (apeX() > _scenePos) {
            _hintShown = true;
            showHint(_hints[HintCollect]);
            if (auto* gui = game().find<GuiController>()) {
                gui->showHudPowerbarOnly();
            }
        }
        return;
    }
    // Ends on the bar's level alone, without the closing wait most lessons have.
    if (dashBar() >= COLLECT_BAR) {
        hideHint(_hints[HintCollect]);
        advanceTutorial();
        setStep(Step::Dash);
    }
}

void Tutorial::stepDash() {
    if (!_hintShown) {
        if (apeX() > _scenePos) {
            _hintShown = true;
            showHint(_hints[HintSwipeRight]);
            if (auto* wave = game().find<BananaWave>()) {
                wave->temporalVelocityAcceleration(DASH_WAVE_ACCELERATION);
            }
            _addControlNextSeconds = 0.3f;
        }
        return;
    }
    if (_addControlNextSeconds > 0.0f) {
        _addControlNextSeconds -= dt();
        if (_addControlNextSeconds <= 0.0f) {
            _addControlNextSeconds = 0.0f;
            _moveController->addDash();
            // The lesson is complete when the dash ends, not when it starts, and 0.8 more passes
            // before the next step.
            _dashEndToken = _ape->slots.onEndTackle.subscribe([this] { lessonDone(0.8f); });
        }
        return;
    }
    if (waitOver()) {
        _dashEndToken.reset();
        hideHint(_hints[HintSwipeRight]);
        advanceTutorial();
        // The dash stays off until stepRock gives it back; meanwhile stepBarWait needs the bar to
        // reach 1.
        _moveController->removeDash();
        setStep(Step::BarWait);
    }
}

void Tutorial::stepBarWait() {
    if (dashBar() >= 1.0f) {
        // Goes on without advanceTutorial, because stepRock still measures from the _scenePos that
        // stepDash left.
        setStep(Step::Rock);
    }
}

// Halts the ape and the wave at the rock until the player dashes. onRockDashStart sets both moving
// again and onRockDashEnd leads on to the last step.
void Tutorial::stepRock() {
    if (apeX() <= _scenePos + ROCK_STOP_OFFSET) {
        return;
    }
    _moveController->stopPlayerMovement();
    if (auto* wave = game().find<BananaWave>()) {
        wave->stopWave();
    }
    if (auto* gui = game().find<GuiController>()) {
        gui->hidePauseButton();
    }
    showHint(_hints[HintPowerDash]);
    _moveController->addDash();
    _dashStartToken = _ape->slots.onStartDash.subscribe([this] { onRockDashStart(); });
    _dashEndToken = _ape->slots.onEndTackle.subscribe([this] { onRockDashEnd(); });
    // RockRelease has no handler, so the halt above happens once and the listeners are not
    // subscribed again on the next update.
    setStep(Step::RockRelease);
}

void Tutorial::onRockDashStart() {
    _moveController->startPlayerMovement();
    if (auto* wave = game().find<BananaWave>()) {
        wave->startWave();
    }
    _dashStartToken.reset();
    // From here no more tutorial pieces are laid and the run speed is no longer set on each
    // update.
    _fillerToken.reset();
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->clearOffscreenScenes(true, 0);
    }
}

void Tutorial::onRockDashEnd() {
    hideHint(_hints[HintPowerDash]);
    showHint(_hints[HintGoodLuck]);
    // Released so that a later dash does not repeat this hand-over.
    _dashEndToken.reset();
    // _scenePos no longer marks a lesson here: it is where stepFinish takes the last hint away,
    // GOOD_LUCK_DISTANCE beyond the end of the dash.
    _scenePos = apeX() + GOOD_LUCK_DISTANCE;
    if (auto* logic = game().find<GameLogic>()) {
        // The same two switches as in handOver, this time because the lessons are complete.
        logic->sceneGenerationEnabled = true;
    }
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->enableUpdate();
        scenes->clearOffscreenScenes(true, 0);
    }
    if (auto* profile = game().find<ProfileManager>()) {
        for (ProfileData key :
             {ProfileData::caveShowMsg, ProfileData::pipeShowMsg, ProfileData::hogShowMsg,
              ProfileData::turtleShowMsg, ProfileData::birdShowMsg, ProfileData::snakeShowMsg}) {
            profile->setData(key, 0);
        }
    }
    setStep(Step::Finish);
}

void Tutorial::stepFinish() {
    if (apeX() <= _scenePos) {
        return;
    }
    hideHint(_hints[HintGoodLuck]);
    if (auto* gui = game().find<GuiController>()) {
        gui->showHudEverything();
    }
    // Ends the step loop this method runs in and switches the statistics on again.
    resetTutorial(false);
    if (_container) {
        _container->setActive(false);
    }
    if (auto* profile = game().find<ProfileManager>()) {
        // The one place that turns the tutorial off, so a run that ends or changes area before
        // this point gets the lessons again.
        profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
    }
    if (auto* objects = game().find<ObjectManager>()) {
        objects->ShowBestDistanceSign();
    }
}

}  // namespace mr
