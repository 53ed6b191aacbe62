#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiBase.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// The welcome-back message: a reminder recorded for this start (where the desktop has no
// notification tools) shown as a banner at the top of the screen for SHOW_SECONDS, or
// until its close button is pressed. Widgets: "ReminderText", "ReminderCloseButton".
class GuiReminderBanner : public GuiBase {
  public:
    static constexpr float SHOW_SECONDS = 8.0f;

    explicit GuiReminderBanner(Game& game);
    ~GuiReminderBanner() override;

    void show(const std::string& text);
    void close();
    bool isShown() const;
    const std::string& shownText() const { return _text; }

  protected:
    void onAwake() override;
    void onUpdate(float unscaledDt) override;

  private:
    engine::ui::UiLabel* _label = nullptr;
    std::string _text;
    float _left = 0.0f;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace mr
