/*
 * Reads a particle's id and lifetime, and has the particle pool forget the particle when it is
 * destroyed.
 */
#include "game/objects/MRParticle.h"

#include "game/core/Game.h"
#include "game/objects/ParticlePoolManager.h"

namespace mr {

void MRParticle::readFields(engine::FieldReader& fields) {
    fields.required("mrParticleId", mrParticleId).optional("particleTime", particleTime);
}

void MRParticle::onDestroy() {
    if (auto* pool = game().find<ParticlePoolManager>()) {
        pool->forget(*this);
    }
}

}  // namespace mr
