#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// Draws the world each frame: the area's backdrop colour, every sprite and shape through
// the game camera, and, until the HUD exists, a small overlay with the run's metres,
// bananas and power bar. It also counts the gestures it hears for the overlay, which makes
// input visible in the window.
class WorldView : public GameComponent {
  public:
    explicit WorldView(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields) { fields.optional("overlay", overlay); }

    bool overlay = true;
    int taps() const { return _taps; }
    int presses() const { return _presses; }

  protected:
    void start() override;
    void onDisable() override;

  private:
    void render();
    void drawOverlay();

    std::string _line;
    const std::string _menuPrompt = "Tap or press Space to run";
    const std::string _gameOverPrompt = "Game over - tap to run again";
    int _taps = 0;
    int _presses = 0;
    engine::Subscription _renderToken;
    engine::Subscription _tapToken;
    engine::Subscription _pressToken;
};

}  // namespace mr
