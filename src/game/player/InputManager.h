#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/core/Singleton.h"

namespace mr {

// Turns the raw touches of the screen into the gestures the game knows: finger down
// (a tap, then a press), finger up (release) and swipes in four directions. Distances
// are measured in centimetres of the physical screen, so a swipe feels the same
// everywhere. Polled once per frame by the run loop, in every state and while paused.
class InputManager : public Singleton<InputManager> {
  public:
    static constexpr float DEFAULT_PPC = 70.0f;
    static constexpr float s_dragTimerReset = 0.6f;
    static constexpr float s_verticalSwipeDistance = 0.3f;
    static constexpr float s_horizontalSwipeDistance = 0.6f;

    enum swipeDirection : int { RIGHT = 0, LEFT = 1, DOWN = 2, UP = 3, MAX = 4 };

    using PositionEvent = engine::Event<engine::Vec2>;
    using SwipeEvent = engine::AnswerEvent<>;

    explicit InputManager(Game& game) : Singleton<InputManager>(game) {}

    void readFields(engine::FieldReader&) {}

    void updateInput();

    PositionEvent onTapEvent;
    PositionEvent onPressEvent;
    engine::Event<> onReleaseEvent;
    SwipeEvent onSwipeEventLeft;
    SwipeEvent onSwipeEventRight;
    SwipeEvent onSwipeEventUp;
    SwipeEvent onSwipeEventDown;

    float pixelsPerCentimetre() const { return _ppc; }
    float verticalDistancePixels() const { return _verticalDistancePixels; }
    float horizontalDistancePixels() const { return _horizontalDistancePixels; }

  protected:
    void start() override;
    void onDisable() override;

  private:
    void onFingerDown(engine::Vec2 pos, int id);
    void onFingerMove(engine::Vec2 pos, int id);
    void onFingerUp(engine::Vec2 pos, int id);
    void checkSwipe(float swipeDistanceMultiplier);
    void Swipe(swipeDirection direction);
    // A swipe from a key or button: the handlers, and a release when one accepted it; no
    // finger is involved, so the current touch is left as it is.
    void wholeSwipe(engine::Swipe swipe);
    bool fireSwipe(swipeDirection direction);
    float now() const;

    float _ppc = 100.0f;
    float _verticalDistancePixels = 0.3f * 100.0f;
    float _horizontalDistancePixels = 0.6f * 100.0f;
    int _lastFingerId = -1;
    // Fingers that went down over an interface control (-1: free slot).
    std::array<int, 10> _uiFingers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool isUiFinger(int id) const;
    void markUiFinger(int id, bool over);
    engine::Vec2 _fingerLastPos;
    engine::Vec2 _currentDragMovement;
    float _startDragTime = 0.0f;
    bool _movedThisSwipe = false;
    bool _dragTimerReset = false;
};

}  // namespace mr
