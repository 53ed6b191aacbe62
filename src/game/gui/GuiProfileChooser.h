#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/GameComponent.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
}  // namespace mr::engine::ui

namespace mr {

class GuiMenuBase;

// The profile chooser of the options screen, a part of its own: it shows whose game this
// is and steps through the machine's profiles (the default one, every profile folder, and
// a new one), and "Play as" starts the game again as the one shown. Where the game cannot
// start itself again (a headless session) it only shows the profile.
// Layout: content/ui/rows/ProfileChooser.json ("profileLabel", "profilePrevButton",
// "profileNextButton", "profileUseButton").
class GuiProfileChooser : public GameComponent {
  public:
    static constexpr const char* LAYOUT = "ui/rows/ProfileChooser.json";

    // Builds the chooser into a screen (the options call this once, when they wake).
    static GuiProfileChooser* addTo(GuiMenuBase& screen);

    explicit GuiProfileChooser(Game& game) : GameComponent(game) {}

    // The names to choose from ("" is the default profile) and the one shown.
    const std::vector<std::string>& choices() const { return _choices; }
    const std::string& shown() const { return _choices[_shown]; }
    void step(int direction);
    void useShown();
    // The first free "player-N" of the machine.
    std::string newProfileName() const;

  protected:
    void onEnable() override;
    void onDestroy() override;

  private:
    void bind(engine::SceneObject& root);
    void refresh();
    void show();

    engine::ui::UiLabel* _label = nullptr;
    engine::ui::UiButton* _use = nullptr;
    std::vector<std::string> _choices{std::string()};
    std::size_t _shown = 0;
    std::vector<engine::Subscription> _clicks;
};

}  // namespace mr
