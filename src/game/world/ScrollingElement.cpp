/*
 * Measures a decoration element once, after it is built, so its layer can tell when it has left
 * the view and at what height to respawn it.
 */
#include "game/world/ScrollingElement.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace mr {

void ScrollingElement::measure() {
    const auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    const float width = renderer && renderer->sprite ? renderer->sprite->worldSize().x : 0.0f;
    halfwidth = 0.5f * width * std::fabs(gameObject().transform().localScale.x);
    baseY = gameObject().localPosition().y;
}

}  // namespace mr
