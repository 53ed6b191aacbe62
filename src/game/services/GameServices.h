#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mr {

// The kind of a service's achievement record: one-shot or progressing in steps.
enum class MRAchievementType : int {
    UNLOCKABLE = 0,
    INCREMENTABLE = 1,
};

// What the game services know of one achievement. Progress is a percentage: 100 or more
// means complete.
struct MRAchievementData {
    std::string id;
    double completedSteps = 0.0;
    double numberOfSteps = 100.0;
    MRAchievementType type = MRAchievementType::INCREMENTABLE;

    double getProgress() const { return completedSteps; }
    void setProgress(double value) { completedSteps = value; }
    bool isComplete() const { return completedSteps >= 100.0; }
};

// One row of a leaderboard: the leaderboard's identifier, the score and the player's name.
struct MRLeaderboardData {
    std::string leaderboardID;
    std::int64_t score = 0;
    std::string name;
};

// The part of the platform's game services that achievements talk to. The platform
// implementation signs the player in and reports to the service; LocalGameServices answers
// as a signed-in local player would.
class IGameServices {
  public:
    virtual ~IGameServices() = default;

    virtual bool isSignedIn() const = 0;
    // The record stored under `serviceID`, or nullptr when the services do not know it.
    // The pointer stays valid for the life of the services object.
    virtual const MRAchievementData* getAchievementData(const std::string& serviceID) const = 0;
    // Complete, or unknown to the services (an unknown achievement is not tracked).
    virtual bool isAchievementComplete(const std::string& serviceID) const = 0;
    // Reports a progress percentage; true when the report was accepted and stored. Refused
    // when signed out, for a percentage of 0 or less, or for an unknown identifier.
    virtual bool reportProgress(const std::string& serviceID, double percent) = 0;
    // Reports 100 percent.
    virtual bool unlock(const std::string& serviceID) { return reportProgress(serviceID, 100.0); }

    // Posts the signed-in player's score; a leaderboard keeps each player's best. False
    // when signed out or not kept.
    virtual bool publishScore(std::int64_t score, const std::string& leaderboard) {
        (void)score;
        (void)leaderboard;
        return false;
    }
    // The rows of a leaderboard, best first (empty when the services keep none).
    virtual std::vector<MRLeaderboardData> getLeaderboardEntries(
        const std::string& leaderboard) const {
        (void)leaderboard;
        return {};
    }
};

}  // namespace mr
