#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/input/KeyBindings.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/gui/GuiBase.h"
#include "game/gui/KeyNames.h"

namespace mr::engine {
class SceneObject;
namespace ui {
class UiLabel;
class UiTween;
}  // namespace ui
}  // namespace mr::engine

namespace mr {

class MRScene;
class MainCharacter;
class MoveController;

// The guided first run: while the profile's tutorial is on, the run is fed with the
// tutorial pieces (category 0 of the scene library, keyed by their difficulty) instead of
// the normal world, the gestures are unlocked one at a time (jump, fast fall, glide, power
// dash) with a hint for each and tick marks for the repetitions, the run speed stays at its
// start value and the statistics are off. The first power dash smashes a rock; then the
// normal world takes over and the tutorial switches itself off in the profile.
//
// Every lesson is a chain of one-frame steps on the run loop's onGameUpdate: a step
// removes itself and adds the next.
//
// Scene fields: "guiTutorialContainer" (the hint layer, an object of the interface), the
// hint names "guiJump1", "guiJump2", "guiSwipeDown", "guiHold", "guiSwipeRight",
// "guiPowerDash", "guiGoodLuck", "guiCollect" (searched under the layer), and the tick
// marks "guiJumpTick" and "guiGlideTick" (three names each).
class Tutorial : public Singleton<Tutorial> {
  public:
    static constexpr int SCENE_COUNT = 13;
    static constexpr int TUTORIAL_CATEGORY = 0;
    static constexpr float RUN_SPEED = 4.2f;
    static constexpr float FIRST_HINT_X = 5.0f;
    static constexpr int TICKS = 3;
    static constexpr float JUMP_HEIGHT = -0.1f;
    static constexpr float GLIDE_TICK_TIME = 0.4f;
    static constexpr float COLLECT_BAR = 0.8f;
    static constexpr float ROCK_STOP_OFFSET = 2.5f;
    static constexpr float GOOD_LUCK_DISTANCE = 15.0f;
    static constexpr float DASH_WAVE_ACCELERATION = 0.4f;

    // The lessons in their order; Idle when no tutorial step runs.
    enum class Step : int {
        Idle = 0,
        Jump1,
        Jump2,
        SwipeDown,
        Glide,
        Collect,
        Dash,
        BarWait,
        Rock,
        RockRelease,  // the ape stands before the rock, waiting for the dash
        Finish
    };

    // The hints by their role.
    enum Hint : int {
        HintJump1 = 0,
        HintJump2,
        HintSwipeDown,
        HintHold,
        HintSwipeRight,
        HintPowerDash,
        HintGoodLuck,
        HintCollect,
        HINT_COUNT
    };

    explicit Tutorial(Game& game);

    void readFields(engine::FieldReader& fields);

    // Run-loop handlers.
    void tutorialStart();
    void resetTutorial(bool reset);

    // What a player sees (and the bot reads): the hint on screen, the ticks earned.
    bool isRunning() const { return _step != Step::Idle; }
    Step step() const { return _step; }
    bool hintShown(Hint hint) const;
    int ticksShown() const;
    int currentLevel() const { return _currentTutorialLevel; }
    float scenePos() const { return _scenePos; }
    // The tutorial pieces found at start, by key; null for a key without a piece.
    MRScene* tutorialScene(int key) const;
    engine::SceneObject* hintObject(Hint hint) const { return _hints[hint]; }
    // The text a hint shows: it names the player's keys when the keyboard was used last,
    // the gamepad's buttons while a gamepad is in use, and the gesture otherwise (beside the
    // gesture's picture). Empty for a hint without a text.
    std::string_view hintText(Hint hint) const;
    engine::SceneObject* hintLayer() const { return _container; }

    // Links to other parts, connected by the composition root.
    std::function<void()> playCheckSound;  // the tick sound
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("playCheckSound", playCheckSound);
    }

    // Scene data.
    std::string containerName = "guiTutorialContainer";
    std::array<std::string, HINT_COUNT> hintNames = {"guiJump1",    "guiJump2",      "guiSwipeDown",
                                                     "guiHold",     "guiSwipeRight", "guiPowerDash",
                                                     "guiGoodLuck", "guiCollect"};
    std::vector<std::string> jumpTickNames = {"guiJumpTick1", "guiJumpTick2", "guiJumpTick3"};
    std::vector<std::string> glideTickNames = {"guiGlideTick1", "guiGlideTick2", "guiGlideTick3"};

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    // Fading.
    void showHint(engine::SceneObject* hint);
    void hideHint(engine::SceneObject* hint);
    void hideAt(engine::SceneObject* hint);
    void showTick(std::vector<engine::SceneObject*>& ticks, int count);

    // The steps.
    void updateTutorialScenes();
    void advanceTutorial();
    void setStep(Step step);
    void stepJump1();
    void stepJump2();
    void stepSwipeDown();
    void stepGlide();
    void stepCollect();
    void stepDash();
    void stepBarWait();
    void stepRock();
    void stepFinish();
    void onRockDashStart();
    void onRockDashEnd();
    void handOver(const char* why);
    // The run left the Jungle (a developer's start elsewhere): the lessons stop here, the
    // tutorial stays on for the next run.
    void onStartSwitchArea(eArea area);
    // The hints are part of the running game: hidden while it is paused or over.
    void updateLayer();
    // The hint texts for the device, the keys and the language of the moment; made again
    // only when one of them changes.
    void updateHintTexts();
    // The wait after a lesson's condition: started once, over when it has run out.
    void lessonDone(float wait);
    bool waitOver();

    float apeX() const;
    float apeY() const;
    float dashBar() const;
    float dt() const;

    std::map<int, MRScene*> _tutorialScenes;
    MRScene* _currentTutorialScene = nullptr;
    int _currentTutorialLevel = 0;
    float _scenePos = 0.0f;
    float _moveToNextTutorial = 0.0f;  // the wait after the lesson's condition
    float _addControlNextSeconds = 0.0f;
    float _timerGliding = 0.0f;
    int _tutorialAux = 0;
    bool _hintShown = false;   // the current lesson's hint is on screen
    bool _lessonDone = false;  // its condition is met: _moveToNextTutorial counts down
    MoveController* _moveController = nullptr;
    MainCharacter* _ape = nullptr;
    Step _step = Step::Idle;
    void (Tutorial::*_stepHandler)() = nullptr;  // the step the chain runs this frame

    engine::SceneObject* _container = nullptr;
    std::array<engine::SceneObject*, HINT_COUNT> _hints{};
    std::array<engine::ui::UiTween*, HINT_COUNT> _tweens{};
    std::array<engine::ui::UiLabel*, HINT_COUNT> _hintLabels{};
    std::array<std::string, HINT_COUNT> _gestureKeys;  // the texts of the touch hints
    HintDevice _textDevice = HintDevice::Touch;
    engine::KeyBindings _textKeys;
    unsigned _textRevision = 0;
    bool _textsBuilt = false;
    std::vector<engine::SceneObject*> _jumpTicks;
    std::vector<engine::SceneObject*> _glideTicks;
    std::vector<engine::Subscription> _fadeTokens;

    engine::Subscription _startRunningToken;
    engine::Subscription _resetToken;
    engine::Subscription _switchToken;
    engine::Subscription _layerToken;
    engine::Subscription _fillerToken;
    engine::Subscription _stepToken;
    engine::Subscription _jumpToken;
    engine::Subscription _fastFallToken;
    engine::Subscription _endGlideToken;
    engine::Subscription _dashStartToken;
    engine::Subscription _dashEndToken;
};

// The top object of the hint layer's layout (content/ui/parts): the tutorial shows and
// hides it and its hints itself.
class GuiTutorialLayer : public GuiBase {
  public:
    using GuiBase::GuiBase;
};

}  // namespace mr
