#pragma once

#include <vector>

#include "game/gui/GuiMenuBase.h"
#include "game/gui/RunScreenSupport.h"

namespace mr::engine::ui {
class UiLabel;
class UiSprite;
}  // namespace mr::engine::ui

namespace mr {

// The revive offer after a death: a revive for golden hearts against a 3-second radial
// clock. Widgets: "rebirthTime" (radially filled sprite), "reviveCost", "currentHearts",
// "reviveButton".
class GuiRevive : public GuiMenuBase {
  public:
    static constexpr float POPUP_REBIRTH_TIME = 3.0f;

    explicit GuiRevive(Game& game) : GuiMenuBase(game), _registration(game, this) {}
    void readFields(engine::FieldReader& fields);

    void showDeathGUI();
    void onClickRebirth();
    void rebirth();
    void onRebirth();
    void OnRebirthExitScreen();
    void moreHeartsScene();

    // The revive price in golden hearts (the power-up manager's).
    int revivePrice() const;
    float clockFill() const;
    bool isOnRebirth() const { return _isOnRebirth; }

    RunScreenLinks links;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
    }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    SelfRegistration<GuiRevive> _registration;
    engine::ui::UiSprite* rebirthTime = nullptr;
    engine::ui::UiLabel* reviveCost = nullptr;
    engine::ui::UiLabel* currentHearts = nullptr;
    std::vector<engine::Subscription> _buttons;
    float _rebirthTimer = 0.0f;
    bool _isOnRebirth = false;
};

}  // namespace mr
