#pragma once

#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace mr {

class Balloon;

// The beach's rope line for the snake ride: the ropes and poles that the snake's scenes
// bring and the start canopy ahead of a waiting snake; it answers the snake mode's
// questions about the rope under the ape, sets the riding speed from the rope's slope and
// hands the scene manager the difficulty of the next snake scene.
class CanopyManager : public Singleton<CanopyManager> {
  public:
    static constexpr float ROPE_COLLISION_DOWN = 0.8f;
    static constexpr float ROPE_COLLISION_HIGH = 1.2f;
    static constexpr float CANOPY_ROPE_AVOID_TIME = 0.3f;
    static constexpr float EXTRA_SPEED = 0.2f;
    static constexpr float CANOPY_MIN_FAST_FALL_DISTANCE = 0.8f;
    static constexpr float DISTANCE_BETWEEN_POLES = 6.0f;
    static constexpr int CANOPY_TERCIARY_DIFFICULTY_LEVELS = 2;

    explicit CanopyManager(Game& game) : Singleton(game) {}

    // Scene layout (scene position added) and the start canopy.
    void addRope(engine::Vec2 start, engine::Vec2 end, bool isStart);
    void addPole(engine::Vec3 position, bool isStartPole);
    void showStartCanopy(engine::Vec3 snakePos);
    void endStartCanopy();

    // The snake mode's questions.
    bool checkRopeCollision(engine::Vec2 feet);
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
};

}  // namespace mr
