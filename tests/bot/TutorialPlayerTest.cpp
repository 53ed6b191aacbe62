#include <gtest/gtest.h>

#include "assembly/MainSceneGame.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameStats.h"
#include "game/gui/Tutorial.h"
#include "game/progression/ProfileManager.h"
#include "game/world/SceneManager.h"

namespace mr {
namespace {

// The bot on a new player's profile, from the main menu: it gets through every lesson of
// the guided first run by the hints it sees, and the run goes on in the generated world.
TEST(TutorialPlayer, TheBotPassesTheGuidedFirstRunOfAFreshProfile) {
    for (std::uint64_t seed : {3u, 8u}) {
        test::MainSceneGame g(seed, false);
        ASSERT_EQ(g.problem, "");
        auto* tutorial = g.game.find<Tutorial>();
        auto* profile = g.game.find<ProfileManager>();
        ASSERT_NE(profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
        AutoPlayer bot(g.game, g.platform.gestures());
        bool guided = false;
        unsigned hintsSeen = 0;  // one bit per hint that was on screen
        long frames = 0;
        for (; frames < 60L * 240; ++frames) {
            bot.step();
            g.game.frame();
            guided = guided || tutorial->isRunning();
            for (int h = 0; h < Tutorial::HINT_COUNT; ++h) {
                if (tutorial->hintShown(static_cast<Tutorial::Hint>(h))) {
                    hintsSeen |= 1u << h;
                }
            }
            if (guided && !tutorial->isRunning()) {
                break;
            }
            ASSERT_FALSE(g.logic->IsOnGameOver()) << "seed " << seed << ": the ape died in step "
                                                  << static_cast<int>(tutorial->step());
        }
        EXPECT_TRUE(guided) << "seed " << seed;
        EXPECT_FALSE(tutorial->isRunning())
            << "seed " << seed << ": still in step " << static_cast<int>(tutorial->step());
        EXPECT_EQ(profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
        EXPECT_EQ(hintsSeen, (1u << Tutorial::HINT_COUNT) - 1) << "seed " << seed;
        EXPECT_TRUE(g.game.find<SceneManager>()->updateEnabled());
        // The run goes on and counts.
        for (int f = 0; f < 600 && !g.logic->IsOnGameOver(); ++f) {
            bot.step();
            g.game.frame();
        }
        EXPECT_GT(g.game.find<GameStats>()->getValue(Stats::DISTANCE), 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace mr
