/*
 * Turns polled touches and ready-made swipes into tap, press, release and swipe events. Each
 * frame, touches that began over the interface are filtered out first, and the rest drive one
 * tracked drag whose summed movement is compared with pixel thresholds computed at start. A swipe
 * counts only when a handler accepts it; until then the same touch can try again. Accepting one
 * ends the tracking of that touch until a finger goes down again.
 */
#include "game/player/InputManager.h"

#include <cmath>

namespace mr {

void InputManager::start() {
    const float dpi = game().platform().screenDpi();
    // Dots per inch become pixels per centimetre: 254 dpi gives 100, so a vertical swipe needs 30
    // pixels and a horizontal one 60. Without a usable dpi the default of 70 gives 21 and 42.
    _ppc = dpi > 0.0f ? dpi / 2.54f : DEFAULT_PPC;
    _verticalDistancePixels = s_verticalSwipeDistance * _ppc;
    _horizontalDistancePixels = s_horizontalSwipeDistance * _ppc;
}

void InputManager::onDisable() {
    // The press and release lists keep their handlers.
    onTapEvent.clear();
    onSwipeEventLeft.clear();
    onSwipeEventRight.clear();
    onSwipeEventUp.clear();
    onSwipeEventDown.clear();
}

float InputManager::now() const {
    // Unscaled time keeps the drag timer running in real seconds when the game's time is slowed or
    // stopped.
    return static_cast<float>(game().clock().unscaledTime());
}

void InputManager::updateInput() {
    const engine::Input& input = game().input();
    for (const engine::Touch& t : input.touches()) {
        // A touch that begins over an interface control belongs to the interface for its
        // whole life: no tap, press, swipe or release of the game comes from it.
        if (t.phase == engine::TouchPhase::Began && input.isOverUI(t.position)) {
            markUiFinger(t.fingerId, true);
            continue;
        }
        if (isUiFinger(t.fingerId)) {
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
                markUiFinger(t.fingerId, false);
            }
            continue;
        }
        switch (t.phase) {
            case engine::TouchPhase::Began:
                onFingerDown(t.position, t.fingerId);
                break;
            case engine::TouchPhase::Moved:
                onFingerMove(t.position, t.fingerId);
                break;
            case engine::TouchPhase::Ended:
                onFingerUp(t.position, t.fingerId);
                break;
            case engine::TouchPhase::Stationary:
            case engine::TouchPhase::Canceled:
                break;
        }
    }
    for (engine::Swipe s : game().input().swipes()) {
        wholeSwipe(s);
    }
}

bool InputManager::isUiFinger(int id) const {
    for (int f : _uiFingers) {
        if (f == id) {
            return true;
        }
    }
    return false;
}

void InputManager::markUiFinger(int id, bool over) {
    for (int& f : _uiFingers) {
        // One loop serves both uses: marking looks for a free slot (-1) and writes the id there,
        // unmarking looks for the id and frees its slot.
        if (over ? f == -1 : f == id) {
            f = over ? id : -1;
            return;
        }
    }
}

void InputManager::wholeSwipe(engine::Swipe swipe) {
    swipeDirection direction = MAX;
    switch (swipe) {
        case engine::Swipe::Right:
            direction = RIGHT;
            break;
        case engine::Swipe::Left:
            direction = LEFT;
            break;
        case engine::Swipe::Down:
            direction = DOWN;
            break;
        case engine::Swipe::Up:
            direction = UP;
            break;
    }
    if (fireSwipe(direction)) {
        onReleaseEvent.fire();
    }
}

void InputManager::onFingerDown(engine::Vec2 pos, int id) {
    // The newest finger takes over the tracking, so later moves of a finger that was already down
    // are ignored.
    _lastFingerId = id;
    _fingerLastPos = pos;
    _movedThisSwipe = false;
    _startDragTime = now();
    _currentDragMovement = {};
    _dragTimerReset = false;
    onTapEvent.fire(pos);
    onPressEvent.fire(pos);
}

void InputManager::onFingerMove(engine::Vec2 pos, int id) {
    if (_movedThisSwipe || id != _lastFingerId) {
        return;
    }
    const engine::Vec2 delta = pos - _fingerLastPos;
    _fingerLastPos = pos;
    // Once 0.6 seconds have passed, the sum starts again from this move alone, so slow drifting
    // does not add up to a swipe. The flag also rules out the half-distance check on release.
    if (now() - _startDragTime > s_dragTimerReset) {
        _currentDragMovement = delta;
        _startDragTime = now();
        _dragTimerReset = true;
    } else {
        _currentDragMovement += delta;
    }
    checkSwipe(1.0f);
}

void InputManager::onFingerUp(engine::Vec2, int) {
    if (!_movedThisSwipe && !_dragTimerReset) {
        // A short, quick flick may end before reaching the full distance, so half of it is enough
        // when the finger lifts.
        checkSwipe(0.5f);
    }
    onReleaseEvent.fire();
}

void InputManager::checkSwipe(float swipeDistanceMultiplier) {
    const float dx = _currentDragMovement.x;
    const float dy = _currentDragMovement.y;
    swipeDirection direction;
    float threshold;
    float amount;
    // The larger axis decides, and a tie counts as vertical. A drag of (50, -20) is horizontal to
    // the right and is measured against the horizontal threshold alone.
    if (std::fabs(dx) > std::fabs(dy)) {
        direction = dx < 0.0f ? LEFT : RIGHT;
        threshold = _horizontalDistancePixels;
        amount = std::fabs(dx);
    } else {
        direction = dy < 0.0f ? DOWN : UP;
        threshold = _verticalDistancePixels;
        amount = std::fabs(dy);
    }
    if (amount >= threshold * swipeDistanceMultiplier) {
        Swipe(direction);
        // Cleared even when the swipe was refused, so another attempt on the same touch must cover
        // the distance again.
        _currentDragMovement = {};
    }
}

void InputManager::Swipe(swipeDirection direction) {
    if (!fireSwipe(direction)) {
        return;  // the touch may still produce another swipe later
    }
    _movedThisSwipe = true;
    onReleaseEvent.fire();
}

bool InputManager::fireSwipe(swipeDirection direction) {
    const SwipeEvent* list = nullptr;
    switch (direction) {
        case RIGHT:
            list = &onSwipeEventRight;
            break;
        case LEFT:
            list = &onSwipeEventLeft;
            break;
        case DOWN:
            list = &onSwipeEventDown;
            break;
        case UP:
            list = &onSwipeEventUp;
            break;
        case MAX:
            return false;
    }
    // A direction without handlers counts as refused, just like one whose handlers decline.
    return !list->empty() && list->fire();
}

}  // namespace mr
