/*
 * Switches the object's animator off and on when its clips raise one of two named events; other
 * names are ignored. The subscription is taken in onEnable() and dropped in onDisable().
 */
#include "game/world/animationEvents.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

namespace mr {

void animationEvents::onEnable() {
    _animator = gameObject().getComponent<engine::Animator>();
    // The active() check keeps a repeated enable from subscribing again.
    if (_animator != nullptr && !_token.active()) {
        _token =
            _animator->onAnimationEvent.subscribe([this](const std::string& n) { onEvent(n); });
    }
}

void animationEvents::onDisable() {
    _token.reset();
}

void animationEvents::onEvent(const std::string& name) {
    if (name == "pauseAnimator") {
        pauseAnimator();
    } else if (name == "unpauseAnimator") {
        unpauseAnimator();
    }
}

void animationEvents::pauseAnimator() {
    // Looked up afresh instead of using _animator, so a direct call does not depend on onEnable()
    // having run.
    if (auto* a = gameObject().getComponent<engine::Animator>()) {
        a->setEnabled(false);
    }
}

void animationEvents::unpauseAnimator() {
    if (auto* a = gameObject().getComponent<engine::Animator>()) {
        a->setEnabled(true);
    }
}

}  // namespace mr
