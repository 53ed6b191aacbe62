#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/GestureSynth.h"
#include "game/player/ApeMotion.h"
#include "game/player/PlayerState.h"

namespace mr {

class Game;
class GameLogic;
class MainCharacter;

// Plays the game the way a player does: once per frame, before the frame runs, it looks at
// the ape and at the world near the camera through read-only queries and answers with
// gestures of the synthetic finger (press, release, swipes), which reach the game through
// the ordinary touch path. It never moves the ape or touches the game's state itself.
//
// Planning: the ape's motion is predicted with the movement controller's own step
// (ApeMotion: velocity, position, landing) and the on-foot moves (jump, glide, fast fall,
// dash) against the platforms, ground and standable obstacles, deadly contacts and the
// water line, for a small set of gesture plans over the next second and a half; the plan
// that survives longest, with the widest clearance and the most bananas, is followed until
// its prediction fails, then a new one is chosen.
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
    };

    AutoPlayer(Game& game, engine::GestureSynth& gestures);

    // Decides this frame's gestures; call right before Game::frame().
    void step();

    // Whether the bot taps through the main menu and the game-over screen (on by default).
    bool playMenus = true;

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
        Animal
    };
    struct WorldBox {
        engine::Rect rect;
        BoxKind kind = BoxKind::Deadly;
        bool sideDeadly = true;  // Standable: a side contact kills
        float slow = 1.0f;       // Slowing: the speed factor a touch leaves the ape with
        // Standable: a front contact while dashing leads underwater, where an ape that
        // cannot swim (no swimming profile in this build) drowns.
        bool drownsBehind = false;
    };

  private:
    struct Plan {
        std::array<Event, 3> events{};
        int count = 0;
        void add(int at, Gesture g) {
            if (count < 3) {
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
    };
    struct Outcome {
        int aliveFrames = 0;
        bool survived = false;
        float clearance = 1.0f;
        int bananas = 0;
        int slowed = 0;
        float lowest = 10.0f;  // smallest height above the water line while falling
        bool grabbedLiana = false;
        bool grabbedAnimal = false;
        bool supported = false;  // on a surface at the end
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
    // The on-foot ape's own reactions to the step: a glide while the finger is down.
    void startFall(Sim& s) const;
    void setGliding(Sim& s, bool value) const;
    float score(const Outcome& o, const Plan& plan) const;
    void choosePlan(const Sim& now);
    void execute();
    void generatePlans(bool fingerDown);

    Game& _game;
    engine::GestureSynth& _gestures;
    MainCharacter* _ape = nullptr;
    Counters _counters;

    // The world near the ape, refreshed every frame (capacity reserved once).
    std::vector<WorldBox> _boxes;
    std::vector<engine::Vec2> _bananas;
    bool _flatGround = false;
    float _groundLine = 0.0f;
    float _waterLine = 0.0f;
    bool _waterKills = true;
    float _dt = 1.0f / 60.0f;
    float _frameSeconds = 1.0f / 60.0f;  // the engine's frame and fixed step
    float _fixedSeconds = 0.02f;
    float _glideSink = -2.4f;
    float _swipePixels = 150.0f;

    // The plan being followed and where in it we are.
    Plan _plan;
    int _planFrame = 0;
    bool _havePlan = false;
    bool _fingerDown = false;
    int _fingerBusy = 0;  // frames until the synthetic finger is free again
    std::vector<Plan> _candidates;

    // Menus.
    int _menuTimer = 0;
    int _ropeFrames = 0;
};

}  // namespace mr
