#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Stands in for the menus until they exist: on the main menu a tap (or Space) presses
// Play, and after a game over a tap plays again. The run ends, and its statistics are
// committed to the profile and saved the way the score screen does, once the revive offer's
// time has run out after the game over (REVIVE_OFFER_SECONDS, the revive screen's clock:
// a revive is still possible until then), at the tap that plays again, or when the game
// is closed on the game over, whichever comes first. The main menu's intro counts as
// finished when the menu is first shown (sign-in and the first-launch questions hang on
// that).
class QuickPlay : public GameComponent {
  public:
    static constexpr float REVIVE_OFFER_SECONDS = 3.0f;

    explicit QuickPlay(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

  protected:
    void start() override;
    void onDisable() override;

  private:
    void onTap();
    // Commits and saves the run that is over, once.
    void endRun();

    engine::Subscription _tapToken;
    engine::Subscription _timerToken;
    engine::Subscription _quitToken;
    float _gameOverTime = 0.0f;
    bool _introReported = false;
};

}  // namespace mr
