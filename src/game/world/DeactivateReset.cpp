/*
 * Records the transform and resolves two named objects in awake, then applies them on every
 * disable. awake has to run first, because it fills both the recorded pose and the pointers.
 */
#include "game/world/DeactivateReset.h"

#include "engine/scene/Scene.h"
#include "game/core/Game.h"

namespace mr {

void DeactivateReset::readFields(engine::FieldReader& fields) {
    fields.optional("deactiveThis", _deactiveName).optional("activeThis", _activeName);
}

engine::SceneObject* DeactivateReset::findObject(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    engine::SceneObject* o = gameObject().findChild(name);
    // The scene-wide search is only a fallback, so copies of one object each find their own child
    // first.
    if (o == nullptr) {
        o = gameObject().scene().find(name);
    }
    if (o == nullptr) {
        game().log().line("DeactivateReset " + gameObject().name() + ": no object \"" + name +
                          "\"");
    }
    return o;
}

void DeactivateReset::awake() {
    _initial = gameObject().transform();
    // A pointer set before awake wins over the name from the scene data.
    if (deactiveThis == nullptr) {
        deactiveThis = findObject(_deactiveName);
    }
    if (activeThis == nullptr) {
        activeThis = findObject(_activeName);
    }
}

void DeactivateReset::onDisable() {
    engine::Transform& t = gameObject().transform();
    t.localPosition = _initial.localPosition;
    t.localRotation = _initial.localRotation;
    t.localScale = _initial.localScale;
    // Off comes before on, so an object named in both fields ends up active.
    if (deactiveThis != nullptr) {
        deactiveThis->setActive(false);
    }
    if (activeThis != nullptr) {
        activeThis->setActive(true);
    }
}

}  // namespace mr
