#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/core/eArea.h"
#include "game/objects/MRId.h"

namespace mr::engine {
class GestureSynth;
class HeadlessPlatform;
}  // namespace mr::engine

namespace mr {

class AutoPlayer;
class Game;
class GameLogic;
class MainCharacter;

// One scene piece played by the autoplay bot on its own, in a fresh headless game built
// from the given content: the run starts in the starting area, moves to the piece's area
// through the run loop's own switch, mounts the piece's ride (the ride of the area whose
// ride category the piece belongs to), lays the piece out after the rest scene there with
// another rest scene after it, and plays it at a fixed run speed until the ape is past
// its end, dies, falls out of the area or loses the ride.
class PieceTrial {
  public:
    struct Setup {
        std::filesystem::path contentDir;
        std::string key;  // the piece's template key ("jungle/c1_d0_01")
        eArea area = eArea::JUNGLE;
        int category = 1;
        float speed = 4.2f;
        // A power dash clears the world ahead of the camera, and this world is laid out by
        // hand once: by default the bar is kept empty so the piece must be passable without
        // one; with `dashReady` it is kept full instead (to see the bot use it).
        bool dashReady = false;
        // The bot may leave the area (a cave entrance, a pipe, the liana dash) and lose the
        // ride without failing the trial.
        bool mayLeaveArea = false;
    };
    struct Result {
        bool passed = false;
        std::string how;      // why it failed: how and where
        std::string skipped;  // why this build cannot play the piece (nothing was played)
    };

    explicit PieceTrial(Setup setup);
    ~PieceTrial();
    PieceTrial(const PieceTrial&) = delete;
    PieceTrial& operator=(const PieceTrial&) = delete;

    // Called after every frame of the piece's play.
    std::function<void(PieceTrial&)> onFrame;

    Result run();
    // Only the set-up: the run started, the area entered, the ride mounted, the piece laid
    // out ahead of the ape. Empty `how` and `skipped` when the piece is ready to be played.
    Result prepare() { return setUp(); }
    // Plays a prepared piece (run() is prepare() and play()).
    Result play();

    Game& game() { return *_game; }
    engine::GestureSynth& fingers();
    AutoPlayer& bot() { return *_bot; }
    MainCharacter* ape() const;
    MRId ride() const { return _ride; }
    float pieceStart() const { return _pieceStart; }
    float pieceEnd() const { return _pieceEnd; }
    long frames() const { return _frames; }

    // The ride a scene category of an area is played on (NOT_ASSIGNED: on foot, or
    // swimming under water).
    static MRId rideFor(const GameLogic& logic, eArea area, int category);
    static const char* rideName(MRId ride);
    static const char* areaLabel(eArea area);

  private:
    void frame();
    Result setUp();

    Setup _setup;
    std::unique_ptr<engine::HeadlessPlatform> _platform;
    std::unique_ptr<Game> _game;
    std::unique_ptr<AutoPlayer> _bot;
    GameLogic* _logic = nullptr;
    MRId _ride = MRId::NOT_ASSIGNED;
    float _pieceStart = 0.0f;
    float _pieceEnd = 0.0f;
    long _frames = 0;
};

}  // namespace mr
