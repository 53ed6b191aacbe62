/*
 * Keeps the power-up state of a run and decides whether a rare pickup may appear. While enabled it
 * listens to GameLogic's events: start of play takes the utilities from stock, start of running
 * and resets redraw the pickup counters, and the game update runs down the magnet time and the
 * dash bar. Pickups ask the canShow methods as they are placed, and several of those change a
 * counter, so each placement should ask once. Item levels come from the shop, or from the profile
 * when there is no shop.
 */
#include "game/objects/PowerupManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// Looks the character up on each call instead of keeping a pointer. The result is null when there
// is no ape object or it has no MainCharacter, so callers have to test it.
MainCharacter* findCharacter(Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    if (!ape) {
        // Before the run loop has started: the object tagged "Player".
        ape = game.scene().findWithTag("Player");
    }
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

}  // namespace

// The handlers capture `this`, so each token must be released in onDisable. Without a GameLogic
// just the frame handler is connected.
void PowerupManager::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (logic) {
        _gameResetToken = logic->onGameReset.subscribe([this](bool full) { onGameReset(full); });
        _gameUpdateToken = logic->onGameUpdate.subscribe([this] { onGameUpdate(); });
        _startRunningToken = logic->onStartRunning.subscribe([this] { onStartRunning(); });
        _startPlayingToken = logic->onStartPlaying.subscribe([this] { checkStartPowerUps(); });
    }
    _frameToken = game().engine().onFrame.subscribe([this] { debugKeys(); });
}

void PowerupManager::onDisable() {
    _gameResetToken.reset();
    _gameUpdateToken.reset();
    _startRunningToken.reset();
    _startPlayingToken.reset();

    _frameToken.reset();
}

// ---------------------------------------------------------------------------------------
// Start of a run, counters, per-frame work

void PowerupManager::checkStartPowerUps() {
    // The extra life is given on each start of play and does not depend on the shop's stock.
    if (MainCharacter* character = findCharacter(game())) {
        character->hasExtraLives(true);
    }
    // Assigned afresh before the doubling, so the factor cannot build up from run to run: 2
    // without the utility, 4 with it.
    _powerUpBananaMultiplier = START_BANANA_MULTIPLIER;
    if (takeUtility(ShopItems::DoubleBanana)) {
        _powerUpBananaMultiplier *= 2;
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::USED_DOUBLE_BANANA, 1);
        }
    }
    _waterBounce = takeUtility(ShopItems::WaterBounce);
    _bananaDash = takeUtility(ShopItems::BananaDash);
}

void PowerupManager::onStartRunning() {
    resetCounters();
}

void PowerupManager::onGameReset(bool fullreset) {
    resetCounters();
    // Other resets keep the revive price and the dash bar, so within a run the price goes on
    // doubling.
    if (fullreset) {
        _golderHeartsNeeded = 1;
        _tackleProgressBarValue = 0.0f;
    }
}

void PowerupManager::resetCounters() {
    _nextMagnetRemaining = randomMagnetPlaces();
    _nextRainbowBananaRemaining = randomRainbowPlaces();
    _nextRocketRemaining = 0;
    _magnetTime = 0.0f;
}

void PowerupManager::onGameUpdate() {
    const float dt = game().globals().customDt;
    _magnetTime -= dt;
    const float bar = _tackleProgressBarValue;
    // An empty or a full bar does not drain. In between the loss is proportional to the bar: at
    // 0.5 it is 0.5 / 11 * 0.06, about 0.0027 per second, so it slows down as the bar empties.
    if (bar > 0.0f && bar < 1.0f) {
        _tackleProgressBarValue +=
            dt * (bar / -static_cast<float>(POWER_DASH_REQUIRED_BANANAS) * POWER_DASH_DRAIN);
    }
}

// ---------------------------------------------------------------------------------------
// Rare pickups

int PowerupManager::randomMagnetPlaces() {
    return MAGNET_PLACES + game().rng().range(-1, 2);
}

int PowerupManager::randomRainbowPlaces() {
    // A higher level shortens the wait: at level 3 the base is 7 - 3 = 4 places before the random
    // shift. The level is read at each draw, so an upgrade counts from the next draw on.
    return RAINBOW_BANANA_PLACES - itemLevel(ShopItems::Rainbow_Banana) + game().rng().range(-1, 2);
}

bool PowerupManager::canShowMagnet() {
    if (itemLevel(ShopItems::Magnet) <= 0) {
        return false;
    }
    // The old value is compared and then lowered, so a counter of 8 refuses seven requests (8 down
    // to 2) and passes the eighth, which sees 1. At level 0 the method has returned before this
    // point and the counter stands still.
    if (_nextMagnetRemaining-- >= 2) {
        return false;
    }
    _nextMagnetRemaining = randomMagnetPlaces();
    // The counter has already been redrawn here, so a turn that comes up while a magnet is still
    // running is used up, and the next one needs a full wait.
    return _magnetTime <= 0.0f;
}

void PowerupManager::activateMagnet() {
    // Level 1 gives (1 + 1) * 10 = 20 seconds. The time is set, not added, so a second magnet
    // restarts the countdown.
    _magnetTime = static_cast<float>(itemLevel(ShopItems::Magnet) + 1) * MAGNET_DURATION;
    onMagnetActivated.fire(_magnetTime);
}

bool PowerupManager::canShowRainbowBanana() {
    if (itemLevel(ShopItems::Rainbow_Banana) <= 0) {
        return false;
    }
    if (_nextRainbowBananaRemaining-- >= 2) {
        return false;
    }
    _nextRainbowBananaRemaining = randomRainbowPlaces();
    return true;
}

bool PowerupManager::canShowTreasureChest() {
    const int level = itemLevel(ShopItems::Treasure);
    // At exactly 1000 metres the answer is still no.
    if (distance() <= TREASURE_MIN_DISTANCE || level <= 0) {
        return false;
    }
    // Level 4 has a 60 percent chance, the other levels above 0 have 25. Each request rolls anew
    // and no counter is involved.
    const float chance = level == 4 ? TREASURE_CHANCE_MAX_LEVEL : TREASURE_CHANCE;
    return game().rng().range(0.0f, 100.0f) <= chance;
}

bool PowerupManager::canShowRocket() {
    // Unless a rocket is forced, the cave and the underwater area must each have been entered at
    // least once, counting the profile's total plus the current stats.
    if (!_forceRocket) {
        const auto* profile = game().find<ProfileManager>();
        const auto* stats = game().find<GameStats>();
        const int cave = (profile ? profile->getData(ProfileData::timesEnteredCaveTotal) : 0) +
                         (stats ? stats->getValue(Stats::ACCESS_CAVE) : 0);
        const int underwater = (profile ? profile->getData(ProfileData::underwaterAccess) : 0) +
                               (stats ? stats->getValue(Stats::ACCESS_UNDERWATER) : 0);
        if (cave <= 0 || underwater <= 0) {
            return false;
        }
    }
    // The forced pass covers one request and is spent even if the distance test below refuses.
    _forceRocket = false;
    const int meters = distance();
    // After a rocket at 450 metres the next one can pass from 850 on. The counters reset to 0, so
    // a run's first unforced rocket needs 400 metres.
    if (meters - _nextRocketRemaining < NEXT_ROCKET) {
        return false;
    }
    _nextRocketRemaining = meters;
    return true;
}

void PowerupManager::forceSpawnRocket(engine::Vec3 pos) {
    // Both values must be set before the spawn, because spawning runs the rocket's onInit, which
    // asks canShowRocket. With -1000 as the last rocket's place, even distance 0 gives 1000 and
    // passes the 400 metre test.
    _nextRocketRemaining = FORCED_ROCKET_DISTANCE;
    _forceRocket = true;
    if (auto* pool = game().instance<PoolManager>()) {
        pool->spawnObject(MRId::BEACH_ROCKET, pos, true);
    }
}

int PowerupManager::distance() const {
    const auto* stats = game().find<GameStats>();
    return stats ? stats->getValue(Stats::DISTANCE) : 0;
}

// ---------------------------------------------------------------------------------------
// Shop items

int PowerupManager::itemLevel(ShopItems item) const {
    if (const auto* shop = game().find<ShopManager>()) {
        return shop->getItemLevel(item);
    }
    const auto* profile = game().find<ProfileManager>();
    // The cast relies on ShopItems and ProfileData using the same numbers for the same item;
    // takeUtility depends on it too.
    return profile ? profile->getData(static_cast<ProfileData>(item)) : 0;
}

bool PowerupManager::takeUtility(ShopItems item) {
    if (itemLevel(item) <= 0) {
        return false;
    }
    if (auto* shop = game().find<ShopManager>()) {
        shop->useItem(item, 1);
    } else if (auto* profile = game().find<ProfileManager>()) {
        profile->addData(static_cast<ProfileData>(item), -1);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Power-dash bar

bool PowerupManager::apeIsDashing() const {
    const MainCharacter* character = findCharacter(game());
    return character && character->isTackling();
}

void PowerupManager::updatePowerDashValue(int qty) {
    // Bananas collected during a dash do not count, and a full bar stays as it is until it is set
    // from outside.
    if (apeIsDashing() || _tackleProgressBarValue >= 1.0f) {
        return;
    }
    // Each unit adds 1/11. The cap lets setPowerDashFull pass 11 whatever the bar holds: 0.4 + 1
    // ends at 1.
    _tackleProgressBarValue = std::min(
        1.0f, _tackleProgressBarValue +
                  static_cast<float>(qty) / static_cast<float>(POWER_DASH_REQUIRED_BANANAS));
}

void PowerupManager::debugKeys() {
    // F1 in the window: a full power-dash bar, for trying the dash.
    if (game().input().keyPressed(engine::Key::Debug1)) {
        setPowerDashFull();
    }
}

}  // namespace mr
