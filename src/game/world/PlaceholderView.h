#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

// A plain picture of the run until the real world and HUD are drawn: sky, the ground
// line, and the ape standing on it; a tap makes the figure crouch for a moment so input
// can be seen. It also counts the gestures it hears, for the window's status line.
class PlaceholderView : public GameComponent {
  public:
    explicit PlaceholderView(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    int taps() const { return _taps; }
    int presses() const { return _presses; }
    int releases() const { return _releases; }

  protected:
    void start() override;
    void onDisable() override;

  private:
    void render();

    int _taps = 0;
    int _presses = 0;
    int _releases = 0;
    float _flash = 0.0f;
    engine::EventToken _renderToken = 0;
    engine::EventToken _tapToken = 0;
    engine::EventToken _pressToken = 0;
    engine::EventToken _releaseToken = 0;
};

}  // namespace mr
