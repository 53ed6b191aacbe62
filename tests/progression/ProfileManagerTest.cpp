/*
 * Runs ProfileManager on a real Game with a temporary data directory and checks what reaches
 * memory, the settings file and the next launch. A change goes through setData or addData into
 * memory, is marked as changed and may raise the key's event; saveData then moves the marked keys
 * to the settings store and on to disk. Restarts are played by ending the scope of one launch and
 * making another on the same directory, so the file is all they share. Hooks for the legacy import
 * and the mission statuses must be set between launch and initProfileData, because initialisation
 * is what calls them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/SettingsStore.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

using mr::Game;
using mr::LegacySaveImport;
using mr::Missions;
using mr::ProfileData;
using mr::ProfileManager;
using mr::engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// One expected row of the save format, written out by hand rather than derived from the enum, so
// that renumbering or renaming a key makes a test fail instead of silently orphaning stored
// values.
struct KeyRow {
    ProfileData key;
    int number;
    const char* name;
    // In the table goldenHeartAcquired is the one key with a default other than 0 (it has 5), so
    // it is the row that tells a real default from merely zeroed memory.
    int defaultValue;
};

// Every key with its number, its storage name and its default, as the save format
// (settings store and cloud snapshot) fixes them.
const std::vector<KeyRow> ALL_KEYS = {
    {ProfileData::bestDistance, 0, "bestDistance", 0},
    {ProfileData::unused1, 1, "unused1", 0},
    {ProfileData::unused2, 2, "unused2", 0},
    {ProfileData::soundMuted, 3, "soundMuted", 0},
    {ProfileData::musicMuted, 4, "musicMuted", 0},
    {ProfileData::tutorialEnabled, 5, "tutorialEnabled", 0},
    {ProfileData::cloudEnabled, 6, "cloudEnabled", 0},
    {ProfileData::distanceTotal, 7, "distanceTotal", 0},
    {ProfileData::bananaBest, 8, "bananaBest", 0},
    {ProfileData::bananaTotal, 9, "bananaTotal", 0},
    {ProfileData::completedObjectivesCount, 10, "completedObjectivesCount", 0},
    {ProfileData::toucanDistanceBest, 11, "toucanDistanceBest", 0},
    {ProfileData::toucanDistanceTotal, 12, "toucanDistanceTotal", 0},
    {ProfileData::boarDistanceBest, 13, "boarDistanceBest", 0},
    {ProfileData::boarDistanceTotal, 14, "boarDistanceTotal", 0},
    {ProfileData::caveDistanceBest, 15, "caveDistanceBest", 0},
    {ProfileData::caveDistanceTotal, 16, "caveDistanceTotal", 0},
    {ProfileData::treetopDistanceBest, 17, "treetopDistanceBest", 0},
    {ProfileData::treetopDistanceTotal, 18, "treetopDistanceTotal", 0},
    {ProfileData::ropesRodeTotal, 19, "ropesRodeTotal", 0},
    {ProfileData::destroyedRocksTotal, 20, "destroyedRocksTotal", 0},
    {ProfileData::glidedDistanceTotal, 21, "glidedDistanceTotal", 0},
    {ProfileData::lianaSweetSpotTotal, 22, "lianaSweetSpotTotal", 0},
    {ProfileData::timesEnteredTreetopTotal, 23, "timesEnteredTreetopTotal", 0},
    {ProfileData::timesEnteredCaveTotal, 24, "timesEnteredCaveTotal", 0},
    {ProfileData::timesFellLavaPitTotal, 25, "timesFellLavaPitTotal", 0},
    {ProfileData::destroyedStalagtitesTotal, 26, "destroyedStalagtitesTotal", 0},
    {ProfileData::destroyedDinosaurHeadsTotal, 27, "destroyedDinosaurHeadsTotal", 0},
    {ProfileData::waterBouncesTotal, 28, "waterBouncesTotal", 0},
    {ProfileData::simpleBoostUsedTotal, 29, "simpleBoostUsedTotal", 0},
    {ProfileData::doubleBoostUsedTotal, 30, "doubleBoostUsedTotal", 0},
    {ProfileData::powerDashUsedTotal, 31, "powerDashUsedTotal", 0},
    {ProfileData::reviveUsedTotal, 32, "reviveUsedTotal", 0},
    {ProfileData::rainbowBananaEatenTotal, 33, "rainbowBananaEatenTotal", 0},
    {ProfileData::magnetBananasTotal, 34, "magnetBananasTotal", 0},
    {ProfileData::deathsBySmashingObstacleTotal, 35, "deathsBySmashingObstacleTotal", 0},
    {ProfileData::destroyedObstaclesTotal, 36, "destroyedObstaclesTotal", 0},
    {ProfileData::destroyedBananaRocksTotal, 37, "destroyedBananaRocksTotal", 0},
    {ProfileData::giraffeBouncesTotal, 38, "giraffeBouncesTotal", 0},
    {ProfileData::timesRodeToucan, 39, "timesRodeToucan", 0},
    {ProfileData::timesRodeBoar, 40, "timesRodeBoar", 0},
    {ProfileData::jumpedFlowersTotal, 41, "jumpedFlowersTotal", 0},
    {ProfileData::spiderWebTotal, 42, "spiderWebTotal", 0},
    {ProfileData::batsTotal, 43, "batsTotal", 0},
    {ProfileData::barrelTotal, 44, "barrelTotal", 0},
    {ProfileData::waterTotal, 45, "waterTotal", 0},
    {ProfileData::deathsByBananaBallTotal, 46, "deathsByBananaBallTotal", 0},
    {ProfileData::underwaterAccess, 47, "underwaterAccess", 0},
    {ProfileData::grabbedTurtles, 48, "grabbedTurtles", 0},
    {ProfileData::treasuresTaken, 49, "treasuresTaken", 0},
    {ProfileData::streamsTaken, 50, "streamsTaken", 0},
    {ProfileData::underwaterBanana, 51, "underwaterBanana", 0},
    {ProfileData::underwaterDistance, 52, "underwaterDistance", 0},
    {ProfileData::streamsWithPranha, 53, "streamsWithPranha", 0},
    {ProfileData::underwaterSwipedowns, 54, "underwaterSwipedowns", 0},
    {ProfileData::electrocutedByEel, 55, "electrocutedByEel", 0},
    {ProfileData::turtleKnocks, 56, "turtleKnocks", 0},
    {ProfileData::jungleDistance, 57, "jungleDistance", 0},
    {ProfileData::crocodileHit, 58, "crocodileHit", 0},
    {ProfileData::bananaDash, 59, "bananaDash", 0},
    {ProfileData::underwaterRainbowBanana, 60, "underwaterRainbowBanana", 0},
    {ProfileData::crocodileBite, 61, "crocodileBite", 0},
    {ProfileData::piranhaBite, 62, "piranhaBite", 0},
    {ProfileData::blowfishHit, 63, "blowfishHit", 0},
    {ProfileData::doubleBananaUsed, 64, "doubleBananaUsed", 0},
    {ProfileData::distanceWithScuba, 65, "distanceWithScuba", 0},
    {ProfileData::hatsBought, 66, "hatsBought", 0},
    {ProfileData::capesBought, 67, "capesBought", 0},
    {ProfileData::bananasWithDoubleBanana, 68, "bananasWithDoubleBanana", 0},
    {ProfileData::bananasWithTreasure, 69, "bananasWithTreasure", 0},
    {ProfileData::hat1, 70, "hat1", 0},
    {ProfileData::hat2, 71, "hat2", 0},
    {ProfileData::hat3, 72, "hat3", 0},
    {ProfileData::hat4, 73, "hat4", 0},
    {ProfileData::hat5, 74, "hat5", 0},
    {ProfileData::hat6, 75, "hat6", 0},
    {ProfileData::hat7, 76, "hat7", 0},
    {ProfileData::hat8, 77, "hat8", 0},
    {ProfileData::hat9, 78, "hat9", 0},
    {ProfileData::hat10, 79, "hat10", 0},
    {ProfileData::hat11, 80, "hat11", 0},
    {ProfileData::hat12, 81, "hat12", 0},
    {ProfileData::hat13, 82, "hat13", 0},
    {ProfileData::hat14, 83, "hat14", 0},
    {ProfileData::hat15, 84, "hat15", 0},
    {ProfileData::hat16, 85, "hat16", 0},
    {ProfileData::hat17, 86, "hat17", 0},
    {ProfileData::hat18, 87, "hat18", 0},
    {ProfileData::hat19, 88, "hat19", 0},
    {ProfileData::hat20, 89, "hat20", 0},
    {ProfileData::hat21, 90, "hat21", 0},
    {ProfileData::hat22, 91, "hat22", 0},
    {ProfileData::hat23, 92, "hat23", 0},
    {ProfileData::hat24, 93, "hat24", 0},
    {ProfileData::hat25, 94, "hat25", 0},
    {ProfileData::hat26, 95, "hat26", 0},
    {ProfileData::hat27, 96, "hat27", 0},
    {ProfileData::hat28, 97, "hat28", 0},
    {ProfileData::hat29, 98, "hat29", 0},
    {ProfileData::hat30, 99, "hat30", 0},
    {ProfileData::hat31, 100, "hat31", 0},
    {ProfileData::hat32, 101, "hat32", 0},
    {ProfileData::hat33, 102, "hat33", 0},
    {ProfileData::hat34, 103, "hat34", 0},
    {ProfileData::hat35, 104, "hat35", 0},
    {ProfileData::hat36, 105, "hat36", 0},
    {ProfileData::hat37, 106, "hat37", 0},
    {ProfileData::hat38, 107, "hat38", 0},
    {ProfileData::parachute1, 108, "parachute1", 0},
    {ProfileData::parachute2, 109, "parachute2", 0},
    {ProfileData::parachute3, 110, "parachute3", 0},
    {ProfileData::parachute4, 111, "parachute4", 0},
    {ProfileData::parachute5, 112, "parachute5", 0},
    {ProfileData::parachute6, 113, "parachute6", 0},
    {ProfileData::parachute7, 114, "parachute7", 0},
    {ProfileData::parachute8, 115, "parachute8", 0},
    {ProfileData::parachute9, 116, "parachute9", 0},
    {ProfileData::parachute10, 117, "parachute10", 0},
    {ProfileData::parachute11, 118, "parachute11", 0},
    {ProfileData::parachute12, 119, "parachute12", 0},
    {ProfileData::parachute13, 120, "parachute13", 0},
    {ProfileData::parachute14, 121, "parachute14", 0},
    {ProfileData::parachute15, 122, "parachute15", 0},
    {ProfileData::parachute16, 123, "parachute16", 0},
    {ProfileData::parachute17, 124, "parachute17", 0},
    {ProfileData::bananaRainbowPowerup, 125, "bananaRainbowPowerup", 0},
    {ProfileData::toucanPowerup, 126, "toucanPowerup", 0},
    {ProfileData::magnetPowerup, 127, "magnetPowerup", 0},
    {ProfileData::boarPowerup, 128, "boarPowerup", 0},
    {ProfileData::giraffePowerup, 129, "giraffePowerup", 0},
    {ProfileData::glidePowerup, 130, "glidePowerup", 0},
    {ProfileData::turtlePowerup, 131, "turtlePowerup", 0},
    {ProfileData::treasurePowerup, 132, "treasurePowerup", 0},
    {ProfileData::snakePowerup, 133, "snakePowerup", 0},
    {ProfileData::oneUpUtil, 134, "oneUpUtil", 0},
    {ProfileData::simpleBoostUtil, 135, "simpleBoostUtil", 0},
    {ProfileData::doubleBoostUtil, 136, "doubleBoostUtil", 0},
    {ProfileData::fullPowerBarUtil, 137, "fullPowerBarUtil", 0},
    {ProfileData::waterBounceUtil, 138, "waterBounceUtil", 0},
    {ProfileData::doubleBananasUtil, 139, "doubleBananasUtil", 0},
    {ProfileData::bananaDashUtil, 140, "bananaDashUtil", 0},
    {ProfileData::unused141, 141, "unused141", 0},
    {ProfileData::unused142, 142, "unused142", 0},
    {ProfileData::unused143, 143, "unused143", 0},
    {ProfileData::unused144, 144, "unused144", 0},
    {ProfileData::unused145, 145, "unused145", 0},
    {ProfileData::unused146, 146, "unused146", 0},
    {ProfileData::unused147, 147, "unused147", 0},
    {ProfileData::unused148, 148, "unused148", 0},
    {ProfileData::unused149, 149, "unused149", 0},
    {ProfileData::unused150, 150, "unused150", 0},
    {ProfileData::unused151, 151, "unused151", 0},
    {ProfileData::bananaCurrent, 152, "bananaCurrent", 0},
    {ProfileData::goldenHeartCurrent, 153, "goldenHeartCurrent", 0},
    {ProfileData::isMagnetNew, 154, "isMagnetNew", 0},
    {ProfileData::isRainbowNew, 155, "isRainbowNew", 0},
    {ProfileData::caveShowMsg, 156, "caveShowMsg", 0},
    {ProfileData::birdShowMsg, 157, "birdShowMsg", 0},
    {ProfileData::hogShowMsg, 158, "hogShowMsg", 0},
    {ProfileData::pipeShowMsg, 159, "pipeShowMsg", 0},
    {ProfileData::turtleShowMsg, 160, "turtleShowMsg", 0},
    {ProfileData::notificationsOn, 161, "notificationsOn", 0},
    {ProfileData::alreadyRated, 162, "alreadyRated", 0},
    {ProfileData::showICloudMsg, 163, "showICloudMsg", 0},
    {ProfileData::playingTime, 164, "playingTime", 0},
    {ProfileData::timesPlayed, 165, "timesPlayed", 0},
    {ProfileData::tapjoyShop, 166, "tapjoyShop", 0},
    {ProfileData::jumpedFrogsTotal, 167, "jumpedFrogsTotal", 0},
    {ProfileData::swipedDownFrogsTotal, 168, "swipedDownFrogsTotal", 0},
    {ProfileData::upPassedCrabsTotal, 169, "upPassedCrabsTotal", 0},
    {ProfileData::downPassedCrabsTotal, 170, "downPassedCrabsTotal", 0},
    {ProfileData::sinkedCastlesTotal, 171, "sinkedCastlesTotal", 0},
    {ProfileData::crabsTotal, 172, "crabsTotal", 0},
    {ProfileData::coconutsTotal, 173, "coconutsTotal", 0},
    {ProfileData::snakesTotal, 174, "snakesTotal", 0},
    {ProfileData::avoidedBalloonsTotal, 175, "avoidedBalloonsTotal", 0},
    {ProfileData::readDataFromOldFileOnlyOnce, 176, "readDataFromOldFileOnlyOnce", 0},
    {ProfileData::goldenHeartAcquired, 177, "goldenHeartAcquired", 5},
    {ProfileData::goldenHeartUsed, 178, "goldenHeartUsed", 0},
    {ProfileData::goldenHeartFree, 179, "goldenHeartFree", 0},
    {ProfileData::unused180, 180, "unused180", 0},
    {ProfileData::timesLoaded, 181, "timesLoaded", 0},
    {ProfileData::promoVideoBanana, 182, "promoVideoBanana", 0},
    {ProfileData::videoPromoBananaLastDate, 183, "videoPromoBananaLastDate", 0},
    {ProfileData::videoPromoHeartLastDate, 184, "videoPromoHeartLastDate", 0},
    {ProfileData::videoPromoBananaTimesUsed, 185, "videoPromoBananaTimesUsed", 0},
    {ProfileData::unused186, 186, "unused186", 0},
    {ProfileData::unused187, 187, "unused187", 0},
    {ProfileData::distanceSnake, 188, "distanceSnake", 0},
    {ProfileData::beachDistanceBest, 189, "beachDistanceBest", 0},
    {ProfileData::beachDistanceTotal, 190, "beachDistanceTotal", 0},
    {ProfileData::totalBalloons, 191, "totalBalloons", 0},
    {ProfileData::totalFrogJumps, 192, "totalFrogJumps", 0},
    {ProfileData::totalSnakes, 193, "totalSnakes", 0},
    {ProfileData::totalRockets, 194, "totalRockets", 0},
    {ProfileData::totalSandCastles, 195, "totalSandCastles", 0},
    {ProfileData::totalCanopyPlants, 196, "totalCanopyPlants", 0},
    {ProfileData::grabbedMagnets, 197, "grabbedMagnets", 0},
    {ProfileData::glidedDistanceBest, 198, "glidedDistanceBest", 0},
    {ProfileData::snakeShowMsg, 199, "snakeShowMsg", 0},
    {ProfileData::deathsAgainstWallTotal, 200, "deathsAgainstWallTotal", 0},
    {ProfileData::showVideoAdFirstTime, 201, "showVideoAdFirstTime", 0},
    {ProfileData::coconutDeathsTotal, 202, "coconutDeathsTotal", 0},
    {ProfileData::avoidStartSignIn, 203, "avoidStartSignIn", 0},
    {ProfileData::usedGoldenHeartPromo, 204, "usedGoldenHeartPromo", 0},
    {ProfileData::usedVideoPromoHeart, 205, "usedVideoPromoHeart", 0},
    {ProfileData::runsWhenBananaItemBought, 206, "runsWhenBananaItemBought", 0},
    {ProfileData::currentPromoIndex, 207, "currentPromoIndex", 0},
    {ProfileData::promoLockedHour, 208, "promoLockedHour", 0},
    {ProfileData::promoUnlockRun, 209, "promoUnlockRun", 0},
    {ProfileData::beachAccess, 210, "beachAccess", 0},
    {ProfileData::beachBanana, 211, "beachBanana", 0},
    {ProfileData::jungleBanana, 212, "jungleBanana", 0},
    {ProfileData::caveBanana, 213, "caveBanana", 0},
    {ProfileData::treetopBanana, 214, "treetopBanana", 0},
    {ProfileData::dashedObstacles, 215, "dashedObstacles", 0},
    {ProfileData::treetopBounces, 216, "treetopBounces", 0},
    {ProfileData::cumulativeMissionCounter1, 217, "cumulativeMissionCounter1", 0},
    {ProfileData::cumulativeMissionCounter2, 218, "cumulativeMissionCounter2", 0},
    {ProfileData::cumulativeMissionCounter3, 219, "cumulativeMissionCounter3", 0},
    {ProfileData::cumulativeMissionCounter4, 220, "cumulativeMissionCounter4", 0},
    {ProfileData::cumulativeMissionCounter5, 221, "cumulativeMissionCounter5", 0},
    {ProfileData::cumulativeMissionCounter6, 222, "cumulativeMissionCounter6", 0},
    {ProfileData::cumulativeMissionCounter7, 223, "cumulativeMissionCounter7", 0},
    {ProfileData::cumulativeMissionCounter8, 224, "cumulativeMissionCounter8", 0},
    {ProfileData::cumulativeMissionCounter9, 225, "cumulativeMissionCounter9", 0},
    {ProfileData::cumulativeMissionCounter10, 226, "cumulativeMissionCounter10", 0},
    {ProfileData::cumulativeMissionCounter11, 227, "cumulativeMissionCounter11", 0},
    {ProfileData::cumulativeMissionCounter12, 228, "cumulativeMissionCounter12", 0},
    {ProfileData::cumulativeMissionCounter13, 229, "cumulativeMissionCounter13", 0},
    {ProfileData::cumulativeMissionCounter14, 230, "cumulativeMissionCounter14", 0},
    {ProfileData::cumulativeMissionCounter15, 231, "cumulativeMissionCounter15", 0},
    {ProfileData::cumulativeMissionCounter16, 232, "cumulativeMissionCounter16", 0},
    {ProfileData::cumulativeMissionCounter17, 233, "cumulativeMissionCounter17", 0},
    {ProfileData::cumulativeMissionCounter18, 234, "cumulativeMissionCounter18", 0},
    {ProfileData::cumulativeMissionCounter19, 235, "cumulativeMissionCounter19", 0},
    {ProfileData::cumulativeMissionCounter20, 236, "cumulativeMissionCounter20", 0},
    {ProfileData::cumulativeMissionCounter21, 237, "cumulativeMissionCounter21", 0},
    {ProfileData::cumulativeMissionCounter22, 238, "cumulativeMissionCounter22", 0},
    {ProfileData::cumulativeMissionCounter23, 239, "cumulativeMissionCounter23", 0},
    {ProfileData::cumulativeMissionCounter24, 240, "cumulativeMissionCounter24", 0},
    {ProfileData::cumulativeMissionCounter25, 241, "cumulativeMissionCounter25", 0},
    {ProfileData::cumulativeMissionCounter26, 242, "cumulativeMissionCounter26", 0},
    {ProfileData::cumulativeMissionCounter27, 243, "cumulativeMissionCounter27", 0},
    {ProfileData::cumulativeMissionCounter28, 244, "cumulativeMissionCounter28", 0},
    {ProfileData::cumulativeMissionCounter29, 245, "cumulativeMissionCounter29", 0},
    {ProfileData::cumulativeMissionCounter30, 246, "cumulativeMissionCounter30", 0},
    {ProfileData::cumulativeMissionCounter31, 247, "cumulativeMissionCounter31", 0},
    {ProfileData::missionSkipedDateSeconds, 248, "missionSkipedDateSeconds", 0},
    {ProfileData::scoreMultiplier, 249, "scoreMultiplier", 0},
    {ProfileData::completedMissionsSinceReward, 250, "completedMissionsSinceReward", 0},
    {ProfileData::currentRewardIndex, 251, "currentRewardIndex", 0},
    {ProfileData::bestScore, 252, "bestScore", 0},
    {ProfileData::cumulativeMissionPointer, 253, "cumulativeMissionPointer", 0},
    {ProfileData::receivedRewards, 254, "receivedRewards", 0},
    {ProfileData::unused255, 255, "unused255", 0},
};

// Fixture whose launches share one platform and, unless a test passes its own path, one data
// directory. A second launch in the same test therefore loads what the first one saved.
class ProfileManagerTest : public ::testing::Test {
  protected:
    // A game on the test's data directory with a ProfileManager on its scene; the
    // profile is not initialised yet, so hooks can be set first.
    struct Launch {
        // Owns the scene and with it the manager, so the pointer below is valid only while this
        // lives. The Game sits on the heap, so returning or moving a Launch does not change its
        // address.
        std::unique_ptr<Game> game;
        ProfileManager* profile = nullptr;
        // The two operators make a Launch act as a pointer to the manager: l->saveData() talks to
        // the profile, while l.game reaches the log and the settings store.
        ProfileManager& operator*() const { return *profile; }
        ProfileManager* operator->() const { return profile; }
    };

    // Builds the game and adds a ProfileManager by hand, stopping short of initProfileData. Tests
    // that need hooks in place during initialisation start from here; the others use started().
    Launch launch(const fs::path& dataDir) {
        Launch l;
        // The options are given by position, so a change in the order of the GameOptions fields
        // has to be followed here.
        l.game = std::make_unique<Game>(
            platform, mr::GameOptions{1, dataDir, mr::test::contentDir(), false, false},
            mr::marimboAssembly());
        // Capturing starts before the manager exists, so the lines it logs during initialisation
        // can be checked afterwards.
        l.game->log().setCapture(true);
        l.profile = &l.game->scene().createObject("Profile").addComponent<ProfileManager>(*l.game);
        return l;
    }
    Launch launch() { return launch(dir.path()); }
    // For tests without start-up hooks: the profile has already read the settings file when this
    // returns, so a hook set later misses the initialisation.
    Launch started() {
        Launch l = launch();
        l->initProfileData();
        return l;
    }

    // What is on disk, read by a store of its own.
    SettingsStore::Values stored(const fs::path& dataDir) const {
        // A separate store on the same file sees only flushed values. Asking the game's own store
        // would also show values that were set but have not reached the disk.
        SettingsStore s(dataDir / "settings.txt", nullptr);
        s.load();
        return s.values();
    }
    SettingsStore::Values stored() const { return stored(dir.path()); }

    // Each Game is built on this platform. The launches are locals of the test bodies and are
    // destroyed before the fixture's members, so the platform outlives them.
    mr::engine::HeadlessPlatform platform;
    // GoogleTest makes a new fixture object for each test, so files written by one test are not
    // found by the next.
    mr::test::TempDir dir;
};

// One recorded handler call. Tests collect these in a vector and compare it whole, which checks
// the number and order of the calls as well as their arguments.
struct EventCall {
    ProfileData key;
    int total;
    int change;
    bool operator==(const EventCall&) const = default;
};

}  // namespace

// Pins the save format. A key added to the enum needs a row in the table and a new count here, or
// this test fails.
TEST(ProfileData, EveryKeyHasItsNumberNameAndDefault) {
    ASSERT_EQ(ALL_KEYS.size(), 256u);
    EXPECT_EQ(static_cast<int>(ProfileData::MAX), 256);
    // Collects the names to detect duplicates: two keys with the same name would leave fewer than
    // 256 entries and would overwrite each other in the settings store.
    std::set<std::string> names;
    for (std::size_t i = 0; i < ALL_KEYS.size(); ++i) {
        const KeyRow& row = ALL_KEYS[i];
        SCOPED_TRACE(row.name);
        // The row's position must equal its number, so a missing, repeated or swapped row shows up
        // at the first place where the two part.
        EXPECT_EQ(row.number, static_cast<int>(i));
        EXPECT_EQ(static_cast<int>(row.key), row.number);
        // The free function and the manager must give the same name, and the lookup on the third
        // line must lead back from that name to the same key.
        EXPECT_EQ(mr::profileDataName(row.key), row.name);
        EXPECT_EQ(ProfileManager::getStorageName(row.key), row.name);
        EXPECT_EQ(mr::profileDataFromName(row.name), row.key);
        EXPECT_EQ(ProfileManager::getDefaultValue(row.key), row.defaultValue);
        // The names are used as they stand as keys of the settings store, so the store's own rule
        // for keys has to accept them.
        EXPECT_TRUE(SettingsStore::validKey(row.name));
        names.insert(row.name);
    }
    EXPECT_EQ(names.size(), 256u);
    // MAX is the end marker, not a key: it has no name and cannot be looked up by one. The lookup
    // is also case sensitive, so "bestdistance" does not find bestDistance.
    EXPECT_EQ(mr::profileDataName(ProfileData::MAX), "");
    EXPECT_EQ(mr::profileDataFromName("MAX"), std::nullopt);
    EXPECT_EQ(mr::profileDataFromName("bestdistance"), std::nullopt);
}

// Defaults live in the manager and are not written out. With nothing marked, a save leaves the
// store empty and does not even create the file.
TEST_F(ProfileManagerTest, ANewProfileHoldsTheDefaultsAndASaveWritesNothing) {
    Launch l = launch();
    // Usable before it is initialised.
    EXPECT_EQ(l->getData(ProfileData::goldenHeartAcquired), 5);
    l->initProfileData();
    for (const KeyRow& row : ALL_KEYS) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(l->getData(row.key), row.defaultValue);
        EXPECT_FALSE(l->isChanged(row.key));
    }
    // Passing true permits a cloud merge, but no merge is set on this launch, so the call is an
    // ordinary save with nothing to write.
    l->saveData(true);
    EXPECT_FALSE(fs::exists(dir.path() / "settings.txt"));
    EXPECT_TRUE(l.game->settings().values().empty());
}

// Checks what handlers are told and when. The steps run on one profile, so each starts from the
// value the previous one left.
TEST_F(ProfileManagerTest, SetAndAddRaiseTheKeysEventAfterStoring) {
    Launch l = started();
    std::vector<EventCall> calls;
    for (ProfileData key : {ProfileData::bananaCurrent, ProfileData::hat5}) {
        // The manager's pointer is captured by value, while calls is captured by reference and
        // must outlive the registrations.
        l->registerEvent(key, [&, p = l.profile](ProfileData k, int total, int change) {
            EXPECT_EQ(p->getData(k), total);  // the value is stored before handlers run
            calls.push_back({k, total, change});
        });
    }
    struct Step {
        bool add;
        ProfileData key;
        int value;
        bool triggerEvent;
        std::vector<EventCall> expected;
    };
    // A set reports the value itself as the change, not the difference: setting 40 over 40 still
    // raises an event with change 40. An add reports its argument, so 40 + 15 gives total 55 and
    // change 15, then 55 - 60 gives -5 and -60. Adding 0 raises an event too, and a negative total
    // is kept in memory.
    const std::vector<Step> steps = {
        {false, ProfileData::bananaCurrent, 40, true, {{ProfileData::bananaCurrent, 40, 40}}},
        {false, ProfileData::bananaCurrent, 40, true, {{ProfileData::bananaCurrent, 40, 40}}},
        {true, ProfileData::bananaCurrent, 15, true, {{ProfileData::bananaCurrent, 55, 15}}},
        {true, ProfileData::bananaCurrent, -60, true, {{ProfileData::bananaCurrent, -5, -60}}},
        {true, ProfileData::bananaCurrent, 0, true, {{ProfileData::bananaCurrent, -5, 0}}},
        {false, ProfileData::bananaCurrent, 7, false, {}},
        {true, ProfileData::bananaCurrent, 3, false, {}},
        {false, ProfileData::hat5, 2, true, {{ProfileData::hat5, 2, 2}}},
        {false, ProfileData::hat6, 2, true, {}},  // no handlers on this key
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // Cleared before the step so that the comparison covers this step's calls alone; the steps
        // with an empty list then prove that no handler ran.
        calls.clear();
        s.add ? l->addData(s.key, s.value, s.triggerEvent)
              : l->setData(s.key, s.value, s.triggerEvent);
        EXPECT_EQ(calls, s.expected);
        // The mark does not depend on the event. hat6 has no handler and is marked all the same,
        // so a quiet change is not lost at the next save.
        EXPECT_TRUE(l->isChanged(s.key));
    }
    // The two quiet steps took effect although no event told of them: set to 7, then 3 added.
    EXPECT_EQ(l->getData(ProfileData::bananaCurrent), 10);
    EXPECT_EQ(l->getData(ProfileData::hat6), 2);
}

// Removal needs both the key and the number returned by registerEvent. A pair that matches nothing
// is ignored, so removing twice does no harm.
TEST_F(ProfileManagerTest, HandlersCanBeRemovedOneByOneOrAllAtOnce) {
    Launch l = started();
    int first = 0;
    int second = 0;
    // This number is the sole handle to the handler. The two registrations below drop theirs, so
    // those handlers can go only through resetEvents.
    const auto a =
        l->registerEvent(ProfileData::bestScore, [&](ProfileData, int, int) { ++first; });
    l->registerEvent(ProfileData::bestScore, [&](ProfileData, int, int) { ++second; });
    l->registerEvent(ProfileData::timesPlayed, [&](ProfileData, int, int) { ++second; });
    l->unregisterEvent(ProfileData::bestScore, a);
    l->unregisterEvent(ProfileData::bestScore, a);      // already gone
    l->unregisterEvent(ProfileData::timesPlayed, a);    // never there
    l->unregisterEvent(ProfileData::bestScore, 12345);  // unknown
    l->setData(ProfileData::bestScore, 1);
    // The first handler was removed before the set and the second one on the same key stayed, so
    // one change gives 0 and 1.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Drops the handlers of both keys at once. The two changes that follow would otherwise raise
    // second from 1 to 3.
    l->resetEvents();
    l->setData(ProfileData::bestScore, 2);
    l->addData(ProfileData::timesPlayed, 1);
    EXPECT_EQ(second, 1);
}

// Signed overflow is undefined behaviour in C++, so a sum has to be limited to the range of int. A
// wrapped total would turn a huge balance into a negative one.
TEST_F(ProfileManagerTest, AdditionSaturatesInsteadOfWrappingAround) {
    Launch l = started();
    std::vector<EventCall> calls;
    l->registerEvent(ProfileData::bananaTotal, [&](ProfileData k, int total, int change) {
        calls.push_back({k, total, change});
    });
    // Set without an event so that calls holds just the two additions. INT_MAX - 1 plus 5 would
    // pass the limit by 4; the lower end is tested the same way from INT_MIN + 1.
    l->setData(ProfileData::bananaTotal, INT_MAX - 1, false);
    l->addData(ProfileData::bananaTotal, 5);
    EXPECT_EQ(l->getData(ProfileData::bananaTotal), INT_MAX);
    l->setData(ProfileData::bananaTotal, INT_MIN + 1, false);
    l->addData(ProfileData::bananaTotal, -5);
    EXPECT_EQ(l->getData(ProfileData::bananaTotal), INT_MIN);
    // Handlers receive the requested change, not the part that fitted: the total rose by 1 here,
    // yet the change is reported as 5. Subtracting change from total therefore does not always
    // give the old value.
    EXPECT_EQ(calls, (std::vector<EventCall>{{ProfileData::bananaTotal, INT_MAX, 5},
                                             {ProfileData::bananaTotal, INT_MIN, -5}}));
}

// The settings file may hold numbers the game would not have written, so loading brings each value
// to the nearest end of its key's range and logs that it did.
TEST_F(ProfileManagerTest, ValuesFromTheSettingsFileComeInWithinTheirKeysRanges) {
    struct Case {
        ProfileData key;
        int stored;
        int loaded;
    };
    // Values above the range come down to its top, as hat4 does from 9 to 2, and negative ones
    // rise to 0, as bananaCurrent does from -40. The last two rows are in range and must come
    // through unchanged.
    const Case cases[] = {
        {ProfileData::scoreMultiplier, INT_MAX, mr::PROFILE_MAX_MULTIPLIER},
        {ProfileData::magnetPowerup, INT_MAX, mr::PROFILE_MAX_POWERUP_LEVEL},
        {ProfileData::oneUpUtil, INT_MAX, mr::PROFILE_MAX_UTILITY_COUNT},
        {ProfileData::cumulativeMissionCounter3, INT_MAX, mr::PROFILE_COUNTER_MAX},
        {ProfileData::bananaCurrent, -40, 0},
        {ProfileData::cumulativeMissionPointer, -7, 0},
        {ProfileData::hat4, 9, 2},
        {ProfileData::soundMuted, 3, 2},
        {ProfileData::missionSkipedDateSeconds, INT_MAX, 2'147'483'646},
        {ProfileData::distanceTotal, 1234, 1234},    // in range: as stored
        {ProfileData::unused141, INT_MIN, INT_MIN},  // belongs to nothing: kept
    };
    {
        // Written through a bare store, without a manager in between, so that the out-of-range
        // numbers reach the file as they are.
        SettingsStore file(dir.path() / "settings.txt", nullptr);
        for (const Case& c : cases) {
            file.set(mr::profileDataName(c.key), c.stored);
        }
        ASSERT_TRUE(file.flush());
    }
    Launch l = started();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(mr::profileDataName(c.key)));
        EXPECT_EQ(l->getData(c.key), c.loaded);
        // Begins with the key and the stored number, so a line about another key or one that names
        // the corrected value does not match.
        const std::string line = "ProfileManager: " + std::string(mr::profileDataName(c.key)) +
                                 " = " + std::to_string(c.stored) + " is outside";
        const auto& lines = l.game->log().captured();
        const auto logged = std::count_if(lines.begin(), lines.end(), [&](const std::string& x) {
            return x.find(line) != std::string::npos;
        });
        // Counts the lines instead of looking for one: a corrected value is logged exactly once
        // and an accepted one not at all.
        EXPECT_EQ(logged, c.stored == c.loaded ? 0 : 1);
    }
}

// Shows that a save goes by the marks and not by comparing memory with the store. Rewriting
// unmarked keys would overwrite values that were put into the store by another route.
TEST_F(ProfileManagerTest, ASaveWritesOnlyTheMarkedKeys) {
    {
        // A first launch puts bestDistance on disk, so that in the second one the key has a loaded
        // value and no mark.
        Launch l = started();
        l->setData(ProfileData::bestDistance, 7);
        l->saveData();
    }
    Launch l = started();
    ASSERT_EQ(l->getData(ProfileData::bestDistance), 7);
    // A value in the store that differs from memory shows which keys a save rewrites.
    l.game->settings().set("bestDistance", 9);
    // One quiet set and one add with an event: both ways of changing a key must mark it.
    l->setData(ProfileData::bananaCurrent, 50, false);
    l->addData(ProfileData::hat2, 1);
    EXPECT_TRUE(l->isChanged(ProfileData::bananaCurrent));
    EXPECT_TRUE(l->isChanged(ProfileData::hat2));
    EXPECT_FALSE(l->isChanged(ProfileData::bestDistance));
    l->saveData();
    // bestDistance is 7 in memory but 9 in the store, and 9 is what reaches the disk: the save
    // skipped the key, while the flush wrote out the whole store.
    EXPECT_EQ(stored(),
              (SettingsStore::Values{{"bestDistance", 9}, {"bananaCurrent", 50}, {"hat2", 1}}));
    // The save clears the marks. If they stayed, later saves would go on rewriting these keys.
    EXPECT_FALSE(l->isChanged(ProfileData::bananaCurrent));
    EXPECT_FALSE(l->isChanged(ProfileData::hat2));
    // Nothing is marked now: the next save leaves the store as it is.
    l.game->settings().set("bananaCurrent", 1);
    // Memory still holds 50 for bananaCurrent, so a save that ignored the marks would replace the
    // 1 put into the store above.
    l->saveData();
    EXPECT_EQ(l.game->settings().get("bananaCurrent"), 1);
}

// Whatever was saved comes back exactly, including values at the top of their ranges, and anything
// changed after the last save is gone.
TEST_F(ProfileManagerTest, TheProfileSurvivesARestartButUnsavedChangesDoNot) {
    {
        Launch l = started();
        l->setData(ProfileData::bananaCurrent, 1200);
        // Zero differs from this key's default of 5. If a zero were treated as unset and left out,
        // the next launch would give 5 again.
        l->setData(ProfileData::goldenHeartAcquired, 0);
        l->setData(ProfileData::missionSkipedDateSeconds, 2'147'483'646);  // its highest
        l->addData(ProfileData::distanceTotal, 4321);
        l->setData(ProfileData::receivedRewards, mr::PROFILE_COUNTER_MAX);
        // False only rules out the cloud merge; the values are written to disk all the same.
        l->saveData(false);
        l->setData(ProfileData::bananaCurrent, 5);  // after the last save point: lost
        l->setData(ProfileData::hat1, 1);
    }
    Launch l = started();
    // Goes through all keys, not just the saved ones, so a value loaded into the wrong key is
    // noticed. hat1 is not in the switch: its 1 was never saved, and the default 0 is expected.
    for (const KeyRow& row : ALL_KEYS) {
        SCOPED_TRACE(row.name);
        int expected = row.defaultValue;
        switch (row.key) {
            case ProfileData::bananaCurrent:
                expected = 1200;
                break;
            case ProfileData::goldenHeartAcquired:
                expected = 0;
                break;
            case ProfileData::missionSkipedDateSeconds:
                expected = 2'147'483'646;
                break;
            case ProfileData::distanceTotal:
                expected = 4321;
                break;
            case ProfileData::receivedRewards:
                expected = mr::PROFILE_COUNTER_MAX;
                break;
            default:
                break;
        }
        EXPECT_EQ(l->getData(row.key), expected);
        // Loading must not mark keys, or the first save after a start would write the whole
        // profile back.
        EXPECT_FALSE(l->isChanged(row.key));
    }
}

// Interrupts a save at fixed points and loads the result. The profile must be entirely the earlier
// or entirely the later one; spent bananas without the item bought would be a mixture.
TEST_F(ProfileManagerTest, ASaveCutShortAtAnyStepLoadsTheOldOrTheNewProfile) {
    using Step = SettingsStore::SaveStep;
    // The flag tells whether the new values are expected. Replacing the file is the turning point:
    // stopped at the three steps before it the old profile loads, stopped after it the new one
    // does.
    const std::vector<std::pair<Step, bool>> cases = {{Step::TempPartlyWritten, false},
                                                      {Step::TempWritten, false},
                                                      {Step::BackupKept, false},
                                                      {Step::Replaced, true}};
    // Key, value of the first save and value of the second. The two values differ in all four
    // rows, so one key from the wrong save is enough to fail.
    const std::vector<std::tuple<ProfileData, int, int>> changes = {
        {ProfileData::bananaCurrent, 300, 120},
        {ProfileData::goldenHeartUsed, 2, 4},
        {ProfileData::hat7, 1, 2},
        {ProfileData::scoreMultiplier, 1, 2}};
    for (const auto& [step, newWins] : cases) {
        SCOPED_TRACE(static_cast<int>(step));
        // A directory for each case, so that files left by one interrupted save cannot help or
        // disturb the next.
        mr::test::TempDir caseDir;
        {
            Launch l = launch(caseDir.path());
            l->initProfileData();
            for (const auto& [key, before, after] : changes) {
                l->setData(key, before);
            }
            l->saveData();
            for (const auto& [key, before, after] : changes) {
                l->setData(key, after);
            }
            // Armed after the first save has completed, so that only the second one is cut short
            // and there is an old profile to fall back on.
            l.game->settings().simulateCrashAfter(step);
            l->saveData();
        }
        // The scope above has ended, so this launch knows nothing but the files the interrupted
        // save left behind.
        Launch l = launch(caseDir.path());
        l->initProfileData();
        for (const auto& [key, before, after] : changes) {
            EXPECT_EQ(l->getData(key), newWins ? after : before) << mr::profileDataName(key);
        }
    }
}

// The same promise as with simulated stops, but with a real process killed at a moment nobody
// chooses. The child saves without pause and reports the finished rounds through a pipe; the
// parent kills it after the fifteenth report and loads the profile.
TEST_F(ProfileManagerTest, AProcessKilledWhileSavingLoadsAWholeProfile) {
    constexpr int SAVES_BEFORE_KILL = 15;
    // Keys of every kind that can hold any round number (a hat's status cannot).
    const std::vector<ProfileData> keys = {ProfileData::bananaCurrent, ProfileData::bananaTotal,
                                           ProfileData::timesPlayed,
                                           ProfileData::cumulativeMissionCounter9};
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Forked before a Game exists, so the child builds its own and the parent opens the directory
    // only after the child is gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        Launch l = launch();
        l->initProfileData();
        // The loop has no end of its own. The child leaves it by the kill or by _exit, never by
        // returning into the test runner, which would then run on in two processes.
        for (int round = 1;; ++round) {
            for (ProfileData key : keys) {
                // All four keys get the same number, so a profile mixed from two saves shows up as
                // keys that disagree.
                l->setData(key, round);
            }
            l->saveData(false);
            // The round is sent after saveData has returned, so a number the parent reads stands
            // for a completed save. On a failed write _exit ends the child without running
            // destructors or the runner's reporting.
            if (::write(pipeFds[1], &round, sizeof round) != sizeof round) {
                ::_exit(2);
            }
        }
    }
    ::close(pipeFds[1]);
    int completed = 0;
    while (completed < SAVES_BEFORE_KILL) {
        int round = 0;
        // The parent has closed its own write end, so if the child dies early the read returns 0
        // and the loop stops. With that end still open it would wait for ever.
        if (::read(pipeFds[0], &round, sizeof round) != sizeof round) {
            break;
        }
        completed = round;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Checked after the child has been killed and waited for. Failing earlier would leave it
    // running and writing to the directory.
    ASSERT_EQ(completed, SAVES_BEFORE_KILL);

    Launch l = started();
    // The first key tells which save was loaded, and the loop below holds the other keys to that
    // same round.
    const int round = l->getData(keys.front());
    // Not an exact match, because the child goes on saving between its fifteenth report and the
    // kill: finding round 17 is fine, while 14 would mean that a completed save was lost.
    EXPECT_GE(round, completed);
    for (ProfileData key : keys) {
        EXPECT_EQ(l->getData(key), round) << mr::profileDataName(key);
    }
}

// The merge runs when three conditions hold together: showICloudMsg is 1, cloudEnabled is
// TURNED_ON and the caller of saveData allows it.
TEST_F(ProfileManagerTest, TheCloudMergeRunsOnlyWhenAllowedAndSwitchedOn) {
    struct Case {
        int showICloudMsg;
        int cloudEnabled;
        bool shouldMerge;
        bool merges;
    };
    // The first row meets all the conditions and the others break one each. Never having chosen
    // counts as no, just like switched off.
    const std::vector<Case> cases = {
        {1, ProfileManager::TURNED_ON, true, true},
        {0, ProfileManager::TURNED_ON, true, false},
        {1, ProfileManager::TURNED_OFF, true, false},
        {1, ProfileManager::NEVER_SETTED, true, false},
        {1, ProfileManager::TURNED_ON, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.showICloudMsg) + " " + std::to_string(c.cloudEnabled) +
                     (c.shouldMerge ? " merge" : " no merge"));
        mr::test::TempDir caseDir;
        Launch l = launch(caseDir.path());
        l->initProfileData();
        int merges = 0;
        // Stands in for the cloud merge: it counts its calls, looks at the store as it finds it
        // and changes a key, as a merge that takes over a cloud value would.
        l->setCloudMerge([&, p = l.profile, store = &l.game->settings()] {
            ++merges;
            // The marked keys are in the store before the merge runs.
            EXPECT_EQ(store->get("bananaCurrent"), 10);
            p->setData(ProfileData::bananaCurrent, 999, false);
        });
        l->setData(ProfileData::showICloudMsg, c.showICloudMsg);
        l->setData(ProfileData::cloudEnabled, c.cloudEnabled);
        l->setData(ProfileData::bananaCurrent, 10);
        // The disk must hold 10 after this call even when the merge has put 999 into memory: what
        // the merge changes is not part of the save that started it.
        l->saveData(c.shouldMerge);
        EXPECT_EQ(merges, c.merges ? 1 : 0);
        // What the merge changed is marked and reaches the store at the next save.
        EXPECT_EQ(stored(caseDir.path()).at("bananaCurrent"), 10);
        // The mark survives because the save clears its marks before the merge runs. Clearing them
        // afterwards would lose the merged value.
        EXPECT_EQ(l->isChanged(ProfileData::bananaCurrent), c.merges);
        // Without a hook the second save cannot merge again, so it shows purely that the marked
        // 999 reaches the disk. Where no merge ran, the value stays 10.
        l->setCloudMerge(nullptr);
        l->saveData(c.shouldMerge);
        EXPECT_EQ(stored(caseDir.path()).at("bananaCurrent"), c.merges ? 999 : 10);
    }
}

namespace {

class FakeLegacyImport : public LegacySaveImport {
  public:
    FakeLegacyImport(std::string state, std::vector<std::string>& journal)
        : state_(std::move(state)), journal_(journal) {}
    std::string loadData() override {
        journal_.push_back("load");
        return state_;
    }
    // One exact state means success; with another text the manager must not ask for the copy.
    bool dataLoadedOK() const override { return state_ == "LDS_DataLoadedOK"; }
    // Writes through the manager like a real import: two keys without events, and one mission
    // status that goes to the settings store rather than into a profile key.
    void copyAllDataToNewData(ProfileManager& profile) override {
        journal_.push_back("copy");
        profile.setData(ProfileData::bananaCurrent, 321, false);
        profile.setData(ProfileData::hat3, 2, false);
        profile.writeMissionStatus(Missions::ReachMetersA, 2);
    }

  private:
    std::string state_;
    // A reference, because the manager gets the importer from a factory and the test has no other
    // way to see what it did. The journal must outlive the importer.
    std::vector<std::string>& journal_;
};

}  // namespace

// Follows an import from the old save into the new file, then starts again with the same importer
// to show that it is no longer asked.
TEST_F(ProfileManagerTest, TheLegacyImportRunsOnceAndItsValuesAreSaved) {
    std::vector<std::string> journal;
    // Returns a factory, so "create" is noted when the manager calls it and not when the hook is
    // set. The state is copied into the inner lambda, since the parameter is gone by then.
    auto hook = [&journal](std::string state) {
        return [&journal, state] {
            journal.push_back("create");
            return std::make_unique<FakeLegacyImport>(state, journal);
        };
    };
    {
        Launch l = launch();
        l->setLegacyImport(hook("LDS_DataLoadedOK"));
        int events = 0;
        l->registerEvent(ProfileData::bananaCurrent, [&](ProfileData, int, int) { ++events; });
        // The first hook reads the statuses at start-up; the second, left empty here, would write
        // them at a save.
        l->setMissionStatusHooks({[&](const SettingsStore& store) {
                                      // Statuses the import wrote are there to be read.
                                      journal.push_back("missions " +
                                                        std::to_string(store.get("ReachMetersA")));
                                  },
                                  nullptr});
        l->initProfileData();
        // The missions are read last. If they were read before the copy, the hook would not see
        // the 2 that the import wrote for ReachMetersA.
        EXPECT_EQ(journal, (std::vector<std::string>{"create", "load", "copy", "missions 2"}));
        EXPECT_TRUE(l.game->log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_DataLoadedOK"));
        // The handler was registered before initialisation and still heard nothing, because the
        // import stores its values quietly.
        EXPECT_EQ(events, 0);
        EXPECT_EQ(l->getData(ProfileData::bananaCurrent), 321);
        // Imported values are marked like other changes, and so is the flag that records the
        // attempt; without the marks the save below would leave them out.
        for (ProfileData key : {ProfileData::bananaCurrent, ProfileData::hat3,
                                ProfileData::readDataFromOldFileOnlyOnce}) {
            EXPECT_TRUE(l->isChanged(key)) << mr::profileDataName(key);
        }
        EXPECT_EQ(l->getData(ProfileData::readDataFromOldFileOnlyOnce), 1);
        l->saveData();
    }
    // Exactly these four entries: the three marked keys and the mission status, with no defaults
    // among them.
    EXPECT_EQ(stored(), (SettingsStore::Values{{"bananaCurrent", 321},
                                               {"hat3", 2},
                                               {"readDataFromOldFileOnlyOnce", 1},
                                               {"ReachMetersA", 2}}));
    journal.clear();
    Launch l = launch();
    l->setLegacyImport(hook("LDS_DataLoadedOK"));
    l->initProfileData();
    // Not even "create" is there: the stored flag is checked before the factory is called, so
    // later launches do not touch the old save.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(l->getData(ProfileData::bananaCurrent), 321);
    EXPECT_EQ(l->readMissionStatus(Missions::ReachMetersA), 2);
}

// The flag records that an import was tried, not that it worked. A player without an old save
// would otherwise go through the attempt at each start.
TEST_F(ProfileManagerTest, AFailedLegacyImportCopiesNothingButIsNotTriedAgain) {
    std::vector<std::string> journal;
    Launch l = launch();
    l->setLegacyImport([&journal] {
        journal.push_back("create");
        return std::make_unique<FakeLegacyImport>("LDS_FileNotFound", journal);
    });
    l->initProfileData();
    // No "copy" after "load": the manager asks dataLoadedOK in between and leaves the profile
    // alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "load"}));
    EXPECT_TRUE(l.game->log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_FileNotFound"));
    // A save right after start-up writes only what start-up itself marked.
    l->saveData(true);
    EXPECT_EQ(stored(), (SettingsStore::Values{{"readDataFromOldFileOnlyOnce", 1}}));
}

// With no factory set the flag stays 0 and unmarked, so a later launch that does have an importer
// can still bring the old save over.
TEST_F(ProfileManagerTest, WithoutAnImporterTheImportStaysPending) {
    Launch l = started();
    EXPECT_EQ(l->getData(ProfileData::readDataFromOldFileOnlyOnce), 0);
    EXPECT_FALSE(l->isChanged(ProfileData::readDataFromOldFileOnlyOnce));
    EXPECT_FALSE(l.game->log().contains("ATTEMPTING TO DATA FROM OLD FILE"));
}

// Statuses share the settings file with the profile keys but are read and written by their owner
// through two hooks. The test checks when these run within initialisation and saving.
TEST_F(ProfileManagerTest, MissionStatusesAreLoadedAtStartAndSavedBeforeTheFlush) {
    {
        Launch l = started();
        l->writeMissionStatus(Missions::CollectBananasA, 2);
        l->writeMissionStatus(Missions::CumulativeMission31, 1);
        l->saveData();
    }
    std::vector<std::string> journal;
    Launch l = launch();
    // The -1 passed as default tells a status that was never stored from a stored 0.
    l->setMissionStatusHooks({[&](const SettingsStore& store) {
                                  journal.push_back(
                                      "load " + std::to_string(store.get("CollectBananasA", -1)) +
                                      " " + std::to_string(store.get("CumulativeMission31", -1)) +
                                      " " + std::to_string(store.get("ReachMetersA", -1)));
                              },
                              [&](SettingsStore& store) {
                                  journal.push_back("save");
                                  // Written from inside the hook and found on disk after the same
                                  // save, which proves that the hook runs before the flush.
                                  store.set("ReachMetersA", 1);
                              }});
    l->initProfileData();
    // One entry and no "save": initialisation runs the load hook once and does not write statuses
    // back.
    EXPECT_EQ(journal, (std::vector<std::string>{"load 2 1 -1"}));
    EXPECT_EQ(l->readMissionStatus(Missions::CollectBananasA), 2);
    // A status that was never stored is reported as missing rather than as 0, so the caller can
    // keep its own starting value.
    EXPECT_EQ(l->readMissionStatus(Missions::ReachMetersA), std::nullopt);
    l->saveData(false);
    EXPECT_EQ(journal.back(), "save");
    EXPECT_EQ(stored().at("ReachMetersA"), 1);  // flushed with the save
}

// A reset clears what is stored and leaves the running profile as it is; the defaults return with
// the next launch.
TEST_F(ProfileManagerTest, ResetDataDeletesProfileKeysAndMissionStatuses) {
    {
        Launch l = started();
        l->setData(ProfileData::bananaCurrent, 80);
        l->writeMissionStatus(Missions::AccessCaveA, 2);
        l->saveData();
        // Makes sure that both kinds of entry are on disk first, since an empty file at the end
        // would otherwise prove nothing.
        ASSERT_EQ(stored().size(), 2u);
        l->resetData();
        EXPECT_EQ(l->getData(ProfileData::bananaCurrent), 80);  // memory is untouched
        // The earlier save cleared the marks and resetData sets none for bananaCurrent, so the 80
        // still in memory is not written back over the deletion.
        l->saveData();
    }
    EXPECT_TRUE(stored().empty());
    Launch l = started();
    EXPECT_EQ(l->getData(ProfileData::bananaCurrent), 0);
    EXPECT_EQ(l->readMissionStatus(Missions::AccessCaveA), std::nullopt);
}

// Numbers outside the enum can come from a cast. They must be refused before they are used as an
// index, with a log line and no other effect.
TEST_F(ProfileManagerTest, KeysAndMissionsOutsideTheirRangesAreRefusedWithALogLine) {
    Launch l = started();
    // 256 equals MAX and is the first number past the last key, 255; the -1 used below tests the
    // other end.
    const auto bad = static_cast<ProfileData>(256);
    // Drops the lines logged during start-up, so that the count of 3 covers the refused get, set
    // and add alone.
    l.game->log().clearCaptured();
    EXPECT_EQ(l->getData(bad), 0);
    l->setData(bad, 4);
    l->addData(static_cast<ProfileData>(-1), 4);
    EXPECT_EQ(l.game->log().captured().size(), 3u);
    // Asked after the lines have been counted, so that it cannot affect the number.
    EXPECT_FALSE(l->isChanged(bad));
    l->writeMissionStatus(static_cast<Missions>(176), 2);
    EXPECT_TRUE(l.game->log().contains("unknown mission 176"));
    // Confirms that the refused writes left nothing behind: no key was marked and no status was
    // put into the store.
    l->saveData();
    EXPECT_TRUE(stored().empty());
}

// The other tests add the component in code. Here it is built by its type name, as scene content
// would do it.
TEST_F(ProfileManagerTest, ContentCanPlaceTheManagerOnTheScene) {
    // Does not use launch(), which would already put a ProfileManager on the scene and hide
    // whether the factory made one.
    Game game(platform, mr::GameOptions{1, {}, mr::test::contentDir(), false, false},
              mr::marimboAssembly());
    auto& object = game.scene().createObject("Managers");
    EXPECT_EQ(game.factory().build(object, {{"type", "ProfileManager"}}), "");
    ProfileManager* profile = ProfileManager::Instance(game);
    ASSERT_NE(profile, nullptr);
    // The instance found through the game must be the very component that sits on the object, not
    // a second one.
    EXPECT_EQ(object.getComponent<ProfileManager>(), profile);
}
