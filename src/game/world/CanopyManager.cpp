/*
 * Builds the ropes and poles of the snake ride from pooled objects, recycles them behind the
 * camera and tracks which rope is being ridden. Start spans are laid one after another until the
 * first scene rope arrives and is bridged to them. The ride then grabs a rope through
 * checkRopeCollision or forceRope, reads its height and slope, and gives it up through loseRope.
 * The rope links are plain pointers into pooled objects, so they have to be cleared when a rope is
 * stored. updateCanopy must run each playing frame for timers, start spans and recycling to work.
 */
#include "game/world/CanopyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/Globals.h"
#include "game/objects/Balloon.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/CanopyRope.h"

namespace mr {

namespace {

// Room for a screenful of ropes, poles and balloons and more, so a ride never allocates.
constexpr std::size_t RESERVED_OBJECTS = 64;

}  // namespace

CanopyManager::CanopyManager(Game& game) : Singleton(game) {}

void CanopyManager::readFields(engine::FieldReader&) {}

void CanopyManager::onAwake() {
    _poles.reserve(RESERVED_OBJECTS);
    _ropes.reserve(RESERVED_OBJECTS);
    _activeBalloons.reserve(RESERVED_OBJECTS);
}

void CanopyManager::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _switchToken = logic->onSwitchArea.subscribe([this](eArea) { reset(); });
    }
}

void CanopyManager::onDisable() {
    _switchToken.reset();
}

float CanopyManager::cameraLeft() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraLeft : 0.0f;
}

float CanopyManager::cameraRight() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraRight : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Ropes and poles

void CanopyManager::addPole(engine::Vec3 position, bool isStartPole) {
    // Right after a start pole the spacing test is skipped, so the first scene pole is placed even
    // beside it. Later poles closer than MIN_POLE_DISTANCE to an existing one are dropped, which
    // lets neighbouring ropes ask for the same pole.
    if (!lastIsStartingPole) {
        for (const MRObject* pole : _poles) {
            if (std::fabs(pole->gameObject().position().x - position.x) < MIN_POLE_DISTANCE) {
                return;
            }
        }
    }
    auto* pool = game().find<PoolManager>();
    MRObject* pole = pool ? pool->spawnObject(MRId::CANOPY_POLE_VISUAL, position, false) : nullptr;
    if (!pole) {
        return;
    }
    pole->gameObject().setParent(&gameObject(), true);
    _poles.push_back(pole);
    lastIsStartingPole = isStartPole;
}

void CanopyManager::addRope(engine::Vec2 start, engine::Vec2 end, bool isStart) {
    // The ends are sorted by x because the collision, recycling and bridging code relies on
    // startPoint being the left one.
    const engine::Vec2 left = start.x <= end.x ? start : end;
    const engine::Vec2 right = start.x <= end.x ? end : start;
    auto* pool = game().find<PoolManager>();
    MRObject* made =
        pool ? pool->spawnObject(MRId::CANOPY_ROPE, {left.x, left.y, 0.0f}, false) : nullptr;
    auto* rope = made ? made->gameObject().getComponent<CanopyRope>() : nullptr;
    if (!rope) {
        // An object without the rope component goes straight back to the pool, or it would be lost
        // to it.
        if (made) {
            made->onStore();
            pool->store(*made);
        }
        game().log().line("CanopyManager: no canopy rope in the pools");
        return;
    }
    rope->gameObject().setParent(&gameObject(), true);
    rope->configureRope(left, right);
    _ropes.push_back(rope);
    // Each start rope moves the bridge's anchor to its right end. If the last one ends at x = 20
    // and the first scene rope begins at 26, the bridge spans 20 to 26.
    if (isStart) {
        _extraRopeStart = right;
        _addExtraRope = true;
    } else if (_addExtraRope) {
        // The first rope of the snake's scenes: bridged to the last start rope.
        _addExtraRope = false;
        addRope(_extraRopeStart, left, false);
        startingCanopy = false;
    }
}

// lastStartPolePosition has to be set before addStartPole, which measures the next pole and the
// rope from it.
void CanopyManager::showStartCanopy(engine::Vec3 snakePos) {
    startRopeHeight = snakePos.y - START_ROPE_BELOW_SNAKE;
    startPoleHeight = startRopeHeight - START_POLE_BELOW_ROPE;
    lastStartPolePosition = snakePos.x;
    addPole({snakePos.x, startPoleHeight, 0.0f}, true);
    addStartPole();
    startingCanopy = true;
}

void CanopyManager::addStartPole() {
    const float x = lastStartPolePosition + DISTANCE_BETWEEN_POLES;
    addPole({x, startPoleHeight, 0.0f}, true);
    addRope({lastStartPolePosition, startRopeHeight}, {x, startRopeHeight}, true);
    // Moved on last, since the rope above still needs the old pole as its left end.
    lastStartPolePosition = x;
}

void CanopyManager::endStartCanopy() {
    startingCanopy = false;
}

// Returns the rope to the pool but leaves it in _ropes; the caller removes the entry.
void CanopyManager::storeRope(CanopyRope& rope) {
    rope.resetRope();
    rope.onStore();
    if (auto* pool = game().find<PoolManager>()) {
        pool->store(rope);
    }
}

void CanopyManager::storePole(MRObject& pole) {
    pole.onStore();
    if (auto* pool = game().find<PoolManager>()) {
        pool->store(pole);
    }
}

// ---------------------------------------------------------------------------------------
// Per frame

void CanopyManager::updateCanopy() {
    _ropeAvoidTimer -= game().globals().customDt;
    if (_ropeAvoidTimer <= 0.0f) {
        _ropeBeforeJump = nullptr;
    }
    // At most one span is added per frame, and only while the last start pole is left of the
    // screen's right edge.
    if (startingCanopy && _addExtraRope && lastStartPolePosition < cameraRight()) {
        addStartPole();
    }
    const float limit = cameraLeft() - OFFSCREEN_MARGIN;
    // Runs backwards so that erasing an entry does not shift one that is still to be visited.
    for (std::size_t i = _ropes.size(); i-- > 0;) {
        CanopyRope* rope = _ropes[i];
        if (rope->endPoint.x < limit) {
            storeRope(*rope);
            _ropes.erase(_ropes.begin() + static_cast<std::ptrdiff_t>(i));
            // A rope behind the camera is no longer anyone's: forget every link to it.
            if (_gorillaRope == rope) {
                _gorillaRope = nullptr;
            }
            if (_ropeBeforeJump == rope) {
                _ropeBeforeJump = nullptr;
            }
            if (_lastRope == rope) {
                _lastRope = nullptr;
            }
        }
    }
    for (std::size_t i = _poles.size(); i-- > 0;) {
        if (_poles[i]->gameObject().position().x < limit) {
            storePole(*_poles[i]);
            _poles.erase(_poles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// ---------------------------------------------------------------------------------------
// The snake mode's questions

bool CanopyManager::continuesLastRope(const CanopyRope& rope) const {
    return _lastRope && &rope != _lastRope &&
           std::fabs(rope.startPoint.x - _lastRope->endPoint.x) < CONTINUATION_DISTANCE_X &&
           std::fabs(rope.startPoint.y - _lastRope->endPoint.y) < CONTINUATION_DISTANCE_Y;
}

// Takes the first rope in list order that spans the feet and whose height lies within the band
// around them. The rope just jumped from is ignored until its avoid time runs out, otherwise the
// jump would land on it at once.
bool CanopyManager::checkRopeCollision(engine::Vec2 feet) {
    for (CanopyRope* rope : _ropes) {
        if (feet.x < rope->startPoint.x || feet.x > rope->endPoint.x || rope == _ropeBeforeJump) {
            continue;
        }
        const float h = rope->getRopeHigh(feet.x);
        if (h < feet.y + ROPE_COLLISION_DOWN || h > feet.y + ROPE_COLLISION_HIGH) {
            continue;
        }
        // After a fast fall a rope must lie far enough below the one left. If the minimum were 2
        // and the lost rope at 5, ropes above 3 would be passed through and one at 3 would catch.
        if (_checkloseRopeHeight && _loseRopeHeight - h < CANOPY_MIN_FAST_FALL_DISTANCE) {
            continue;
        }
        _checkloseRopeHeight = false;
        if (!continuesLastRope(*rope)) {
            objectlinks::addStat(game(), Stats::CANOPY_ROPE_CHANGED, 1);
            objectlinks::playFastSound(game(), "SnakeHitVine");
        }
        _gorillaRope = rope;
        _lastRope = rope;
        return true;
    }
    return false;
}

// Off a rope the last one still answers, and 0 is returned when there is none.
float CanopyManager::getRopeHigh(float x) const {
    if (_gorillaRope) {
        return _gorillaRope->getRopeHigh(x);
    }
    return _lastRope ? _lastRope->getRopeHigh(x) : 0.0f;
}

// Not a pure query: running past the rope's right end loses the rope here and triggers the fall
// link.
bool CanopyManager::isOnRope(float x) {
    if (!_gorillaRope) {
        return false;
    }
    if (x > _gorillaRope->endPoint.x) {
        loseRope(false, false);
        return false;
    }
    return true;
}

void CanopyManager::loseRope(bool force, bool isFastFall) {
    _checkloseRopeHeight = false;
    if (isFastFall) {
        // A fast fall soon after a jump measures from the rope jumped off, as _gorillaRope is
        // already null by then. This has to be worked out before the link is cleared below.
        CanopyRope* left =
            _ropeAvoidTimer > 0.0f && _ropeBeforeJump ? _ropeBeforeJump : _gorillaRope;
        if (left) {
            _loseRopeHeight = left->getRopeHigh(objectlinks::apePosition(game()).x);
            _checkloseRopeHeight = true;
        }
    }
    if (_gorillaRope) {
        // A forced loss makes the rope ungrabbable for a while and does not call the link; an
        // unforced one reports the fall. With no rope held neither happens.
        if (force) {
            _ropeAvoidTimer = CANOPY_ROPE_AVOID_TIME;
            _ropeBeforeJump = _gorillaRope;
        } else if (links.fallFromRope) {
            links.fallFromRope();
        }
    }
    _gorillaRope = nullptr;
}

// Attaches by x alone, ignoring height, the avoided rope and the fast fall limit, and without a
// sound or statistic. Returns false and changes nothing when no rope spans x.
bool CanopyManager::forceRope(float x) {
    for (CanopyRope* rope : _ropes) {
        if (rope->startPoint.x <= x && x <= rope->endPoint.x) {
            _gorillaRope = rope;
            _lastRope = rope;
            return true;
        }
    }
    return false;
}

float CanopyManager::getSpeedMultiplier() {
    if (!_gorillaRope) {
        return _speedMultiplier;
    }
    const float r = _gorillaRope->rotation();
    // Negative rotation speeds the ride up and positive slows it, limited to EXTRA_SPEED either
    // way. With an extra of 0.2 and a maximum slope of 30, say, -15 gives 1.1, 15 gives 0.9 and 45
    // gives 0.8. Off a rope the last value is kept.
    _speedMultiplier = r < -MAX_SPEED_SLOPE
                           ? 1.0f + EXTRA_SPEED
                           : 1.0f - EXTRA_SPEED * std::min(r, MAX_SPEED_SLOPE) / MAX_SPEED_SLOPE;
    return _speedMultiplier;
}

// ---------------------------------------------------------------------------------------
// Difficulty, balloons, the end of a ride and the reset

int CanopyManager::getCurrentDifficulty() {
    // Each call advances through the table, so ask once per section. A -1 ends a row: {1, 2, -1}
    // yields 1, 2 and then the first entry of the next row, while the last row repeats. Every row
    // needs a real first entry, since that one is returned unchecked.
    const int v = _canopyTerciaryDifficulties[_canopyTerciaryLevel][_canopyTerciarySectionIndex];
    if (v == -1) {
        _canopyTerciaryLevel =
            std::min(_canopyTerciaryLevel + 1, CANOPY_TERCIARY_DIFFICULTY_LEVELS - 1);
        _canopyTerciarySectionIndex = 1;
        return _canopyTerciaryDifficulties[_canopyTerciaryLevel][0];
    }
    ++_canopyTerciarySectionIndex;
    return v;
}

void CanopyManager::addActiveBalloon(Balloon* balloon) {
    // Null and duplicates are ignored, so each balloon is stored only once.
    if (balloon && std::find(_activeBalloons.begin(), _activeBalloons.end(), balloon) ==
                       _activeBalloons.end()) {
        _activeBalloons.push_back(balloon);
    }
}

void CanopyManager::removeActiveBalloon(Balloon* balloon) {
    _activeBalloons.erase(std::remove(_activeBalloons.begin(), _activeBalloons.end(), balloon),
                          _activeBalloons.end());
}

void CanopyManager::storeBalloons(bool onlyAhead, float right) {
    for (std::size_t i = _activeBalloons.size(); i-- > 0;) {
        // Storing a balloon can shrink the list during the loop, so the index is checked again
        // before use.
        if (i >= _activeBalloons.size()) {
            continue;
        }
        Balloon* balloon = _activeBalloons[i];
        if (onlyAhead && balloon->gameObject().position().x <= right) {
            continue;
        }
        balloon->StoreIntoPool();
        // A balloon leaves the list when it is stored; one that did not is dropped here.
        removeActiveBalloon(balloon);
    }
}

// Ends a ride without emptying the screen: ropes that begin past the right edge go, the rest stay
// listed and scroll out through updateCanopy.
void CanopyManager::removeOffScreenObjects() {
    const float right = cameraRight();
    float farthest = 0.0f;
    for (std::size_t i = _ropes.size(); i-- > 0;) {
        CanopyRope* rope = _ropes[i];
        if (rope->startPoint.x > right) {
            storeRope(*rope);
            _ropes.erase(_ropes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            farthest = std::max(farthest, rope->endPoint.x);
        }
    }
    for (std::size_t i = _poles.size(); i-- > 0;) {
        // Poles are kept up to just past the farthest remaining rope end, so a visible rope does
        // not lose its support. With no rope left the limit is MIN_POLE_DISTANCE itself.
        if (_poles[i]->gameObject().position().x >= farthest + MIN_POLE_DISTANCE) {
            storePole(*_poles[i]);
            _poles.erase(_poles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    storeBalloons(true, right);
    clearState();
}

// Forgets the links and progress of the ride but leaves the object lists alone; reset empties
// those.
void CanopyManager::clearState() {
    _gorillaRope = nullptr;
    _ropeBeforeJump = nullptr;
    _lastRope = nullptr;
    _ropeAvoidTimer = 0.0f;
    _speedMultiplier = 1.0f;
    _extraRopeStart = {0.0f, 0.0f};
    _addExtraRope = false;
    _canopyTerciaryLevel = 0;
    _canopyTerciarySectionIndex = 0;
    lastIsStartingPole = false;
    startingCanopy = false;
}

// The links are dropped before the ropes go back to the pool. The lists are cleared only after the
// loops, because storing a pole or rope does not remove its entry.
void CanopyManager::reset() {
    clearState();
    for (MRObject* pole : _poles) {
        storePole(*pole);
    }
    for (CanopyRope* rope : _ropes) {
        storeRope(*rope);
    }
    storeBalloons(false, 0.0f);
    _poles.clear();
    _ropes.clear();
    _activeBalloons.clear();
}

}  // namespace mr
