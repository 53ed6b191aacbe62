#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/services/MRSocialInterface.h"

namespace mr {

class Game;
class LocalGameServices;

// The game services of a desktop: the local player (the profile) signs in through the
// saved-games client (LocalSavedGames: snapshots in the cloud folder), achievements and
// leaderboards are kept by LocalGameServices, and the "friends" are the other players who
// share the cloud folder (the machine's other profiles, and anyone syncing it). Nothing
// goes to the network. The flow is the platform's: the automatic sign-in at the late start
// unless the player refused or left it (avoidStartSignIn), the wait popup on a low-quality
// device, the leaderboard data loaded once per launch after the first sign-in, and the
// detailed log lines of the achievements.
class MRLocalSocialManager final : public MRSocialInterface {
  public:
    // Both outlive this object (the saved games are a scene component, the services are
    // the game's).
    MRLocalSocialManager(Game& game, LocalSavedGames& savedGames, LocalGameServices& services);
    ~MRLocalSocialManager() override;

    void init() override;
    bool isAuthenticated() const override;
    void authenticate() override;
    void showLeaderboards() override;
    void showLeaderboard(const std::string& leaderboardName) override;
    void publishScore(std::int64_t score, const std::string& leaderboard) override;
    std::optional<std::vector<MRLeaderboardData>> getFriendScores(
        const std::string& leaderboard) override;
    const MRAchievementData* getAchievementData(const std::string& id) const override;
    void showAchievements() override;
    bool isAchievementComplete(const std::string& id) override;
    bool updateAchievementStatus(const std::string& id, double currentValue) override;
    bool unlockAchievement(const std::string& id) override;
    void onFinishCloudLoad() override;
    void onDisable() override;
    void login() override;
    void logout() override;
    void showLoginPopup() override;
    void SetSaveGameListeners(ISavedGames::LoadSnapshotCallback loadSnapshotCallback,
                              ISavedGames::SaveSnapshotCallback saveSnapshotCallback) override;
    void LoadSnapshot(const std::string& fileName) override;
    void DeleteSnapshot(const std::string& fileName) override;
    void SaveSnapshot(const std::string& fileName, const std::string& description,
                      std::vector<std::uint8_t> savedata) override;

    bool popupWaiting() const { return _popupWaiting; }
    bool firstLoading() const { return _firstLoading; }

  private:
    void loginSucceedEvent();
    void endWait();
    void finishConnecting();
    void log(const std::string& line) const;

    Game& _game;
    LocalSavedGames& _savedGames;
    LocalGameServices& _services;
    bool _popupWaiting = false;
    bool _firstLoading = false;
    bool _loadDataOnSignIn = true;  // a silent authentication loads no data
    engine::Subscription _signedIn;
    engine::Subscription _cloudLoaded;
    engine::Subscription _loggedOut;
};

}  // namespace mr
