#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/GameServices.h"
#include "game/services/LocalSavedGames.h"

namespace mr {

// What the social manager asks of a platform's game services: sign-in, achievements,
// leaderboards (posting, showing, the friends' scores) and the saved-games client.
// MRLocalSocialManager is the desktop's; a phone build supplies its platform's.
class MRSocialInterface {
  public:
    virtual ~MRSocialInterface() = default;

    virtual void init() = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void authenticate() = 0;
    virtual void showLeaderboards() = 0;
    virtual void showLeaderboard(const std::string& leaderboardName) = 0;
    virtual void publishScore(std::int64_t score, const std::string& leaderboard) = 0;
    // The other players' rows of a leaderboard, lowest first; none until loaded.
    virtual std::optional<std::vector<MRLeaderboardData>> getFriendScores(
        const std::string& leaderboard) = 0;
    virtual const MRAchievementData* getAchievementData(const std::string& id) const = 0;
    virtual void showAchievements() = 0;
    virtual bool isAchievementComplete(const std::string& id) = 0;
    virtual bool updateAchievementStatus(const std::string& id, double currentValue) = 0;
    virtual bool unlockAchievement(const std::string& id) = 0;
    virtual void onFinishCloudLoad() = 0;
    virtual void onDisable() = 0;
    virtual void login() = 0;
    // Signing out (the options' button): no automatic sign-in until the next one.
    virtual void logout() = 0;
    virtual void showLoginPopup() = 0;
    virtual void SetSaveGameListeners(ISavedGames::LoadSnapshotCallback loadSnapshotCallback,
                                      ISavedGames::SaveSnapshotCallback saveSnapshotCallback) = 0;
    virtual void LoadSnapshot(const std::string& fileName) = 0;
    virtual void DeleteSnapshot(const std::string& fileName) = 0;
    virtual void SaveSnapshot(const std::string& fileName, const std::string& description,
                              std::vector<std::uint8_t> savedata) = 0;
};

}  // namespace mr
