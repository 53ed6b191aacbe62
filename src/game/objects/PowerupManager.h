#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"

namespace mr {

// Everything that helps the ape during one run. So far it holds the power-dash bar: it
// fills with the score bananas that reach the counter (11 fill it), drains slowly while
// partly filled, is shown and emptied by the movement controller while a dash lasts, and
// survives revives; a full reset empties it.
//
// Still to come here: the banana multiplier and the run's utilities (double bananas,
// water bounce, banana dash) taken at the start of a run, the extra life, the magnet,
// the pickup rhythm counters (magnet, rainbow banana, treasure, rocket) and the revive
// price.
class PowerupManager : public Singleton<PowerupManager> {
  public:
    static constexpr int POWER_DASH_REQUIRED_BANANAS = 11;
    // Share of its own value the partly filled bar loses per second, times 11.
    static constexpr float POWER_DASH_DRAIN = 0.06f;

    explicit PowerupManager(Game& game) : Singleton<PowerupManager>(game) {}

    void readFields(engine::FieldReader&) {}

    // The power-dash bar (0..1).
    void updatePowerDashValue(int qty);
    bool isPowerDashReady() const { return _tackleProgressBarValue >= 1.0f; }
    float getPowerDashValue() const { return _tackleProgressBarValue; }
    void setPowerDashValue(float value) { _tackleProgressBarValue = value; }
    void setPowerDashFull() { updatePowerDashValue(POWER_DASH_REQUIRED_BANANAS); }

    // The run's utilities; none is taken from the shop yet, so both stay off.
    bool hasWaterBounce() const { return _waterBounce; }
    bool hasBananaDash() const { return _bananaDash; }

    // Run-loop handlers.
    void onGameReset(bool fullreset);
    void onGameUpdate();

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    bool apeIsDashing() const;
    void debugKeys();

    float _tackleProgressBarValue = 0.0f;
    bool _waterBounce = false;
    bool _bananaDash = false;

    engine::EventToken _gameResetToken = 0;
    engine::EventToken _gameUpdateToken = 0;
    engine::EventToken _frameToken = 0;
};

}  // namespace mr
