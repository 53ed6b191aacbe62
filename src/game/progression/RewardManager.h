#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/progression/ItemIds.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

enum class ProfileData : int;

// The mission reward track: every third resolved mission pays the current reward (most
// often a higher score multiplier), then the track moves on to the next reward worth
// paying. All its state lives in profile keys: scoreMultiplier,
// completedMissionsSinceReward, currentRewardIndex and receivedRewards.
class RewardManager : public Singleton<RewardManager> {
  public:
    enum class RewardType : int {
        Multiplier = 0,
        Banana = 1,
        GoldenHeart = 2,
        Utility = 3,
        HatUnlock = 4,
        ParachuteUnlock = 5,
    };

    // One entry of the track. `data` names the item: a ShopItems value for Utility, a Hats
    // value for HatUnlock, a Parachutes value for ParachuteUnlock; -1 otherwise.
    struct Reward {
        RewardType type = RewardType::Banana;
        int amount = 0;
        int data = -1;

        constexpr Reward() = default;
        constexpr Reward(RewardType type, int amount) : type(type), amount(amount) {}
        constexpr Reward(RewardType type, int amount, int data)
            : type(type), amount(amount), data(data) {}
        bool operator==(const Reward&) const = default;
    };

    static constexpr int COMPLETED_MISSIONS_FOR_REWARD = 3;
    static constexpr int REWARDS_COUNT = 71;
    static const std::array<Reward, REWARDS_COUNT>& track();

    explicit RewardManager(Game& game);
    ~RewardManager() override;

    void readFields(engine::FieldReader& fields);

    // The track, built when the manager is created.
    const std::vector<Reward> rewardList;

    // Start-up, right after the profile is loaded: the multiplier is at least 1.
    void initRewardManager();
    // scoreMultiplier, or 1 when it is below 2.
    int getMultiplier() const;
    // The multiplier never goes down.
    void setBestMultiplier(int multiplier);
    void addCompletedMission(int amount);
    void checkReward();
    void applyCurrentReward();
    void resetCompletedMissions();
    float getRewardProgress() const;
    int getCompletedMissionsSinceReward() const;
    // currentRewardIndex clamped to the track.
    int getCurrentRewardIndex() const;
    void setCurrentRewardIndex(int value);
    Reward getCurrentReward() const;
    // Moves on to the next entry worth paying: multipliers already reached and items
    // already owned are skipped; after the last entry the track wraps around.
    void setNextReward();
    bool isHatLocked(Hats hat) const;
    bool isParachuteLocked(Parachutes parachute) const;
    // Opens the reward popup on the current reward (and its sound).
    void showRewardPopup();

    // The reward popup and the buy sound listen here.
    engine::Event<const Reward&> onShowRewardPopup;

    static RewardManager* find(const Game& game);

  protected:
    void start() override;
    void onDestroy() override;

  private:
    bool accepts(const Reward& reward) const;
    int profileValue(ProfileData key) const;
    void setProfileValue(ProfileData key, int value, bool triggerEvent);
    engine::Subscription _gameStartToken;
};

}  // namespace mr
