#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiToggle;
}  // namespace mr::engine::ui

namespace mr {

// The options: music and sound, the tutorial, cloud sync, signing in and out, the
// credits, the statistics, more games and the privacy policy.
//
// Fields beside the screen's: "moreGamesUrl", "privacyPolicyUrl".
// Widgets: the toggles "_toggleMusic", "_toggleSound", "_toggleCloud", "_toggleTutorial";
// the labels "_optionsCloudButton", "_optionsTutorialButton"; the buttons "_loginButton",
// "_logoutButton", "creditsButton", "statsButton", "moreGamesButton", "privacyButton".
class GuiOptions : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiOptions.json";

    explicit GuiOptions(Game& game);
    void readFields(engine::FieldReader& fields);

    std::string moreGamesUrl;
    std::string privacyPolicyUrl;

    // The sound manager's mute switches (silent stand-ins until sound exists).
    struct Links {
        std::function<void(bool)> setSoundMuted;
        std::function<void(bool)> setMusicMuted;
        // The game services' friend markers in the run.
        std::function<void(bool)> setShowIngameScoreTabs;
        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("setSoundMuted", setSoundMuted);
            visit("setMusicMuted", setMusicMuted);
            visit("setShowIngameScoreTabs", setShowIngameScoreTabs);
        }
    } links;

    void toggleButtons();
    void onClickCredits();
    void onClickTutorial();
    void onClickMoreGames();
    void onClickCloud();
    void onClickSound();
    void onClickMusic();
    void OnStatsButton();
    void onClickPrivacyPolicy();
    void OnLoginButton();
    void OnLogoutButton();
    void onPressBackButton() override;

    // The sign-in and sign-out buttons follow the game services' state.
    void refreshLoginButtons();

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;
    void onDestroy() override;

  private:
    void bindButton(engine::ui::UiButton* button, void (GuiOptions::*handler)());
    void buttonSound();
    void setLabel(engine::ui::UiLabel* label, const char* key);

    engine::ui::UiLabel* _optionsCloudButton = nullptr;
    engine::ui::UiLabel* _optionsTutorialButton = nullptr;
    engine::ui::UiToggle* _toggleMusic = nullptr;
    engine::ui::UiToggle* _toggleSound = nullptr;
    engine::ui::UiToggle* _toggleCloud = nullptr;
    engine::ui::UiToggle* _toggleTutorial = nullptr;
    engine::ui::UiButton* _loginButton = nullptr;
    engine::ui::UiButton* _logoutButton = nullptr;
    bool _signedInShown = false;
    std::vector<engine::Subscription> _clicks;
};

}  // namespace mr
