// The autoplay bot on the real game from a fresh profile: it goes far, it uses the moves
// the world asks for, and a session is the same session every time for the same seed.
// (That it acts only through input is shown by the replay test: the recorded touches
// alone, without the bot, reproduce its session exactly.)
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/HeadlessRunner.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

struct Played {
    RunnerResult result;
    AutoPlayer::Counters counters;
    int profileRuns = 0;
};

// `tutorialDone`: the profile has done the guided first run (else it is a fresh one).
Played play(std::uint64_t seed, long runs, double runSeconds, bool tutorialDone = false) {
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.seed = seed;
    options.contentDir = test::contentDir();
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    EXPECT_EQ(game.boot(), "");
    if (tutorialDone) {
        game.frame();  // the profile is read as the game starts
        game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                             ProfileManager::TURNED_OFF);
    }
    RunnerOptions ro;
    ro.runs = runs;
    ro.maxRunSeconds = runSeconds;
    ro.maxFrames = static_cast<long>(runs * (runSeconds + 10.0) * 60.0);
    ro.checkInvariants = true;
    HeadlessRunner runner(game, platform, ro);
    Played p;
    p.result = runner.run();
    p.counters = runner.bot()->counters();
    return p;
}

}  // namespace

TEST(AutoPlayer, GoesWellBeyondAThousandMetresFromAFreshProfile) {
    std::vector<int> meters;
    long jumps = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const Played p = play(seed, 1, 150.0);
        EXPECT_EQ(p.result.failure, "") << "seed " << seed;
        ASSERT_EQ(p.result.runs.size(), 1u) << "seed " << seed;
        meters.push_back(p.result.runs[0].meters);
        jumps += p.counters.jumps;
    }
    std::sort(meters.begin(), meters.end());
    EXPECT_GE(meters[1], 1000) << "median of " << meters[0] << ", " << meters[1] << ", "
                               << meters[2];
    EXPECT_GT(jumps, 30) << "the world asks for jumps";
}

TEST(AutoPlayer, PlaysRunAfterRunThroughTheEndOfRunFlow) {
    // Short runs of the normal world (the guided first run alone takes longer).
    const Played p = play(4, 3, 20.0, true);
    EXPECT_EQ(p.result.failure, "");
    ASSERT_EQ(p.result.runs.size(), 3u);
    for (const RunReport& r : p.result.runs) {
        EXPECT_GT(r.meters, 0) << formatRunLine(r);
        EXPECT_GT(r.frames, 0) << formatRunLine(r);
    }
    // The menu and every game over were tapped through.
    EXPECT_GE(p.counters.menuTaps, 3);
}

TEST(AutoPlayer, TheSameSeedPlaysTheSameSession) {
    const Played a = play(6, 2, 30.0);
    const Played b = play(6, 2, 30.0);
    ASSERT_EQ(a.result.runs.size(), b.result.runs.size());
    for (std::size_t i = 0; i < a.result.runs.size(); ++i) {
        EXPECT_EQ(formatRunLine(a.result.runs[i]), formatRunLine(b.result.runs[i]));
    }
    EXPECT_EQ(a.result.checksum, b.result.checksum);
    EXPECT_EQ(a.result.frames, b.result.frames);
}
