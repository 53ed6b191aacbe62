#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
class UiToggle;
}  // namespace mr::engine::ui

namespace mr::engine {
class SceneObject;
}

namespace mr {

class DesktopSettings;

// The options: music and sound, the tutorial, cloud sync, signing in and out, the
// credits, the statistics, more games and the privacy policy; and on a second page (the
// "pageButton" at the top switches) the desktop's settings: music and effects volume,
// fullscreen, language, no camera shake, no flashing, the frame rate, and the keys of
// the four gestures and the back key (a key button waits for the next key pressed; Escape
// gives up). The settings are the game's DesktopSettings, saved at every change.
//
// Fields beside the screen's: "moreGamesUrl", "privacyPolicyUrl".
// Widgets: the toggles "_toggleMusic", "_toggleSound", "_toggleCloud", "_toggleTutorial";
// the labels "_optionsCloudButton", "_optionsTutorialButton"; the buttons "_loginButton",
// "_logoutButton", "creditsButton", "statsButton", "moreGamesButton", "privacyButton";
// the pages "optionsPanel" and "settingsPanel" with the settings' widgets (see onAwake).
class GuiOptions : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiOptions.json";
    static constexpr int VOLUME_STEP = 10;  // percent

    explicit GuiOptions(Game& game);
    ~GuiOptions() override;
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

    // The settings page.
    void showSettingsPage(bool settings);
    bool settingsPageShown() const { return _settingsPage; }
    void onClickPage();
    void onClickMusicVolume(int step);
    void onClickEffectsVolume(int step);
    void onClickFullscreen();
    void onClickLanguage();
    void onClickReducedShake();
    void onClickReducedFlashing();
    void onClickFps();
    // Waits for the next key pressed to bind it to `action` (an engine::KeyAction).
    void onClickKey(int action);
    void onClickResetKeys();
    // The action waiting for its key, -1 when none.
    int capturingKey() const { return _capturing; }
    // Writes the settings' values into the page's widgets.
    void refreshSettings();
    DesktopSettings& desktopSettings();

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onDisableActions() override;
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

    void bindClick(engine::ui::UiButton* button, std::function<void()> handler);
    void settingsChanged();
    void stopCapture();
    engine::SceneObject* _optionsPanel = nullptr;
    engine::SceneObject* _settingsPanel = nullptr;
    engine::ui::UiLabel* _pageButtonLabel = nullptr;
    engine::ui::UiLabel* _musicVolumeValue = nullptr;
    engine::ui::UiLabel* _effectsVolumeValue = nullptr;
    engine::ui::UiLabel* _languageButtonLabel = nullptr;
    engine::ui::UiToggle* _toggleFullscreen = nullptr;
    engine::ui::UiToggle* _toggleReducedShake = nullptr;
    engine::ui::UiToggle* _toggleReducedFlashing = nullptr;
    engine::ui::UiToggle* _toggleFps = nullptr;
    std::array<engine::ui::UiLabel*, 5> _keyValues{};
    bool _settingsPage = false;
    int _capturing = -1;
    std::unique_ptr<DesktopSettings> _ownSettings;  // when the game has none registered
};

}  // namespace mr
