#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// Lets a clip pause its own animator: the clip's events "pauseAnimator" and
// "unpauseAnimator" (or direct calls) disable and enable the object's animator.
class animationEvents : public GameComponent {
  public:
    explicit animationEvents(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    void pauseAnimator();
    void unpauseAnimator();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onEvent(const std::string& name);

    engine::Animator* _animator = nullptr;
    engine::Subscription _token;
};

}  // namespace mr
