/*
 * Checks what a ProfileManager holds after initProfileData has run the import of a legacy save.
 * The fixture puts one vector file, or none, into a temporary directory and gives the profile a
 * factory for the import; the tests then read stored values, changed flags, mission statuses and
 * the captured log. Log capture, file and factory must all be in place before initProfileData,
 * because the import runs inside it. The import's marker key ends at 1 whether a file loaded,
 * failed to load or was absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/progression/LoadOldData.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

GameOptions quietOptions() {
    GameOptions o;
    o.echoLog = false;
    o.logToFile = false;
    return o;
}

std::filesystem::path legacyVector(const std::string& name) {
    return test::vectorsDir() / "legacy" / name;
}

// The profile store running the import from a files directory with the given legacy file.
class LegacyImportProfileTest : public ::testing::Test {
  protected:
    // An empty name means that no file is copied. A vector that does not exist makes copy_file
    // throw, so a mistyped name fails the test instead of running as the no-file case.
    void startWith(const std::string& vector) {
        if (!vector.empty()) {
            std::filesystem::copy_file(legacyVector(vector),
                                       files.path() / LoadOldData::PRIMARY_FILE_NAME);
        }
        game.log().setCapture(true);
        profile.setLegacyImport([this] { return makeLegacySaveImport(files.path()); });
        profile.initProfileData();
    }

    // Members are built top down and destroyed in reverse: game takes platform, and profile is a
    // component created in game's scene. Another order would use objects that are not built yet.
    test::TempDir files;
    engine::HeadlessPlatform platform;
    Game game{platform, quietOptions(), marimboAssembly()};
    ProfileManager& profile{
        game.scene().createObject("profile").addComponent<ProfileManager>(game)};
};

TEST_F(LegacyImportProfileTest, ALoadedFileIsCopiedWithMarkingWrites) {
    startWith("v112_full.txt");
    EXPECT_TRUE(game.log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_DataLoadedOK"));
    EXPECT_TRUE(game.log().contains("LOADING DATA FROM OLD FILE"));

    struct Row {
        ProfileData key;
        int value;
    };
    const Row rows[] = {
        {ProfileData::bestDistance, 1},
        {ProfileData::bananaCurrent, 4},
        {ProfileData::rainbowBananaEatenTotal, 27},
        {ProfileData::distanceWithScuba, 62},
        {ProfileData::tutorialEnabled, ProfileManager::TURNED_ON},
        // The file's marker values come in within their keys' ranges: a switch is 0..2,
        // a hat's or a parachute's status too.
        {ProfileData::cloudEnabled, 2},
        {ProfileData::hat38, 2},
        {ProfileData::parachute17, 2},
        {ProfileData::bananaDashUtil, 3014},
        {ProfileData::goldenHeartAcquired, 6000 + 6011},
        {ProfileData::goldenHeartUsed, 0},
        {ProfileData::readDataFromOldFileOnlyOnce, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(profileDataName(row.key)));
        EXPECT_EQ(profile.getData(row.key), row.value);
        EXPECT_TRUE(profile.isChanged(row.key));
    }
    EXPECT_EQ(profile.readMissionStatus(static_cast<Missions>(0)), 2);  // legacy 0: finished
    EXPECT_EQ(profile.readMissionStatus(static_cast<Missions>(1)), 0);  // legacy 1: open
    EXPECT_EQ(profile.readMissionStatus(static_cast<Missions>(106)), 2);
    EXPECT_FALSE(game.log().contains("no profile key"));
    EXPECT_TRUE(game.log().contains("ProfileManager: hat38 = 4037 is outside 0..2; taken as 2"));
}

TEST_F(LegacyImportProfileTest, AFileThatDoesNotLoadCopiesNothing) {
    startWith("truncated.txt");
    EXPECT_TRUE(game.log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_FileCorrupt"));
    EXPECT_FALSE(game.log().contains("LOADING DATA FROM OLD FILE"));
    EXPECT_EQ(profile.getData(ProfileData::bestDistance), 0);
    EXPECT_FALSE(profile.isChanged(ProfileData::bestDistance));
    // 5 is what the key holds without an import; the loaded file in the test above replaces it
    // with 12011.
    EXPECT_EQ(profile.getData(ProfileData::goldenHeartAcquired), 5);
    // The status is an optional: no value means nothing was written, which differs from the 0 of
    // an open mission.
    EXPECT_FALSE(profile.readMissionStatus(static_cast<Missions>(0)).has_value());
    EXPECT_EQ(profile.getData(ProfileData::readDataFromOldFileOnlyOnce), 1);
}

TEST_F(LegacyImportProfileTest, NoFileIsReportedAndMarkedAsAttempted) {
    startWith("");
    EXPECT_TRUE(game.log().contains("ATTEMPTING TO DATA FROM OLD FILE: LDS_FileNotFound"));
    EXPECT_EQ(profile.getData(ProfileData::readDataFromOldFileOnlyOnce), 1);
}

}  // namespace
}  // namespace mr
