/*
 * Plays a hook's sound through the HUD found among its parents. The animator subscription lasts
 * only while the hook is enabled, so animation events reach it only then; play itself has no such
 * condition.
 */
#include "game/gui/BananaBarSounds.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/gui/GuiHud.h"

namespace mr {

void BananaBarSound::play() {
    const GuiHud* hud = gameObject().getComponentInParent<GuiHud>();
    if (hud && hud->playSound) {
        hud->playSound(sound);
    }
}

void BananaBarSound::onEnable() {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
        _animationEvent = animator->onAnimationEvent.subscribe([this](const std::string& name) {
            if (name == _event) {
                play();
            }
        });
    }
}

void BananaBarSound::onDisable() {
    _animationEvent.reset();
}

}  // namespace mr
