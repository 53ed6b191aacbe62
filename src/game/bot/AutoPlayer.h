#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/GestureSynth.h"
#include "game/bot/TutorialPlayer.h"
#include "game/core/eArea.h"
#include "game/player/ApeMotion.h"
#include "game/player/PlayerState.h"

namespace mr {

class CanopyRope;
class Game;
class GameLogic;
class MainCharacter;
class MoveController;
class MRObject;

// Plays the game the way a player does: once per frame, before the frame runs, it looks at
// the ape and at the world near the camera through read-only queries and answers with
// gestures of the synthetic finger (press, release, swipes), which reach the game through
// the ordinary touch path. It never moves the ape or touches the game's state itself.
//
// Planning: the ape's motion is predicted with the movement controller's own step
// (ApeMotion: velocity, position, landing) and the moves of the ride the ape is on (on
// foot: jump, glide, fast fall, dash; the boar: the same without the glide; the snake:
// along the canopy's ropes as the canopy answers the snake (the rope held and its end,
// catching a rope 0.8 to 1.2 above the feet, the rope just left out of reach for a moment,
// the fast fall's gap, the slope's speed, the ground putting the snake back on a rope);
// the toucan: flaps under its height limit; swimming and the turtle: strokes and dives
// between the sea floor and the surface limit) against the platforms, ground and standable
// obstacles, deadly contacts (creatures moved along as they were seen to move, a crab in
// the sand as high as it will spring), the water line, cave entrances and pipes, for a
// small set of gesture plans over the next second and a half; the plan that survives
// longest, with the widest clearance and the most bananas, is followed until its
// prediction fails, then a new one is chosen. On a liana it lets go inside the boost's
// angle, or dashes up into the treetop when the power dash is ready. Like a player who
// wants to see the world, it jumps the cave's lava pits for a while and then leaves
// through one, and dashes into an area it has not been to in the run rather than one it
// has (the water, which it does not leave by itself, after the treetop or a while).
class AutoPlayer {
  public:
    // Frames of look-ahead.
    static constexpr int HORIZON = 90;

    struct Counters {
        long jumps = 0;
        long glides = 0;
        long fastFalls = 0;
        long dashes = 0;
        long replans = 0;
        long menuTaps = 0;
        long strokes = 0;         // taps while swimming or on the turtle
        long flaps = 0;           // taps on the toucan
        long ropeBoosts = 0;      // liana releases inside the boost's angle
        long lianaDashes = 0;     // dashes from a liana up into the treetop
        long entranceDashes = 0;  // plans chosen to dash into a cave entrance or a pipe
    };

    // How the ape moves now, from the ride the player sees it on.
    enum class Mode : std::uint8_t { Foot, Hog, Toucan, Swim, Turtle, Snake };
    // The bot's angle window for letting go of a liana with the boost (inside the
    // controller's 18..54 degrees, with room for the frame the tap takes to arrive).
    static constexpr float ROPE_TAP_MIN_ANGLE = 24.0f;
    static constexpr float ROPE_TAP_MAX_ANGLE = 50.0f;

    AutoPlayer(Game& game, engine::GestureSynth& gestures);

    // Decides this frame's gestures; call right before Game::frame().
    void step();

    // Lifts the synthetic finger if the bot holds it down (before someone else plays).
    void liftFinger();

    // Whether the bot taps through the main menu and the game-over screen (on by default).
    bool playMenus = true;
    // Seconds in the cave after which the bot leaves it through the next lava pit, as a
    // player who has seen enough of it would; before that it jumps the pits (a piece trial
    // keeps it in for good).
    float leaveCaveAfter = 90.0f;
    // The bot does not come back out of the water by itself: a pipe is worth its dash once
    // the treetop has been seen in the run, or after this long.
    float underwaterAfter = 240.0f;

    const Counters& counters() const { return _counters; }

    enum class Gesture : std::uint8_t { Press, Release, SwipeDown, SwipeRight };
    struct Event {
        int at = 0;  // frames from the plan's start
        Gesture gesture = Gesture::Press;
    };
    // The ape after one predicted frame.
    struct PredictedFrame {
        engine::Vec2 position;
        engine::Vec2 velocity;
        PlayerStates state = PlayerStates::Run;
        bool alive = true;
    };
    // What the look-ahead predicts for the ape of the running game, frame by frame, when
    // `script` is played from the coming frame on (one entry per frame in `out`, at most
    // `frames`). Public so that tests can hold the prediction to the real controller.
    void predict(std::span<const Event> script, int frames, std::vector<PredictedFrame>& out);

    // One thing of the world as the planner sees it (public for tests of the planner).
    enum class BoxKind : std::uint8_t {
        Floating,
        Ground,
        Standable,
        Deadly,
        Slowing,
        Liana,
        Animal,
        Stream,
        Creature,  // under water: slows the ape and knocks it about
        Bounce     // a flower, a palm, a frog: a falling ape bounces off its top
    };
    struct WorldBox {
        engine::Rect rect;
        BoxKind kind = BoxKind::Deadly;
        bool sideDeadly = true;  // Standable: a side contact kills
        float slow = 1.0f;       // Slowing: the speed factor a touch leaves the ape with
        // Standable: a front contact while dashing leads underwater, where an ape that
        // cannot swim (no swimming profile in this build) drowns.
        bool drownsBehind = false;
        // Standable: a cave entrance or a pipe, which a dash into its front enters.
        bool entrance = false;
        eArea leadsTo = eArea::NUMBER_OF_FLOORS;  // the area an entrance leads into
        // How it was seen to move (units per second): creatures swim on their own.
        engine::Vec2 velocity;
        // Bounce: the jump it gives, in jumps, from a fall and from a fast fall.
        float bounceNormal = 1.0f;
        float bounceFast = 1.0f;
    };
    static WorldBox makeBox(const engine::Rect& rect, BoxKind kind, bool sideDeadly,
                            float slow = 1.0f, bool drownsBehind = false) {
        WorldBox b;
        b.rect = rect;
        b.kind = kind;
        b.sideDeadly = sideDeadly;
        b.slow = slow;
        b.drownsBehind = drownsBehind;
        return b;
    }
    // The mode the planner predicts for the ape this frame.
    Mode mode() const { return _mode; }

  private:
    static constexpr int MAX_PLAN_EVENTS = 6;
    struct Plan {
        std::array<Event, MAX_PLAN_EVENTS> events{};
        int count = 0;
        void add(int at, Gesture g) {
            if (count < MAX_PLAN_EVENTS) {
                events[static_cast<std::size_t>(count++)] = {at, g};
            }
        }
    };
    // The predicted ape: its body as the controller's step moves it, and what the on-foot
    // moves add.
    struct Sim {
        ApeBody body;
        double fixedStepBacklog = 0.0;  // contacts are made on the engine's fixed steps
        float tackleStart = 0.0f;
        float tackleExtra = 0.0f;
        int invulnerableFrames = 0;
        bool gliding = false;
        bool touching = false;
        bool dashReady = false;
        Mode mode = Mode::Foot;
        // Swimming: the stroke rhythm (the bot's own taps), the dive, the input block.
        float strokeTimer = 0.0f;
        int tapCount = 0;
        bool diving = false;
        float diveTimer = 0.0f;
        float ignoreInput = 0.0f;
        float turtleSpeed = 0.0f;  // the turtle sets the pace itself
        // The snake on the canopy (ropes by index into _canopy, -1: none): the rope held,
        // the one just jumped off and how long it stays out of reach, the last one caught,
        // the fast fall's gap, the slope's speed factor, a tap in the air that jumps as
        // soon as a rope is caught in the same step.
        int rope = -1;
        int ropeBefore = -1;
        float ropeAvoid = 0.0f;
        bool fastFallGap = false;
        float loseRopeHeight = 0.0f;
        float speedMultiplier = 1.0f;
        bool jumpAfterStep = false;
        float time = 0.0f;          // seconds since the plan's start (moving creatures)
        std::uint64_t bounced = 0;  // the bouncers (by index) already used
    };
    struct Outcome {
        int aliveFrames = 0;
        bool survived = false;
        float clearance = 1.0f;
        float bananas = 0.0f;
        int slowed = 0;
        float lowest = 10.0f;  // smallest height above the water line while falling
        bool grabbedLiana = false;
        bool grabbedAnimal = false;
        bool supported = false;    // on a surface at the end
        bool enteredArea = false;  // dashed into a cave entrance or a pipe
        eArea entered = eArea::NUMBER_OF_FLOORS;
        bool droppedOut = false;  // fell out of the treetop (or into the cave's lava)
        int streams = 0;
        int creatureFrames = 0;   // frames in contact with a creature
        float heightCost = 0.0f;  // swimming and flying: distance from a comfortable height
    };

    void playMenusStep(const GameLogic& logic);
    // The screen position of the active interface button called `name`.
    bool interfaceButtonAt(std::string_view name, engine::Vec2& at) const;
    void playRun(MainCharacter& ape);
    // Takes in the ape's surroundings and the settings the prediction uses.
    void observe(const MainCharacter& ape);
    void readWorld(const MainCharacter& ape);
    Sim currentSim(const MainCharacter& ape) const;
    Outcome simulate(Sim s, std::span<const Event> events, int shift, int frames = HORIZON,
                     PredictedFrame* record = nullptr) const;
    Outcome simulate(const Sim& s, const Plan& plan, int shift) const {
        return simulate(
            s, std::span<const Event>(plan.events.data(), static_cast<std::size_t>(plan.count)),
            shift);
    }
    void applyGesture(Sim& s, Gesture g, int phase) const;
    // One frame's step (false: the ape dies), and the contacts with the world where the
    // step left it, which the game makes at the start of the next frame.
    bool stepSim(Sim& s, Outcome& out) const;
    bool touchWorld(Sim& s, Outcome& out) const;
    void landOn(Sim& s, float height, bool canIgnore) const;
    // The snake's rope line, as the canopy answers the snake's questions.
    float ropeHeight(int rope, float x) const;
    bool catchRope(Sim& s) const;
    void loseRope(Sim& s, bool force, bool isFastFall) const;
    void forceRope(Sim& s) const;
    void snakeJump(Sim& s) const;
    void stepSnake(Sim& s) const;
    void readCanopy();
    // The on-foot ape's own reactions to the step: a glide while the finger is down.
    void startFall(Sim& s) const;
    void setGliding(Sim& s, bool value) const;
    float score(const Outcome& o, const Plan& plan) const;
    void choosePlan(const Sim& now);
    void execute();
    void generatePlans(bool fingerDown);
    void generateTapPlans();
    void generateSnakePlans();
    void playRope(const MoveController& mc);
    void noteTap(bool count);
    void trackMotion(const MRObject* o, engine::Vec2 position, engine::Vec2& velocity);
    // The ride the player sees the ape on.
    static Mode modeOf(const MainCharacter& ape);

    Game& _game;
    engine::GestureSynth& _gestures;
    MainCharacter* _ape = nullptr;
    Counters _counters;

    // The world near the ape, refreshed every frame (capacity reserved once).
    std::vector<WorldBox> _boxes;
    std::vector<engine::Vec2> _bananas;
    std::vector<float> _bananaWorth;  // a rocket counts for more than a banana
    // The canopy's ropes (the snake's rope line), in the canopy's order.
    struct Rope {
        const CanopyRope* rope = nullptr;
        engine::Vec2 start;
        engine::Vec2 end;
        float rotation = 0.0f;
    };
    std::vector<Rope> _canopy;
    // Where the moving things were seen last frame, to tell how they move.
    struct Seen {
        const MRObject* object = nullptr;
        engine::Vec2 position;
        long frame = 0;
    };
    long _frameCount = 0;  // frames the bot has seen
    std::vector<Seen> _seen;
    std::vector<Seen> _seenNow;
    Mode _mode = Mode::Foot;
    float _upperLimit = 0.0f;  // the ride's height limit above the ground line (0: none)
    // The bot's own strokes: frames since the last one and how many came quickly.
    int _framesSinceStroke = 1000;
    int _quickStrokes = 0;
    bool _flatGround = false;
    float _groundLine = 0.0f;
    float _waterLine = 0.0f;
    bool _waterKills = true;
    bool _inTreetop = false;
    bool _leavingCave = false;
    eArea _area = eArea::JUNGLE;
    float _areaSeconds = 0.0f;  // game time in the current area
    unsigned _visited = 0;      // the areas seen in this run (bit area + 1)
    float _runSeconds = 0.0f;
    static unsigned areaBit(eArea a) {
        return 1u << static_cast<unsigned>(static_cast<int>(a) + 1);
    }
    float _dt = 1.0f / 60.0f;
    float _frameSeconds = 1.0f / 60.0f;  // the engine's frame and fixed step
    float _fixedSeconds = 0.02f;
    float _glideSink = -2.4f;
    float _swipePixels = 150.0f;

    // The plan being followed and where in it we are.
    Plan _plan;
    int _planFrame = 0;
    bool _havePlan = false;
    bool _planEntersArea = false;
    bool _fingerDown = false;
    int _fingerBusy = 0;  // frames until the synthetic finger is free again
    std::vector<Plan> _candidates;

    // Menus.
    int _menuTimer = 0;
    // The guided first run's lessons.
    TutorialPlayer _tutorialPlayer{_game, _gestures};
};

}  // namespace mr
