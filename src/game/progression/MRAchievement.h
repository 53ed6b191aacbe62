#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Stats.h"

namespace mr {

class Game;
class GameStats;
class MRAchievementManager;
class ProfileManager;
class ShopManager;
struct MRAchievementData;
enum class ProfileData : int;

// The achievement identifiers. SinkCastlesBeach1 (57) and CollectBalloonsBeach1 (62) have
// no achievement and are never used.
enum class MRAchievements : int {
    Repdigit = 0,
    StupidMonkey = 1,
    SeeYouLaterAlligator = 2,
    Tarzan = 3,
    Speeding = 4,
    GentleBreeze = 5,
    Stuntman = 6,
    AtLastSecond = 7,
    PotOfGold = 8,
    Magneto = 9,
    Upgrade = 10,
    ShoppingTour = 11,
    SonicSpeed = 12,
    FirstMakoIsBorn = 13,
    UnexpectedStopover = 14,
    HoneyBee = 15,
    Marathon = 16,
    BeatIt = 17,
    LoseGround = 18,
    BananaBeatsGorilla = 19,
    WellFunded = 20,
    Batman = 21,
    TheGiraffeWatchesYou = 22,
    FreeAsABird = 23,
    Rodeo = 24,
    Unstoppable = 25,
    ILoveFlowers = 26,
    CollisionCourse = 27,
    Arachnophobia = 28,
    Booster = 29,
    TurboBoostManiac = 30,
    JumpStarter = 31,
    FullyEquipped = 32,
    SparklingWater = 33,
    WetFruit = 34,
    RainbowReef = 35,
    SonicBoom = 36,
    HoldYourBreath = 37,
    HotPursuit = 38,
    TastesLikeChicken = 39,
    BestFriendsForever = 40,
    PrimateBate = 41,
    LivingCactus = 42,
    DoubleCalories = 43,
    TreasureDiving = 44,
    TankRiding = 45,
    WellArmored = 46,
    GoldenGround = 47,
    ScubaDiver = 48,
    FashionVictim = 49,
    TrendSetter = 50,
    BananaDash = 51,
    TurtleRodeo = 52,
    JumpFrogsBeach = 53,
    SwipeDownFrogsBeach = 54,
    JumpCrabsBeach = 55,
    RunUnderCrabsBeach = 56,
    SinkCastlesBeach1 = 57,
    SinkCastlesBeach2 = 58,
    PunchedByCrabsBeach = 59,
    GetHitByCoconutsBeach = 60,
    RideSnakesBeach = 61,
    CollectBalloonsBeach1 = 62,
    CollectBalloonsBeach2 = 63,
    MAX = 64,
};

// Base of every achievement: listens to run statistics and profile keys while it is not
// complete and reports a progress percentage to the game services.
//
// Reports: a value becomes value * 100 / referenceValue percent. Live increments gather in
// incrementStack and are reported only once they complete the achievement, so an
// achievement is earned the moment the live count reaches the target; the lifetime totals
// reported at every commit make up for what the stack loses when the game closes.
class MRAchievement {
  public:
    enum AchievementStatus : int { AS_OnGoing = 0, AS_Completed = 1 };

    MRAchievement(MRAchievementManager& manager, std::string serviceID, double referenceValue);
    virtual ~MRAchievement();
    MRAchievement(const MRAchievement&) = delete;
    MRAchievement& operator=(const MRAchievement&) = delete;

    // The creation step: fetch the service's record; listen when it exists and is not
    // complete, stay inert otherwise. Called by the manager once the object is built.
    void init();

    virtual void registerEvents() {}
    // Drops every handler the achievement added.
    virtual void unregisterEvents();
    virtual void refreshAchivement() {}

    void updateAchievementCurrentValue(int currentValue);
    void updateAchievementCurrentValue(double currentValue);
    void incrementAchievementCurrentValue(int increment);
    void completeAchievement();

    double getCurrentPercent() const;
    double calculatePercentFromValue(double value) const { return value * 100.0 / referenceValue; }
    double calculateValueFromPercent(double percent) const {
        return referenceValue * percent / 100.0;
    }
    bool isComplete() const;
    AchievementStatus status() const { return isComplete() ? AS_Completed : AS_OnGoing; }
    bool isListening() const { return !_statTokens.empty() || !_keyTokens.empty(); }

    std::string serviceID;
    double referenceValue;
    int incrementStack = 0;
    const MRAchievementData* data = nullptr;

  protected:
    using StatHandler = std::function<void(int totalValue, int increaseOrSetValue)>;
    using KeyHandler = std::function<void(int totalValue, int increaseOrSetValue)>;

    void listenStat(Stats stat, StatHandler handler);
    void listenKey(ProfileData key, KeyHandler handler);

    Game& game() const;
    MRAchievementManager& manager() const { return *_manager; }
    GameStats* stats() const;
    ProfileManager* profile() const;
    ShopManager* shop() const;
    int statValue(Stats stat) const;
    int keyValue(ProfileData key) const;

  private:
    void afterAcceptedReport();

    MRAchievementManager* _manager;
    std::vector<engine::Subscription> _statTokens;
    std::vector<engine::Subscription> _keyTokens;
};

}  // namespace mr
