// The one-time import of the legacy save file across starts of the game: the attempt is
// on disk as soon as it has been made, so quitting before the first save point does not
// bring the import back, and files that do not load leave the profile as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/progression/LoadOldData.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using K = ProfileData;

// One start of the game on a data directory (which is also the app's private files
// directory the legacy file is read from). Quitting is destroying it: there is no save.
struct Start {
    explicit Start(const std::filesystem::path& dataDir) {
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        o.contentDir = test::contentDir();
        o.dataDir = dataDir;
        game = std::make_unique<Game>(platform, o, marimboAssembly());
        game->log().setCapture(true);
        auto& managers = game->scene().createObject("Managers");
        profile = &managers.addComponent<ProfileManager>(*game);
        missions = &managers.addComponent<MissionManager>(*game);
        // The import from the data directory is the one the game wiring connects.
        wireGameParts(*game);
        profile->initProfileData();
    }
    bool attempted() const { return game->log().contains("ATTEMPTING TO DATA FROM OLD FILE: "); }
    int status(Missions m) const { return static_cast<int>(missions->findMission(m)->getStatus()); }

    engine::HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
};

void putLegacyFile(const std::filesystem::path& dataDir, const std::string& vector) {
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy_file(test::vectorsDir() / "legacy" / vector,
                               dataDir / LoadOldData::PRIMARY_FILE_NAME);
}

TEST(LegacyImportOnce, QuittingBeforeAnySaveDoesNotBringTheImportBack) {
    test::TempDir dir;
    putLegacyFile(dir.path(), "v112_full.txt");
    {
        Start first(dir.path());
        ASSERT_TRUE(
            first.game->log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_DataLoadedOK"));
    }  // quits without reaching a save point

    Start second(dir.path());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / LoadOldData::PRIMARY_FILE_NAME));
    EXPECT_FALSE(second.attempted());
    // What the first start imported is what the second one loads.
    EXPECT_EQ(second.profile->getData(K::readDataFromOldFileOnlyOnce), 1);
    EXPECT_EQ(second.profile->getData(K::bestDistance), 1);
    EXPECT_EQ(second.profile->getData(K::bananaCurrent), 4);
    EXPECT_EQ(second.profile->getData(K::hat38), 2);  // the file's 4037, within 0..2
    EXPECT_EQ(second.profile->getData(K::goldenHeartAcquired), 6000 + 6011);
    EXPECT_EQ(second.status(static_cast<Missions>(0)), 2);  // legacy 0: finished
    EXPECT_EQ(second.status(static_cast<Missions>(1)), 0);  // legacy 1: open
}

TEST(LegacyImportOnce, AFileThatDoesNotLoadLeavesTheProfileAsItWas) {
    struct Row {
        const char* vector;  // empty: no file
        const char* result;
    };
    const Row rows[] = {
        {"", "LDS_FileNotFound"},
        {"v110_wrong_version.txt", "LDS_FileCorrupt"},
        {"truncated.txt", "LDS_FileCorrupt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result + std::string(" ") + row.vector);
        test::TempDir dir;
        // A profile this build already wrote, before the import was ever attempted.
        {
            engine::HeadlessPlatform platform;
            GameOptions o;
            o.echoLog = false;
            o.logToFile = false;
            o.dataDir = dir.path();
            Game game(platform, o, marimboAssembly());
            game.settings().set("bananaCurrent", 777);
            game.settings().set("bestDistance", 55);
            game.settings().set("goldenHeartAcquired", 9);
            game.settings().set(missionName(Missions::ReachMetersA), 1);
            ASSERT_TRUE(game.settings().flush());
        }
        if (*row.vector != '\0') {
            putLegacyFile(dir.path(), row.vector);
        }

        std::map<std::string, int> stored;
        {
            Start first(dir.path());
            EXPECT_TRUE(first.game->log().contains(
                std::string("ATTEMPTING TO DATA FROM OLD FILE: ") + row.result));
            EXPECT_FALSE(first.game->log().contains("LOADING DATA FROM OLD FILE"));
            for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
                const auto k = static_cast<ProfileData>(i);
                const int expected = k == K::bananaCurrent         ? 777
                                     : k == K::bestDistance        ? 55
                                     : k == K::goldenHeartAcquired ? 9
                                     : k == K::readDataFromOldFileOnlyOnce
                                         ? 1
                                         : ProfileManager::getDefaultValue(k);
                EXPECT_EQ(first.profile->getData(k), expected) << profileDataName(k);
            }
            EXPECT_EQ(first.status(Missions::ReachMetersA), 1);
            EXPECT_EQ(first.status(Missions::CollectBananasA), 0);
            stored.insert(first.game->settings().values().begin(),
                          first.game->settings().values().end());
        }

        Start second(dir.path());
        EXPECT_FALSE(second.attempted());
        // Only the attempt itself was written.
        const std::map<std::string, int> expectedStore = {
            {"bananaCurrent", 777},
            {"bestDistance", 55},
            {"goldenHeartAcquired", 9},
            {std::string(missionName(Missions::ReachMetersA)), 1},
            {"readDataFromOldFileOnlyOnce", 1},
        };
        EXPECT_EQ(stored, expectedStore);
        const std::map<std::string, int> reloaded(second.game->settings().values().begin(),
                                                  second.game->settings().values().end());
        EXPECT_EQ(reloaded, expectedStore);
    }
}

}  // namespace
}  // namespace mr
