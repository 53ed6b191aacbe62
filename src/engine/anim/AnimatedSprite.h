#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace mr::engine {

class Animator;
class Atlas;
class SpriteRenderer;
struct Sprite;

// Shows the current frame of the object's Animator on the object's SpriteRenderer. Frame
// names are looked up once, in the given atlas or else the renderer's system's atlas; a
// name the atlas lacks shows no sprite (AnimatorController::checkSprites finds those at
// load time).
class AnimatedSprite : public Component {
  public:
    explicit AnimatedSprite(const Atlas* atlas = nullptr) : atlas_(atlas) {}

    // Looks the animator and renderer up again (after components were added later).
    bool bind();
    bool bound() const { return animator_ != nullptr && renderer_ != nullptr; }
    // Puts the animator's current frame on the renderer now.
    void apply();

  protected:
    void awake() override { bind(); }
    void onEnable() override;
    void onDisable() override;

  private:
    const Atlas* atlas_;
    Animator* animator_ = nullptr;
    SpriteRenderer* renderer_ = nullptr;
    std::vector<std::vector<const Sprite*>> frames_;  // per clip, per frame
    Subscription token_;
};

}  // namespace mr::engine
