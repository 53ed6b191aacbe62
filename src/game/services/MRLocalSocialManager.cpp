/*
 * Runs the desktop's sign-in flow and passes scores, achievements and snapshots on to the local
 * store and the saved-games client. init() may start login(), which raises the wait popup and asks
 * the saved games to sign in; their events then come back through loginSucceedEvent and
 * onFinishCloudLoad. Those handlers share three flags: _popupWaiting keeps the popup up,
 * _firstLoading marks the automatic sign-in of the launch, and _loadDataOnSignIn decides whether a
 * sign-in also loads the leaderboards. Showing screens, publishing and achievement updates do
 * nothing while signed out.
 */
#include "game/services/MRLocalSocialManager.h"

#include <cmath>

#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuTypes.h"
#include "game/gui/PopupManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/IAnalytics.h"
#include "game/services/LocalGameServices.h"

namespace mr {

namespace {

std::string number(double value) {
    // Whole values without decimals, as the service's logs write them.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    // std::to_string writes six decimals, so 12.5 starts as "12.500000" and loses its zeros to
    // become "12.5".
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

}  // namespace

MRLocalSocialManager::MRLocalSocialManager(Game& game, LocalSavedGames& savedGames,
                                           LocalGameServices& services)
    : _game(game), _savedGames(savedGames), _services(services) {
    // The handlers capture this and run on the saved games' events, whichever caller started the
    // sign-in or sign-out.
    _signedIn = _savedGames.onLoginSucceeded.subscribe([this] { loginSucceedEvent(); });
    _cloudLoaded = _savedGames.onCloudLoadFinished.subscribe([this] { onFinishCloudLoad(); });
    _loggedOut = _savedGames.onLoggedOut.subscribe([this] {
        _services.setSignedIn(false);
        _popupWaiting = false;
        _firstLoading = false;
    });
}

MRLocalSocialManager::~MRLocalSocialManager() = default;

void MRLocalSocialManager::log(const std::string& line) const {
    _game.log().line(line);
}

void MRLocalSocialManager::init() {
    log("Local Social Manager Subscribed events");
    ProfileManager* profile = _game.find<ProfileManager>();
    if (!profile) {
        return;
    }
    const int avoid = profile->getData(ProfileData::avoidStartSignIn);
    // A stored value other than 0 or 1 is reset to 0, which allows the automatic sign-in again,
    // and is saved at once.
    if (avoid != 0 && avoid != 1) {
        profile->setData(ProfileData::avoidStartSignIn, 0);
        profile->saveData(false);
    }
    // Until the player signs in again, the local store takes no reports either.
    _services.setSignedIn(_savedGames.isAuthenticated() ||
                          profile->getData(ProfileData::avoidStartSignIn) == 0);
    if (profile->getData(ProfileData::avoidStartSignIn) != 0 || _game.quality().hasLowMemory) {
        return;  // no automatic sign-in
    }
    // Set before login(), so that finishConnecting sees it even if the sign-in events arrive
    // inside that call.
    _firstLoading = true;
    login();
}

bool MRLocalSocialManager::isAuthenticated() const {
    return _savedGames.isAuthenticated();
}

void MRLocalSocialManager::login() {
    log("Pre Pop Up (LOGIN)");
    showLoginPopup();
    log("Authenticate");
    // Restores the flag in case an earlier authenticate() cleared it and its sign-in never
    // succeeded.
    _loadDataOnSignIn = true;
    _savedGames.login();
}

void MRLocalSocialManager::authenticate() {
    log("Pre Pop Up (AUTHENTICATE)");
    showLoginPopup();
    log("AttemptSilentAuthentication");
    if (isAuthenticated()) {
        return;
    }
    // Holds for one successful sign-in: loginSucceedEvent skips the leaderboard load and then sets
    // the flag back to true.
    _loadDataOnSignIn = false;
    _savedGames.login();
}

void MRLocalSocialManager::logout() {
    _savedGames.logout();
}

void MRLocalSocialManager::showLoginPopup() {
    const ProfileManager* profile = _game.find<ProfileManager>();
    // No popup when there is nothing to wait for, when the player has declined the automatic
    // sign-in, when one is already up, or on a high-quality device. The sign-in itself goes on
    // without it.
    if (isAuthenticated() || (profile && profile->getData(ProfileData::avoidStartSignIn) == 1) ||
        _popupWaiting || _game.quality().useHQ) {
        return;
    }
    PopupManager* popups = _game.find<PopupManager>();
    if (!popups) {
        return;
    }
    // Must be set before showPopup, because the popup's condition is !_popupWaiting and would
    // otherwise hold from the start.
    _popupWaiting = true;
    log("Show Pop Up");
    // The condition turns true when endWait or the logout handler clears the flag. Both callbacks
    // hold this, so the manager must still exist when they are called.
    popups->showPopup(
        "ctConnectingToGooglePlay", nullptr, [this] { return !_popupWaiting; }, nullptr,
        [this, popups] {
            popups->closePopup();
            log("Finish Waiting Popup");
            _popupWaiting = false;
        },
        nullptr);
}

void MRLocalSocialManager::endWait() {
    _popupWaiting = false;
}

void MRLocalSocialManager::finishConnecting() {
    // Keeps the analytics event to the launch's automatic sign-in; a later sign-in by hand, after
    // a finished cloud load, reports nothing.
    if (!_firstLoading) {
        return;
    }
    if (IAnalytics* analytics = _game.find<IAnalytics>()) {
        analytics->RegisterEvent("Flow", "Finish Connecting", "110_Finish_Connecting_GameServices");
        analytics->Flush();
    }
}

void MRLocalSocialManager::loginSucceedEvent() {
    // Comes first, so the store already counts the player as signed in when the leaderboards are
    // reloaded.
    _services.setSignedIn(true);
    // The leaderboard data (everyone who shares the cloud folder), once per launch.
    if (_loadDataOnSignIn && !_services.leaderboardsLoaded()) {
        _services.reloadLeaderboards();
    }
    _loadDataOnSignIn = true;
    const ProfileManager* profile = _game.find<ProfileManager>();
    // With the cloud copy turned off the wait ends here instead of in onFinishCloudLoad.
    if (profile &&
        profile->getData(ProfileData::cloudEnabled) == ProfileManager::Configuration::TURNED_OFF) {
        endWait();
        finishConnecting();
    }
}

void MRLocalSocialManager::onFinishCloudLoad() {
    endWait();
    // Reads _firstLoading, so the flag may be cleared only after this call.
    finishConnecting();
    _firstLoading = false;
}

void MRLocalSocialManager::onDisable() {}

void MRLocalSocialManager::showLeaderboards() {
    showLeaderboard(LocalGameServices::DISTANCE_BOARD);
}

void MRLocalSocialManager::showLeaderboard(const std::string& leaderboardName) {
    if (!isAuthenticated()) {
        return;
    }
    (void)leaderboardName;  // the desktop's view shows both boards side by side
    // Fresh rows from the shared folder every time the player looks.
    _services.reloadLeaderboards();
    if (GuiController* gui = _game.find<GuiController>()) {
        gui->goToNextMenu(MenuType::Leaderboards);
    }
}

void MRLocalSocialManager::publishScore(std::int64_t score, const std::string& leaderboard) {
    // A score published while signed out is dropped, not queued for later.
    if (!isAuthenticated()) {
        return;
    }
    _services.publishScore(score, leaderboard);
}

std::optional<std::vector<MRLeaderboardData>> MRLocalSocialManager::getFriendScores(
    const std::string& leaderboard) {
    // No value means "not loaded yet", and MRSocialManager keeps asking; an empty list would count
    // as an answer and end its polling.
    if (!_services.leaderboardsLoaded()) {
        return std::nullopt;
    }
    return _services.getFriendScores(leaderboard);
}

const MRAchievementData* MRLocalSocialManager::getAchievementData(const std::string& id) const {
    return _services.getAchievementData(id);
}

void MRLocalSocialManager::showAchievements() {
    if (!isAuthenticated()) {
        return;
    }
    // The achievements' progress is on the statistics screen.
    if (GuiController* gui = _game.find<GuiController>()) {
        gui->goToNextMenu(MenuType::Stats);
    }
}

bool MRLocalSocialManager::isAchievementComplete(const std::string& id) {
    const MRAchievementData* data = getAchievementData(id);
    // An unknown id counts as complete, so a caller has nothing left to report for it.
    if (!data) {
        log("MRAndroidSocialManager: " + id + " achievement does not exist " + id);
        return true;
    }
    const bool complete = data->completedSteps >= 100.0;
    log("MRAndroidSocialManager: Achievement " + id + " status: " + (complete ? "True" : "False"));
    return complete;
}

// The result depends on the type: an UNLOCKABLE achievement gives true only from 100 up, the
// others give true for any reported positive value, even one that adds no whole step.
bool MRLocalSocialManager::updateAchievementStatus(const std::string& id, double currentValue) {
    log("MRAndroidSocialManager: reportAchievementIncrement " + id + "-" + number(currentValue));
    if (!isAuthenticated()) {
        return false;
    }
    // Fractions such as 0.5 pass; zero and negative values stop here.
    if (currentValue <= 0.0) {
        log("MRAndroidSocialManager: " + id + " incrementValue cant be lower than 1.");
        return false;
    }
    const MRAchievementData* data = getAchievementData(id);
    if (!data) {
        log("MRAndroidSocialManager: Achievement data was null.");
        return false;
    }
    if (data->id.empty()) {
        log("MRAndroidSocialManager: " + id + " Achievement id is not correctly set.");
        return false;
    }
    // Copied before the report, because data points at a record that reportProgress may change.
    const double old = data->completedSteps;
    // The local store keeps the value and unlocks at 100.
    _services.reportProgress(data->id, currentValue);
    if (data->type == MRAchievementType::UNLOCKABLE) {
        // The value has been reported by now: 60 is passed to the store, yet the caller gets false
        // because nothing was unlocked.
        if (currentValue < 100.0) {
            return false;
        }
        log("MRAndroidSocialManager: Achievement " + id + " has been unlocked.");
        return true;
    }
    // Each value is floored before subtracting, so whole steps crossed are counted: 12.7 to 13.2
    // is one step, 13.2 to 13.9 is none. The count goes to the log alone.
    const long long steps =
        static_cast<long long>(std::floor(currentValue)) - static_cast<long long>(std::floor(old));
    log("MRAndroidSocialManager: Achievement " + id + " new progress is set to " +
        number(currentValue) + " from " + number(old) + ".");
    if (steps > 0) {
        log("MRAndroidSocialManager: Achievement " + id + " increasing " + std::to_string(steps) +
            ".");
    }
    return true;
}

bool MRLocalSocialManager::unlockAchievement(const std::string& id) {
    return updateAchievementStatus(id, 100.0);
}

void MRLocalSocialManager::SetSaveGameListeners(
    ISavedGames::LoadSnapshotCallback loadSnapshotCallback,
    ISavedGames::SaveSnapshotCallback saveSnapshotCallback) {
    _savedGames.SetSaveGameListeners(std::move(loadSnapshotCallback),
                                     std::move(saveSnapshotCallback));
}

void MRLocalSocialManager::LoadSnapshot(const std::string& fileName) {
    _savedGames.LoadSnapshot(fileName);
}

void MRLocalSocialManager::DeleteSnapshot(const std::string& fileName) {
    _savedGames.DeleteSnapshot(fileName);
}

void MRLocalSocialManager::SaveSnapshot(const std::string& fileName, const std::string& description,
                                        std::vector<std::uint8_t> savedata) {
    _savedGames.SaveSnapshot(fileName, description, std::move(savedata));
}

}  // namespace mr
