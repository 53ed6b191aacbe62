#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Stands in for the menus until they exist: on the main menu a tap (or Space) presses
// Play, and after a game over a tap plays again, committing the run's statistics first
// the way the score screen does. The main menu's intro counts as finished when the menu is
// first shown (sign-in and the first-launch questions hang on that).
class QuickPlay : public GameComponent {
  public:
    explicit QuickPlay(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

  protected:
    void start() override;
    void onDisable() override;

  private:
    void onTap();

    engine::Subscription _tapToken;
    engine::Subscription _timerToken;
    float _gameOverTime = 0.0f;
    bool _introReported = false;
};

}  // namespace mr
