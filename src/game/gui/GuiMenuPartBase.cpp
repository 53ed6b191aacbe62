/*
 * Registers a shared screen part with the controller and ties its visibility to its tweens:
 * enabling plays Begin, hiding plays End and deactivates the object afterwards.
 */
#include "game/gui/GuiMenuPartBase.h"

#include "engine/scene/SceneObject.h"
#include "game/gui/GuiController.h"

namespace mr {

void GuiMenuPartBase::readFields(engine::FieldReader& fields) {
    GuiBase::readFields(fields);
    int type = static_cast<int>(menuPartType);
    fields.required("menuPartType", type, 1, static_cast<int>(MenuPartType::MAX) - 1);
    menuPartType = static_cast<MenuPartType>(type);
}

void GuiMenuPartBase::onAwake() {
    GuiBase::onAwake();
    if (GuiController* c = controller()) {
        c->registerMenuPart(*this);
    }
}

void GuiMenuPartBase::onEnableActions() {
    playTweens(MenuTweenType::Begin, nullptr);
}

void GuiMenuPartBase::hidePart() {
    playTweens(MenuTweenType::End, [this] { gameObject().setActive(false); });
}

bool GuiMenuPartBase::isHiding() const {
    // Both tests are needed, because a part playing Begin is animating too but is on its way in.
    return isAnimating() && animTweenType == MenuTweenType::End;
}

}  // namespace mr
