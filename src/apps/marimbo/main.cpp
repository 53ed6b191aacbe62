#include <cstdio>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/core/Game.h"

int main() {
    mr::engine::HeadlessPlatform platform;
    mr::Game game(platform, {});
    for (int i = 0; i < 10; ++i) {
        game.frame();
    }
    std::printf("ok\n");
    return 0;
}
