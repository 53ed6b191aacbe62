/*
 * Copies the Animator's current frame onto the SpriteRenderer whenever onFrameChanged fires.
 * bind() resolves the frame names to sprites up front, so apply() only has to index by clip and
 * frame. onDisable() drops the subscription and onEnable() takes it again, then catches up with
 * apply().
 */
#include "engine/anim/AnimatedSprite.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

bool AnimatedSprite::bind() {
    Animator* animator = gameObject().getComponent<Animator>();
    SpriteRenderer* renderer = gameObject().getComponent<SpriteRenderer>();
    // A failed bind leaves the earlier pointers, table and subscription untouched.
    if (animator == nullptr || renderer == nullptr) {
        return false;
    }
    token_.reset();
    animator_ = animator;
    renderer_ = renderer;
    frames_.clear();
    const Atlas* atlas = atlas_ ? atlas_ : renderer->system().atlas();
    if (const AnimatorController* c = animator->controller()) {
        // One list per clip, in controller order, because apply() indexes with currentClipIndex().
        for (const AnimationClip& clip : c->clips) {
            auto& list = frames_.emplace_back();
            for (const std::string& name : clip.frames) {
                list.push_back(atlas ? atlas->find(name) : nullptr);
            }
        }
    }
    if (isActiveAndEnabled()) {
        token_ = animator_->onFrameChanged.subscribe([this] { apply(); });
        apply();
    }
    return true;
}

void AnimatedSprite::apply() {
    if (!bound()) {
        return;
    }
    const int clip = animator_->currentClipIndex();
    const int frame = animator_->currentFrame();
    // An animator without states reports clip -1; the renderer then keeps its present sprite.
    if (clip < 0 || static_cast<std::size_t>(clip) >= frames_.size()) {
        return;
    }
    const auto& list = frames_[static_cast<std::size_t>(clip)];
    if (frame >= 0 && static_cast<std::size_t>(frame) < list.size()) {
        renderer_->sprite = list[static_cast<std::size_t>(frame)];
    }
}

void AnimatedSprite::onEnable() {
    if (!bound() && !bind()) {
        return;
    }
    // bind() subscribes by itself when the component is active, so this avoids a second
    // subscription.
    if (!token_.active()) {
        token_ = animator_->onFrameChanged.subscribe([this] { apply(); });
    }
    apply();
}

void AnimatedSprite::onDisable() {
    token_.reset();
}

}  // namespace mr::engine
