/*
 * On enable, replays the animator's current state from a normalised time that is either random or
 * m_startFrame / m_totalFrames.
 */
#include "game/world/CustomFrameStart.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr {

void CustomFrameStart::readFields(engine::FieldReader& fields) {
    fields.optional("randomStart", randomStart)
        .optional("m_startFrame", m_startFrame)
        .optional("m_totalFrames", m_totalFrames);
}

void CustomFrameStart::onEnable() {
    engine::Animator* animator = gameObject().getComponent<engine::Animator>();
    if (animator == nullptr) {
        return;
    }
    float time = 0.0f;
    if (randomStart) {
        time = game().rng().range(0.0f, 1.0f);
    } else if (m_totalFrames != 0) {
        // Frame 3 of 12 gives 0.25. The zero check above prevents a division by zero and leaves
        // the time at 0.
        time = static_cast<float>(m_startFrame) / static_cast<float>(m_totalFrames);
    }
    animator->play(animator->currentStateHash(), time);
}

}  // namespace mr
