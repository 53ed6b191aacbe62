// The local achievements file is replaced through the engine's atomic write: a save that
// cannot be made leaves the earlier progress readable and no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/LocalGameServices.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

const std::vector<LocalGameServices::Record> kRecords = {
    {"Marimbo_Steps", MRAchievementType::INCREMENTABLE},
};

struct CapturedLog {
    CapturedLog() {
        log.setEchoToStderr(false);
        log.setCapture(true);
    }
    engine::Log log;
};

TEST(LocalGameServicesFile, AFailedSaveKeepsTheEarlierProgress) {
    test::TempDir dir;
    const auto file = dir.path() / "achievements.json";
    {
        LocalGameServices s(kRecords, file);
        ASSERT_TRUE(s.reportProgress("Marimbo_Steps", 10.0));
    }
    // Something in the way of the temporary file: the save cannot even begin.
    std::filesystem::create_directory(file.string() + ".tmp");
    {
        CapturedLog captured;
        LocalGameServices s(kRecords, file, &captured.log);
        EXPECT_TRUE(s.reportProgress("Marimbo_Steps", 50.0));  // kept in memory
        EXPECT_TRUE(
            captured.log.contains("LocalGameServices: cannot create " + file.string() + ".tmp"));
    }
    std::filesystem::remove(file.string() + ".tmp");
    LocalGameServices s(kRecords, file);
    EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Steps")->completedSteps, 10.0);
}

TEST(LocalGameServicesFile, AFailedReplaceLeavesNoTemporaryFile) {
    test::TempDir dir;
    // A folder comes to stand where the file goes (after the file was read: a folder found
    // at start is set aside as damaged), so the temporary file cannot be renamed over it.
    const auto file = dir.path() / "achievements.json";
    CapturedLog captured;
    LocalGameServices s(kRecords, file, &captured.log);
    std::filesystem::create_directory(file);
    test::writeFile(file / "keep", "x");
    EXPECT_TRUE(s.reportProgress("Marimbo_Steps", 20.0));
    EXPECT_TRUE(captured.log.contains("achievements.json: a folder"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_EQ(test::readFile(file / "keep"), "x");
}

TEST(LocalGameServicesFile, AnOversizedFileIsNotReadIntoMemory) {
    test::TempDir dir;
    const auto file = dir.path() / "achievements.json";
    test::writeFile(file,
                    R"({"achievements": {"Marimbo_Steps": 30)" + std::string(2u << 20, ' ') + "}}");
    CapturedLog captured;
    LocalGameServices s(kRecords, file, &captured.log);
    EXPECT_DOUBLE_EQ(s.getAchievementData("Marimbo_Steps")->completedSteps, 0.0);
    EXPECT_TRUE(captured.log.contains("is larger than"));
}

}  // namespace
}  // namespace mr
