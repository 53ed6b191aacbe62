#pragma once

#include "engine/core/Math.h"
#include "game/objects/MRObject.h"

namespace mr {

// Something the ape collects by touching it. Pickups do not use physics contacts: the
// spawner calls objectUpdate() on every live pickup each frame and the pickup compares its
// own position with the ape's. Both operations are empty here; the kinds fill them.
class Pickup : public MRObject {
  public:
    // The height of the ape's centre above its feet, which is also its pick-up radius.
    static constexpr float GORRILA_CENTER_HEIGHT = 0.44f;

    explicit Pickup(Game& game) : MRObject(game, Family::Pickup) {}

    void readFields(engine::FieldReader& fields);

    virtual void objectUpdate() {}
    virtual void onPick() {}

    float radius = 0.12f;
    float collisionHeight = 0.0f;
    engine::Vec2 _position;
    bool picked = false;
    float distToCheckSqr = 0.0f;

  protected:
    void awake() override;
};

}  // namespace mr
