#include "game/gui/GuiOptions.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiProfileChooser.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/LocalSavedGames.h"

namespace mr {

using engine::ui::UiButton;
using engine::ui::UiToggle;
using Config = ProfileManager::Configuration;

GuiOptions::GuiOptions(Game& game) : GuiMenuBase(game) {}

void GuiOptions::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
    fields.optional("moreGamesUrl", moreGamesUrl).optional("privacyPolicyUrl", privacyPolicyUrl);
}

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
}

void GuiOptions::bindButton(UiButton* button, void (GuiOptions::*handler)()) {
    if (button) {
        _clicks.push_back(button->onClick.subscribe([this, handler] { (this->*handler)(); }));
    }
}

void GuiOptions::onDestroy() {
    _clicks.clear();
    GuiMenuBase::onDestroy();
}

void GuiOptions::onEnableActions() {
    playTweens(MenuTweenType::Begin, nullptr);
    toggleButtons();
    refreshLoginButtons();
    registerAnalyticsScreen(game(), "Options");
}

void GuiOptions::onUpdate(float unscaledDt) {
    GuiMenuBase::onUpdate(unscaledDt);
    const ISavedGames* services = game().find<ISavedGames>();
    if (services && services->isAuthenticated() != _signedInShown) {
        refreshLoginButtons();
    }
}

void GuiOptions::refreshLoginButtons() {
    const ISavedGames* services = game().find<ISavedGames>();
    _signedInShown = services && services->isAuthenticated();
    if (_loginButton) {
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

void GuiOptions::toggleButtons() {
    ProfileManager* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    if (_toggleSound) {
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
                services->login();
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
    if (ISavedGames* services = game().find<ISavedGames>()) {
        services->login();
    }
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

void GuiOptions::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    leaveTo(MenuType::MainMenu);
}

}  // namespace mr
