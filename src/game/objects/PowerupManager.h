#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/progression/ItemIds.h"

namespace mr {

// Everything that helps the ape during one run:
// - the banana multiplier (2 for everyone, doubled by a double-banana utility) and the
//   utilities taken from the shop's stock when a new run starts (double bananas, water
//   bounce, banana dash), and the run's one extra life;
// - the rhythm in which the rarer pickups may show at the places the scene pieces reserve
//   for them (magnets, rainbow bananas, treasure chests, rockets);
// - the magnet's remaining time;
// - the power-dash bar: it fills with the score bananas that reach the counter (11 fill
//   it), drains slowly while partly filled, is shown and emptied by the movement controller
//   while a dash lasts, and survives revives; a full reset empties it;
// - the price in golden hearts of the next revive (1, 2, 4, ... within a run).
class PowerupManager : public Singleton<PowerupManager> {
  public:
    // Metres between two rockets.
    static constexpr int NEXT_ROCKET = 400;
    // Seconds of magnet per magnet level step.
    static constexpr float MAGNET_DURATION = 10.0f;
    static constexpr int POWER_DASH_REQUIRED_BANANAS = 11;
    // Share of its own value the partly filled bar loses per second, times 11.
    static constexpr float POWER_DASH_DRAIN = 0.06f;
    // Every run starts with this banana multiplier.
    static constexpr int START_BANANA_MULTIPLIER = 2;
    // Reserved places between two magnets (give or take one).
    static constexpr int MAGNET_PLACES = 8;
    // Reserved places between two rainbow bananas at level 0 (less one per level).
    static constexpr int RAINBOW_BANANA_PLACES = 7;
    // Treasure chests show only beyond this many metres.
    static constexpr int TREASURE_MIN_DISTANCE = 1000;
    static constexpr float TREASURE_CHANCE_MAX_LEVEL = 60.0f;
    static constexpr float TREASURE_CHANCE = 25.0f;
    static constexpr int FORCED_ROCKET_DISTANCE = -1000;

    explicit PowerupManager(Game& game) : Singleton<PowerupManager>(game) {}

    void readFields(engine::FieldReader&) {}

    // The run's multiplier and utilities (set when a new run starts, kept through revives).
    int getPowerUpBananaMultiplier() const { return _powerUpBananaMultiplier; }
    bool hasWaterBounce() const { return _waterBounce; }
    bool hasBananaDash() const { return _bananaDash; }

    // The magnet.
    bool isMagnetActive() const { return _magnetTime > 0.0f; }
    float magnetTimeRemaining() const { return _magnetTime; }
    void activateMagnet();
    // Fired when a magnet starts, with its duration in seconds (the HUD shows it).
    engine::Event<float> onMagnetActivated;

    // Asked by a rare pickup when it is placed; each answer may advance a counter.
    bool canShowMagnet();
    bool canShowRainbowBanana();
    bool canShowTreasureChest();
    bool canShowRocket();
    // Places a rocket at `pos` (handed to the spawner) and lets the next rocket check pass.
    void forceSpawnRocket(engine::Vec3 pos);

    // The power-dash bar (0..1).
    void updatePowerDashValue(int qty);
    bool isPowerDashReady() const { return _tackleProgressBarValue >= 1.0f; }
    float getPowerDashValue() const { return _tackleProgressBarValue; }
    void setPowerDashValue(float value) { _tackleProgressBarValue = value; }
    void setPowerDashFull() { updatePowerDashValue(POWER_DASH_REQUIRED_BANANAS); }

    // The revive price in golden hearts; a paid revive doubles it.
    int getGolderHeartsNeeded() const { return _golderHeartsNeeded; }
    void setNewGolderHeartsPrice() { _golderHeartsNeeded *= 2; }

    // The counters, as they stand.
    int nextMagnetRemaining() const { return _nextMagnetRemaining; }
    int nextRainbowBananaRemaining() const { return _nextRainbowBananaRemaining; }
    int nextRocketRemaining() const { return _nextRocketRemaining; }

    // Run-loop handlers.
    void checkStartPowerUps();
    void onGameReset(bool fullreset);
    void onStartRunning();
    void onGameUpdate();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    bool apeIsDashing() const;
    int itemLevel(ShopItems item) const;
    // Takes one of a utility from the stock; false when there is none.
    bool takeUtility(ShopItems item);
    void resetCounters();
    int randomMagnetPlaces();
    int randomRainbowPlaces();
    int distance() const;
    void debugKeys();

    int _golderHeartsNeeded = 1;
    int _powerUpBananaMultiplier = 1;
    bool _waterBounce = false;
    bool _bananaDash = false;
    int _nextMagnetRemaining = 0;
    int _nextRainbowBananaRemaining = 0;
    int _nextRocketRemaining = 0;
    float _magnetTime = 0.0f;
    float _tackleProgressBarValue = 0.0f;
    bool _forceRocket = false;

    engine::Subscription _gameResetToken;
    engine::Subscription _gameUpdateToken;
    engine::Subscription _startRunningToken;
    engine::Subscription _startPlayingToken;
    engine::Subscription _frameToken;
};

}  // namespace mr
