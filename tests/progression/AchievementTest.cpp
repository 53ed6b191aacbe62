// Achievements on a real game: the table of all 62, when each kind progresses or is
// earned, what reaches the game services, and the local services store.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerState.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalGameServices.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using A = MRAchievements;

// Keeps test output quiet: log lines go to neither the console nor a file. Tests that need them
// read the captured lines instead.
GameOptions quietOptions() {
    GameOptions o;
    o.echoLog = false;
    o.logToFile = false;
    o.contentDir = test::contentDir();
    return o;
}

// The statistics, the profile, the shop and the achievements, with a local services store
// that already holds `stored` (service identifier, percent) when the achievements are built.
struct AchievementWorld {
    // The order of the steps matters. The managers must exist before wireGameParts connects them,
    // the profile is initialised before the statistics, and one frame runs before the achievements
    // are built on top. Tests therefore start with everything connected and the achievements
    // already listening, unless the store says they are complete.
    explicit AchievementWorld(const std::vector<std::pair<std::string, double>>& stored = {})
        : game(platform, quietOptions(), marimboAssembly()),
          services(MRAchievementManager::serviceRecords(), {}, &game.log()) {
        game.log().setCapture(true);
        auto& o = game.scene().createObject("managers");
        stats = &o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        o.addComponent<RewardManager>(game);
        shop = &o.addComponent<ShopManager>(game);
        achievements = &o.addComponent<MRAchievementManager>(game);
        wireGameParts(game);
        profile->initProfileData();
        stats->initGameStats();
        game.frame();
        // Stored progress goes in before initAchievements, which takes each starting percent from
        // the store. An entry of 100 thus starts complete and never listens, while one of 40
        // starts at 40 and listens.
        for (const auto& [id, percent] : stored) {
            services.reportProgress(id, percent);
        }
        achievements->initAchievements(services);
    }

    // The id must belong to a built achievement, because the pointer is dereferenced unchecked.
    // Two beach ids have none and give null, so they are looked up through getAchievement
    // directly.
    MRAchievement& get(A id) { return *achievements->getAchievement(id); }
    double percent(A id) { return get(id).getCurrentPercent(); }
    bool earned(A id) { return get(id).isComplete(); }
    // Adds the distance as separate one-metre events, as a run would, so a condition tied to a
    // distance sees each metre pass instead of one leap to the total.
    void addMeters(int meters) {
        for (int i = 0; i < meters; ++i) {
            stats->addValue(Stats::DISTANCE, 1);
        }
    }
    // There is no character in this world; writing the death type statistic is what tells the
    // achievements about a death.
    void die(DeathType type) { stats->setValue(Stats::DEATH_TYPE, static_cast<int>(type)); }

    // Members are built in this order and destroyed in reverse. The game needs the platform, and
    // the services take a pointer to the game's log, so neither may be moved below its user.
    engine::HeadlessPlatform platform;
    Game game;
    LocalGameServices services;
    // The four pointers do not own anything: the components belong to the "managers" object in the
    // game's scene and are valid only while the game lives.
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    ShopManager* shop = nullptr;
    MRAchievementManager* achievements = nullptr;
};

// The reference is the raw target that stands for 100 percent: with a target of 50, a total of 49
// reads as 98 percent.
struct Row {
    A id;
    const char* serviceID;
    double reference;
};

// Written out by hand so that a changed identifier or target in the manager fails the test. The
// identifiers cannot be derived from the enumerators: AtLastSecond maps to
// "Marimbo_AtTheLastSecond", and the beach entries are numbered.
const std::vector<Row> kAchievements = {
    {A::Repdigit, "Marimbo_Repdigit", 1},
    {A::StupidMonkey, "Marimbo_StupidMonkey", 100},
    {A::SeeYouLaterAlligator, "Marimbo_SeeYouLaterAlligator", 5},
    {A::Tarzan, "Marimbo_Tarzan", 10},
    {A::Speeding, "Marimbo_Speeding", 200},
    {A::GentleBreeze, "Marimbo_GentleBreeze", 1000},
    {A::Stuntman, "Marimbo_Stuntman", 70},
    {A::AtLastSecond, "Marimbo_AtTheLastSecond", 1},
    {A::PotOfGold, "Marimbo_PotOfGold", 200},
    {A::Magneto, "Marimbo_Magneto", 500},
    {A::Upgrade, "Marimbo_Upgrade", 1},
    {A::ShoppingTour, "Marimbo_ShoppingTour", 5},
    {A::SonicSpeed, "Marimbo_SonicSpeed", 1},
    {A::FirstMakoIsBorn, "Marimbo_FirstMakoisBorn", 1},
    {A::UnexpectedStopover, "Marimbo_UnexpectedStopover", 1},
    {A::HoneyBee, "Marimbo_HoneyBee", 4},
    {A::Marathon, "Marimbo_Marathon", 42195},
    {A::BeatIt, "Marimbo_BeatIt", 142},
    {A::LoseGround, "Marimbo_LoseGround", 1},
    {A::BananaBeatsGorilla, "Marimbo_BananaBeatsGorilla", 1},
    {A::WellFunded, "Marimbo_WellFunded", 20000},
    {A::Batman, "Marimbo_Batman", 50},
    {A::TheGiraffeWatchesYou, "Marimbo_TheGiraffeWatchesYou", 50},
    {A::FreeAsABird, "Marimbo_FreeAsABird", 50},
    {A::Rodeo, "Marimbo_Rodeo", 50},
    {A::Unstoppable, "Marimbo_Unstoppable", 500},
    {A::ILoveFlowers, "Marimbo_ILoveFlowers", 250},
    {A::CollisionCourse, "Marimbo_CollisionCourse", 100},
    {A::Arachnophobia, "Marimbo_Arachnophobia", 100},
    {A::Booster, "Marimbo_Booster", 1},
    {A::TurboBoostManiac, "Marimbo_TurboBoostManiac", 3},
    {A::JumpStarter, "Marimbo_JumpStarter", 15},
    {A::FullyEquipped, "Marimbo_FullyEquipped", 1},
    {A::SparklingWater, "Marimbo_SparklingWater", 100},
    {A::WetFruit, "Marimbo_WetFruit", 1000},
    {A::RainbowReef, "Marimbo_RainbowReef", 50},
    {A::SonicBoom, "Marimbo_SonicBoom", 10},
    {A::HoldYourBreath, "Marimbo_HoldYourBreath", 10000},
    {A::HotPursuit, "Marimbo_HotPursuit", 1},
    {A::TastesLikeChicken, "Marimbo_TastesLikeChicken", 10},
    {A::BestFriendsForever, "Marimbo_BestFriendsForever", 20},
    {A::PrimateBate, "Marimbo_PrimateBate", 50},
    {A::LivingCactus, "Marimbo_LivingCactus", 25},
    {A::DoubleCalories, "Marimbo_DoubleCalories", 3},
    {A::TreasureDiving, "Marimbo_TreasureDiving", 20},
    {A::TankRiding, "Marimbo_TankRiding", 300},
    {A::WellArmored, "Marimbo_WellArmored", 4},
    {A::GoldenGround, "Marimbo_GoldenGround", 4},
    {A::ScubaDiver, "Marimbo_ScubaDiver", 10000},
    {A::FashionVictim, "Marimbo_FashionVictim", 5},
    {A::TrendSetter, "Marimbo_TrendSetter", 5},
    {A::BananaDash, "Marimbo_BananaDash", 500},
    {A::TurtleRodeo, "Marimbo_TurtleRodeo", 2},
    {A::JumpFrogsBeach, "Marimbo_BeachAchievement1", 50},
    {A::SwipeDownFrogsBeach, "Marimbo_BeachAchievement2", 15},
    {A::JumpCrabsBeach, "Marimbo_BeachAchievement3", 30},
    {A::RunUnderCrabsBeach, "Marimbo_BeachAchievement4", 20},
    {A::SinkCastlesBeach2, "Marimbo_BeachAchievement5", 50},
    {A::PunchedByCrabsBeach, "Marimbo_BeachAchievement6", 5},
    {A::GetHitByCoconutsBeach, "Marimbo_BeachAchievement7", 8},
    {A::RideSnakesBeach, "Marimbo_BeachAchievement8", 10},
    {A::CollectBalloonsBeach2, "Marimbo_BeachAchievement9", 30},
};

TEST(MRAchievementManager, BuildsAll62AchievementsWithTheirIdentifiersAndTargets) {
    AchievementWorld w;
    // Both counts are needed: the loop proves that every row exists in the manager, and the equal
    // totals prove that the manager holds nothing beyond the rows.
    ASSERT_EQ(kAchievements.size(), 62u);
    EXPECT_EQ(w.achievements->achievementCount(), 62u);
    for (const Row& r : kAchievements) {
        MRAchievement* a = w.achievements->getAchievement(r.id);
        ASSERT_NE(a, nullptr) << r.serviceID;
        EXPECT_EQ(a->serviceID, r.serviceID);
        EXPECT_EQ(a->referenceValue, r.reference) << r.serviceID;
        EXPECT_TRUE(a->isListening()) << r.serviceID;
        EXPECT_EQ(a->getCurrentPercent(), 0.0) << r.serviceID;
    }
    // Not every enumerator has an achievement; these two must give null rather than an empty
    // entry.
    EXPECT_EQ(w.achievements->getAchievement(A::SinkCastlesBeach1), nullptr);
    EXPECT_EQ(w.achievements->getAchievement(A::CollectBalloonsBeach1), nullptr);
    // A second load of the services' list builds nothing new.
    MRAchievement* before = w.achievements->getAchievement(A::Marathon);
    // Comparing addresses, not values, shows that the same object survived. A replacement with
    // equal contents would still leave pointers taken earlier referring to the old one.
    w.achievements->initAchievements(w.services);
    EXPECT_EQ(w.achievements->getAchievement(A::Marathon), before);
}

TEST(MRAchievement, EarnedBySingleEventsAndConditionsInsideARun) {
    struct Case {
        const char* what;
        A id;
        std::function<void(AchievementWorld&)> run;
        bool earned;
    };
    // The metres go in as one commit, because it is the whole length that must repeat a digit. 333
    // and 11 qualify; 9 has only one digit, and 3334 breaks the row.
    auto repdigit = [](int meters) {
        return [meters](AchievementWorld& w) {
            w.profile->addData(ProfileData::distanceTotal, meters);
        };
    };
    // The distance comes first because the death is judged against the metres run so far. For
    // StupidMonkey the limit is strict: death at 99 m earns it, at 100 m it does not.
    auto runThenDie = [](int meters, DeathType type) {
        return [meters, type](AchievementWorld& w) {
            w.addMeters(meters);
            w.die(type);
        };
    };
    // The start balance is written to the profile and the gain then goes through the shop as a
    // single change, so only the final balance counts. 1900 + 81 lands on 1981 and earns it; 1970
    // + 30 leaps over both 1981 and 1982 to 2000 and does not.
    auto bananasTo = [](int start, int gain) {
        return [start, gain](AchievementWorld& w) {
            w.profile->setData(ProfileData::bananaCurrent, start, false);
            w.shop->addBananas(gain);
        };
    };
    // A negative afterMount means that no turtle is mounted at all; zero or more means a mount
    // followed by that many kills. The target of 10 must be exceeded, so 10 kills fail and 11
    // pass. A mount restarts the count: 8 kills, a mount and 10 more count as 10, not 18.
    auto sonicBoomKills = [](int before, int afterMount) {
        return [before, afterMount](AchievementWorld& w) {
            for (int i = 0; i < before; ++i) {
                w.stats->addValue(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
            }
            if (afterMount >= 0) {
                w.stats->addValue(Stats::GRABBED_TURTLES, 1);
                for (int i = 0; i < afterMount; ++i) {
                    w.stats->addValue(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, 1);
                }
            }
        };
    };
    auto flowers = [](bool landBetween) {
        return [landBetween](AchievementWorld& w) {
            bool onGround = false;
            // The link captures a local by reference, so it is valid only inside this call. That
            // is why it is cleared before the lambda returns; later events would otherwise read a
            // dead variable.
            w.achievements->links().isOnGround = [&onGround] { return onGround; };
            for (int i = 0; i < 4; ++i) {
                w.stats->addValue(Stats::BOUNCES_FLOWER, 1);
                // Only the metre after the second flower is run on the ground, and the flag drops
                // again right after it. The four flowers then split into two and two, and neither
                // half reaches the target of 4.
                onGround = landBetween && i == 1;
                w.addMeters(1);
                onGround = false;
            }
            w.achievements->links().isOnGround = nullptr;
        };
    };
    // All metres come before the first jump, so the 15 jumps happen at one fixed distance: at 99 m
    // they count, at 100 m they are too late.
    auto jumps = [](int metersFirst) {
        return [metersFirst](AchievementWorld& w) {
            w.addMeters(metersFirst);
            for (int i = 0; i < 15; ++i) {
                w.stats->addValue(Stats::JUMPS_PLAYER, 1);
            }
        };
    };
    auto speed = [](float velocity) {
        return [velocity](AchievementWorld& w) {
            // The velocity is captured by value, so unlike the ground link above this one stays
            // valid after the lambda has returned. The single metre that follows is the event on
            // which the speed is looked at.
            w.achievements->links().desiredHorizontalVelocity = [velocity] { return velocity; };
            w.addMeters(1);
        };
    };
    // Many cases come in pairs on either side of a limit, such as 99 and 100 m or 8.7 and 8.6, so
    // a comparison that is off by one or uses the wrong operator fails one of them.
    const std::vector<Case> cases = {
        {"run of 333 m", A::Repdigit, repdigit(333), true},
        {"run of 11 m", A::Repdigit, repdigit(11), true},
        {"run of 9 m", A::Repdigit, repdigit(9), false},
        {"run of 3334 m", A::Repdigit, repdigit(3334), false},
        {"death at 99 m", A::StupidMonkey, runThenDie(99, DeathType::Crash), true},
        {"death at 100 m", A::StupidMonkey, runThenDie(100, DeathType::Water), false},
        {"balance lands on 1981", A::FirstMakoIsBorn, bananasTo(1900, 81), true},
        {"balance lands on 1982", A::FirstMakoIsBorn, bananasTo(1970, 12), true},
        {"balance jumps 1970 to 2000", A::FirstMakoIsBorn, bananasTo(1970, 30), false},
        {"balance lands on 1983", A::FirstMakoIsBorn, bananasTo(1980, 3), false},
        {"ten sonic-boom kills", A::SonicBoom, sonicBoomKills(10, -1), false},
        {"eleven sonic-boom kills", A::SonicBoom, sonicBoomKills(11, -1), true},
        {"a turtle mount starts the count again", A::SonicBoom, sonicBoomKills(8, 10), false},
        {"eleven kills after a mount", A::SonicBoom, sonicBoomKills(8, 11), true},
        {"four flowers in the air", A::HoneyBee, flowers(false), true},
        {"landing between flowers", A::HoneyBee, flowers(true), false},
        {"15 jumps within 100 m", A::JumpStarter, jumps(99), true},
        {"15 jumps after 100 m", A::JumpStarter, jumps(100), false},
        {"banana wave after a clean run", A::BananaBeatsGorilla,
         runThenDie(5, DeathType::BananaBall), true},
        {"banana wave after a crash and a revive", A::BananaBeatsGorilla,
         [](AchievementWorld& w) {
             // The crash at 3 m spoils the run for good: the banana wave that follows overwrites
             // the death type but must not make the run count as clean again.
             w.addMeters(3);
             w.die(DeathType::Crash);
             w.addMeters(3);
             w.die(DeathType::BananaBall);
         },
         false},
        {"a glide of 70", A::Stuntman,
         [](AchievementWorld& w) { w.stats->setValue(Stats::BEST_GLIDE_DISTANCE, 70); }, true},
        {"a stored best glide of 69", A::Stuntman,
         [](AchievementWorld& w) { w.profile->setData(ProfileData::glidedDistanceBest, 69); },
         false},
        {"a wall", A::UnexpectedStopover,
         [](AchievementWorld& w) { w.stats->addValue(Stats::COLLISION_WITH_WALL, 1); }, true},
        {"top speed", A::SonicSpeed, speed(8.7f), true},
        {"below top speed", A::SonicSpeed, speed(8.6f), false},
        {"first escape", A::AtLastSecond,
         [](AchievementWorld& w) { w.stats->addValue(Stats::ESCAPED_BANANA_DANGER_ZONE, 1); },
         true},
    };
    // Each case gets a new world, since earned achievements, statistics and links would otherwise
    // leak into the next case.
    for (const Case& c : cases) {
        AchievementWorld w;
        c.run(w);
        EXPECT_EQ(w.earned(c.id), c.earned) << c.what;
        // Listening is the exact opposite of earned here: an earned achievement stops listening,
        // and one that fell short must stay ready for later events.
        EXPECT_EQ(w.get(c.id).isListening(), !c.earned) << c.what;
    }
}

TEST(MRAchievement, FreeAsABirdIsEarnedDuringTheRunThatReachesFifty) {
    AchievementWorld w;
    // Earlier commits: 49 rides, reported as 98 percent.
    w.profile->addData(ProfileData::timesRodeToucan, 49);
    // 49 of 50 rides is 98 percent, one ride short of the target.
    EXPECT_DOUBLE_EQ(w.percent(A::FreeAsABird), 98.0);
    // The live ride is added to the committed total, 49 + 1 = 50, so the achievement is reported
    // at once instead of waiting for the end of the run.
    w.stats->addValue(Stats::GRABBED_BIRDS, 1);  // before any commit
    EXPECT_TRUE(w.earned(A::FreeAsABird));
    EXPECT_FALSE(w.get(A::FreeAsABird).isListening());
    // Asserts the size first, because the next line indexes the list; exactly one entry also shows
    // that the ride unlocked nothing else.
    ASSERT_EQ(w.services.unlockedNow().size(), 1u);
    EXPECT_EQ(w.services.unlockedNow()[0], "Marimbo_FreeAsABird");
}

TEST(MRAchievement, LiveIncrementsBelowTheTargetAreKeptUntilTheCommit) {
    AchievementWorld w;
    w.profile->addData(ProfileData::timesRodeToucan, 47);
    w.stats->addValue(Stats::GRABBED_BIRDS, 1);
    w.stats->addValue(Stats::GRABBED_BIRDS, 1);
    // 47 committed rides are 94 percent. The two live ones bring the sum to 49, still below 50, so
    // they wait in the stack and the reported percent does not move.
    EXPECT_DOUBLE_EQ(w.percent(A::FreeAsABird), 94.0);  // nothing reported yet
    EXPECT_EQ(w.get(A::FreeAsABird).incrementStack, 2);
    // The commit reports the new total and clears the stack.
    w.profile->addData(ProfileData::timesRodeToucan, 2);
    EXPECT_DOUBLE_EQ(w.percent(A::FreeAsABird), 98.0);
    // The commit already contains the two live rides, 47 + 2 = 49. If the stack were kept, they
    // would count twice, 49 + 2 = 51, and the achievement would be earned too early.
    EXPECT_EQ(w.get(A::FreeAsABird).incrementStack, 0);
    EXPECT_FALSE(w.earned(A::FreeAsABird));
}

TEST(MRAchievement, ShopKeysDriveTheShoppingAchievements) {
    AchievementWorld w;
    // Gives enough bananas for the purchases below, and at the same time shows that income does
    // not move the spending achievement.
    w.shop->addBananas(5000);
    EXPECT_EQ(w.percent(A::WellFunded), 0.0);  // gaining is not spending
    EXPECT_FALSE(w.earned(A::Upgrade));

    // The leaf going back on is no upgrade.
    w.shop->updateEquipment();
    EXPECT_FALSE(w.earned(A::Upgrade));

    auto* turtle = dynamic_cast<PowerUp*>(w.shop->getItem(ShopItems::Turtle));
    ASSERT_TRUE(turtle->buy());
    EXPECT_TRUE(w.earned(A::Upgrade));
    // Taking the amount from the balance keeps the test independent of the turtle's price. A spend
    // of 1000, for example, would have to read as 5 percent of 20000.
    const int spent = 5000 - w.shop->currentBananas();
    EXPECT_DOUBLE_EQ(w.percent(A::WellFunded), spent * 100.0 / 20000);
    // One turtle level out of 4 is 25 percent, and one purchase out of 5 is 20 percent: a single
    // buy feeds several achievements, each with its own target.
    EXPECT_DOUBLE_EQ(w.percent(A::WellArmored), 25.0);
    EXPECT_DOUBLE_EQ(w.percent(A::ShoppingTour), 20.0);

    ASSERT_TRUE(w.shop->getHat(Hats::Afro)->buy());
    EXPECT_DOUBLE_EQ(w.percent(A::FashionVictim), 20.0);
    // ShoppingTour counts power-ups and hats together, so the hat makes it 2 of 5, while
    // FashionVictim sees only the hat, 1 of 5.
    EXPECT_DOUBLE_EQ(w.percent(A::ShoppingTour), 40.0);
    int levels = 0;
    // FullyEquipped measures bought levels against the levels of all power-ups together. One
    // turtle level is bought, so 100 / levels is expected; the hat adds nothing. The sum is taken
    // from the shop so that a new power-up or level does not break the test.
    for (const PowerUp* p : w.shop->powerUpEntries()) {
        levels += p->getTotalLevels();
    }
    EXPECT_NEAR(w.percent(A::FullyEquipped), 100.0 / levels, 1e-9);
}

TEST(MRAchievement, NothingIsReportedWithoutAPlayerOrARecord) {
    AchievementWorld w;
    w.services.setSignedIn(false);
    w.stats->addValue(Stats::USED_SIMPLE_BOOST, 1);
    w.profile->addData(ProfileData::batsTotal, 10);
    EXPECT_FALSE(w.earned(A::Booster));
    EXPECT_EQ(w.percent(A::Batman), 0.0);
    // A refused report must not end the listening, or the achievement could not be earned after
    // signing in.
    EXPECT_TRUE(w.get(A::Booster).isListening());
    // A refused report changes nothing locally; the next event reports again.
    w.services.setSignedIn(true);
    // The profile kept counting while no player was signed in, so the next report carries the full
    // total: 10 + 5 = 15 of 50, or 30 percent, not just the 5 new bats.
    w.profile->addData(ProfileData::batsTotal, 5);
    EXPECT_DOUBLE_EQ(w.percent(A::Batman), 30.0);

    // An achievement the services do not know stays inert.
    w.game.log().clearCaptured();
    // Uses an identifier that is not among the service records. The captured log was cleared just
    // before, so the message found below can only come from this init.
    MRAchievement lone(*w.achievements, "Marimbo_Nobody", 1);
    lone.init();
    EXPECT_FALSE(lone.isListening());
    EXPECT_TRUE(w.game.log().contains("MRAchievement: Achievement doesn't exist."));
}

TEST(MRAchievement, CompletedAchievementsNeverListen) {
    AchievementWorld w({{"Marimbo_Marathon", 100.0}, {"Marimbo_Tarzan", 40.0}});
    EXPECT_FALSE(w.get(A::Marathon).isListening());
    EXPECT_TRUE(w.get(A::Tarzan).isListening());
    EXPECT_DOUBLE_EQ(w.percent(A::Tarzan), 40.0);
    // Ten rope boosts meet the target of 10 by themselves, so the result does not hang on how the
    // stored 40 percent is counted.
    for (int i = 0; i < 10; ++i) {
        w.stats->addValue(Stats::JUMPS_ROPE_BOOST, 1);
    }
    EXPECT_TRUE(w.earned(A::Tarzan));
    EXPECT_FALSE(w.get(A::Tarzan).isListening());
}

TEST(LocalGameServices, FollowsTheServiceRulesAndKeepsProgressInAFile) {
    test::TempDir dir;
    const auto file = dir.path() / "achievements.json";
    const std::vector<LocalGameServices::Record> records = {
        {"Marimbo_Once", MRAchievementType::UNLOCKABLE},
        {"Marimbo_Steps", MRAchievementType::INCREMENTABLE},
    };
    {
        // The inner block ends this instance before a second one opens the same file, so whatever
        // the second knows must have come from disk.
        LocalGameServices s(records, file);
        EXPECT_TRUE(s.isSignedIn());
        // A report of zero is refused even for a known achievement and a signed-in player.
        EXPECT_FALSE(s.reportProgress("Marimbo_Steps", 0.0));
        EXPECT_FALSE(s.reportProgress("Marimbo_Unknown", 50.0));
        // An unknown identifier cannot be reported, yet it answers as complete; a true result here
        // is therefore no proof that the achievement exists.
        EXPECT_TRUE(s.isAchievementComplete("Marimbo_Unknown"));
        EXPECT_FALSE(s.reportProgress("Marimbo_Once", 99.0));  // kept, but not unlocked
        EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Once")->completedSteps, 99.0);
        EXPECT_TRUE(s.unlock("Marimbo_Once"));
        // An incrementable achievement accepts a part of the way with true, whereas the unlockable
        // one above returns false for anything short of complete.
        EXPECT_TRUE(s.reportProgress("Marimbo_Steps", 42.5));
        // The lower value is accepted as a call, but the stored 42.5 stays: the return value does
        // not say that the number was taken over.
        EXPECT_TRUE(s.reportProgress("Marimbo_Steps", 10.0));  // progress never goes back
        EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Steps")->completedSteps, 42.5);
        s.setSignedIn(false);
        EXPECT_FALSE(s.reportProgress("Marimbo_Steps", 60.0));
    }
    // No temporary file may be left beside the store after its writes are done.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    {
        LocalGameServices s(records, file);
        EXPECT_TRUE(s.isAchievementComplete("Marimbo_Once"));
        // Still 42.5: the report of 60 made while signed out must not have reached the file
        // either.
        EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Steps")->completedSteps, 42.5);
    }
    // A damaged or unreadable file is set aside under a numbered name that no later damage
    // overwrites, with a log line, and progress starts again from nothing.
    struct Damage {
        // Puts something broken at the store's path; the string beside it is a piece of the log
        // line that this kind of damage must produce.
        std::function<void()> make;
        std::string logged;
    };
    // The three kinds fail at different stages: valid JSON with a value of the wrong type, JSON
    // cut off in the middle, and a directory where a file is expected.
    const Damage damages[] = {
        {[&] { test::writeFile(file, "{\"achievements\": {\"Marimbo_Steps\": \"lots\"}}"); },
         "/achievements/Marimbo_Steps: must be a number"},
        {[&] { test::writeFile(file, "{\"achie"); }, "not valid JSON"},
        {[&] { std::filesystem::create_directory(file); }, file.string()},
    };
    // Counts in step with the numbered names, so the passes expect the endings 1, 2 and 3 in turn.
    int n = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.logged);
        d.make();
        ++n;
        // A new log for each pass keeps an earlier message from satisfying the checks. It is
        // declared before the services because they hold a pointer to it and must be destroyed
        // first.
        engine::Log log;
        log.setEchoToStderr(false);
        log.setCapture(true);
        LocalGameServices s(records, file, &log);
        EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Steps")->completedSteps, 0.0);
        const std::string aside = file.string() + ".corrupt-" + std::to_string(n);
        EXPECT_TRUE(std::filesystem::exists(aside));
        EXPECT_TRUE(log.contains(d.logged));
        EXPECT_TRUE(log.contains("set aside as " + aside));
        // The report also proves that the path is free again: in the third pass the directory must
        // have been moved away before a regular file could be written there.
        EXPECT_TRUE(s.reportProgress("Marimbo_Steps", 5.0));  // a fresh file is written
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        // Clears the path for the next kind of damage; create_directory could not make a directory
        // while a regular file has that name.
        std::filesystem::remove(file);
    }
    // After two further damages the first file still holds its original text, so the later ones
    // took new numbers instead of replacing it.
    EXPECT_EQ(test::readFile(file.string() + ".corrupt-1"),
              "{\"achievements\": {\"Marimbo_Steps\": \"lots\"}}");
}

}  // namespace
}  // namespace mr
