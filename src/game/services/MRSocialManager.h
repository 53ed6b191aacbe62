#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/services/MRSocialInterface.h"
#include "game/world/FriendMarker.h"

namespace mr {

class MRAchievement;

// The front the rest of the game calls for the game services: it holds the active
// implementation (on a desktop MRLocalSocialManager), translates the game's names of
// achievements and leaderboards to the service's, and places the friend markers: during a
// run, each other player's best distance shows as a post with their name and score once
// the camera comes near it, and goes once it is far behind.
//
// Scene fields: "friendScorePool" (markers in the pool, 0..32, default 6) and
// "markerHeight" (their height in interface pixels, default -84: the posts stand on the ground of a
// 16:9 window).
class MRSocialManager : public Singleton<MRSocialManager> {
  public:
    static constexpr float FRIEND_SCORE_WAIT = 5.0f;
    static constexpr const char* MARKER_FILE = "ui/rows/FriendMarker.json";
    static constexpr int MAX_POOL = 32;

    explicit MRSocialManager(Game& game);
    ~MRSocialManager() override;
    void readFields(engine::FieldReader& fields);

    // Forwarded to the implementation.
    bool isAuthenticated() const;
    void authenticate();
    void login();
    void logout();
    void onFinishCloudLoad();
    // The sign-in a player asks for on a screen: the same path as the automatic one at
    // the late start (the wait popup, the data load), through the manager of `game`; the
    // saved games directly where no manager is on the scene.
    static void signIn(Game& game);
    void publishScore(std::int64_t score, const std::string& leaderboardName);
    // Signed out these start a sign-in instead.
    void showLeaderboards();
    void showLeaderboard(const std::string& leaderboardName);
    void showAchievements();
    const MRAchievementData* getAchievementData(const std::string& id) const;
    bool isAchievementComplete(const std::string& id) const;
    bool isAchievementComplete(const MRAchievement& achievement) const;
    bool updateAchievementStatus(const MRAchievement& achievement, double currentValue);
    bool unlockAchievement(const MRAchievement& achievement);
    void SetSnapshotListeners(ISavedGames::LoadSnapshotCallback load,
                              ISavedGames::SaveSnapshotCallback save);
    void LoadSnapshot(const std::string& fileName);
    void SaveSnapshot(const std::string& fileName, const std::string& description,
                      std::vector<std::uint8_t> savedata);
    void DeleteSnapshot(const std::string& fileName);

    // Friend markers.
    void resetSocialElements();
    void setShowIngameScoreTabs(bool value) { showIngameScoreTabs = value; }
    // One frame of the markers (the run loop's per-frame event calls it).
    void updateFriendMarkers(float unscaledDt);

    MRSocialInterface* activeSocialManager() const { return _active.get(); }
    // For a test: another implementation (a phone's, a fake).
    void setActiveSocialManager(std::unique_ptr<MRSocialInterface> implementation);
    const std::vector<FriendTabElement>& friendScorePool() const { return _pool; }
    const std::optional<std::vector<MRLeaderboardData>>& currentScores() const {
        return _currentScores;
    }
    int scoreTabCurrentIndex() const { return _scoreTabCurrentIndex; }
    // The interface x (pixels) of a world x, and the scale from world pixels (units x 100)
    // to interface pixels, from the cameras of this frame.
    float interfaceX(float worldX) const;
    float interfacePixelsPerWorldPixel() const;

    bool showIngameScoreTabs = false;
    int friendScorePoolSize = 6;
    float markerHeight = -84.0f;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void initManager();
    void buildPool();

    std::unique_ptr<MRSocialInterface> _active;
    ISavedGames::LoadSnapshotCallback _pendingLoad;
    ISavedGames::SaveSnapshotCallback _pendingSave;
    engine::SceneObject* _markerParent = nullptr;
    std::vector<FriendTabElement> _pool;
    std::optional<std::vector<MRLeaderboardData>> _currentScores;
    int _scoreTabCurrentIndex = 0;
    float _currentWait = 0.0f;
    engine::SceneObject* _mainCharacter = nullptr;
    engine::Subscription _lateStart;
    engine::Subscription _frame;
};

}  // namespace mr
