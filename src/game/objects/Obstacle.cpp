#include "game/objects/Obstacle.h"

namespace mr {

void Obstacle::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("bananas", bananas)
        .optional("killonHit", killonHit)
        .optional("explode", explode)
        .optional("shakeOnExplode", _shakeOnExplode)
        .optional("slowOnHit", _slowOnHit)
        .optional("destructionSoundId", destructionSoundId)
        .optional("isCrab", isCrab)
        .optional("hitFromAllDirections", hitFromAllDirections)
        .optional("hitReactionType", _hitReactionType);
}

}  // namespace mr
