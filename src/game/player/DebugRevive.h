#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Stands in for the revive screen until it exists: F2 (Debug2) after a game over revives
// the ape the way the screen's revive button does, paying the revive price in golden
// hearts through the shop and raising the next price. When the hearts do not cover the
// price the revive still happens, unpaid, and a log line says so.
class DebugRevive : public GameComponent {
  public:
    explicit DebugRevive(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    // One press of the key; true when a revive started.
    bool revive();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Subscription _frameToken;
};

}  // namespace mr
