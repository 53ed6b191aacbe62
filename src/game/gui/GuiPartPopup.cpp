/*
 * Turns a popup request into visible widgets and hands the player's answer back to the requester.
 * onAwake finds the widgets and wires the buttons; setPopupInfo then stores the request, writes
 * its texts and shows what its type needs. A tap runs the matching callback from the stored
 * request and then has the PopupManager close the popup. Widgets that were not found stay null and
 * are skipped throughout.
 */
#include "game/gui/GuiPartPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"

namespace mr {

namespace {

// Takes the Component base so that buttons and labels share one helper, and ignores null so that
// callers need no check.
void show(engine::Component* widget, bool value) {
    if (widget) {
        widget->gameObject().setActive(value);
    }
}

}  // namespace

void GuiPartPopup::onAwake() {
    GuiMenuPartBase::onAwake();
    using engine::ui::UiButton;
    using engine::ui::UiLabel;
    YesButton = widget<UiButton>("YesButton");
    NoButton = widget<UiButton>("NoButton");
    TextYesButton = widget<UiButton>("TextYesButton");
    TextYesLabel = widget<UiLabel>("TextYesLabel");
    TextNoButton = widget<UiButton>("TextNoButton");
    TextNoLabel = widget<UiLabel>("TextNoLabel");
    ContinueButton = widget<UiButton>("ContinueButton");
    CenteredLabel = widget<UiLabel>("CenteredLabel");
    RewardBackground = requiredObject("RewardBackground");
    NormalBackground = requiredObject("NormalBackground");
    if (YesButton) {
        _yes = YesButton->onClick.subscribe([this] { onClickYes(); });
    }
    if (NoButton) {
        _no = NoButton->onClick.subscribe([this] { onClickNo(); });
    }
    // The text pair gives the same answers as YesButton and NoButton; the popup type decides which
    // pair is visible.
    if (TextYesButton) {
        _textYes = TextYesButton->onClick.subscribe([this] { onClickYes(); });
    }
    if (TextNoButton) {
        _textNo = TextNoButton->onClick.subscribe([this] { onClickNo(); });
    }
    if (ContinueButton) {
        _continue = ContinueButton->onClick.subscribe([this] { onClickContinue(); });
    }
}

void GuiPartPopup::setPopupInfo(const PopupConfig& config) {
    // The callbacks are needed later, when a button is tapped, so the request is copied instead of
    // keeping a reference to the caller's object.
    currentPopupConfig = config;
    const engine::ui::Localization& texts = game().localization();
    // An empty key is passed on as an empty view without a lookup, and setPopupTexts then leaves
    // that label alone. A request with only a title changes CenteredLabel and keeps the old texts
    // of the two button labels.
    setPopupTexts(
        config.title.empty() ? std::string_view() : texts.get(config.title),
        config.yesButtonText.empty() ? std::string_view() : texts.get(config.yesButtonText),
        config.noButtonText.empty() ? std::string_view() : texts.get(config.noButtonText));
    // The labels lay out again with the glyphs of the new texts.
    game().log().line("UpdateDynamicFonts");
    for (engine::ui::UiLabel* label : {CenteredLabel, TextYesLabel, TextNoLabel}) {
        if (label) {
            label->markChanged();
        }
    }
    showPopupButtons(config.type);
}

void GuiPartPopup::setPopupTexts(std::string_view text, std::string_view yesButton,
                                 std::string_view noButton) {
    if (!text.empty() && CenteredLabel) {
        CenteredLabel->setText(text);
    }
    if (!yesButton.empty() && TextYesLabel) {
        TextYesLabel->setText(yesButton);
    }
    if (!noButton.empty() && TextNoLabel) {
        TextNoLabel->setText(noButton);
    }
}

void GuiPartPopup::resetButtons() {
    show(YesButton, false);
    show(NoButton, false);
    show(TextYesButton, false);
    show(TextNoButton, false);
    show(ContinueButton, false);
    show(CenteredLabel, false);
}

void GuiPartPopup::showPopupButtons(PopupType type) {
    // Everything is hidden first, so each case lists only what it shows and nothing is left over
    // from the previous popup.
    resetButtons();
    switch (type) {
        case PopupType::YES_NO_POPUP:
            show(CenteredLabel, true);
            show(YesButton, true);
            show(NoButton, true);
            break;
        case PopupType::CONTINUE_POPUP:
            show(CenteredLabel, true);
            show(ContinueButton, true);
            break;
        // Shows a message without buttons, so no tap handled here can close it; the closing has to
        // come from elsewhere.
        case PopupType::CONDITIONAL_POPUP:
            show(CenteredLabel, true);
            break;
        case PopupType::TEXT_BUTTON_YES_NO_POPUP:
            show(CenteredLabel, true);
            show(TextYesButton, true);
            show(TextNoButton, true);
            break;
        // Nothing is switched on for this type, and the normal background goes off below as well.
        case PopupType::BLACK_SCREEN:
            break;
    }
    if (NormalBackground) {
        NormalBackground->setActive(type != PopupType::BLACK_SCREEN);
    }
    // The reward background is off for all types shown through here.
    if (RewardBackground) {
        RewardBackground->setActive(false);
    }
}

// Taps are dropped while the part animates, so they neither run the callback nor close the popup.
void GuiPartPopup::answer(const PopupConfig::simpleDelegate& callback) {
    if (isAnimating()) {
        return;
    }
    // The callback may queue or show the next popup: it runs on its own copy.
    PopupConfig::simpleDelegate run = callback;
    // An unset callback is allowed: the button then just closes the popup.
    if (run) {
        run();
    }
    // Closing comes after the callback, so a popup that the callback queued is already known to
    // the manager.
    if (auto* popups = game().find<PopupManager>()) {
        popups->closePopup();
    }
}

void GuiPartPopup::onClickYes() {
    answer(currentPopupConfig.yesCallback);
}

void GuiPartPopup::onClickNo() {
    answer(currentPopupConfig.noCallback);
}

void GuiPartPopup::onClickContinue() {
    answer(currentPopupConfig.continueCallback);
}

}  // namespace mr
