#include "game/objects/Pickup.h"

namespace mr {

void Pickup::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("radius", radius).optional("collisionHeight", collisionHeight);
}

void Pickup::awake() {
    const float reach = radius + GORRILA_CENTER_HEIGHT;
    distToCheckSqr = reach * reach;
    MRObject::awake();
}

}  // namespace mr
