/*
 * On enable, starts the chosen animation on the object's SpriteAnimator, and does nothing when the
 * object has none.
 */
#include "game/world/CustomFrameStartSpriteSheet.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

void CustomFrameStartSpriteSheet::readFields(engine::FieldReader& fields) {
    fields.optional("animationId", animationId)
        .optional("totalFrames", totalFrames)
        .optional("randomStart", randomStart)
        .optional("startFrame", startFrame);
}

void CustomFrameStartSpriteSheet::onEnable() {
    SpriteAnimator* animator = gameObject().getComponent<SpriteAnimator>();
    if (animator == nullptr) {
        return;
    }
    // totalFrames bounds only the random pick; a fixed startFrame is handed to the animator as it
    // is.
    const int frame = randomStart ? game().rng().range(0, totalFrames) : startFrame;
    animator->Play(animationId, true, frame);
}

}  // namespace mr
