#pragma once

#include <functional>
#include <vector>

#include "game/gui/GuiMenuBase.h"
#include "game/gui/RunScreenSupport.h"

namespace mr {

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
