#include "game/core/GameStats.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"

namespace mr {

GameStats::GameStats(Game& game) : Singleton<GameStats>(game) {}

void GameStats::readFields(engine::FieldReader& fields) {
    // Nothing is set from the scene: the counters are the run's own.
    (void)fields;
}

void GameStats::initGameStats() {
    // The counters and handler lists are members, created with the manager at 0 and empty;
    // start-up therefore finds them all and keeps them as they are.
}

void GameStats::logBadIndex(Stats index) const {
    game().log().line("GameStats: no counter for statistic " +
                      std::to_string(static_cast<int>(index)));
}

void GameStats::addValue(Stats index, int value) {
    if (!updateStats) {
        return;
    }
    if (!isCounter(index)) {
        logBadIndex(index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    _values[i] += value;
    _events[i].fire(index, _values[i], value);
}

void GameStats::setValue(Stats index, int value) {
    if (!updateStats) {
        return;
    }
    if (!isCounter(index)) {
        logBadIndex(index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    _values[i] = value;
    _events[i].fire(index, value, value);
}

int GameStats::getValue(Stats index) const {
    if (!isCounter(index)) {
        logBadIndex(index);
        return 0;
    }
    return _values[static_cast<std::size_t>(index)];
}

int GameStats::getScore() const {
    const int m = getMultiplier();
    const double distancePart = static_cast<double>(getMeters()) * 1.5 * m;
    return static_cast<int>(std::trunc(distancePart)) + getBananas() * m * 2;
}

engine::EventToken GameStats::registerEvent(Stats stat, StatEvent evt) {
    if (!isCounter(stat)) {
        logBadIndex(stat);
        return 0;
    }
    return _events[static_cast<std::size_t>(stat)].add(std::move(evt));
}

bool GameStats::unregisterEvent(Stats stat, engine::EventToken token) {
    if (!isCounter(stat)) {
        return false;
    }
    return _events[static_cast<std::size_t>(stat)].remove(token);
}

void GameStats::reset() {
    _values.fill(0);
}

int GameStats::getMultiplier() const {
    if (_links.getMultiplier) {
        return _links.getMultiplier();
    }
    return 1;
}

}  // namespace mr
