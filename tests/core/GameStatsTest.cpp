/*
 * Checks the run counters of GameStats, the handlers that hear them change, the score, and the
 * commit that folds a finished run into the lifetime profile. Values enter through addValue or
 * setValue, which update a counter and then report it to the handlers of that statistic;
 * commitStats later reads the counters and writes profile keys. A run is folded once, and reset
 * both clears the counters and opens the next run for commit. GameStatsTest has no ProfileManager,
 * while GameStatsCommitTest adds one. No frames are run, so the fixtures call the init methods
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/core/Stats.h"
#include "game/progression/ProfileManager.h"

namespace {

using mr::ProfileData;
using mr::Stats;

// One firing of a statistic handler, with its three arguments. The equality operator lets a test
// compare the whole history of calls at once, including order and extra firings.
struct Call {
    Stats stat;
    int total;
    int change;
    bool operator==(const Call& o) const {
        return stat == o.stat && total == o.total && change == o.change;
    }
};

// Keeps test runs from writing a log file or echoing to the console. Log checks go through the
// in-memory capture that the fixture switches on.
mr::GameOptions quietOptions() {
    mr::GameOptions options;
    options.logToFile = false;
    options.echoLog = false;
    return options;
}

class GameStatsTest : public ::testing::Test {
  protected:
    // The initialisers follow the order of the members: the game needs the platform, and stats is
    // a reference to a component that lives in the game's scene. Capture starts before
    // initGameStats, so messages from initialisation are kept too.
    GameStatsTest()
        : game(platform, quietOptions(), mr::marimboAssembly()),
          stats(game.scene().createObject("stats").addComponent<mr::GameStats>(game)) {
        game.log().setCapture(true);
        stats.initGameStats();
    }

    // Records every firing of one statistic's handlers.
    mr::engine::EventToken listen(Stats stat, std::vector<Call>& calls) {
        // The handler holds a reference to the caller's vector, so that vector must exist for as
        // long as the statistic can fire. The token returned is what unregisterEvent needs, and it
        // is 0 if the statistic has no counter.
        return stats.registerEvent(stat, [&calls](Stats s, int total, int change) {
            calls.push_back({s, total, change});
        });
    }

    mr::engine::HeadlessPlatform platform;
    mr::Game game;
    mr::GameStats& stats;
};

// Pins both directions of the mapping, number to name and name to number. A value inserted in the
// middle of the enum would shift the ones after it and fail here. Spellings such as BELLOW and
// PIRANA are part of the names and must match exactly.
TEST(Stats, EveryValueHasItsNumberAndName) {
    const std::vector<std::pair<int, const char*>> table = {
        {0, "DISTANCE"},
        {1, "ACCESS_TREETOP"},
        {2, "ACCESS_CAVE"},
        {3, "ACCESS_UNDERWATER"},
        {4, "ACCESS_JUNGLE"},
        {5, "ACCESS_BEACH"},
        {6, "DISTANCE_JUNGLE"},
        {7, "DISTANCE_CAVE"},
        {8, "DISTANCE_TREETOP"},
        {9, "DISTANCE_BEACH"},
        {10, "DISTANCE_UNDERWATER"},
        {11, "DISTANCE_TOUCAN"},
        {12, "DISTANCE_HOG"},
        {13, "DISTANCE_SNAKE"},
        {14, "DISTANCE_GLIDE"},
        {15, "DISTANCE_GLIDE_SINGLE_JUMP"},
        {16, "DISTANCE_WITH_SCUBA"},
        {17, "DISTANCE_WITH_NEW_PARACHUTE"},
        {18, "GRABBED_BANANAS"},
        {19, "GRABBED_BANANAS_UNDERWATER"},
        {20, "GRABBED_BANANAS_BEACH"},
        {21, "GRABBED_BANANAS_DASH"},
        {22, "GRABBED_BANANAS_DOUBLE"},
        {23, "GRABBED_BANANAS_TREASURE"},
        {24, "GRABBED_BANANAS_SNAKE"},
        {25, "GRABBED_BANANAS_JUNGLE"},
        {26, "GRABBED_BANANAS_CAVE"},
        {27, "GRABBED_BANANAS_TREETOP"},
        {28, "GRABBED_BANANAS_AFTER_REVIVE"},
        {29, "GRABBED_BANANAS_MAGNET"},
        {30, "GRABBED_RAINBOW_BANANAS"},
        {31, "GRABBED_RAINBOW_BANANAS_UNDERWATER"},
        {32, "GRABBED_ROPES"},
        {33, "GRABBED_BIRDS"},
        {34, "GRABBED_SNAKES"},
        {35, "GRABBED_HOGS"},
        {36, "GRABBED_STREAMS"},
        {37, "GRABBED_TURTLES"},
        {38, "GRABBED_MAGNET"},
        {39, "GRABBED_ROCKETS"},
        {40, "DESTROYED_OBSTACLES"},
        {41, "COLLISION_WITH_LAVA"},
        {42, "COLLISION_WITH_STALACTITAS"},
        {43, "COLLISION_WITH_DINOSAURS"},
        {44, "COLLISION_WITH_OBSTACLES"},
        {45, "COLLISION_WITH_BANANA_ROCKS"},
        {46, "COLLISION_WITH_HOG_ROCKS"},
        {47, "COLLISION_WITH_WEBS"},
        {48, "COLLISION_WITH_SLOWBARREL"},
        {49, "COLLISION_WITH_BATS"},
        {50, "COLLISION_WITH_BEACH_CASTLE"},
        {51, "COLLISION_WITH_BEACH_COCONUT"},
        {52, "COLLISION_WITH_BALLOON"},
        {53, "COLLISION_WITH_CRABS"},
        {54, "COLLISION_WITH_BEACH_BUSH"},
        {55, "COLLISION_WITH_ROCKS"},
        {56, "COLLISION_WITH_STREAMS_WITH_PIRANHA"},
        {57, "COLLISION_WITH_UNDERWATER_OBSTACLE"},
        {58, "COLLISION_WITH_EEL"},
        {59, "COLLISION_WITH_TREASURE"},
        {60, "COLLISION_WITH_PIRANA"},
        {61, "COLLISION_WITH_BLOWFISH"},
        {62, "COLLISION_WITH_SQUID"},
        {63, "COLLISION_WITH_JELLYFISH"},
        {64, "COLLISION_WITH_CANOPY_PLANT"},
        {65, "COLLISION_WITH_WALL"},
        {66, "TURTLE_COLLISION_WITH_OBSTACLE"},
        {67, "CROCODILE_COLLISION_WITH_OBSTACLE"},
        {68, "BOUNCES_WATER"},
        {69, "BOUNCES_GIRAFFE"},
        {70, "BOUNCES_FLOWER"},
        {71, "BOUNCES_FROG"},
        {72, "BOUNCES_FLOWER_HIGH"},
        {73, "BOUNCES_FROG_HIGH"},
        {74, "BOUNCES_TREETOP"},
        {75, "USED_SIMPLE_BOOST"},
        {76, "USED_POWER_DASHES"},
        {77, "USED_ONE_UP"},
        {78, "USED_FULL_POWER_BAR"},
        {79, "USED_DOUBLE_BANANA"},
        {80, "USED_DOUBLE_BOOST"},
        {81, "USED_BANANA_DASH"},
        {82, "JUMPS_ROPE_BOOST"},
        {83, "JUMPS_PLAYER"},
        {84, "AVOIDED_OVER_JUMP_CRAB"},
        {85, "AVOIDED_BELLOW_JUMP_CRAB"},
        {86, "AVOIDED_FROGS"},
        {87, "AVOIDED_BALLOONS"},
        {88, "AVOIDED_STREAMS"},
        {89, "DEATH_TYPE"},
        {90, "DEATH_BY_BEACH_COCONUT"},
        {91, "CROCK_BITES"},
        {92, "CROCK_SNAPS"},
        {93, "CROCK_UNDERWATER_SNAPS"},
        {94, "SWIPEDOWN_UNDERWATER"},
        {95, "ESCAPED_BANANA_DANGER_ZONE"},
        {96, "ESCAPED_CROC_DANGER_ZONE"},
        {97, "CANOPY_ROPE_CHANGED"},
        {98, "TACKLED_OBSTACLES"},
        {99, "BEST_GLIDE_DISTANCE"},
        {100, "OBSTACLES_DESTROYED_BY_SONIC_BOOM"},
        {101, "VISIT_BEACH_TIMES"},
        {102, "CONSECUTIVE_FROGS"},
        {103, "DISTANCE_GLIDE_SNAKE"},
        {104, "AVOIDED_SNAKES"},
        {105, "USED_ANY_CHEETAH_BOOST"},
        {106, "NONE"},
        {107, "NUMBER_OF_VALUES"},
    };
    // Numbers 0 to 107 make 108 rows. The check catches a row dropped from the table, which the
    // loop below could not notice.
    ASSERT_EQ(table.size(), 108u);
    for (const auto& [value, name] : table) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mr::statsName(static_cast<Stats>(value)), name);
        const auto parsed = mr::statsFromName(name);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(static_cast<int>(*parsed), value);
    }
    EXPECT_EQ(static_cast<int>(Stats::NONE), 106);
    EXPECT_EQ(static_cast<int>(Stats::NUMBER_OF_VALUES), 107);
    // NUMBER_OF_VALUES equals the number of counters, 107, so valid indexes run from 0 to 106.
    // NONE is the last of them and has a counter like the others.
    EXPECT_EQ(mr::STATS_COUNTERS, 107);
    // Numbers on either side of the enum give an empty name, not a failure. The lookup by name is
    // case sensitive, and an unknown or empty name gives no value.
    EXPECT_EQ(mr::statsName(static_cast<Stats>(108)), "");
    EXPECT_EQ(mr::statsName(static_cast<Stats>(-1)), "");
    EXPECT_FALSE(mr::statsFromName("distance").has_value());
    EXPECT_FALSE(mr::statsFromName("").has_value());
}

TEST_F(GameStatsTest, IsTheGamesSingleInstanceAndBuildsFromContent) {
    EXPECT_EQ(mr::GameStats::Instance(game), &stats);
    EXPECT_EQ(game.instance<mr::GameStats>(), &stats);

    // Instances are registered per Game, so a second game in the same process finds its own
    // GameStats and not the fixture's. This one is built by the factory from the JSON type name,
    // the route that content takes.
    mr::engine::HeadlessPlatform otherPlatform;
    mr::Game other(otherPlatform, quietOptions(), mr::marimboAssembly());
    auto& holder = other.scene().createObject("managers");
    EXPECT_EQ(other.factory().build(holder, nlohmann::json{{"type", "GameStats"}}), "");
    ASSERT_NE(holder.getComponent<mr::GameStats>(), nullptr);
    EXPECT_EQ(other.instance<mr::GameStats>(), holder.getComponent<mr::GameStats>());
}

TEST_F(GameStatsTest, AddValueRaisesTheCounterAndTellsItsHandlers) {
    std::vector<Call> bananas;
    std::vector<Call> distance;
    listen(Stats::GRABBED_BANANAS, bananas);
    listen(Stats::DISTANCE, distance);

    stats.addValue(Stats::GRABBED_BANANAS, 5);
    stats.addValue(Stats::GRABBED_BANANAS, 2);
    // Adding zero leaves the total at 7 but still fires the handlers, with a change of 0. Handlers
    // cannot take a call as proof that the value moved.
    stats.addValue(Stats::GRABBED_BANANAS, 0);

    EXPECT_EQ(stats.getValue(Stats::GRABBED_BANANAS), 7);
    EXPECT_EQ(stats.getBananas(), 7);
    EXPECT_EQ(bananas, (std::vector<Call>{{Stats::GRABBED_BANANAS, 5, 5},
                                          {Stats::GRABBED_BANANAS, 7, 2},
                                          {Stats::GRABBED_BANANAS, 7, 0}}));
    EXPECT_TRUE(distance.empty());
    EXPECT_EQ(static_cast<int>(bananas.front().stat), 18);
}

// A set is reported differently from an add: the new value appears as both total and change. Going
// from 4 to 2 reports (2, 2) and not a change of -2, and setting 2 again fires once more. A
// handler that summed the changes would drift from the counter here.
TEST_F(GameStatsTest, SetValueReportsTheValueAsTotalAndChange) {
    std::vector<Call> calls;
    listen(Stats::CONSECUTIVE_FROGS, calls);
    stats.addValue(Stats::CONSECUTIVE_FROGS, 4);
    stats.setValue(Stats::CONSECUTIVE_FROGS, 2);
    stats.setValue(Stats::CONSECUTIVE_FROGS, 2);
    EXPECT_EQ(stats.getValue(Stats::CONSECUTIVE_FROGS), 2);
    EXPECT_EQ(calls, (std::vector<Call>{{Stats::CONSECUTIVE_FROGS, 4, 4},
                                        {Stats::CONSECUTIVE_FROGS, 2, 2},
                                        {Stats::CONSECUTIVE_FROGS, 2, 2}}));
}

TEST_F(GameStatsTest, WritesAreDroppedWhileStatisticsAreOff) {
    std::vector<Call> calls;
    listen(Stats::GRABBED_BANANAS, calls);
    stats.addValue(Stats::GRABBED_BANANAS, 3);

    // Writes made while the flag is off are lost, not queued. The 5 and the 40 leave no trace, so
    // the next add of 1 gives 3 + 1 = 4, and the handler has heard one call up to then.
    stats.updateStats = false;
    stats.addValue(Stats::GRABBED_BANANAS, 5);
    stats.setValue(Stats::GRABBED_BANANAS, 40);
    stats.addValue(Stats::DISTANCE, 12);
    EXPECT_EQ(stats.getValue(Stats::GRABBED_BANANAS), 3);
    EXPECT_EQ(stats.getMeters(), 0);
    EXPECT_EQ(calls.size(), 1u);

    stats.updateStats = true;
    stats.addValue(Stats::GRABBED_BANANAS, 1);
    EXPECT_EQ(stats.getValue(Stats::GRABBED_BANANAS), 4);
    EXPECT_EQ(calls.back(), (Call{Stats::GRABBED_BANANAS, 4, 1}));
}

TEST_F(GameStatsTest, ResetClearsEveryCounterButKeepsHandlers) {
    for (int i = 0; i < mr::STATS_COUNTERS; ++i) {
        // Using i + 1 makes even counter 0 non-zero, so a counter that reset skipped would show up
        // in the loop below.
        stats.addValue(static_cast<Stats>(i), i + 1);
    }
    std::vector<Call> calls;
    // The listener is added after the counters are filled, so the vector would hold nothing but
    // firings caused by the reset itself.
    listen(Stats::GRABBED_ROPES, calls);

    stats.reset();
    for (int i = 0; i < mr::STATS_COUNTERS; ++i) {
        EXPECT_EQ(stats.getValue(static_cast<Stats>(i)), 0) << mr::statsName(static_cast<Stats>(i));
    }
    EXPECT_TRUE(calls.empty());  // a reset is not a change the listeners hear

    // A mission registered before the reset still hears the next run.
    stats.addValue(Stats::GRABBED_ROPES, 1);
    EXPECT_EQ(calls, (std::vector<Call>{{Stats::GRABBED_ROPES, 1, 1}}));
}

TEST_F(GameStatsTest, InitKeepsCountersAndHandlersThatExist) {
    std::vector<Call> calls;
    listen(Stats::JUMPS_PLAYER, calls);
    stats.addValue(Stats::JUMPS_PLAYER, 3);
    // A second initialisation must not wipe a run in progress. The counter stays at 3 and the
    // handler stays attached, so the next add reports a total of 4.
    stats.initGameStats();
    EXPECT_EQ(stats.getValue(Stats::JUMPS_PLAYER), 3);
    stats.addValue(Stats::JUMPS_PLAYER, 1);
    EXPECT_EQ(calls.back(), (Call{Stats::JUMPS_PLAYER, 4, 1}));
}

TEST_F(GameStatsTest, UnregisteredHandlersHearNothingMore) {
    std::vector<Call> first;
    std::vector<Call> second;
    auto a = listen(Stats::BOUNCES_FROG, first);
    listen(Stats::BOUNCES_FROG, second);
    stats.addValue(Stats::BOUNCES_FROG, 1);
    // The first removal succeeds; the second finds the token gone and returns false, so removing
    // twice is harmless. A token is looked up under its statistic, and BOUNCES_FLOWER has no
    // handlers here, so that call returns false as well.
    EXPECT_TRUE(stats.unregisterEvent(Stats::BOUNCES_FROG, a));
    EXPECT_FALSE(stats.unregisterEvent(Stats::BOUNCES_FROG, a));
    EXPECT_FALSE(stats.unregisterEvent(Stats::BOUNCES_FLOWER, a + 1));
    stats.addValue(Stats::BOUNCES_FROG, 1);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second,
              (std::vector<Call>{{Stats::BOUNCES_FROG, 1, 1}, {Stats::BOUNCES_FROG, 2, 1}}));
}

TEST_F(GameStatsTest, AHandlerMayUnregisterItselfWhileFiring) {
    // A mission that completes on a change stops listening from inside the handler.
    int heard = 0;
    // The token is declared before registration because the handler captures it by reference. It
    // gets its value when registerEvent returns, which is before the first firing reads it.
    mr::engine::EventToken token = 0;
    token = stats.registerEvent(Stats::GRABBED_MAGNET, [&](Stats, int total, int) {
        ++heard;
        if (total >= 2) {
            stats.unregisterEvent(Stats::GRABBED_MAGNET, token);
        }
    });
    // The adds give totals 1 to 4. The handler hears 1 and 2 and removes itself at 2; the counter
    // goes on to 4 without it. The firing loop must cope with its handler list changing during a
    // call.
    for (int i = 0; i < 4; ++i) {
        stats.addValue(Stats::GRABBED_MAGNET, 1);
    }
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(stats.getValue(Stats::GRABBED_MAGNET), 4);
}

TEST_F(GameStatsTest, NoneHasACounterButNumberOfValuesDoesNot) {
    stats.addValue(Stats::NONE, 2);
    EXPECT_EQ(stats.getValue(Stats::NONE), 2);

    std::vector<Call> calls;
    // Registering on a statistic without a counter gives token 0. Writes to 107 or -1 are dropped
    // with a log line that names the number, and a read of 107 gives 0, so a bad index does not
    // reach the counter storage.
    EXPECT_EQ(listen(Stats::NUMBER_OF_VALUES, calls), 0u);
    stats.addValue(Stats::NUMBER_OF_VALUES, 1);
    stats.setValue(static_cast<Stats>(-1), 1);
    EXPECT_EQ(stats.getValue(Stats::NUMBER_OF_VALUES), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(game.log().contains("GameStats: no counter for statistic 107"));
    EXPECT_TRUE(game.log().contains("GameStats: no counter for statistic -1"));
}

// The score is truncate(metres * 1.5 * multiplier) + bananas * 2 * multiplier. Truncation comes
// after the multiplication: 101 m at x3 is 454.5, cut to 454, plus 42 for 7 bananas, which makes
// 496. Cutting 151.5 first would give 453 and a score of 495.
TEST_F(GameStatsTest, ScoreWeighsMetresAndBananasByTheMultiplier) {
    struct Case {
        int meters;
        int bananas;
        int multiplier;
        int score;
    };
    const Case cases[] = {
        {101, 7, 3, 496},                                   // truncate(454.5) + 42
        {101, 7, 1, 165},                                   // truncate(151.5) + 14
        {1, 0, 1, 1},                                       // 1.5 truncates toward zero
        {0, 5, 2, 20},    {0, 0, 4, 0}, {333, 0, 7, 3496},  // 3496.5
    };
    int multiplier = 1;
    // The link captures the local variable by reference, so the loop can change the multiplier for
    // each case without linking again.
    stats.links().getMultiplier = [&multiplier] { return multiplier; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.meters) + "m " + std::to_string(c.bananas) + " x" +
                     std::to_string(c.multiplier));
        // Adds accumulate, so without a reset a case would start from the metres and bananas of
        // the one before.
        stats.reset();
        stats.addValue(Stats::DISTANCE, c.meters);
        stats.addValue(Stats::GRABBED_BANANAS, c.bananas);
        multiplier = c.multiplier;
        EXPECT_EQ(stats.getMultiplier(), c.multiplier);
        EXPECT_EQ(stats.getScore(), c.score);
    }
}

// A game with the run statistics and the profile store on one managers object.
class GameStatsCommitTest : public GameStatsTest {
  protected:
    // The base constructor has already built the game and the stats, so the profile joins the same
    // scene afterwards. It is initialised by hand, as the stats were.
    GameStatsCommitTest()
        : profile(game.scene().createObject("profile").addComponent<mr::ProfileManager>(game)) {
        profile.initProfileData();
    }

    // Records every profile event, on every key, in order.
    void listenToProfile() {
        // Listening on the full range of keys, and not just those expected to change, makes an
        // unwanted write appear as an extra entry in profileCalls.
        for (int k = 0; k < mr::PROFILE_DATA_COUNT; ++k) {
            profile.registerEvent(static_cast<ProfileData>(k),
                                  [this](ProfileData key, int total, int change) {
                                      profileCalls.push_back({key, total, change});
                                  });
        }
    }

    struct ProfileCall {
        ProfileData key;
        int total;
        int change;
        bool operator==(const ProfileCall& o) const {
            return key == o.key && total == o.total && change == o.change;
        }
    };

    mr::ProfileManager& profile;
    std::vector<ProfileCall> profileCalls;
};

// How a run value enters a lifetime key. Best replaces the stored value if the run's is higher,
// Add sums the two, and Derived takes a count of what the player owns or has completed instead of
// a run counter.
enum Fold { Best, Add, Derived };
// One expected write of the commit. Derived rows carry Stats::NONE as a filler, and the test does
// not use its counter for them.
struct KeyRow {
    ProfileData key;
    Stats stat;
    Fold fold;
};

// Every lifetime key the commit writes after the banana income, in the order it writes them.
const std::vector<KeyRow>& committedKeys() {
    // Row order is part of the expectation, because the commit test compares the events as one
    // sequence. A counter may feed several keys: DISTANCE feeds a best and a total, BOUNCES_FROG
    // and COLLISION_WITH_BEACH_CASTLE two totals. Banana income and the death keys are not in the
    // table; the test adds them before and after it.
    static const std::vector<KeyRow> rows = {
        {ProfileData::bestDistance, Stats::DISTANCE, Best},
        {ProfileData::distanceTotal, Stats::DISTANCE, Add},
        {ProfileData::bananaBest, Stats::GRABBED_BANANAS, Best},
        {ProfileData::completedObjectivesCount, Stats::NONE, Derived},
        {ProfileData::toucanDistanceBest, Stats::DISTANCE_TOUCAN, Best},
        {ProfileData::toucanDistanceTotal, Stats::DISTANCE_TOUCAN, Add},
        {ProfileData::boarDistanceBest, Stats::DISTANCE_HOG, Best},
        {ProfileData::boarDistanceTotal, Stats::DISTANCE_HOG, Add},
        {ProfileData::caveDistanceBest, Stats::DISTANCE_CAVE, Best},
        {ProfileData::caveDistanceTotal, Stats::DISTANCE_CAVE, Add},
        {ProfileData::treetopDistanceBest, Stats::DISTANCE_TREETOP, Best},
        {ProfileData::treetopDistanceTotal, Stats::DISTANCE_TREETOP, Add},
        {ProfileData::beachDistanceBest, Stats::DISTANCE_BEACH, Best},
        {ProfileData::beachDistanceTotal, Stats::DISTANCE_BEACH, Add},
        {ProfileData::ropesRodeTotal, Stats::GRABBED_ROPES, Add},
        {ProfileData::destroyedRocksTotal, Stats::COLLISION_WITH_HOG_ROCKS, Add},
        {ProfileData::glidedDistanceTotal, Stats::DISTANCE_GLIDE, Add},
        {ProfileData::glidedDistanceBest, Stats::BEST_GLIDE_DISTANCE, Best},
        {ProfileData::lianaSweetSpotTotal, Stats::JUMPS_ROPE_BOOST, Add},
        {ProfileData::timesEnteredTreetopTotal, Stats::ACCESS_TREETOP, Add},
        {ProfileData::timesEnteredCaveTotal, Stats::ACCESS_CAVE, Add},
        {ProfileData::timesFellLavaPitTotal, Stats::COLLISION_WITH_LAVA, Add},
        {ProfileData::destroyedStalagtitesTotal, Stats::COLLISION_WITH_STALACTITAS, Add},
        {ProfileData::destroyedDinosaurHeadsTotal, Stats::COLLISION_WITH_DINOSAURS, Add},
        {ProfileData::waterBouncesTotal, Stats::BOUNCES_WATER, Add},
        {ProfileData::simpleBoostUsedTotal, Stats::USED_SIMPLE_BOOST, Add},
        {ProfileData::doubleBoostUsedTotal, Stats::USED_DOUBLE_BOOST, Add},
        {ProfileData::powerDashUsedTotal, Stats::USED_POWER_DASHES, Add},
        {ProfileData::reviveUsedTotal, Stats::USED_ONE_UP, Add},
        {ProfileData::rainbowBananaEatenTotal, Stats::GRABBED_RAINBOW_BANANAS, Add},
        {ProfileData::magnetBananasTotal, Stats::GRABBED_BANANAS_MAGNET, Add},
        {ProfileData::grabbedMagnets, Stats::GRABBED_MAGNET, Add},
        {ProfileData::destroyedObstaclesTotal, Stats::DESTROYED_OBSTACLES, Add},
        {ProfileData::destroyedBananaRocksTotal, Stats::COLLISION_WITH_BANANA_ROCKS, Add},
        {ProfileData::deathsAgainstWallTotal, Stats::COLLISION_WITH_WALL, Add},
        {ProfileData::giraffeBouncesTotal, Stats::BOUNCES_GIRAFFE, Add},
        {ProfileData::timesRodeToucan, Stats::GRABBED_BIRDS, Add},
        {ProfileData::timesRodeBoar, Stats::GRABBED_HOGS, Add},
        {ProfileData::jumpedFlowersTotal, Stats::BOUNCES_FLOWER, Add},
        {ProfileData::spiderWebTotal, Stats::COLLISION_WITH_WEBS, Add},
        {ProfileData::batsTotal, Stats::COLLISION_WITH_BATS, Add},
        {ProfileData::barrelTotal, Stats::COLLISION_WITH_SLOWBARREL, Add},
        {ProfileData::underwaterAccess, Stats::ACCESS_UNDERWATER, Add},
        {ProfileData::grabbedTurtles, Stats::GRABBED_TURTLES, Add},
        {ProfileData::treasuresTaken, Stats::COLLISION_WITH_TREASURE, Add},
        {ProfileData::streamsTaken, Stats::GRABBED_STREAMS, Add},
        {ProfileData::underwaterBanana, Stats::GRABBED_BANANAS_UNDERWATER, Add},
        {ProfileData::underwaterDistance, Stats::DISTANCE_UNDERWATER, Add},
        {ProfileData::streamsWithPranha, Stats::COLLISION_WITH_STREAMS_WITH_PIRANHA, Add},
        {ProfileData::underwaterSwipedowns, Stats::SWIPEDOWN_UNDERWATER, Add},
        {ProfileData::electrocutedByEel, Stats::COLLISION_WITH_EEL, Add},
        {ProfileData::turtleKnocks, Stats::TURTLE_COLLISION_WITH_OBSTACLE, Add},
        {ProfileData::jungleDistance, Stats::DISTANCE_JUNGLE, Add},
        {ProfileData::crocodileHit, Stats::CROCODILE_COLLISION_WITH_OBSTACLE, Add},
        {ProfileData::bananaDash, Stats::USED_BANANA_DASH, Add},
        {ProfileData::underwaterRainbowBanana, Stats::GRABBED_RAINBOW_BANANAS_UNDERWATER, Add},
        {ProfileData::crocodileBite, Stats::CROCK_BITES, Add},
        {ProfileData::piranhaBite, Stats::COLLISION_WITH_PIRANA, Add},
        {ProfileData::blowfishHit, Stats::COLLISION_WITH_BLOWFISH, Add},
        {ProfileData::doubleBananaUsed, Stats::USED_DOUBLE_BANANA, Add},
        {ProfileData::distanceWithScuba, Stats::DISTANCE_WITH_SCUBA, Add},
        {ProfileData::distanceSnake, Stats::DISTANCE_SNAKE, Add},
        {ProfileData::hatsBought, Stats::NONE, Derived},
        {ProfileData::capesBought, Stats::NONE, Derived},
        {ProfileData::bananasWithDoubleBanana, Stats::GRABBED_BANANAS_DOUBLE, Add},
        {ProfileData::bananasWithTreasure, Stats::GRABBED_BANANAS_TREASURE, Add},
        {ProfileData::totalBalloons, Stats::COLLISION_WITH_BALLOON, Add},
        {ProfileData::totalFrogJumps, Stats::BOUNCES_FROG, Add},
        {ProfileData::totalSnakes, Stats::GRABBED_SNAKES, Add},
        {ProfileData::totalRockets, Stats::GRABBED_ROCKETS, Add},
        {ProfileData::totalSandCastles, Stats::COLLISION_WITH_BEACH_CASTLE, Add},
        {ProfileData::totalCanopyPlants, Stats::COLLISION_WITH_CANOPY_PLANT, Add},
        {ProfileData::jumpedFrogsTotal, Stats::BOUNCES_FROG, Add},
        {ProfileData::swipedDownFrogsTotal, Stats::BOUNCES_FROG_HIGH, Add},
        {ProfileData::upPassedCrabsTotal, Stats::AVOIDED_OVER_JUMP_CRAB, Add},
        {ProfileData::downPassedCrabsTotal, Stats::AVOIDED_BELLOW_JUMP_CRAB, Add},
        {ProfileData::sinkedCastlesTotal, Stats::COLLISION_WITH_BEACH_CASTLE, Add},
        {ProfileData::crabsTotal, Stats::COLLISION_WITH_CRABS, Add},
        {ProfileData::coconutsTotal, Stats::COLLISION_WITH_BEACH_COCONUT, Add},
        {ProfileData::coconutDeathsTotal, Stats::DEATH_BY_BEACH_COCONUT, Add},
        {ProfileData::avoidedBalloonsTotal, Stats::AVOIDED_BALLOONS, Add},
        {ProfileData::beachAccess, Stats::ACCESS_BEACH, Add},
        {ProfileData::beachBanana, Stats::GRABBED_BANANAS_BEACH, Add},
        {ProfileData::jungleBanana, Stats::GRABBED_BANANAS_JUNGLE, Add},
        {ProfileData::caveBanana, Stats::GRABBED_BANANAS_CAVE, Add},
        {ProfileData::treetopBanana, Stats::GRABBED_BANANAS_TREETOP, Add},
        {ProfileData::dashedObstacles, Stats::TACKLED_OBSTACLES, Add},
        {ProfileData::treetopBounces, Stats::BOUNCES_TREETOP, Add},
    };
    return rows;
}

TEST_F(GameStatsCommitTest, CommitFoldsEveryCounterIntoItsKeyInOrder) {
    ASSERT_EQ(committedKeys().size(), 88u);
    // Every counter holds a distinct value; the run ended by a crash.
    for (int i = 0; i < mr::STATS_COUNTERS; ++i) {
        // Distinct values expose a key wired to the wrong counter. DISTANCE holds 10,
        // GRABBED_BANANAS holds 28 and NONE holds 116.
        stats.setValue(static_cast<Stats>(i), 10 + i);
    }
    // This must follow the loop, which left 99 in DEATH_TYPE. The value 3 is the one that counts
    // as a crash.
    stats.setValue(Stats::DEATH_TYPE, 3);
    // Lifetime values from earlier runs, every best below this run's counter.
    for (int k = 0; k < mr::PROFILE_DATA_COUNT; ++k) {
        // The remainders run from 0 to 6 while the counters start at 10, so every best is beaten
        // and must be written. Passing false stores the value without firing handlers.
        profile.setData(static_cast<ProfileData>(k), k % 7, false);
    }
    auto before = [](ProfileData key) { return static_cast<int>(key) % 7; };
    // The three counts differ from each other, so a swap between the links would be seen in the
    // derived keys.
    stats.links().countObjectives = [] { return 21; };
    stats.links().countHatsBought = [] { return 4; };
    stats.links().countParachutesBought = [] { return 2; };
    listenToProfile();

    stats.commitStats();

    // Statistic 18, GRABBED_BANANAS, was set to 10 + 18 = 28. No shop is linked in this test, so
    // the commit itself adds that to the current and the total bananas, ahead of the other keys.
    const int bananas = 10 + 18;
    std::vector<ProfileCall> expected = {
        {ProfileData::bananaCurrent, before(ProfileData::bananaCurrent) + bananas, bananas},
        {ProfileData::bananaTotal, before(ProfileData::bananaTotal) + bananas, bananas},
    };
    std::vector<int> writtenPerKey(mr::PROFILE_DATA_COUNT, 0);
    for (const KeyRow& row : committedKeys()) {
        const int counter = 10 + static_cast<int>(row.stat);
        int total = 0;
        int change = 0;
        switch (row.fold) {
            case Best:
                // Best and Derived writes report the new value as both total and change, while an
                // Add reports the counter as the change. For distanceTotal that means the old
                // remainder plus 10, with a change of 10.
                total = change = counter;
                break;
            case Add:
                // A key fed twice in one commit (none is) would show here as a wrong total.
                total = before(row.key) + counter;
                change = counter;
                break;
            case Derived:
                total = change = row.key == ProfileData::completedObjectivesCount ? 21
                                 : row.key == ProfileData::hatsBought             ? 4
                                                                                  : 2;
                break;
        }
        expected.push_back({row.key, total, change});
        ++writtenPerKey[static_cast<std::size_t>(row.key)];
    }
    // The crash adds 1 to its own key as the last write of the commit. The keys for the other two
    // ways to die must not appear at all.
    expected.push_back({ProfileData::deathsBySmashingObstacleTotal,
                        before(ProfileData::deathsBySmashingObstacleTotal) + 1, 1});
    // Comparing the full sequence checks values, order and the absence of further writes together.
    // The loop after it then confirms that the stored data agrees with what the events announced.
    EXPECT_EQ(profileCalls, expected);
    for (const ProfileCall& c : expected) {
        EXPECT_EQ(profile.getData(c.key), c.total) << mr::profileDataName(c.key);
    }
    // The commit reads the counters, it does not clear them.
    EXPECT_EQ(stats.getMeters(), 10);
}

TEST_F(GameStatsCommitTest, BestsKeepTheHigherValue) {
    struct Case {
        int profileValue;
        int counter;
        int result;
        bool written;
    };
    // An equal value does not count as a new best: 50 against 50 is not written and fires no
    // event, and neither is 0 against 0. Just the 60 replaces the stored 50.
    const Case cases[] = {
        {50, 40, 50, false},
        {50, 50, 50, false},
        {50, 60, 60, true},
        {0, 0, 0, false},
    };
    listenToProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.profileValue) + " vs " + std::to_string(c.counter));
        // Besides clearing the counters, the reset lets the next commit through. Without it, the
        // later cases would be ignored as a run already folded.
        stats.reset();
        profileCalls.clear();
        // The set-up must stay silent, since the handlers are already listening and an event for
        // bestDistance here would be taken for a write by the commit.
        profile.setData(ProfileData::bestDistance, c.profileValue, false);
        profile.setData(ProfileData::distanceTotal, 100, false);
        stats.addValue(Stats::DISTANCE, c.counter);
        stats.commitStats();
        EXPECT_EQ(profile.getData(ProfileData::bestDistance), c.result);
        // The total grows in every case, whether or not the best was beaten: a counter of 40 gives
        // 140 even though the best stays at 50.
        EXPECT_EQ(profile.getData(ProfileData::distanceTotal), 100 + c.counter);
        const bool heard =
            std::any_of(profileCalls.begin(), profileCalls.end(),
                        [](const ProfileCall& p) { return p.key == ProfileData::bestDistance; });
        EXPECT_EQ(heard, c.written);
    }
}

TEST_F(GameStatsCommitTest, AGlideStillGoingAtTheEndDoesNotCountAsTheBest) {
    // The single-glide counter is copied into BEST_GLIDE_DISTANCE only when a glide ends;
    // the commit takes the best from that copy.
    profile.setData(ProfileData::glidedDistanceBest, 20, false);
    stats.setValue(Stats::BEST_GLIDE_DISTANCE, 12);
    // The unfinished glide of 30 would beat the stored best of 20, but the commit looks at the 12
    // and leaves 20 in place. The overall glide total still takes all 42 metres, 12 finished and
    // 30 under way.
    stats.addValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP, 30);
    stats.addValue(Stats::DISTANCE_GLIDE, 42);
    stats.commitStats();
    EXPECT_EQ(profile.getData(ProfileData::glidedDistanceBest), 20);
    EXPECT_EQ(profile.getData(ProfileData::glidedDistanceTotal), 42);
}

TEST_F(GameStatsCommitTest, AnEmptyRunWritesOnlyTheBananaIncome) {
    profile.setData(ProfileData::hat3, 1, false);  // the shop's count already matches
    profile.setData(ProfileData::hatsBought, 1, false);
    profile.setData(ProfileData::completedObjectivesCount, 9, false);
    profile.saveData();  // clears the marks of the set-up
    // Listening begins after the set-up, and the marks were cleared just before, so both records
    // below describe the commit alone.
    listenToProfile();
    stats.commitStats();
    // The two banana keys are written even with a change of 0. Other additions of 0, bests that
    // were not beaten and derived counts equal to the stored ones are skipped, so their keys are
    // not marked as changed.
    EXPECT_EQ(profileCalls, (std::vector<ProfileCall>{{ProfileData::bananaCurrent, 0, 0},
                                                      {ProfileData::bananaTotal, 0, 0}}));
    for (int k = 0; k < mr::PROFILE_DATA_COUNT; ++k) {
        const auto key = static_cast<ProfileData>(k);
        const bool income = key == ProfileData::bananaCurrent || key == ProfileData::bananaTotal;
        EXPECT_EQ(profile.isChanged(key), income) << mr::profileDataName(key);
    }
    EXPECT_EQ(profile.getData(ProfileData::completedObjectivesCount), 9);
}

TEST_F(GameStatsCommitTest, TheWayTheRunEndedCountsOnce) {
    struct Case {
        int deathType;
        int bananaBall;
        int water;
        int crash;
    };
    // Type 1 counts as a banana ball, 2 as water and 3 as a crash. Types 0, 4 and -1 add to none
    // of the three keys, so an unknown value is passed over without an effect.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1}, {4, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("death type " + std::to_string(c.deathType));
        for (ProfileData key : {ProfileData::deathsByBananaBallTotal, ProfileData::waterTotal,
                                ProfileData::deathsBySmashingObstacleTotal}) {
            // Starting from 7 shows that the commit adds one to the old count and does not
            // overwrite it.
            profile.setData(key, 7, false);
        }
        stats.reset();
        // The type is set after the reset, which would otherwise clear it back to 0.
        stats.setValue(Stats::DEATH_TYPE, c.deathType);
        stats.commitStats();
        EXPECT_EQ(profile.getData(ProfileData::deathsByBananaBallTotal), 7 + c.bananaBall);
        EXPECT_EQ(profile.getData(ProfileData::waterTotal), 7 + c.water);
        EXPECT_EQ(profile.getData(ProfileData::deathsBySmashingObstacleTotal), 7 + c.crash);
    }
}

TEST_F(GameStatsCommitTest, BananaIncomeGoesThroughTheShopWhenLinked) {
    std::vector<int> shopIncome;
    // With this link in place the income is handed to the shop, and the commit leaves
    // bananaCurrent at 300. The best catch is not part of the income, so it still rises from 10 to
    // 25.
    stats.links().addBananas = [&shopIncome](int n) { shopIncome.push_back(n); };
    profile.setData(ProfileData::bananaCurrent, 300, false);
    profile.setData(ProfileData::bananaBest, 10, false);
    stats.addValue(Stats::GRABBED_BANANAS, 25);
    stats.commitStats();
    EXPECT_EQ(shopIncome, (std::vector<int>{25}));
    EXPECT_EQ(profile.getData(ProfileData::bananaCurrent), 300);
    EXPECT_EQ(profile.getData(ProfileData::bananaBest), 25);

    // Removing the link brings back the direct write, 300 + 25 = 325. A bananaTotal of 25 and not
    // 50 shows that the first commit left that key to the shop as well.
    stats.links().addBananas = nullptr;
    stats.reset();  // the next run, with the same catch
    stats.addValue(Stats::GRABBED_BANANAS, 25);
    stats.commitStats();
    EXPECT_EQ(profile.getData(ProfileData::bananaCurrent), 325);
    EXPECT_EQ(profile.getData(ProfileData::bananaTotal), 25);
}

TEST_F(GameStatsCommitTest, ARunIsFoldedIntoTheProfileOnce) {
    profile.setData(ProfileData::bananaCurrent, 100, false);
    stats.addValue(Stats::GRABBED_BANANAS, 30);
    stats.addValue(Stats::DISTANCE, 400);
    stats.commitStats();
    EXPECT_TRUE(stats.isCommitted());
    // The second commit must change nothing. Folding the run again would give 160 bananas and 800
    // metres instead of 130 and 400.
    stats.commitStats();  // a second path that ends the same run
    EXPECT_EQ(profile.getData(ProfileData::bananaCurrent), 130);
    EXPECT_EQ(profile.getData(ProfileData::distanceTotal), 400);

    // Reset clears the committed state, so the 5 bananas of the next run are added: 130 + 5 = 135.
    stats.reset();
    EXPECT_FALSE(stats.isCommitted());
    stats.addValue(Stats::GRABBED_BANANAS, 5);
    stats.commitStats();
    EXPECT_EQ(profile.getData(ProfileData::bananaCurrent), 135);
}

TEST_F(GameStatsCommitTest, UnlinkedShopCountsComeFromTheItemKeys) {
    // Hat statuses: owned (1) and worn (2) count, not owned (0) does not.
    profile.setData(ProfileData::hat1, 2, false);
    profile.setData(ProfileData::hat5, 1, false);
    profile.setData(ProfileData::hat38, 1, false);
    profile.setData(ProfileData::hat2, 0, false);
    // The leaf (parachute1) is everyone's and does not count.
    profile.setData(ProfileData::parachute1, 2, false);
    // With parachute1 left out, parachute2 and parachute17 make the count 2. The commit stores
    // that count under capesBought.
    profile.setData(ProfileData::parachute2, 1, false);
    profile.setData(ProfileData::parachute17, 1, false);
    profile.setData(ProfileData::completedObjectivesCount, 6, false);
    profile.saveData();  // clears the marks of the set-up
    EXPECT_EQ(stats.countHatsBought(), 3);
    EXPECT_EQ(stats.countParachutesBought(), 2);
    // Without a link, the count of objectives comes from the profile's own stored key. The commit
    // then compares 6 with 6 and leaves the key unmarked.
    EXPECT_EQ(stats.countObjectives(), 6);

    stats.commitStats();
    EXPECT_EQ(profile.getData(ProfileData::hatsBought), 3);
    EXPECT_EQ(profile.getData(ProfileData::capesBought), 2);
    EXPECT_EQ(profile.getData(ProfileData::completedObjectivesCount), 6);
    EXPECT_FALSE(profile.isChanged(ProfileData::completedObjectivesCount));
}

TEST_F(GameStatsCommitTest, UnlinkedMultiplierIsTheProfilesScoreMultiplier) {
    struct Case {
        int stored;
        int multiplier;
    };
    // A stored multiplier below 1 is raised to 1, so a fresh profile holding 0, or a negative
    // value, cannot wipe out the score. From 1 upwards the stored value is used as it is.
    const Case cases[] = {{0, 1}, {1, 1}, {-3, 1}, {2, 2}, {3, 3}};
    stats.addValue(Stats::DISTANCE, 101);
    stats.addValue(Stats::GRABBED_BANANAS, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        profile.setData(ProfileData::scoreMultiplier, c.stored, false);
        EXPECT_EQ(stats.getMultiplier(), c.multiplier);
    }
    // The last case left a multiplier of 3 in the profile, so 101 metres and 7 bananas score 454 +
    // 42 = 496, the same as with a linked multiplier.
    EXPECT_EQ(stats.getScore(), 496);
}

// Uses the base fixture, whose scene has no ProfileManager. The commit logs the missing singleton
// and stops before it pays out any bananas, so the linked shop gets no call and the counters stay
// as they were. The multiplier falls back to 1.
TEST_F(GameStatsTest, CommitWithoutAProfileChangesNothing) {
    stats.addValue(Stats::DISTANCE, 5);
    std::vector<int> shopIncome;
    stats.links().addBananas = [&shopIncome](int n) { shopIncome.push_back(n); };
    stats.commitStats();
    EXPECT_TRUE(game.log().contains("Singleton not on scene ProfileManager"));
    EXPECT_TRUE(shopIncome.empty());
    EXPECT_EQ(stats.getMeters(), 5);
    EXPECT_EQ(stats.getMultiplier(), 1);
}

}  // namespace
