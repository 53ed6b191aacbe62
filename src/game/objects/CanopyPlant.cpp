/*
 * Looks up the stem child on awake, lifts it to the camera's upper edge in onInit, and on a hit
 * adds a sound and a statistic to what Obstacle does.
 */
#include "game/objects/CanopyPlant.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/MRCamera.h"

namespace mr {

void CanopyPlant::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("stem", stemName)
        .optional("hitResistSound", hitResistSound)
        .optional("hitKillSound", hitKillSound);
}

void CanopyPlant::onAwake() {
    Obstacle::onAwake();
    stem = objectlinks::findInChildren(gameObject(), stemName);
}

void CanopyPlant::onInit() {
    const auto* camera = game().find<MRCamera>();
    if (!stem || !camera) {
        return;
    }
    engine::Vec3 p = stem->position();
    // The extents are half sizes: with a centre at 2 and a half height of 3 the stem goes to 2 + 3
    // - 0.15 = 4.85, keeping its x and z.
    p.y = camera->cameraBounds.center.y + camera->cameraBounds.extents.y - STEM_TOP_MARGIN;
    stem->setPosition(p);
}

void CanopyPlant::onPlayerHit(bool hasExtraLives) {
    Obstacle::onPlayerHit(hasExtraLives);
    playFastSound(hasExtraLives ? hitResistSound : hitKillSound);
    addStat(Stats::COLLISION_WITH_CANOPY_PLANT, 1);
}

}  // namespace mr
