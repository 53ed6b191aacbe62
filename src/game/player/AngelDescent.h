#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// The revive's angel coming down: on action() its object jumps to `startHeight` above its
// parent and sinks at `speed` units per second on the run loop's animation frames (so it
// stands still while the game is paused) until it is switched off.
class AngelDescent : public GameComponent {
  public:
    explicit AngelDescent(Game& game) : GameComponent(game) {}

    // Scene fields "startHeight" (local height the descent starts from) and "speed".
    void readFields(engine::FieldReader& fields) {
        fields.optional("startHeight", startHeight).optional("speed", speed);
    }
    float startHeight = 4.5f;
    float speed = 5.0f;

    void action();
    bool isDescending() const { return _descending; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void step();

    bool _descending = false;
    engine::Subscription _animationsToken;
};

}  // namespace mr
