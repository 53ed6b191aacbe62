#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/KeyBindings.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class FieldReader;
namespace ui {
class UiLabel;
}
}  // namespace mr::engine

namespace mr {

// A line at the start of a run telling the controls: the player's keys (the bound ones,
// by name) or, while a gamepad is what the player uses, the gamepad's buttons. It sits on
// a label of the HUD and shows while the run waits for its start and through its first
// HINT_METRES. The text is made again only when the keys, the device or the language
// change.
class ControlsHint : public GameComponent {
  public:
    static constexpr float HINT_METRES = 30.0f;

    explicit ControlsHint(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    bool shown() const { return _shown; }
    bool showsGamepad() const { return _gamepad; }
    const std::string& text() const { return _text; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void update();

    engine::ui::UiLabel* _label = nullptr;
    engine::Subscription _update;
    std::string _text;
    engine::KeyBindings _keys;
    unsigned _revision = ~0u;
    bool _gamepad = false;
    bool _shown = true;
    bool _built = false;
};

}  // namespace mr
