// The game starts on any screen it accepts: a large window or an 8K fullscreen rasterises
// the art at a capped scale instead of refusing to start.
#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

std::size_t spritesAfterBoot(int width, int height) {
    engine::PlatformSettings ps;
    ps.headless = true;
    ps.width = width;
    ps.height = height;
    engine::HeadlessPlatform platform(ps);
    GameOptions options;
    options.contentDir = test::contentDir();
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    EXPECT_EQ(game.boot(), "") << width << "x" << height;
    EXPECT_EQ(platform.screenHeight(), height);
    return game.atlas().size();
}

}  // namespace

TEST(LargeScreenBoot, EveryScreenSizeBootsWithTheWholeArt) {
    const std::size_t sprites = spritesAfterBoot(1280, 720);
    ASSERT_GT(sprites, 100u);
    for (const auto& [w, h] : {std::pair{3840, 2160}, std::pair{3840, 3600}, std::pair{7680, 4320},
                               std::pair{16384, 16384}}) {
        EXPECT_EQ(spritesAfterBoot(w, h), sprites) << w << "x" << h;
    }
}
