#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiBase.h"

namespace mr {

// The desktop's consent form, in the game's own interface: the first time the player asks
// for a rewarded break the game says what it is (an in-game card, nothing tracked, no
// network) and asks whether it may offer them. It sits above the black input locker.
// Widgets: "ConsentAcceptButton", "ConsentRefuseButton".
class GuiConsentDialog : public GuiBase {
  public:
    explicit GuiConsentDialog(Game& game);
    ~GuiConsentDialog() override;

    // Shows the form; `answered(accepted)` runs once, when a button is pressed.
    void open(std::function<void(bool)> answered);
    bool isOpen() const;
    void answer(bool accepted);

  protected:
    void onAwake() override;

  private:
    std::function<void(bool)> _answered;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace mr
