/*
 * Runs the lifecycle callbacks behind flags, so that repeated or nested activation changes do not
 * repeat one. The flags change before their callback is called, which is what a handler that
 * toggles its own component relies on.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy() || destroyed_) {
        return;
    }
    if (enabled) {
        runAwake();
        runEnable();
    } else {
        runDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && live_ && object_ && object_->activeInHierarchy();
}

void Component::runAwake() {
    if (awoken_) {
        return;
    }
    awoken_ = true;
    awake();
}

void Component::runEnable() {
    if (live_ || !enabled_ || destroyed_) {
        return;
    }
    live_ = true;
    onEnable();
    // Disabling and re-enabling before the first frame queues the component twice; runStart
    // ignores the second entry because started_ is set.
    if (!started_) {
        object_->scene().queueStart(*this);
    }
}

void Component::runDisable() {
    if (!live_) {
        return;
    }
    live_ = false;
    onDisable();
}

void Component::runStart() {
    if (started_ || !live_ || destroyed_) {
        return;
    }
    started_ = true;
    start();
}

}  // namespace mr::engine
