/*
 * Holds one run's counters, tells listeners about each change and folds the results into the
 * lifetime profile when the run is over. addValue and setValue work while updateStats is on, and
 * both store the number before firing the statistic's event. commitStats then walks the two fold
 * tables and passes each entry to a helper that keeps the higher value or adds to a total. It
 * works once per run; reset zeroes the counters and allows the next commit. Optional links to
 * other parts answer some questions first, with the profile as the fallback.
 */
#include "game/core/GameStats.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {

// How a counter is folded into a profile key: the higher of the two, or added.
struct Fold {
    // With 120 metres in the run, a stored best of 100 and a stored total of 900, Best writes 120
    // and Add brings the total to 1020. One counter may have an entry of each kind.
    enum Mode { Best, Add };
    Stats stat;
    ProfileData key;
    Mode mode;
};

// The lifetime keys, in the order the commit writes them (achievements listening to the
// profile hear the writes in this order). The derived shop counts go between the lists.
constexpr Fold kFoldsBeforeShopCounts[] = {
    {Stats::DISTANCE_TOUCAN, ProfileData::toucanDistanceBest, Fold::Best},
    {Stats::DISTANCE_TOUCAN, ProfileData::toucanDistanceTotal, Fold::Add},
    {Stats::DISTANCE_HOG, ProfileData::boarDistanceBest, Fold::Best},
    {Stats::DISTANCE_HOG, ProfileData::boarDistanceTotal, Fold::Add},
    {Stats::DISTANCE_CAVE, ProfileData::caveDistanceBest, Fold::Best},
    {Stats::DISTANCE_CAVE, ProfileData::caveDistanceTotal, Fold::Add},
    {Stats::DISTANCE_TREETOP, ProfileData::treetopDistanceBest, Fold::Best},
    {Stats::DISTANCE_TREETOP, ProfileData::treetopDistanceTotal, Fold::Add},
    {Stats::DISTANCE_BEACH, ProfileData::beachDistanceBest, Fold::Best},
    {Stats::DISTANCE_BEACH, ProfileData::beachDistanceTotal, Fold::Add},
    {Stats::GRABBED_ROPES, ProfileData::ropesRodeTotal, Fold::Add},
    {Stats::COLLISION_WITH_HOG_ROCKS, ProfileData::destroyedRocksTotal, Fold::Add},
    {Stats::DISTANCE_GLIDE, ProfileData::glidedDistanceTotal, Fold::Add},
    {Stats::BEST_GLIDE_DISTANCE, ProfileData::glidedDistanceBest, Fold::Best},
    {Stats::JUMPS_ROPE_BOOST, ProfileData::lianaSweetSpotTotal, Fold::Add},
    {Stats::ACCESS_TREETOP, ProfileData::timesEnteredTreetopTotal, Fold::Add},
    {Stats::ACCESS_CAVE, ProfileData::timesEnteredCaveTotal, Fold::Add},
    {Stats::COLLISION_WITH_LAVA, ProfileData::timesFellLavaPitTotal, Fold::Add},
    {Stats::COLLISION_WITH_STALACTITAS, ProfileData::destroyedStalagtitesTotal, Fold::Add},
    {Stats::COLLISION_WITH_DINOSAURS, ProfileData::destroyedDinosaurHeadsTotal, Fold::Add},
    {Stats::BOUNCES_WATER, ProfileData::waterBouncesTotal, Fold::Add},
    {Stats::USED_SIMPLE_BOOST, ProfileData::simpleBoostUsedTotal, Fold::Add},
    {Stats::USED_DOUBLE_BOOST, ProfileData::doubleBoostUsedTotal, Fold::Add},
    {Stats::USED_POWER_DASHES, ProfileData::powerDashUsedTotal, Fold::Add},
    {Stats::USED_ONE_UP, ProfileData::reviveUsedTotal, Fold::Add},
    {Stats::GRABBED_RAINBOW_BANANAS, ProfileData::rainbowBananaEatenTotal, Fold::Add},
    {Stats::GRABBED_BANANAS_MAGNET, ProfileData::magnetBananasTotal, Fold::Add},
    {Stats::GRABBED_MAGNET, ProfileData::grabbedMagnets, Fold::Add},
    {Stats::DESTROYED_OBSTACLES, ProfileData::destroyedObstaclesTotal, Fold::Add},
    {Stats::COLLISION_WITH_BANANA_ROCKS, ProfileData::destroyedBananaRocksTotal, Fold::Add},
    {Stats::COLLISION_WITH_WALL, ProfileData::deathsAgainstWallTotal, Fold::Add},
    {Stats::BOUNCES_GIRAFFE, ProfileData::giraffeBouncesTotal, Fold::Add},
    {Stats::GRABBED_BIRDS, ProfileData::timesRodeToucan, Fold::Add},
    {Stats::GRABBED_HOGS, ProfileData::timesRodeBoar, Fold::Add},
    {Stats::BOUNCES_FLOWER, ProfileData::jumpedFlowersTotal, Fold::Add},
    {Stats::COLLISION_WITH_WEBS, ProfileData::spiderWebTotal, Fold::Add},
    {Stats::COLLISION_WITH_BATS, ProfileData::batsTotal, Fold::Add},
    {Stats::COLLISION_WITH_SLOWBARREL, ProfileData::barrelTotal, Fold::Add},
    {Stats::ACCESS_UNDERWATER, ProfileData::underwaterAccess, Fold::Add},
    {Stats::GRABBED_TURTLES, ProfileData::grabbedTurtles, Fold::Add},
    {Stats::COLLISION_WITH_TREASURE, ProfileData::treasuresTaken, Fold::Add},
    {Stats::GRABBED_STREAMS, ProfileData::streamsTaken, Fold::Add},
    {Stats::GRABBED_BANANAS_UNDERWATER, ProfileData::underwaterBanana, Fold::Add},
    {Stats::DISTANCE_UNDERWATER, ProfileData::underwaterDistance, Fold::Add},
    {Stats::COLLISION_WITH_STREAMS_WITH_PIRANHA, ProfileData::streamsWithPranha, Fold::Add},
    {Stats::SWIPEDOWN_UNDERWATER, ProfileData::underwaterSwipedowns, Fold::Add},
    {Stats::COLLISION_WITH_EEL, ProfileData::electrocutedByEel, Fold::Add},
    {Stats::TURTLE_COLLISION_WITH_OBSTACLE, ProfileData::turtleKnocks, Fold::Add},
    {Stats::DISTANCE_JUNGLE, ProfileData::jungleDistance, Fold::Add},
    {Stats::CROCODILE_COLLISION_WITH_OBSTACLE, ProfileData::crocodileHit, Fold::Add},
    {Stats::USED_BANANA_DASH, ProfileData::bananaDash, Fold::Add},
    {Stats::GRABBED_RAINBOW_BANANAS_UNDERWATER, ProfileData::underwaterRainbowBanana, Fold::Add},
    {Stats::CROCK_BITES, ProfileData::crocodileBite, Fold::Add},
    {Stats::COLLISION_WITH_PIRANA, ProfileData::piranhaBite, Fold::Add},
    {Stats::COLLISION_WITH_BLOWFISH, ProfileData::blowfishHit, Fold::Add},
    {Stats::USED_DOUBLE_BANANA, ProfileData::doubleBananaUsed, Fold::Add},
    {Stats::DISTANCE_WITH_SCUBA, ProfileData::distanceWithScuba, Fold::Add},
    {Stats::DISTANCE_SNAKE, ProfileData::distanceSnake, Fold::Add},
};

// Some counters feed two keys in this list: BOUNCES_FROG goes to totalFrogJumps and
// jumpedFrogsTotal, and COLLISION_WITH_BEACH_CASTLE to totalSandCastles and sinkedCastlesTotal.
// Each entry keeps its own key up to date, so neither is a spare.
constexpr Fold kFoldsAfterShopCounts[] = {
    {Stats::GRABBED_BANANAS_DOUBLE, ProfileData::bananasWithDoubleBanana, Fold::Add},
    {Stats::GRABBED_BANANAS_TREASURE, ProfileData::bananasWithTreasure, Fold::Add},
    {Stats::COLLISION_WITH_BALLOON, ProfileData::totalBalloons, Fold::Add},
    {Stats::BOUNCES_FROG, ProfileData::totalFrogJumps, Fold::Add},
    {Stats::GRABBED_SNAKES, ProfileData::totalSnakes, Fold::Add},
    {Stats::GRABBED_ROCKETS, ProfileData::totalRockets, Fold::Add},
    {Stats::COLLISION_WITH_BEACH_CASTLE, ProfileData::totalSandCastles, Fold::Add},
    {Stats::COLLISION_WITH_CANOPY_PLANT, ProfileData::totalCanopyPlants, Fold::Add},
    {Stats::BOUNCES_FROG, ProfileData::jumpedFrogsTotal, Fold::Add},
    {Stats::BOUNCES_FROG_HIGH, ProfileData::swipedDownFrogsTotal, Fold::Add},
    {Stats::AVOIDED_OVER_JUMP_CRAB, ProfileData::upPassedCrabsTotal, Fold::Add},
    {Stats::AVOIDED_BELLOW_JUMP_CRAB, ProfileData::downPassedCrabsTotal, Fold::Add},
    {Stats::COLLISION_WITH_BEACH_CASTLE, ProfileData::sinkedCastlesTotal, Fold::Add},
    {Stats::COLLISION_WITH_CRABS, ProfileData::crabsTotal, Fold::Add},
    {Stats::COLLISION_WITH_BEACH_COCONUT, ProfileData::coconutsTotal, Fold::Add},
    {Stats::DEATH_BY_BEACH_COCONUT, ProfileData::coconutDeathsTotal, Fold::Add},
    {Stats::AVOIDED_BALLOONS, ProfileData::avoidedBalloonsTotal, Fold::Add},
    {Stats::ACCESS_BEACH, ProfileData::beachAccess, Fold::Add},
    {Stats::GRABBED_BANANAS_BEACH, ProfileData::beachBanana, Fold::Add},
    {Stats::GRABBED_BANANAS_JUNGLE, ProfileData::jungleBanana, Fold::Add},
    {Stats::GRABBED_BANANAS_CAVE, ProfileData::caveBanana, Fold::Add},
    {Stats::GRABBED_BANANAS_TREETOP, ProfileData::treetopBanana, Fold::Add},
    {Stats::TACKLED_OBSTACLES, ProfileData::dashedObstacles, Fold::Add},
    {Stats::BOUNCES_TREETOP, ProfileData::treetopBounces, Fold::Add},
};

// How the run ended (the main character's DeathType) and the total that counts it.
constexpr int DEATH_BANANA_BALL = 1;
constexpr int DEATH_WATER = 2;
constexpr int DEATH_CRASH = 3;

// These counts are used as offsets from the first item's key, so the hat keys, and likewise the
// parachute keys, must stay consecutive in ProfileData. An item added there needs its count raised
// here.
constexpr int HATS_COUNT = 38;
constexpr int PARACHUTES_COUNT = 17;

// Counts the item keys from `first` on whose status is owned (1) or worn (2).
int countOwnedItems(const ProfileManager& profile, ProfileData first, int count) {
    int owned = 0;
    for (int i = 0; i < count; ++i) {
        // Walks the keys by number: with first at hat1 and a count of 38, it reads hat1 and the 37
        // keys after it.
        const int status = profile.getData(static_cast<ProfileData>(static_cast<int>(first) + i));
        // A worn item is owned as well, so both values count; any other status does not.
        if (status == 1 || status == 2) {
            ++owned;
        }
    }
    return owned;
}

}  // namespace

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
    // With counting off the call is dropped silently, before the index is looked at, so a bad
    // index is not logged either.
    if (!updateStats) {
        return;
    }
    if (!isCounter(index)) {
        logBadIndex(index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    _values[i] += value;
    // The handler receives the statistic, the new total and the change. The total is stored first,
    // so a handler that calls getValue sees the same number: adding 3 to 7 reports 10 and 3.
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
    // The new value is passed both as total and as change. Setting 7 back to 0 reports 0 and 0, so
    // a handler cannot take the third argument as the difference here.
    _events[i].fire(index, value, value);
}

int GameStats::getValue(Stats index) const {
    // Reading does not depend on updateStats, so the totals stay available once counting is
    // switched off. A statistic without a counter is logged and reads as 0.
    if (!isCounter(index)) {
        logBadIndex(index);
        return 0;
    }
    return _values[static_cast<std::size_t>(index)];
}

int GameStats::getScore() const {
    const int m = getMultiplier();
    const double distancePart = static_cast<double>(getMeters()) * 1.5 * m;
    // The distance part is truncated after the multiplier is applied. For 101 metres, 10 bananas
    // and a multiplier of 3 it is 454.5, cut to 454, plus 10 * 3 * 2 = 60, giving 514.
    return static_cast<int>(std::trunc(distancePart)) + getBananas() * m * 2;
}

engine::EventToken GameStats::registerEvent(Stats stat, StatEvent evt) {
    // A statistic without a counter yields token 0 and the handler is not kept. On success the
    // caller needs the token to remove the handler through unregisterEvent.
    if (!isCounter(stat)) {
        logBadIndex(stat);
        return 0;
    }
    return _events[static_cast<std::size_t>(stat)].add(std::move(evt));
}

engine::Subscription GameStats::subscribeEvent(Stats stat, StatEvent evt) {
    // Here the failure value is an empty Subscription, so the caller can store the result without
    // a test.
    if (!isCounter(stat)) {
        logBadIndex(stat);
        return {};
    }
    return _events[static_cast<std::size_t>(stat)].subscribe(std::move(evt));
}

bool GameStats::unregisterEvent(Stats stat, engine::EventToken token) {
    // Not logged, unlike the two methods above: a caller whose registration was refused can pass
    // the same statistic and its 0 token back and simply gets false.
    if (!isCounter(stat)) {
        return false;
    }
    return _events[static_cast<std::size_t>(stat)].remove(token);
}

void GameStats::reset() {
    // Clears the numbers without firing any event, so listeners that mirror a counter have to
    // reset themselves. Their registrations stay, and so does updateStats. Clearing the commit
    // flag is what lets the next run be committed.
    _values.fill(0);
    _committed = false;
}

int GameStats::getMultiplier() const {
    // A connected link decides alone, and its result is used as it comes; the lower limit below
    // applies to the profile value.
    if (_links.getMultiplier) {
        return _links.getMultiplier();
    }
    // The reward track's own rule, read straight from the profile. The score is read every
    // frame, so a missing profile is not logged here.
    if (!game().hasInstance<ProfileManager>()) {
        return 1;
    }
    const int multiplier = game().instance<ProfileManager>()->getData(ProfileData::scoreMultiplier);
    // Anything below 2 counts as 1, so a stored 0 does not wipe out the score: 0 and 1 both give
    // 1, while 3 gives 3.
    return multiplier < 2 ? 1 : multiplier;
}

ProfileManager* GameStats::profile() const {
    return game().instance<ProfileManager>();
}

void GameStats::setIfHigherThanProfile(Stats stat, ProfileData key) {
    ProfileManager* store = profile();
    if (!store) {
        return;
    }
    const int value = getValue(stat);
    // Strictly lower, so equalling a record writes nothing and the profile's listeners hear
    // nothing.
    if (store->getData(key) < value) {
        store->setData(key, value, true);
    }
}

void GameStats::addToProfile(Stats stat, ProfileData key) {
    addToProfile(getValue(stat), key);
}

void GameStats::addToProfile(int value, ProfileData key) {
    ProfileManager* store = profile();
    // Zero and negative amounts are not written, so a counter the run did not touch causes no
    // profile write.
    if (!store || value <= 0) {
        return;
    }
    store->addData(key, value, true);
}

void GameStats::setToProfile(int value, ProfileData key) {
    ProfileManager* store = profile();
    // Meant for figures worked out afresh, not summed. Unlike the best-value helper it can also
    // lower the stored number, and it writes nothing when the two are equal.
    if (!store || store->getData(key) == value) {
        return;
    }
    store->setData(key, value, true);
}

int GameStats::countObjectives() const {
    if (_links.countObjectives) {
        return _links.countObjectives();
    }
    // Unknown without the missions: what the profile holds, so writing it back is a no-op.
    if (!game().hasInstance<ProfileManager>()) {
        return 0;
    }
    return game().instance<ProfileManager>()->getData(ProfileData::completedObjectivesCount);
}

int GameStats::countHatsBought() const {
    if (_links.countHatsBought) {
        return _links.countHatsBought();
    }
    // Returning 0 without a profile cannot overwrite a stored count, because setToProfile has no
    // profile to write to either.
    if (!game().hasInstance<ProfileManager>()) {
        return 0;
    }
    return countOwnedItems(*game().instance<ProfileManager>(), ProfileData::hat1, HATS_COUNT);
}

int GameStats::countParachutesBought() const {
    if (_links.countParachutesBought) {
        return _links.countParachutesBought();
    }
    if (!game().hasInstance<ProfileManager>()) {
        return 0;
    }
    // parachute1 is the starting leaf, owned by everyone: it does not count.
    return countOwnedItems(*game().instance<ProfileManager>(), ProfileData::parachute2,
                           PARACHUTES_COUNT - 1);
}

void GameStats::commitStats() {
    // The added totals are not repeatable: committing a 500 metre run twice would credit 1000
    // metres. reset lifts this block.
    if (_committed) {
        game().log().line("The run's statistics are already in the profile: not added again");
        return;
    }
    ProfileManager* store = profile();
    if (!store) {
        return;
    }
    // Set before the first write, because profile listeners run during the writes and one that led
    // back here would otherwise add everything again. A missing profile returns above this line,
    // so a later attempt can still commit the run.
    _committed = true;

    const int bananas = getBananas();
    // Exactly one of the two branches pays out the bananas. A connected addBananas therefore has
    // to cover both the balance and the lifetime total, as nothing else here writes them.
    if (_links.addBananas) {
        _links.addBananas(bananas);
    } else {
        // The shop's income rule: the balance and the lifetime total both grow.
        store->addData(ProfileData::bananaCurrent, bananas, true);
        store->addData(ProfileData::bananaTotal, bananas, true);
    }

    // For a run of 800 metres against a best of 1000 and a total of 5000, the best stays and the
    // total becomes 5800.
    setIfHigherThanProfile(Stats::DISTANCE, ProfileData::bestDistance);
    addToProfile(Stats::DISTANCE, ProfileData::distanceTotal);
    setIfHigherThanProfile(Stats::GRABBED_BANANAS, ProfileData::bananaBest);
    setToProfile(countObjectives(), ProfileData::completedObjectivesCount);

    const auto fold = [this](const Fold& f) {
        if (f.mode == Fold::Best) {
            setIfHigherThanProfile(f.stat, f.key);
        } else {
            addToProfile(f.stat, f.key);
        }
    };
    for (const Fold& f : kFoldsBeforeShopCounts) {
        fold(f);
    }
    // Both counts are taken from what is owned now, so they are set, not added; adding them would
    // count the same items again after each run.
    setToProfile(countHatsBought(), ProfileData::hatsBought);
    setToProfile(countParachutesBought(), ProfileData::capesBought);
    for (const Fold& f : kFoldsAfterShopCounts) {
        fold(f);
    }

    // This counter holds a kind of death, not a tally, so it selects one total to raise by 1.
    // Values outside 1 to 3, including the 0 left by reset, raise none. The numbers must keep
    // matching the main character's DeathType.
    switch (getValue(Stats::DEATH_TYPE)) {
        case DEATH_BANANA_BALL:
            addToProfile(1, ProfileData::deathsByBananaBallTotal);
            break;
        case DEATH_WATER:
            addToProfile(1, ProfileData::waterTotal);
            break;
        case DEATH_CRASH:
            addToProfile(1, ProfileData::deathsBySmashingObstacleTotal);
            break;
        default:
            break;
    }
}

}  // namespace mr
