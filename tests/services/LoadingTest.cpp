// The start-up: the quality switches from the machine's memory and the option, and a
// loading bar that follows the boot's real work and never moves back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/services/Loading.h"
#include "game/services/SoundLibrary.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

TEST(LoadingQuality, DecidedFromTheMemoryAndTheOption) {
    const struct {
        long long mb;
        bool lowQuality;
        bool useHQ;
        bool hasLowMemory;
    } cases[] = {
        {0, false, true, false},      // no size reported
        {-1, false, true, false},     // nonsense: as none
        {256, false, false, true},    //
        {500, false, false, true},    //
        {512, false, false, true},    // the low-memory limit itself
        {513, false, false, false},   //
        {700, false, false, false},   //
        {800, false, false, false},   // the high-quality limit itself
        {801, false, true, false},    //
        {24000, false, true, false},  //
        {24000, true, false, false},  // --low-quality
        {0, true, false, false},      //
        {500, true, false, true},     //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mb) + (c.lowQuality ? " --low-quality" : ""));
        const QualitySettings q = Loading::decideQuality(c.mb, c.lowQuality);
        EXPECT_EQ(q.useHQ, c.useHQ);
        EXPECT_EQ(q.hasLowMemory, c.hasLowMemory);
    }
}

TEST(LoadingQuality, TheMemoryIsReadFromMeminfoText) {
    const struct {
        const char* text;
        long long mb;
    } cases[] = {
        {"MemTotal:       24677172 kB\nMemFree: 1 kB\n", 24098},
        {"MemFree: 1 kB\nMemTotal: 524288 kB\n", 512},
        {"MemTotal:\n", 0},
        {"MemTotal: lots\n", 0},
        {"MemTotal: -5 kB\n", 0},
        {"MemTotal: 99999999999999999999999 kB\n", 0},
        {"", 0},
        {"MemTotalX", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Loading::parseMemTotalMB(c.text), c.mb);
    }
    EXPECT_GT(Loading::machineMemoryMB(), 0);  // this machine says
}

TEST(LoadingResolution, TheCapFollowsTheQualityAndTheScreensShape) {
    const struct {
        int w, h;
        bool hq;
        int expectedW, expectedH;
    } cases[] = {
        {2400, 1080, true, 1777, 800},  // 800 x 2400 / 1080 = 1777.7: the whole part
        {2560, 1080, true, 1896, 800},
        {1280, 720, true, 1280, 720},  // not above the target: as it is
        {1920, 800, true, 1920, 800},  // exactly the target: as it is
        {1920, 801, true, 1917, 800},
        {1080, 2400, true, 360, 800},  // portrait
        // Low quality: 320 up to 1.5 times as wide as high, 640 for a wider screen.
        {2400, 1080, false, 1422, 640},
        {1280, 720, false, 1137, 640},
        {1200, 800, false, 480, 320},  // exactly 1.5: narrow
        {1201, 800, false, 960, 640},  // just wider
        {1024, 768, false, 426, 320},
        {600, 760, false, 252, 320},
        {400, 300, false, 400, 300},  // small already
        {0, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.hq ? " HQ" : " LQ"));
        const engine::ImageSize got = Loading::cappedResolution(c.w, c.h, c.hq);
        EXPECT_EQ(got.width, c.expectedW);
        EXPECT_EQ(got.height, c.expectedH);
    }
}

TEST(LoadingBar, NeverMovesBackwardsAndStopsAtFull) {
    const struct {
        float current;
        float progress;
        float fill;
    } cases[] = {{0.0f, 0.3f, 0.3f},  {0.5f, 0.2f, 0.5f},        {0.5f, 1.7f, 1.0f},
                 {0.9f, -1.0f, 0.9f}, {0.4f, 0.0f / 0.0f, 0.4f}, {1.0f, 0.99f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Loading::nextFill(c.current, c.progress), c.fill);
    }
}

// The boot reports its steps in order with the share done, rising to 1, and the sounds'
// share moves as they are rendered one by one.
TEST(LoadingBar, FollowsTheBootsRealWork) {
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, test::contentDir(), false, false}, marimboAssembly());
    game.setRenderSoundsAtBoot(true);
    std::vector<std::pair<std::string, float>> seen;
    const std::string problem = game.boot(
        [&seen](std::string_view step, float done) { seen.emplace_back(std::string(step), done); });
    ASSERT_EQ(problem, "");
    ASSERT_FALSE(seen.empty());
    std::vector<std::string> steps;
    int soundReports = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (steps.empty() || steps.back() != seen[i].first) {
            steps.push_back(seen[i].first);
        }
        soundReports += seen[i].first == "sounds" ? 1 : 0;
        if (i > 0) {
            EXPECT_GE(seen[i].second, seen[i - 1].second) << seen[i].first;
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"art", "texts", "sounds", "scene"}));
    EXPECT_EQ(seen.back().second, 1.0f);
    EXPECT_GT(soundReports, 10);
    const SoundLibrary* sounds = game.find<SoundLibrary>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_GT(sounds->size(), 0);
}

}  // namespace
}  // namespace mr
