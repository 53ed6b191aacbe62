/*
 * Passes touches by an object tagged "Player" to the Rope found at awake, both on entering and
 * while staying; Rope itself drops the repeats once its catching box is off.
 */
#include "game/objects/RopeTrigger.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/Rope.h"

namespace mr {

void RopeTrigger::awake() {
    rope = gameObject().getComponentInParent<Rope>();
    if (!rope) {
        game().log().line("RopeTrigger without a rope: " + gameObject().name());
    }
}

void RopeTrigger::onTriggerEnter(engine::BoxTrigger&, engine::BoxTrigger& other) {
    if (rope && other.gameObject().tag() == "Player") {
        rope->onPlayerTouch();
    }
}

void RopeTrigger::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    onTriggerEnter(self, other);
}

}  // namespace mr
