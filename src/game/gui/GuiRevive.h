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

// Shown when the golden hearts do not cover the revive price. The free-heart video offer
// ("freeHearts" with its button "freeHeartsButton") needs advertising; without it the
// offer stays hidden. Widgets: "heartsTitle", "noFreeHearts", "mainBg", "bgExtension",
// "freeHearts", "backButton".
class GuiMoreHeartsPopup : public GuiMenuBase {
  public:
    explicit GuiMoreHeartsPopup(Game& game) : GuiMenuBase(game), _registration(game, this) {}
    void readFields(engine::FieldReader& fields);

    void onClickFreeHearts();
    void reviveHeartComplete();
    void showFreeHeartPromo(bool val);
    void OnRebirthExitScreen();
    void onPressBackButton() override;
    bool isFreeHeartPromoShown() const;

    RunScreenLinks links;
    // The revive-heart video: opens it and calls the completion once watched; false when
    // no video can be shown.
    std::function<bool(std::function<void()>)> showReviveHeartVideo;
    // Whether rewarded videos exist in this build (set by the composition root).
    bool advertisingAvailable = false;
    // Restarts the advertising offer cycle after a watched video.
    std::function<void()> resetPromoCycle;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
        visit("showReviveHeartVideo", showReviveHeartVideo);
        visit("resetPromoCycle", resetPromoCycle);
    }

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    SelfRegistration<GuiMoreHeartsPopup> _registration;
    engine::SceneObject* heartsTitle = nullptr;
    engine::SceneObject* noFreeHearts = nullptr;
    engine::SceneObject* mainBg = nullptr;
    engine::SceneObject* bgExtension = nullptr;
    engine::SceneObject* freeHearts = nullptr;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace mr
