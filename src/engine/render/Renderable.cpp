/*
 * Ties registration to the enabled state, with the destructor removing a renderable that is still
 * registered.
 */
#include "engine/render/Renderable.h"

#include "engine/render/RenderSystem.h"

namespace mr::engine {

Renderable::~Renderable() {
    if (registered()) {
        system_->remove(*this);
    }
}

void Renderable::onEnable() {
    system_->add(*this);
}

void Renderable::onDisable() {
    system_->remove(*this);
}

}  // namespace mr::engine
