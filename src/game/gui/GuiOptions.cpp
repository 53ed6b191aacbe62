/*
 * Drives the options screen, which has two pages: profile switches and links on the first, desktop
 * settings on the second. The first page reads and writes ProfileManager data and tells the audio
 * and score tab links about changes. The second works on a DesktopSettings store, and its changes
 * go through settingsChanged, which applies, flushes and redraws them. Choosing a key takes
 * several frames: onClickKey marks the row in _capturing and turns on the platform's key capture,
 * then onUpdate waits for a key code. Whatever ends the wait must both reset _capturing and turn
 * the platform capture off.
 */
#include "game/gui/GuiOptions.h"

#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiProfileChooser.h"
#include "game/gui/KeyNames.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/DesktopSettings.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"

namespace mr {

using engine::ui::UiButton;
using engine::ui::UiToggle;
using Config = ProfileManager::Configuration;

GuiOptions::GuiOptions(Game& game) : GuiMenuBase(game) {}
GuiOptions::~GuiOptions() = default;

void GuiOptions::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
    fields.optional("moreGamesUrl", moreGamesUrl).optional("privacyPolicyUrl", privacyPolicyUrl);
}

// Looks up the widgets and subscribes their clicks once, when the screen is created. The values
// they show are filled in later, by onEnableActions and showSettingsPage, because the profile and
// settings can change between two visits.
void GuiOptions::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder find(game(), gameObject(), LAYOUT);
    _optionsCloudButton = find.need<engine::ui::UiLabel>("_optionsCloudButton", "UiLabel");
    _optionsTutorialButton = find.need<engine::ui::UiLabel>("_optionsTutorialButton", "UiLabel");
    _toggleMusic = find.need<UiToggle>("_toggleMusic", "UiToggle");
    _toggleSound = find.need<UiToggle>("_toggleSound", "UiToggle");
    _toggleCloud = find.need<UiToggle>("_toggleCloud", "UiToggle");
    _toggleTutorial = find.need<UiToggle>("_toggleTutorial", "UiToggle");
    _loginButton = find.need<UiButton>("_loginButton", "UiButton");
    _logoutButton = find.need<UiButton>("_logoutButton", "UiButton");
    bindButton(_toggleMusic, &GuiOptions::onClickMusic);
    bindButton(_toggleSound, &GuiOptions::onClickSound);
    bindButton(_toggleCloud, &GuiOptions::onClickCloud);
    bindButton(_toggleTutorial, &GuiOptions::onClickTutorial);
    bindButton(_loginButton, &GuiOptions::OnLoginButton);
    bindButton(_logoutButton, &GuiOptions::OnLogoutButton);
    bindButton(find.need<UiButton>("creditsButton", "UiButton"), &GuiOptions::onClickCredits);
    bindButton(find.need<UiButton>("statsButton", "UiButton"), &GuiOptions::OnStatsButton);
    bindButton(find.need<UiButton>("moreGamesButton", "UiButton"), &GuiOptions::onClickMoreGames);
    bindButton(find.need<UiButton>("privacyButton", "UiButton"), &GuiOptions::onClickPrivacyPolicy);
    if (MenuTitle) {
        MenuTitle->setKey("ctOptionsOptions");
    }
    GuiProfileChooser::addTo(*this);

    // The settings page.
    _optionsPanel = find.object("optionsPanel");
    _settingsPanel = find.object("settingsPanel");
    bindButton(find.need<UiButton>("pageButton", "UiButton"), &GuiOptions::onClickPage);
    _pageButtonLabel = find.need<engine::ui::UiLabel>("pageButtonLabel", "UiLabel");
    // The down and up buttons share one handler and differ only in the sign of the step.
    bindClick(find.need<UiButton>("musicVolumeDown", "UiButton"),
              [this] { onClickMusicVolume(-VOLUME_STEP); });
    bindClick(find.need<UiButton>("musicVolumeUp", "UiButton"),
              [this] { onClickMusicVolume(VOLUME_STEP); });
    bindClick(find.need<UiButton>("effectsVolumeDown", "UiButton"),
              [this] { onClickEffectsVolume(-VOLUME_STEP); });
    bindClick(find.need<UiButton>("effectsVolumeUp", "UiButton"),
              [this] { onClickEffectsVolume(VOLUME_STEP); });
    for (const char* name : {"musicVolumeDownLabel", "effectsVolumeDownLabel"}) {
        if (auto* l = find.need<engine::ui::UiLabel>(name, "UiLabel")) {
            l->setText("-");
        }
    }
    for (const char* name : {"musicVolumeUpLabel", "effectsVolumeUpLabel"}) {
        if (auto* l = find.need<engine::ui::UiLabel>(name, "UiLabel")) {
            l->setText("+");
        }
    }
    _musicVolumeValue = find.need<engine::ui::UiLabel>("musicVolumeValue", "UiLabel");
    _effectsVolumeValue = find.need<engine::ui::UiLabel>("effectsVolumeValue", "UiLabel");
    bindButton(find.need<UiButton>("languageButton", "UiButton"), &GuiOptions::onClickLanguage);
    _languageButtonLabel = find.need<engine::ui::UiLabel>("languageButtonLabel", "UiLabel");
    _toggleFullscreen = find.need<UiToggle>("_toggleFullscreen", "UiToggle");
    _toggleReducedShake = find.need<UiToggle>("_toggleReducedShake", "UiToggle");
    _toggleReducedFlashing = find.need<UiToggle>("_toggleReducedFlashing", "UiToggle");
    _toggleFps = find.need<UiToggle>("_toggleFps", "UiToggle");
    bindButton(_toggleFullscreen, &GuiOptions::onClickFullscreen);
    bindButton(_toggleReducedShake, &GuiOptions::onClickReducedShake);
    bindButton(_toggleReducedFlashing, &GuiOptions::onClickReducedFlashing);
    bindButton(_toggleFps, &GuiOptions::onClickFps);
    // The order must match engine::KeyAction, because the index is cast to that enum elsewhere in
    // this class. There must also be a name for each index below kKeyActionCount. Index 0 gives
    // the widgets "keyJumpButton" and "keyJumpValue".
    static constexpr const char* kKeyNames[] = {"Jump", "Glide", "FastFall", "PowerDash", "Back"};
    for (int a = 0; a < engine::kKeyActionCount; ++a) {
        const std::string base = std::string("key") + kKeyNames[a];
        // The index is captured by value, so each button keeps its own action after the loop has
        // moved on.
        bindClick(find.need<UiButton>(base + "Button", "UiButton"), [this, a] { onClickKey(a); });
        _keyValues[static_cast<std::size_t>(a)] =
            find.need<engine::ui::UiLabel>(base + "Value", "UiLabel");
    }
    bindButton(find.need<UiButton>("resetKeysButton", "UiButton"), &GuiOptions::onClickResetKeys);
}

// For handlers that need an argument. The subscription is kept in _clicks until onDestroy, and a
// null button is skipped.
void GuiOptions::bindClick(UiButton* button, std::function<void()> handler) {
    if (button) {
        _clicks.push_back(button->onClick.subscribe(std::move(handler)));
    }
}

// Returns the game's shared store if there is one, otherwise a private one owned by this screen.
// The lookup is repeated on each call, so a shared store takes precedence even after the private
// one was made.
DesktopSettings& GuiOptions::desktopSettings() {
    if (DesktopSettings* shared = game().find<DesktopSettings>()) {
        return *shared;
    }
    // Created on first need and then reused, so the log line appears once and changed values
    // survive a switch of pages.
    if (!_ownSettings) {
        game().log().line(
            "Options: the game has no settings store; the settings page lasts this session only");
        _ownSettings = std::make_unique<DesktopSettings>();
    }
    return *_ownSettings;
}

// Switches between the two pages and brings the newly shown settings page up to date. The toggles
// are set here only; refreshSettings, which runs after each change, covers just the volumes, the
// language and the keys.
void GuiOptions::showSettingsPage(bool settings) {
    // Must come before the switch: a key wait left running would take the next key press for a row
    // that is no longer visible.
    stopCapture();
    _settingsPage = settings;
    if (_optionsPanel) {
        _optionsPanel->setActive(!settings);
    }
    if (_settingsPanel) {
        _settingsPanel->setActive(settings);
    }
    if (MenuTitle) {
        MenuTitle->setKey(settings ? "optSettingsTitle" : "ctOptionsOptions");
    }
    setLabel(_pageButtonLabel, settings ? "optGameOptions" : "optMoreSettings");
    if (settings) {
        const DesktopSettings& d = desktopSettings();
        // Asked of the platform and not of the store, so the toggle shows the real window state
        // even if it differs from the stored setting.
        const bool fullscreen = game().platform().isFullscreen();
        if (_toggleFullscreen) {
            _toggleFullscreen->setToggle(fullscreen);
        }
        if (_toggleReducedShake) {
            _toggleReducedShake->setToggle(d.get(DesktopSettings::REDUCED_SHAKE) != 0);
        }
        if (_toggleReducedFlashing) {
            _toggleReducedFlashing->setToggle(d.get(DesktopSettings::REDUCED_FLASHING) != 0);
        }
        if (_toggleFps) {
            _toggleFps->setToggle(d.get(DesktopSettings::SHOW_FPS) != 0);
        }
        refreshSettings();
    }
}

// Redraws the volume, language and key labels from the store. It changes no setting, so it can be
// called after any change of the store or of _capturing.
void GuiOptions::refreshSettings() {
    const DesktopSettings& d = desktopSettings();
    if (_musicVolumeValue) {
        _musicVolumeValue->setNumber(d.get(DesktopSettings::MUSIC_VOLUME), "%");
    }
    if (_effectsVolumeValue) {
        _effectsVolumeValue->setNumber(d.get(DesktopSettings::EFFECTS_VOLUME), "%");
    }
    switch (d.get(DesktopSettings::LANGUAGE)) {
        case DesktopSettings::LANGUAGE_ENGLISH:
            setLabel(_languageButtonLabel, "optLanguageEnglish");
            break;
        case DesktopSettings::LANGUAGE_SPANISH:
            setLabel(_languageButtonLabel, "optLanguageSpanish");
            break;
        // Any value other than English or Spanish is shown as the desktop's language.
        default:
            setLabel(_languageButtonLabel, "optLanguageDesktop");
            break;
    }
    const engine::KeyBindings keys = d.keyBindings();
    for (int a = 0; a < engine::kKeyActionCount; ++a) {
        engine::ui::UiLabel* label = _keyValues[static_cast<std::size_t>(a)];
        if (!label) {
            continue;
        }
        // The row waiting for a key shows the prompt in place of its current key. This is why
        // _capturing must be updated before a redraw.
        if (a == _capturing) {
            label->setKey("optKeyPress");
        } else {
            label->setText(localKeyName(game(), keys.key(static_cast<engine::KeyAction>(a))));
        }
    }
}

// The common last step of a settings change: the value must already be in the store, since apply,
// flush and the redraw all work from it.
void GuiOptions::settingsChanged() {
    DesktopSettings& d = desktopSettings();
    d.apply(game());
    d.flush();
    refreshSettings();
}

void GuiOptions::onClickPage() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    showSettingsPage(!_settingsPage);
}

// The step is signed: VOLUME_STEP raises the music volume and its negative lowers it. A key wait
// is dropped first, as in the other handlers of this page.
void GuiOptions::onClickMusicVolume(int step) {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    d.set(DesktopSettings::MUSIC_VOLUME, d.get(DesktopSettings::MUSIC_VOLUME) + step);
    settingsChanged();
}

void GuiOptions::onClickEffectsVolume(int step) {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    DesktopSettings& d = desktopSettings();
    d.set(DesktopSettings::EFFECTS_VOLUME, d.get(DesktopSettings::EFFECTS_VOLUME) + step);
    settingsChanged();
    buttonSound();  // after the change, so the player hears the new volume
}

void GuiOptions::onClickFullscreen() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    // The new value is the opposite of the window's actual state, not of the stored one, so a
    // click has a visible effect even when the two have drifted apart.
    d.set(DesktopSettings::FULLSCREEN, game().platform().isFullscreen() ? 0 : 1);
    settingsChanged();
    // This follows settingsChanged so that the window is recorded after the new mode was applied.
    // The flush inside settingsChanged came too early for that record, hence the second one.
    d.rememberWindow(game().platform());
    d.flush();
}

void GuiOptions::onClickLanguage() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    // Steps through the languages in a circle. LANGUAGE_SPANISH must stay the highest value: from
    // it, the sum equals the divisor and the result is 0. A language added after it needs a new
    // divisor.
    const int next =
        (d.get(DesktopSettings::LANGUAGE) + 1) % (DesktopSettings::LANGUAGE_SPANISH + 1);
    d.set(DesktopSettings::LANGUAGE, next);
    // The desktop choice names no language itself, so the locale is looked up and set here. It
    // happens before settingsChanged so that the labels are redrawn afterwards.
    if (next == DesktopSettings::LANGUAGE_DESKTOP) {
        game().setLanguage(engine::ui::Localization::desktopLocale());
    }
    settingsChanged();
}

void GuiOptions::onClickReducedShake() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    // Any nonzero value counts as on and becomes 0; 0 becomes 1. The flashing and FPS handlers
    // flip their values in the same way.
    d.set(DesktopSettings::REDUCED_SHAKE, d.get(DesktopSettings::REDUCED_SHAKE) != 0 ? 0 : 1);
    settingsChanged();
}

void GuiOptions::onClickReducedFlashing() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    d.set(DesktopSettings::REDUCED_FLASHING, d.get(DesktopSettings::REDUCED_FLASHING) != 0 ? 0 : 1);
    settingsChanged();
}

void GuiOptions::onClickFps() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    DesktopSettings& d = desktopSettings();
    d.set(DesktopSettings::SHOW_FPS, d.get(DesktopSettings::SHOW_FPS) != 0 ? 0 : 1);
    settingsChanged();
}

// Starts waiting for a new key for one action, or cancels the wait if that same row was already
// waiting. Clicking another row moves the wait there. The key itself arrives in onUpdate.
void GuiOptions::onClickKey(int action) {
    if (isAnimating() || action < 0 || action >= engine::kKeyActionCount) {
        return;
    }
    buttonSound();
    // Compared before stopCapture, which resets _capturing to -1 and would make the answer false
    // for each row.
    const bool same = _capturing == action;
    stopCapture();
    if (!same) {
        _capturing = action;
        game().platform().setKeyCapture(true);
    }
    // Needed to show the prompt on the new row; the redraw inside stopCapture ran before
    // _capturing was set.
    refreshSettings();
}

void GuiOptions::onClickResetKeys() {
    if (isAnimating()) {
        return;
    }
    stopCapture();
    buttonSound();
    // A default-constructed KeyBindings holds the initial keys, so all actions are reset together.
    desktopSettings().setKeyBindings(engine::KeyBindings{});
    settingsChanged();
}

// Ends a wait without changing the binding. It does nothing when no row is waiting, so handlers
// can call it freely.
void GuiOptions::stopCapture() {
    if (_capturing >= 0) {
        // Reset before the redraw, so that the row shows its key name again and not the prompt.
        _capturing = -1;
        game().platform().setKeyCapture(false);
        refreshSettings();
    }
}

// For handlers without arguments. The lambda holds a raw pointer to this screen, so the
// subscription must not outlive it; onDestroy clears the list.
void GuiOptions::bindButton(UiButton* button, void (GuiOptions::*handler)()) {
    if (button) {
        _clicks.push_back(button->onClick.subscribe([this, handler] { (this->*handler)(); }));
    }
}

void GuiOptions::onDestroy() {
    _clicks.clear();
    // The platform outlives this screen, so its capture mode is switched off here. stopCapture is
    // not used because it would also redraw the labels during teardown.
    if (_capturing >= 0) {
        game().platform().setKeyCapture(false);
    }
    GuiMenuBase::onDestroy();
}

// Each visit starts on the first page, even if the screen was left from the settings page, and
// reads the profile switches and sign-in state anew.
void GuiOptions::onEnableActions() {
    showSettingsPage(false);
    playTweens(MenuTweenType::Begin, nullptr);
    toggleButtons();
    refreshLoginButtons();
    registerAnalyticsScreen(game(), "Options");
}

void GuiOptions::onDisableActions() {
    stopCapture();
}

// Polls for two things that arrive without a click on this screen: the key for a waiting row and a
// change of the sign-in state.
void GuiOptions::onUpdate(float unscaledDt) {
    GuiMenuBase::onUpdate(unscaledDt);
    if (_capturing >= 0 && isAnimating()) {
        stopCapture();  // leaving the screen
    }
    if (_capturing >= 0) {
        // A code of 0 means that no key was pressed; the wait then simply goes on in the next
        // frame.
        const int code = game().input().pressedKeyCode();
        if (code == engine::KeyBindings::KEY_ESCAPE &&
            _capturing != static_cast<int>(engine::KeyAction::Back)) {
            stopCapture();  // Escape gives up (unless it is the back key being chosen)
        } else if (code != 0) {
            DesktopSettings& d = desktopSettings();
            // This is a copy, so the rebind has no effect on the store until setKeyBindings hands
            // it back.
            engine::KeyBindings keys = d.keyBindings();
            keys.rebind(static_cast<engine::KeyAction>(_capturing), code);
            d.setKeyBindings(keys);
            // Cleared before settingsChanged, whose redraw then shows the new key. Calling
            // stopCapture here would only add a redraw.
            _capturing = -1;
            game().platform().setKeyCapture(false);
            settingsChanged();
        }
    }
    const ISavedGames* services = game().find<ISavedGames>();
    // Comparing with the state last drawn means the buttons are touched only on a change, such as
    // a sign-in that completes some time after the click.
    if (services && services->isAuthenticated() != _signedInShown) {
        refreshLoginButtons();
    }
}

void GuiOptions::refreshLoginButtons() {
    const ISavedGames* services = game().find<ISavedGames>();
    _signedInShown = services && services->isAuthenticated();
    if (_loginButton) {
        // Without a saved-games service both buttons are hidden; with one, exactly one of the two
        // is active.
        _loginButton->gameObject().setActive(services && !_signedInShown);
    }
    if (_logoutButton) {
        _logoutButton->gameObject().setActive(_signedInShown);
    }
}

void GuiOptions::setLabel(engine::ui::UiLabel* label, const char* key) {
    if (label) {
        label->setKey(key);
    }
}

// Copies the profile's switches to the widgets. Tutorial and cloud values that were never set are
// turned on here first, so the click handlers find a definite on or off.
void GuiOptions::toggleButtons() {
    ProfileManager* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    if (_toggleSound) {
        // The sound and music toggles are set when muted, while the tutorial and cloud toggles
        // below are set when the feature is on.
        _toggleSound->setToggle(profile->getData(ProfileData::soundMuted) == 1);
    }
    if (_toggleMusic) {
        _toggleMusic->setToggle(profile->getData(ProfileData::musicMuted) == 1);
    }
    if (profile->getData(ProfileData::tutorialEnabled) == Config::NEVER_SETTED) {
        profile->setData(ProfileData::tutorialEnabled, Config::TURNED_ON);
    }
    const bool tutorialOff = profile->getData(ProfileData::tutorialEnabled) == Config::TURNED_OFF;
    if (_toggleTutorial) {
        _toggleTutorial->setToggle(!tutorialOff);
    }
    setLabel(_optionsTutorialButton,
             tutorialOff ? "btnTutorialoffOptions" : "btnTutorialonOptions");
    if (profile->getData(ProfileData::cloudEnabled) == Config::NEVER_SETTED) {
        profile->setData(ProfileData::cloudEnabled, Config::TURNED_ON);
    }
    const bool cloudOff = profile->getData(ProfileData::cloudEnabled) == Config::TURNED_OFF;
    if (_toggleCloud) {
        _toggleCloud->setToggle(!cloudOff);
    }
    setLabel(_optionsCloudButton, cloudOff ? "cloud_menu_button_off" : "cloud_menu_button_on");
}

void GuiOptions::buttonSound() {
    playButtonSound();
}

// Flips the tutorial setting. The in-game score tabs get the opposite value: they are switched off
// when the tutorial goes on, and on when it goes off.
void GuiOptions::onClickTutorial() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    ProfileManager* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    if (profile->getData(ProfileData::tutorialEnabled) != Config::TURNED_ON) {
        registerAnalyticsEvent(game(), "Flow", "Press Options Button", "202_TurnOn_Tutorial");
        profile->setData(ProfileData::tutorialEnabled, Config::TURNED_ON);
        if (links.setShowIngameScoreTabs) {
            links.setShowIngameScoreTabs(false);
        }
        setLabel(_optionsTutorialButton, "btnTutorialonOptions");
    } else {
        profile->setData(ProfileData::tutorialEnabled, Config::TURNED_OFF);
        if (links.setShowIngameScoreTabs) {
            links.setShowIngameScoreTabs(true);
        }
        setLabel(_optionsTutorialButton, "btnTutorialoffOptions");
    }
    profile->saveData(true);
}

// Flips cloud saving. Turning it on also starts a load of the default save, or a sign-in if the
// player is not signed in; turning it off leaves the player signed in.
void GuiOptions::onClickCloud() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    ProfileManager* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    if (profile->getData(ProfileData::cloudEnabled) == Config::TURNED_ON) {
        registerAnalyticsEvent(game(), "Flow", "Press Options Button", "206_CloudOff");
        setLabel(_optionsCloudButton, "cloud_menu_button_off");
        profile->setData(ProfileData::cloudEnabled, Config::TURNED_OFF);
    } else {
        registerAnalyticsEvent(game(), "Flow", "Press Options Button", "205_CloudOn");
        setLabel(_optionsCloudButton, "cloud_menu_button_on");
        // Stored before the load starts, so that a sign-in it causes finds sync on.
        profile->setData(ProfileData::cloudEnabled, Config::TURNED_ON);
        if (ISavedGames* services = game().find<ISavedGames>()) {
            if (services->isAuthenticated()) {
                services->LoadSnapshot(ConstantsMR::DEFAULT_SAVE_NAME);
            } else {
                MRSocialManager::signIn(game());
            }
        }
    }
    profile->saveData(false);
}

void GuiOptions::onClickSound() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    if (ProfileManager* profile = game().find<ProfileManager>()) {
        // Flips the flag: a stored 1 gives false and is saved as 0, while any other value gives
        // true and is saved as 1. The link receives the same result, so playback and profile
        // agree. onClickMusic works alike.
        const bool muted = profile->getData(ProfileData::soundMuted) != 1;
        profile->setData(ProfileData::soundMuted, muted ? 1 : 0);
        if (links.setSoundMuted) {
            links.setSoundMuted(muted);
        }
        profile->saveData(true);
    }
}

void GuiOptions::onClickMusic() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    if (ProfileManager* profile = game().find<ProfileManager>()) {
        const bool muted = profile->getData(ProfileData::musicMuted) != 1;
        profile->setData(ProfileData::musicMuted, muted ? 1 : 0);
        if (links.setMusicMuted) {
            links.setMusicMuted(muted);
        }
        profile->saveData(true);
    }
}

void GuiOptions::onClickMoreGames() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    registerAnalyticsEvent(game(), "Flow", "Press Options Button", "203_MoreGames");
    openConfiguredLink(game(), "more games", moreGamesUrl);
}

void GuiOptions::onClickPrivacyPolicy() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    openConfiguredLink(game(), "the privacy policy", privacyPolicyUrl);
}

void GuiOptions::OnLoginButton() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    // The buttons are not changed here, because the sign-in may still be pending; onUpdate redraws
    // them when the service reports the new state.
    MRSocialManager::signIn(game());
}

void GuiOptions::OnLogoutButton() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    if (ISavedGames* services = game().find<ISavedGames>()) {
        services->logout();
        refreshLoginButtons();
    }
}

void GuiOptions::onClickCredits() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    leaveTo(MenuType::Credits);
}

void GuiOptions::OnStatsButton() {
    if (isAnimating()) {
        return;
    }
    buttonSound();
    leaveTo(MenuType::Stats);
}

// Goes back one level at a time: from the settings page to the first page, and from there to the
// main menu. Presses during an animation are ignored.
void GuiOptions::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    if (_settingsPage) {
        showSettingsPage(false);  // back from the settings page is to the first page
        return;
    }
    leaveTo(MenuType::MainMenu);
}

}  // namespace mr
