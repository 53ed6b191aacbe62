/*
 * Gives a scene object's trigger box in world space and keeps it registered with the trigger world
 * only while enabled.
 */
#include "engine/physics/BoxTrigger.h"

#include <cmath>

#include "engine/physics/TriggerWorld.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

Rect BoxTrigger::worldRect() const {
    const Vec3 p = gameObject().position();
    const Vec2 s = gameObject().lossyScale();
    // A mirrored object has a negative scale; the size must stay positive for Rect's tests, while
    // the offset keeps its sign and flips sides.
    const float w = std::fabs(size_.x * s.x);
    const float h = std::fabs(size_.y * s.y);
    const float cx = p.x + offset_.x * s.x;
    const float cy = p.y + offset_.y * s.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

void BoxTrigger::onEnable() {
    world_->add(*this);
}
void BoxTrigger::onDisable() {
    world_->remove(*this);
}

}  // namespace mr::engine
