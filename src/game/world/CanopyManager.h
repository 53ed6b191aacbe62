#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace mr {

class Balloon;
class CanopyRope;
class MRObject;

// The beach's rope line for the snake ride: the ropes and poles that the snake's scenes
// bring and the start canopy ahead of a waiting snake; it answers the snake mode's
// questions about the rope under the ape, sets the riding speed from the rope's slope and
// hands the scene manager the difficulty of the next snake scene.
//
// Ropes and poles are taken from the pools without the spawner: only the manager returns
// them, once they are behind the camera, when a ride ends, on a reset and on every area
// switch. It works while the Beach is active (the Beach ticks updateCanopy and resets it
// on the run's reset).
class CanopyManager : public Singleton<CanopyManager> {
  public:
    static constexpr float ROPE_COLLISION_DOWN = 0.8f;
    static constexpr float ROPE_COLLISION_HIGH = 1.2f;
    static constexpr float CANOPY_ROPE_AVOID_TIME = 0.3f;
    static constexpr float EXTRA_SPEED = 0.2f;
    static constexpr float CANOPY_MIN_FAST_FALL_DISTANCE = 0.8f;
    static constexpr float DISTANCE_BETWEEN_POLES = 6.0f;
    static constexpr int CANOPY_TERCIARY_DIFFICULTY_LEVELS = 2;
    // The start canopy: its rope hangs this far below the waiting snake, its poles stand
    // this far below the rope.
    static constexpr float START_ROPE_BELOW_SNAKE = 0.38f;
    static constexpr float START_POLE_BELOW_ROPE = 2.43f;
    // A scene pole this close in x to one already standing is not added again.
    static constexpr float MIN_POLE_DISTANCE = 1.0f;
    // A rope continues the last one when its left end is this close to the last's right end.
    static constexpr float CONTINUATION_DISTANCE_X = 1.0f;
    static constexpr float CONTINUATION_DISTANCE_Y = 0.1f;
    // Slopes (degrees) from which the speed factor stays at its limit.
    static constexpr float MAX_SPEED_SLOPE = 10.0f;
    // Ropes and poles this far left of the camera's left edge go back to the pools.
    static constexpr float OFFSCREEN_MARGIN = 1.0f;

    explicit CanopyManager(Game& game);

    void readFields(engine::FieldReader& fields);

    // Scene layout (scene position added) and the start canopy.
    void addRope(engine::Vec2 start, engine::Vec2 end, bool isStart);
    void addPole(engine::Vec3 position, bool isStartPole);
    void showStartCanopy(engine::Vec3 snakePos);
    void endStartCanopy();

    // The snake mode's questions.
    bool checkRopeCollision(engine::Vec2 feet);
    // The current rope's height at x; with no current rope, the last rope caught (0
    // without any).
    float getRopeHigh(float x) const;
    bool isOnRope(float x);
    void loseRope(bool force, bool isFastFall);
    // False when no rope spans x (nothing changes then).
    bool forceRope(float x);
    float getSpeedMultiplier();

    // The difficulty of the next scene of the snake's category.
    int getCurrentDifficulty();

    void addActiveBalloon(Balloon* balloon);
    void removeActiveBalloon(Balloon* balloon);
    void removeOffScreenObjects();

    // Each frame on the beach; reset on the beach's game reset and on every area switch.
    void updateCanopy();
    void reset();

    // What the manager tells the ape, connected by the composition root.
    struct Links {
        // The ape ran past the end of its rope: he falls.
        std::function<void()> fallFromRope;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("fallFromRope", fallFromRope);
        }
    } links;

    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
    }

    // State, for the HUD-less checks of tests and tools.
    const std::vector<CanopyRope*>& ropes() const { return _ropes; }
    const std::vector<MRObject*>& poles() const { return _poles; }
    const std::vector<Balloon*>& activeBalloons() const { return _activeBalloons; }
    const CanopyRope* currentRope() const { return _gorillaRope; }
    const CanopyRope* lastRope() const { return _lastRope; }
    float ropeAvoidTimer() const { return _ropeAvoidTimer; }
    const CanopyRope* ropeBeforeJump() const { return _ropeBeforeJump; }
    // After a fast fall: the height of the rope that was left, while the gap is enforced.
    bool fastFallGap(float& loseRopeHeight) const {
        loseRopeHeight = _loseRopeHeight;
        return _checkloseRopeHeight;
    }
    float lastSpeedMultiplier() const { return _speedMultiplier; }
    bool isStartingCanopy() const { return startingCanopy; }

    float startRopeHeight = 0.0f;
    float startPoleHeight = 0.0f;
    float lastStartPolePosition = 0.0f;
    bool lastIsStartingPole = false;
    bool startingCanopy = false;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void addStartPole();
    void storeRope(CanopyRope& rope);
    void storePole(MRObject& pole);
    // Balloons store themselves and leave the list; walked from the end.
    void storeBalloons(bool onlyAhead, float right);
    void clearState();
    float cameraLeft() const;
    float cameraRight() const;
    bool continuesLastRope(const CanopyRope& rope) const;

    std::vector<MRObject*> _poles;
    std::vector<CanopyRope*> _ropes;
    std::vector<Balloon*> _activeBalloons;
    CanopyRope* _gorillaRope = nullptr;
    CanopyRope* _ropeBeforeJump = nullptr;
    CanopyRope* _lastRope = nullptr;
    float _ropeAvoidTimer = 0.0f;
    float _speedMultiplier = 1.0f;
    engine::Vec2 _extraRopeStart;
    bool _addExtraRope = false;
    float _loseRopeHeight = 0.0f;
    bool _checkloseRopeHeight = false;
    static constexpr int DIFFICULTY_ROW_LENGTH = 7;
    static constexpr int
        _canopyTerciaryDifficulties[CANOPY_TERCIARY_DIFFICULTY_LEVELS][DIFFICULTY_ROW_LENGTH] = {
            {0, 1, 2, 3, 4, -1, -1}, {0, 1, 2, 3, 3, 4, -1}};
    int _canopyTerciaryLevel = 0;
    int _canopyTerciarySectionIndex = 0;

    engine::Subscription _switchToken;
};

}  // namespace mr
