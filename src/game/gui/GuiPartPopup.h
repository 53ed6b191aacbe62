#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/PopupManager.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
}  // namespace mr::engine::ui

namespace mr {

// The generic popup part: shows one PopupManager request (its message and the buttons of
// its type) and answers its buttons. Widgets by object name: "YesButton", "NoButton",
// "TextYesButton" with "TextYesLabel", "TextNoButton" with "TextNoLabel",
// "ContinueButton", "CenteredLabel", "RewardBackground", "NormalBackground".
class GuiPartPopup : public GuiMenuPartBase {
  public:
    explicit GuiPartPopup(Game& game) : GuiMenuPartBase(game) {}

    engine::ui::UiButton* YesButton = nullptr;
    engine::ui::UiButton* NoButton = nullptr;
    engine::ui::UiButton* TextYesButton = nullptr;
    engine::ui::UiLabel* TextYesLabel = nullptr;
    engine::ui::UiButton* TextNoButton = nullptr;
    engine::ui::UiLabel* TextNoLabel = nullptr;
    engine::ui::UiButton* ContinueButton = nullptr;
    engine::ui::UiLabel* CenteredLabel = nullptr;
    engine::SceneObject* RewardBackground = nullptr;
    engine::SceneObject* NormalBackground = nullptr;
    PopupConfig currentPopupConfig;

    void setPopupInfo(const PopupConfig& config);
    // Localised texts (each only when given).
    void setPopupTexts(std::string_view text, std::string_view yesButton,
                       std::string_view noButton);
    void showPopupButtons(PopupType type);
    void resetButtons();
    void onClickYes();
    void onClickNo();
    void onClickContinue();

  protected:
    void onAwake() override;

  private:
    void answer(const PopupConfig::simpleDelegate& callback);

    engine::Subscription _yes, _no, _textYes, _textNo, _continue;
};

}  // namespace mr
