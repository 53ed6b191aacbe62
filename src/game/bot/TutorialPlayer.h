#pragma once

#include "engine/input/GestureSynth.h"

namespace mr {

class Game;
class MainCharacter;
class Tutorial;

// The bot's way through the guided first run. It reads what the player sees: which hint is
// on screen, how many tick marks it shows, the power bar's fill, the platforms ahead of
// the ape, and answers with the gestures the hint asks for, through the same synthetic
// finger as the rest of the bot. While no hint asks for anything (or the tutorial is not
// running) it leaves the run to the bot's planner.
class TutorialPlayer {
  public:
    // Frames between two taps of the jump lesson, and how long the glide lesson holds.
    static constexpr int TAP_EVERY = 24;
    static constexpr int HOLD_FRAMES = 80;
    static constexpr int SWIPE_AFTER_JUMP = 12;
    // The jump onto a platform one level up: taken when its left edge is this far ahead.
    static constexpr float STEP_UP_MIN = 0.7f;
    static constexpr float STEP_UP_MAX = 1.3f;

    TutorialPlayer(Game& game, engine::GestureSynth& gestures);

    // This frame's gestures; true when the tutorial took the frame (the planner waits).
    bool step(const MainCharacter& ape);

    long taps() const { return _taps; }
    long swipes() const { return _swipes; }

  private:
    enum class Doing { Nothing, Hopping, SwipingDown, Holding, Dashing };
    void tap();
    bool release();
    void jumpLesson(const MainCharacter& ape);
    void stepUpLesson(const MainCharacter& ape);
    void swipeDownLesson(const MainCharacter& ape);
    void holdLesson(const MainCharacter& ape);
    void dashLesson(const MainCharacter& ape, bool standing);
    // The left edge of the next platform about one level above the ape's feet, or a large
    // number when there is none ahead.
    float nextStepUp(const MainCharacter& ape) const;

    Game& _game;
    engine::GestureSynth& _gestures;
    Tutorial* _tutorial = nullptr;
    bool _fingerDown = false;
    int _timer = 0;
    int _phase = 0;
    long _taps = 0;
    long _swipes = 0;
};

}  // namespace mr
