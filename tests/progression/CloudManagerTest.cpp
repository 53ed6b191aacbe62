// The cloud save merge on real games: devices with their own data directories that share
// one cloud folder, signed in through the local saved-games client, driven frame by frame
// by the run loop in the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/IPopupPresenter.h"
#include "game/progression/CloudManager.h"
#include "game/progression/HatManager.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/NrbfDictionary.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalSavedGames.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using K = ProfileData;
using Pairs = std::map<std::int32_t, std::int32_t>;

// A third state, NEVER_SETTED, exists beside these two, so OFF means the player refused sync and
// not that nothing was chosen yet.
constexpr int ON = ProfileManager::TURNED_ON;
constexpr int OFF = ProfileManager::TURNED_OFF;

// Answers the yes/no question with `answer`, or keeps it open when there is none.
class Popups final : public IPopupPresenter {
  public:
    void showYesNo(const std::string& textKey, std::function<void(bool)> reply) override {
        // Recorded before the answer is looked at, so a question left open still counts as asked.
        // The reply runs inside this call; with no answer set the callback is dropped, and setting
        // `answer` later does not answer the earlier question.
        asked.push_back(textKey);
        if (answer) {
            reply(*answer);
        }
    }
    std::optional<bool> answer;
    std::vector<std::string> asked;
};

// The client stores a snapshot named MRSave as that name plus ".snapshot". The name here has to
// match, or the tests would prepare and check a file the game does not use.
std::filesystem::path snapshotFile(const std::filesystem::path& cloud) {
    return cloud / "MRSave.snapshot";
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Stands in for an upload by another device. It runs before a game has used the folder, so it
// creates the folder itself, and in table tests it replaces what the previous row's device
// uploaded.
void writeSnapshot(const std::filesystem::path& cloud, const Pairs& pairs) {
    std::filesystem::create_directories(cloud);
    std::vector<NrbfPair> list(pairs.begin(), pairs.end());
    const std::vector<std::uint8_t> bytes = NrbfDictionary::fromPairs(list).write();
    test::writeFile(snapshotFile(cloud), std::string(bytes.begin(), bytes.end()));
}

// Does not check that decoding worked. Callers that need the reason look at ok() first; the others
// rely on at() throwing for a key that is not there, which fails the test.
NrbfReadResult readSnapshot(const std::filesystem::path& cloud) {
    return NrbfDictionary::read(bytesOf(test::readFile(snapshotFile(cloud))));
}

// A map loses the order of the pairs and would hide a repeated key, so this suits lookups by key.
// The round-trip test reads the pair list directly because order matters there.
Pairs pairsOf(const NrbfReadResult& read) {
    return Pairs(read.pairs.begin(), read.pairs.end());
}

// What a fresh profile uploads: every key at its default.
Pairs defaultSnapshot() {
    // Holds profile keys only, each keyed by its enum position. Mission keys are absent, so a test
    // that wants a mission in the snapshot must add it through missionKey.
    Pairs p;
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        p[i] = profileDataDefault(static_cast<ProfileData>(i));
    }
    return p;
}

std::int32_t num(ProfileData k) {
    return static_cast<std::int32_t>(k);
}
// Missions share one integer key space with the profile keys, so the mission number alone must not
// be used as a key: it could name a profile value instead.
std::int32_t missionKey(Missions m) {
    return CloudManager::missionKey(static_cast<int>(m));
}

// One device: its own data directory, the shared cloud folder named in its config file,
// and the managers of the main scene that the merge reads and writes.
class Device {
  public:
    // The config file is written before the game is built, so the cloud folder is already named
    // when the saved-games client is added.
    Device(const std::filesystem::path& dataDir, const std::filesystem::path& cloudFolder) {
        std::filesystem::create_directories(dataDir);
        test::writeFile(dataDir / "config.json",
                        "{\"cloudFolder\": \"" + cloudFolder.string() + "\"}");
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        o.contentDir = test::contentDir();
        o.dataDir = dataDir;
        game = std::make_unique<Game>(platform, o, marimboAssembly());
        // Switched on before the managers are added so that their messages are captured too;
        // logCount depends on it.
        game->log().setCapture(true);
        managers = &game->scene().createObject("Managers");
        // Kept inactive while the components are added. This leaves a gap between construction and
        // start() in which a test can seed settings and register popups before the profile is
        // loaded.
        managers->setActive(false);
        managers->addComponent<GameStats>(*game);
        profile = &managers->addComponent<ProfileManager>(*game);
        missions = &managers->addComponent<MissionManager>(*game);
        shop = &managers->addComponent<ShopManager>(*game);
        managers->addComponent<HatManager>(*game);
        managers->addComponent<ParachuteManager>(*game);
        managers->addComponent<RewardManager>(*game);
        logic = &managers->addComponent<GameLogic>(*game);
        saved = &managers->addComponent<LocalSavedGames>(*game);
        cloud = &managers->addComponent<CloudManager>(*game);
        wireGameParts(*game);
    }
    // The body of a destructor runs before the members are destroyed, so the game is still there
    // to be told. A device that never got popups has nothing to take back.
    ~Device() {
        if (popupsRegistered) {
            game->unregisterInstance<IPopupPresenter>(&popups);
        }
    }

    // A value already in the device's settings store when the game starts.
    void seed(ProfileData k, int v) { game->settings().set(profileDataName(k), v); }
    // Must come before start(), as the stored values are read when the scene starts. Status 2
    // reads back as finished and 1 as not resolved.
    void seedMission(Missions m, int status) { game->settings().set(missionName(m), status); }
    // May also be called on a running device, which is how a presenter that turns up late is
    // tested.
    void withPopups(std::optional<bool> answer) {
        popups.answer = answer;
        game->registerInstance<IPopupPresenter>(&popups);
        popupsRegistered = true;
    }
    // The scene starts: the run loop loads the profile and enters the main menu.
    void start() {
        managers->setActive(true);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame();
        }
    }
    // Sign-in, the snapshot's load and the main-menu step, each a frame after the other.
    void signIn() {
        saved->login();
        frames(4);
    }
    // Reads the running profile, not the settings store. Tests that want to know whether a value
    // was saved ask settings() instead.
    int key(ProfileData k) const { return profile->getData(k); }
    // Dereferences the lookup without a check, so the mission has to be one that the manager
    // holds.
    Mission& mission(Missions m) const { return *missions->findMission(m); }
    // Compares whole lines, so a captured line with any extra text is not counted. Expecting 0
    // therefore only means something if the text is exactly the one the game logs.
    int logCount(const std::string& line) const {
        const auto& lines = game->log().captured();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    Popups popups;  // outlives the game
    bool popupsRegistered = false;
    // Declared before the game and so destroyed after it, since the game is built on this
    // platform.
    engine::HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    // This and the pointers below refer to objects in the game's scene and are usable only while
    // `game` lives.
    engine::SceneObject* managers = nullptr;
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
    ShopManager* shop = nullptr;
    GameLogic* logic = nullptr;
    LocalSavedGames* saved = nullptr;
    CloudManager* cloud = nullptr;
};

// Each test gets a new fixture and with it an empty root. Devices within one test share the cloud
// folder, so a loop over rows must rewrite the snapshot before it makes the next device.
class CloudMerge : public ::testing::Test {
  protected:
    std::filesystem::path cloudDir() const { return root.path() / "cloud-sync"; }
    // A device of its own: a data directory no other device has used.
    std::unique_ptr<Device> device(const std::string& name) {
        // The counter keeps settings apart even when a name is reused: two calls with "synced"
        // give synced-1 and synced-2, so the second device does not load the first one's profile.
        return std::make_unique<Device>(root.path() / (name + "-" + std::to_string(++_devices)),
                                        cloudDir());
    }
    // A device whose player has synced before: the question was asked, sync is on.
    std::unique_ptr<Device> syncedDevice(const std::map<ProfileData, int>& local) {
        // Started but not signed in, so the caller decides when the merge happens. The local
        // values are seeded last and could override the two sync keys.
        auto d = device("synced");
        d->seed(K::showICloudMsg, 1);
        d->seed(K::cloudEnabled, ON);
        for (const auto& [k, v] : local) {
            d->seed(k, v);
        }
        d->withPopups(true);
        d->start();
        return d;
    }

    test::TempDir root;

  private:
    int _devices = 0;
};

// With no file in the folder the load still succeeds but brings no data. There is no other side to
// choose from, so sync is turned on and the upload happens without a question.
TEST_F(CloudMerge, FirstSignInWithoutSnapshotUploadsEverythingAndAsksNothing) {
    auto d = device("first");
    d->seed(K::bananaCurrent, 1234);
    d->seed(K::bestDistance, 777);
    d->seedMission(Missions::CollectBananasA, 2);
    d->withPopups(true);
    d->start();
    d->signIn();
    // The extra frames give a repeated question or a second upload time to show up; the counts
    // below must still be 0 and 1.
    d->frames(10);

    EXPECT_TRUE(d->popups.asked.empty());
    EXPECT_EQ(d->key(K::showICloudMsg), 1);
    EXPECT_EQ(d->key(K::cloudEnabled), ON);
    EXPECT_EQ(d->saved->finishedCloudLoads(), 1);
    EXPECT_EQ(d->logCount("saveSnapshotSucceededEvent"), 1);
    EXPECT_FALSE(d->cloud->shouldMerge);

    const NrbfReadResult read = readSnapshot(cloudDir());
    ASSERT_TRUE(read.ok()) << read.error;
    const Pairs cloud = pairsOf(read);
    // The size shows that untouched keys are uploaded as well, and that no mission key collides
    // with a profile key, since a collision would make the map smaller.
    EXPECT_EQ(cloud.size(),
              static_cast<std::size_t>(PROFILE_DATA_COUNT + d->missions->getMissionsCount()));
    EXPECT_EQ(cloud.at(num(K::bananaCurrent)), 1234);
    EXPECT_EQ(cloud.at(num(K::bestDistance)), 777);
    // Not seeded, so 5 is the default of this key. A mission that was not seeded goes up as 0 in
    // the same way.
    EXPECT_EQ(cloud.at(num(K::goldenHeartAcquired)), 5);
    EXPECT_EQ(cloud.at(missionKey(Missions::CollectBananasA)), 2);
    EXPECT_EQ(cloud.at(missionKey(Missions::ReachMetersA)), 0);
    EXPECT_NE(test::readFile(cloudDir() / "MRSave.json").find("Marimbo main save"),
              std::string::npos);
}

// The other device's progress, as its profile holds it.
const std::map<ProfileData, int> kRichPlayer = {
    {K::bananaTotal, 5000},
    {K::bananaCurrent, 800},
    {K::hat1, 1},
    {K::hat3, 2},
    {K::parachute5, 2},
    {K::magnetPowerup, 3},
    {K::oneUpUtil, 2},
    {K::goldenHeartAcquired, 12},
    {K::goldenHeartUsed, 3},
    {K::bestDistance, 4321},
    {K::distanceTotal, 99999},
    {K::timesPlayed, 40},
    {K::completedMissionsSinceReward, 2},
    {K::receivedRewards, 4},
    {K::currentRewardIndex, 5},
    {K::cumulativeMissionCounter1, 17},
    {K::scoreMultiplier, 4},
    {K::isMagnetNew, 1},
};

TEST_F(CloudMerge, AFreshDeviceAsksOnceAndYesTakesTheRicherCloudSide) {
    {
        // The inner block destroys the phone before the tablet exists. Only the cloud folder
        // carries progress from one to the other.
        auto first = device("phone");
        for (const auto& [k, v] : kRichPlayer) {
            first->seed(k, v);
        }
        first->seedMission(Missions::CollectBananasA, 2);
        first->seedMission(Missions::ReachMetersA, 1);
        first->start();
        first->signIn();
        // A precondition for the rest: the key is set once the first sync is done, so without it
        // the tablet would find no snapshot to be asked about.
        ASSERT_EQ(first->key(K::showICloudMsg), 1);
    }

    auto tablet = device("tablet");
    tablet->withPopups(true);
    tablet->start();
    tablet->signIn();
    // Many frames more than the merge needs, so that a question asked again on a later frame would
    // appear in `asked`.
    tablet->frames(20);

    EXPECT_EQ(tablet->popups.asked, std::vector<std::string>{"icloud_sync_alert"});
    EXPECT_EQ(tablet->key(K::cloudEnabled), ON);
    EXPECT_EQ(tablet->key(K::tutorialEnabled), OFF);
    EXPECT_EQ(tablet->key(K::showICloudMsg), 1);
    // The seeded keys fall under different merge rules, among them the banana block, the heart
    // pair, highest values and the reward block. A fresh device has to lose under each of them.
    for (const auto& [k, v] : kRichPlayer) {
        SCOPED_TRACE(std::string(profileDataName(k)));
        EXPECT_EQ(tablet->key(k), v);
        // Saved after the answer.
        EXPECT_EQ(tablet->game->settings().get(profileDataName(k)), v);
    }
    // 12 hearts acquired minus 3 used leaves 9, so the shop works from the merged pair.
    EXPECT_EQ(tablet->shop->currentHearts(), 9);
    EXPECT_TRUE(tablet->mission(Missions::CollectBananasA).isFinnished());
    EXPECT_TRUE(tablet->mission(Missions::ReachMetersA).isNotResolved());
    // Hat 3 has status 2, which means worn, while hat 1 has status 1 and is only owned. The shop
    // must point at the worn one after the merge, not at what was worn before it.
    ASSERT_NE(tablet->shop->equippedHat(), nullptr);
    EXPECT_EQ(tablet->shop->equippedHat()->profileIndex, K::hat3);
    ASSERT_NE(tablet->shop->equippedParachute(), nullptr);
    EXPECT_EQ(tablet->shop->equippedParachute()->profileIndex, K::parachute5);

    // The merged copy went back up.
    const Pairs cloud = pairsOf(readSnapshot(cloudDir()));
    EXPECT_EQ(cloud.at(num(K::bananaCurrent)), 800);
    EXPECT_EQ(cloud.at(missionKey(Missions::CollectBananasA)), 2);
}

TEST_F(CloudMerge, NoKeepsSyncOffTakesNothingAndIsNeverAskedAgain) {
    // The cloud is clearly richer than a fresh device, so a merge that ran in spite of the refusal
    // would change bananaCurrent from 0 to 800.
    Pairs cloud = defaultSnapshot();
    cloud[num(K::bananaTotal)] = 5000;
    cloud[num(K::bananaCurrent)] = 800;
    writeSnapshot(cloudDir(), cloud);

    auto d = device("tablet");
    d->withPopups(false);
    d->start();
    d->signIn();
    d->frames(10);
    // The argument allows a merge on this save. After a refusal it must still not start one.
    d->profile->saveData(true);

    EXPECT_EQ(d->popups.asked.size(), 1u);
    EXPECT_EQ(d->key(K::cloudEnabled), OFF);
    EXPECT_EQ(d->key(K::showICloudMsg), 1);
    EXPECT_EQ(d->key(K::bananaCurrent), 0);
    // The log line shows that no merge was begun at all, which the unchanged balance alone would
    // not prove.
    EXPECT_EQ(d->logCount("MERGING WITH ICLOUD -----------------------------------"), 0);
    // Read from the store, so the refusal also holds for the next start of the game.
    EXPECT_EQ(d->game->settings().get("cloudEnabled"), OFF);
}

TEST_F(CloudMerge, WithoutAPopupPresenterTheQuestionWaitsAndChangesNothing) {
    Pairs cloud = defaultSnapshot();
    cloud[num(K::bananaTotal)] = 5000;
    cloud[num(K::bananaCurrent)] = 800;
    writeSnapshot(cloudDir(), cloud);

    auto d = device("tablet");
    d->start();
    d->signIn();
    d->frames(10);
    // Logged once although more than ten frames have passed: the question is retried without
    // repeating the message.
    EXPECT_EQ(d->logCount("No popup presenter on scene: the cloud sync question waits"), 1);
    // An unanswered question must not be marked as asked, or the player would never see it. The
    // merge request stays set for the same reason.
    EXPECT_EQ(d->key(K::showICloudMsg), 0);
    EXPECT_EQ(d->key(K::bananaCurrent), 0);
    EXPECT_TRUE(d->cloud->shouldMerge);

    // The presenter arrives while the game is running. The waiting request picks it up without
    // another sign-in or load, and the cloud balance of 800 is taken.
    d->withPopups(true);
    d->frames(2);
    EXPECT_EQ(d->popups.asked.size(), 1u);
    EXPECT_EQ(d->key(K::bananaCurrent), 800);
}

// The side with the higher bananaTotal wins the whole block. With equal totals the lower balance
// wins, since it means more was spent: 5000 - 800 = 4200 spent beats 5000 - 1200 = 3800. If both
// are equal the local side stays. Items go with the bananas, so nobody gets back what they paid
// for items they keep.
TEST_F(CloudMerge, BananasAndItemsGoToTheSideThatEarnedMoreOrSpentMore) {
    struct Row {
        const char* name;
        int localTotal, localCurrent;
        int cloudTotal, cloudCurrent;
        bool cloudWins;
    };
    const Row rows[] = {
        {"equal earnings, the cloud spent more", 5000, 1200, 5000, 800, true},
        {"equal earnings, this device spent more", 5000, 800, 5000, 1200, false},
        {"equal earnings, equal balance", 5000, 1000, 5000, 1000, false},
        {"the cloud earned more", 5000, 1200, 6000, 3000, true},
        {"this device earned more", 6000, 3000, 5000, 800, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The winner owns the worn hat 1, a magnet upgrade and a worn parachute 3; the
        // loser owns none of them (and no parachute is worn in a snapshot that lost).
        auto items = [](bool winner) {
            return std::map<ProfileData, int>{{K::hat1, winner ? Item::EQUIPPED : 0},
                                              {K::magnetPowerup, winner ? 3 : 0},
                                              {K::parachute3, winner ? Item::EQUIPPED : 0}};
        };
        // Starts again from the defaults for each row, because the previous row's device has
        // uploaded its merged copy to this same folder.
        Pairs cloud = defaultSnapshot();
        cloud[num(K::bananaTotal)] = row.cloudTotal;
        cloud[num(K::bananaCurrent)] = row.cloudCurrent;
        for (const auto& [k, v] : items(row.cloudWins)) {
            cloud[num(k)] = v;
        }
        writeSnapshot(cloudDir(), cloud);
        // The negation gives the items to exactly one side. If both had them, the test could not
        // tell whose copy was taken.
        std::map<ProfileData, int> local = items(!row.cloudWins);
        local[K::bananaTotal] = row.localTotal;
        local[K::bananaCurrent] = row.localCurrent;
        auto d = syncedDevice(local);
        d->signIn();

        const Pairs after = pairsOf(readSnapshot(cloudDir()));
        // Whoever wins, the winner's items are expected on both sides with the winner's own
        // bananas. In the first row that is 5000 and 800; the loser's higher balance of 1200 is
        // not kept.
        std::map<ProfileData, int> expected = items(true);
        expected[K::bananaTotal] = row.cloudWins ? row.cloudTotal : row.localTotal;
        expected[K::bananaCurrent] = row.cloudWins ? row.cloudCurrent : row.localCurrent;
        for (const auto& [k, v] : expected) {
            SCOPED_TRACE(std::string(profileDataName(k)));
            EXPECT_EQ(d->key(k), v);
            EXPECT_EQ(after.at(num(k)), v);
        }
        // The shop keeps its own idea of what is worn, so it is checked apart from the profile
        // keys. ASSERT stops the test before a null pointer is used.
        ASSERT_NE(d->shop->equippedHat(), nullptr);
        EXPECT_EQ(d->shop->equippedHat()->profileIndex, K::hat1);
        ASSERT_NE(d->shop->equippedParachute(), nullptr);
        EXPECT_EQ(d->shop->equippedParachute()->profileIndex, K::parachute3);
    }
}

TEST_F(CloudMerge, TakingACopyWithoutAWornParachutePutsOnTheDefaultOnBothSides) {
    Pairs cloud = defaultSnapshot();  // every parachute not owned
    cloud[num(K::bananaTotal)] = 9000;
    cloud[num(K::bananaCurrent)] = 10;
    writeSnapshot(cloudDir(), cloud);
    // The device wears parachute 3, but the cloud's total of 9000 wins the block and marks that
    // parachute as not owned. Copying the keys alone would leave the player with none.
    auto d = syncedDevice({{K::parachute3, Item::EQUIPPED}});
    d->signIn();

    ASSERT_NE(d->shop->equippedParachute(), nullptr);
    // The test does not name the default. It only requires that something other than parachute 3
    // is worn and that its profile key says so.
    const ProfileData worn = d->shop->equippedParachute()->profileIndex;
    EXPECT_NE(worn, K::parachute3);
    EXPECT_EQ(d->key(worn), Item::EQUIPPED);
    const Pairs after = pairsOf(readSnapshot(cloudDir()));
    // Relies on the parachute keys being consecutive from 1 to 17. Comparing all of them shows
    // that the default was also put on in the uploaded copy, not just on this device.
    for (int i = num(K::parachute1); i <= num(K::parachute17); ++i) {
        SCOPED_TRACE(std::string(profileDataName(static_cast<ProfileData>(i))));
        EXPECT_EQ(after.at(i), d->key(static_cast<ProfileData>(i)));
    }
}

// The side that acquired more wins, with more used as the tie-break, and both numbers come from
// that side. For cloud 12/0 against local 10/9 the result is 12/0, so 12 hearts. Taking the higher
// of each number would give 12/9 and leave only 3.
TEST_F(CloudMerge, GoldenHeartsMergeAsAPair) {
    struct Row {
        const char* name;
        std::optional<std::pair<int, int>> cloud;  // acquired, used; none: missing
        std::pair<int, int> local;
        std::pair<int, int> expected;
    };
    const Row rows[] = {
        {"cloud spent more of the same", std::pair{10, 9}, {10, 6}, {10, 9}},
        {"local spent more of the same", std::pair{10, 6}, {10, 9}, {10, 9}},
        {"equal pairs", std::pair{10, 6}, {10, 6}, {10, 6}},
        {"cloud acquired more", std::pair{12, 0}, {10, 9}, {12, 0}},
        {"cloud acquired fewer", std::pair{8, 1}, {10, 9}, {10, 9}},
        {"missing in the snapshot", std::nullopt, {5, 2}, {5, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pairs cloud = defaultSnapshot();
        // The defaults contain both heart keys, so they are removed first and put back only for
        // rows that have a cloud pair. Otherwise the missing case would in fact compare against
        // the default.
        cloud.erase(num(K::goldenHeartAcquired));
        cloud.erase(num(K::goldenHeartUsed));
        if (row.cloud) {
            cloud[num(K::goldenHeartAcquired)] = row.cloud->first;
            cloud[num(K::goldenHeartUsed)] = row.cloud->second;
        }
        writeSnapshot(cloudDir(), cloud);
        auto d = syncedDevice(
            {{K::goldenHeartAcquired, row.local.first}, {K::goldenHeartUsed, row.local.second}});
        d->signIn();

        const Pairs after = pairsOf(readSnapshot(cloudDir()));
        EXPECT_EQ(d->key(K::goldenHeartAcquired), row.expected.first);
        EXPECT_EQ(d->key(K::goldenHeartUsed), row.expected.second);
        EXPECT_EQ(after.at(num(K::goldenHeartAcquired)), row.expected.first);
        EXPECT_EQ(after.at(num(K::goldenHeartUsed)), row.expected.second);
        // The shop derives its count from the pair: 10 acquired and 9 used leaves 1.
        EXPECT_EQ(d->shop->currentHearts(), row.expected.first - row.expected.second);
    }
}

// Statuses run from 0 to 2 and the higher one wins. A cloud value of 7 is outside that range, so
// it does not count as higher: the local 0 stays and replaces the 7 in the snapshot.
TEST_F(CloudMerge, TheHigherMissionStatusEndsOnBothSides) {
    struct Row {
        int local;
        std::optional<int> cloud;
        int expected;
    };
    const Row rows[] = {
        {2, 0, 2}, {0, 2, 2}, {1, 2, 2},
        {2, 1, 2}, {0, 1, 1}, {1, std::nullopt, 1},  // missing in the snapshot
        {0, 7, 0},                                   // no status at all: the snapshot is corrected
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.local) + " / " +
                     (row.cloud ? std::to_string(*row.cloud) : "-"));
        // The defaults hold no mission keys, so the row without a cloud status needs no erase.
        Pairs cloud = defaultSnapshot();
        if (row.cloud) {
            cloud[missionKey(Missions::FlowerJumpsA)] = *row.cloud;
        }
        writeSnapshot(cloudDir(), cloud);
        // syncedDevice cannot be used here because it has already started the scene, and the
        // mission has to be seeded before that.
        auto d = device("synced");
        d->seed(K::showICloudMsg, 1);
        d->seed(K::cloudEnabled, ON);
        d->seedMission(Missions::FlowerJumpsA, row.local);
        d->start();
        d->signIn();

        EXPECT_EQ(static_cast<int>(d->mission(Missions::FlowerJumpsA).getStatus()), row.expected);
        EXPECT_EQ(pairsOf(readSnapshot(cloudDir())).at(missionKey(Missions::FlowerJumpsA)),
                  row.expected);
        // Every mission was marked and written by the main menu's save.
        EXPECT_EQ(d->game->settings().get(missionName(Missions::FlowerJumpsA), -1), row.expected);
        // This mission was neither seeded nor put in the snapshot, yet it is stored. The fallback
        // of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(d->game->settings().get(missionName(Missions::ReachMetersA), -1), 0);
    }
}

// What a missing key costs depends on its role. Without hat5 the cloud's 9000 still beats 100 and
// brings hat2, and only hat5 stays local. Without bananaCurrent the two sides cannot be compared,
// so the entire block stays local: the total remains 100 and hat2 remains 0. The reward count
// decides its block in the same way.
TEST_F(CloudMerge, AKeyMissingFromTheSnapshotIsALocalWin) {
    struct Row {
        const char* name;
        std::vector<std::int32_t> removed;
        std::map<ProfileData, int> cloud;  // over the defaults
        std::map<ProfileData, int> local;
        std::map<ProfileData, int> expected;  // on both sides afterwards
    };
    const Row rows[] = {
        {"highest value",
         {num(K::bestDistance)},
         {},
         {{K::bestDistance, 300}},
         {{K::bestDistance, 300}}},
        {"one item of a block the cloud wins",
         {num(K::hat5)},
         {{K::bananaTotal, 9000}, {K::bananaCurrent, 10}, {K::hat2, 1}},
         {{K::bananaTotal, 100}, {K::hat5, 1}},
         {{K::hat5, 1}, {K::hat2, 1}, {K::bananaTotal, 9000}, {K::bananaCurrent, 10}}},
        {"the balance: the whole block stays local",
         {num(K::bananaCurrent)},
         {{K::bananaTotal, 9000}, {K::hat2, 1}},
         {{K::bananaTotal, 100}, {K::bananaCurrent, 50}},
         {{K::hat2, 0}, {K::bananaTotal, 100}, {K::bananaCurrent, 50}}},
        {"a first-sync flag on the first merge",
         {num(K::caveShowMsg)},
         {{K::birdShowMsg, 1}},
         {{K::caveShowMsg, 1}},
         {{K::caveShowMsg, 1}, {K::birdShowMsg, 1}}},
        {"the reward count: the whole block stays local",
         {num(K::receivedRewards)},
         {{K::completedMissionsSinceReward, 2}, {K::cumulativeMissionCounter3, 40}},
         {{K::receivedRewards, 1}},
         {{K::receivedRewards, 1},
          {K::completedMissionsSinceReward, 0},
          {K::cumulativeMissionCounter3, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pairs cloud = defaultSnapshot();
        // Overrides go in before the removals, so a key named in both would end up missing.
        for (const auto& [k, v] : row.cloud) {
            cloud[num(k)] = v;
        }
        for (std::int32_t k : row.removed) {
            cloud.erase(k);
        }
        writeSnapshot(cloudDir(), cloud);
        auto d = syncedDevice(row.local);
        d->signIn();

        const Pairs after = pairsOf(readSnapshot(cloudDir()));
        for (const auto& [k, v] : row.expected) {
            SCOPED_TRACE(std::string(profileDataName(k)));
            EXPECT_EQ(d->key(k), v);
            // Keys that were taken out of the snapshot must be back after the upload. Checking the
            // count first reports an absent key plainly instead of through an exception from at().
            ASSERT_EQ(after.count(num(k)), 1u);
            EXPECT_EQ(after.at(num(k)), v);
        }
    }
}

// These flags are taken from the cloud once, on the first merge. After that the device decides, or
// a flag cleared here would come back from the cloud at each save.
TEST_F(CloudMerge, FirstSyncFlagsComeFromTheCloudOnlyOnTheFirstMerge) {
    Pairs cloud = defaultSnapshot();
    cloud[num(K::snakeShowMsg)] = 1;
    writeSnapshot(cloudDir(), cloud);
    auto d = syncedDevice({});
    d->signIn();
    EXPECT_EQ(d->key(K::snakeShowMsg), 1);

    // The cloud copy still holds 1 at this point, so the second merge has a real conflict to
    // settle, and the local 0 has to win on both sides.
    d->profile->setData(K::snakeShowMsg, 0);
    d->profile->saveData(true);
    EXPECT_EQ(d->key(K::snakeShowMsg), 0);
    EXPECT_EQ(d->cloud->profileDataCloud().get(num(K::snakeShowMsg)), 0);
}

TEST_F(CloudMerge, ACorruptSnapshotChangesNothing) {
    std::vector<std::uint8_t> real;
    {
        Pairs cloud = defaultSnapshot();
        // Differs from the 5 seeded on the device, so a value taken from a partly decoded file
        // would be noticed.
        cloud[num(K::bananaCurrent)] = 999;
        real = NrbfDictionary::fromPairs({cloud.begin(), cloud.end()}).write();
    }
    // With 256 profile pairs the full file has 1352 + 17 * 255 = 5687 bytes. Keeping 1400 loses
    // most of it, while the last case lacks a single byte, which must be refused just the same.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"not a snapshot", "these are not the bytes of a saved game"},
        {"truncated", std::string(real.begin(), real.begin() + 1400)},
        {"end record missing", std::string(real.begin(), real.end() - 1)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(cloudDir());
        test::writeFile(snapshotFile(cloudDir()), bytes);
        auto d = device("synced");
        d->seed(K::showICloudMsg, 1);
        d->seed(K::cloudEnabled, ON);
        d->seed(K::bananaCurrent, 5);
        d->seed(K::bestDistance, 42);
        d->withPopups(true);
        d->start();
        // Taken after the profile is loaded and before the sign-in. Sync is already on and the
        // question already asked, so the sign-in has no reason to change a key and the whole
        // profile can be compared.
        std::vector<int> before;
        for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
            before.push_back(d->key(static_cast<ProfileData>(i)));
        }
        d->signIn();
        d->frames(5);
        // A merge-allowed save has no copy to merge with: nothing is uploaded over the file.
        d->profile->saveData(true);

        EXPECT_TRUE(d->game->log().contains("the snapshot does not decode"));
        // The failure is reported once, so the load is not retried on the later frames.
        EXPECT_EQ(d->logCount("loadSnapshotFailedEvent: DecodeError"), 1);
        EXPECT_EQ(d->saved->finishedCloudLoads(), 1);
        // Unlike an unanswered question, a failed load drops the merge request: waiting would not
        // produce a copy to merge with.
        EXPECT_FALSE(d->cloud->shouldMerge);
        EXPECT_TRUE(d->popups.asked.empty());
        for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
            EXPECT_EQ(d->key(static_cast<ProfileData>(i)), before[static_cast<std::size_t>(i)])
                << profileDataName(static_cast<ProfileData>(i));
        }
        // The unreadable file is left byte for byte as it was. Even the save that allows a merge
        // must not replace it.
        EXPECT_EQ(test::readFile(snapshotFile(cloudDir())), bytes);
        EXPECT_EQ(d->logCount("MERGING WITH ICLOUD -----------------------------------"), 0);
    }
}

TEST_F(CloudMerge, SignedOutMergesStayInMemoryAndUploadNothing) {
    writeSnapshot(cloudDir(), defaultSnapshot());
    auto d = syncedDevice({});
    // Syncs once so that a cloud copy is in memory. The sign-in may upload its own merged copy, so
    // the file is read only afterwards.
    d->signIn();
    const std::string uploaded = test::readFile(snapshotFile(cloudDir()));

    d->saved->logout();
    d->profile->setData(K::bestScore, 5000);
    d->profile->saveData(true);
    d->frames(2);

    // The merge still runs against the copy in memory, which takes the new score while the file
    // stays as it was.
    EXPECT_EQ(d->cloud->profileDataCloud().get(num(K::bestScore)), 5000);
    EXPECT_EQ(test::readFile(snapshotFile(cloudDir())), uploaded);
    // An upload tried while signed out would come back as a failure a frame later. Its absence
    // shows that none was attempted.
    EXPECT_FALSE(d->game->log().contains("saveSnapshotFailedEvent"));
    EXPECT_EQ(d->key(K::avoidStartSignIn), 1);
}

TEST_F(CloudMerge, TheGamesRealSnapshotRoundTripsThroughWriterAndReader) {
    auto d = device("phone");
    // Every key a different value, negatives included; the sign-in state as it must be.
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        // Neighbouring keys land far apart, so a shifted or swapped pair is noticed: keys 0, 1 and
        // 2 get -10000, -2081 and 5838. The range is -10000 to 10010 and no value repeats within
        // the 256 keys.
        d->seed(static_cast<ProfileData>(i), (i * 7919) % 20011 - 10000);
    }
    // The pattern would put meaningless numbers in these three. Sync has to be on for the upload,
    // and with an empty folder the unasked question does not hold it up.
    d->seed(K::cloudEnabled, ON);
    d->seed(K::showICloudMsg, 0);
    d->seed(K::avoidStartSignIn, 0);
    // Mission numbers have gaps: of these 176, the ones without a name are skipped and 173 remain.
    // The remainder by 3 gives only the valid statuses 0, 1 and 2.
    for (int n = 0; n < 176; ++n) {
        const std::string_view name = missionName(static_cast<Missions>(n));
        if (!name.empty()) {
            d->game->settings().set(name, n % 3);
        }
    }
    d->start();
    d->signIn();

    const std::string bytes = test::readFile(snapshotFile(cloudDir()));
    const NrbfReadResult read = NrbfDictionary::read(bytesOf(bytes));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(d->missions->getMissionsCount(), 173);
    // 256 + 173 makes 429 pairs, so the size checked next is 1352 + 17 * 428 = 8628 bytes.
    ASSERT_EQ(read.pairs.size(), 256u + 173u);
    // The .NET layout: 1352 bytes for the first pair, 17 for each further one.
    EXPECT_EQ(bytes.size(), 1352u + 17u * (read.pairs.size() - 1));
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        const auto k = static_cast<ProfileData>(i);
        SCOPED_TRACE(std::string(profileDataName(k)));
        // Position and key must agree, so the profile keys are written in enum order with none
        // left out.
        EXPECT_EQ(read.pairs[static_cast<std::size_t>(i)].first, i);
        // showICloudMsg is set right after the upload.
        const int expected = k == K::showICloudMsg ? 0 : d->key(k);
        // Compared with the running profile and not with the seeding pattern, because the sync
        // keys were given values of their own.
        EXPECT_EQ(read.pairs[static_cast<std::size_t>(i)].second, expected);
    }
    for (int m = 0; m < d->missions->getMissionsCount(); ++m) {
        const Mission& mission = *d->missions->getMission(m);
        // Missions follow straight after the profile keys, in the manager's order. Their keys come
        // from the mission's own index and not from `m`, as the numbering has gaps.
        const NrbfPair& pair = read.pairs[static_cast<std::size_t>(PROFILE_DATA_COUNT + m)];
        EXPECT_EQ(pair.first,
                  CloudManager::missionKey(static_cast<int>(mission.getMissionIndex())));
        EXPECT_EQ(pair.second, static_cast<int>(mission.getStatus()));
        EXPECT_EQ(pair.second, static_cast<int>(mission.getMissionIndex()) % 3);
    }
    // Decoding and writing again gives the same bytes.
    const std::vector<std::uint8_t> again = NrbfDictionary::fromRead(read).write();
    EXPECT_EQ(std::string(again.begin(), again.end()), bytes);
}

}  // namespace
}  // namespace mr
