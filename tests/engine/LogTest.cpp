#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "support/TestSupport.h"

using mr::engine::Log;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A window session's terminal: plain lines only in the log file, problems on stderr too.
TEST(Log, WithoutEchoOnlyProblemsReachStderr) {
    mr::test::TempDir dir;
    Log log;
    log.setEchoToStderr(false);
    ASSERT_TRUE(log.openFile((dir.path() / "game.log").string()));
    CaptureStderr();
    log.line("loginSucceedEvent");
    log.problem("Settings file settings.txt is damaged");
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(err, "Settings file settings.txt is damaged\n");
    EXPECT_EQ(fileText(dir.path() / "game.log"),
              "loginSucceedEvent\nSettings file settings.txt is damaged\n");
}

TEST(Log, WithEchoAProblemIsPrintedOnce) {
    Log log;
    CaptureStderr();
    log.line("plain");
    log.problem("wrong");
    EXPECT_EQ(GetCapturedStderr(), "plain\nwrong\n");
}

// The platform's lines from before the game's log existed, and after, end up in its file.
TEST(Log, ForwardingHandsOverTheCapturedLinesAndEveryLaterOne) {
    mr::test::TempDir dir;
    Log boot;
    boot.setEchoToStderr(false);
    boot.setCapture(true);
    CaptureStderr();
    boot.line("Window 800x600 pixels");
    Log game;
    game.setEchoToStderr(false);
    ASSERT_TRUE(game.openFile((dir.path() / "game.log").string()));
    boot.forwardTo(&game);
    boot.line("Screenshot saved: a.png");
    boot.problem("Cannot open a gamepad");
    EXPECT_EQ(GetCapturedStderr(), "Cannot open a gamepad\n");
    EXPECT_EQ(fileText(dir.path() / "game.log"),
              "Window 800x600 pixels\nScreenshot saved: a.png\nCannot open a gamepad\n");
}

// Whatever the settings store says is about a file that is not as it should be, so a
// player sees it even when the log does not echo.
TEST(Log, TheSettingsStoresNotesAreProblems) {
    mr::test::TempDir dir;
    {
        std::ofstream out(dir.path() / "settings.txt");
        out << "not a settings file\n";
    }
    Log log;
    log.setEchoToStderr(false);
    mr::engine::SettingsStore store(dir.path() / "settings.txt", &log);
    CaptureStderr();
    store.load();
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
}
