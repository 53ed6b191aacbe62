#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "support/TestSupport.h"

namespace mr::test {

// The whole game booted from content/ on the headless backend, as the executable boots
// it, one frame run, with its main parts at hand. The log is captured. The player has
// done the guided first run (`tutorialDone`), so a run is the generated world.
struct BootedGame {
    // With `dataDir` the profile is kept there, else in memory.
    explicit BootedGame(std::uint64_t seed, std::filesystem::path dataDir = {},
                        bool tutorialDone = true)
        : game(platform, GameOptions{seed, std::move(dataDir), contentDir(), false, false},
               marimboAssembly()) {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();
        logic = game.find<GameLogic>();
        scenes = game.find<SceneManager>();
        spawner = game.find<SpawnManager>();
        stats = game.find<GameStats>();
        profile = game.find<ProfileManager>();
        if (profile && tutorialDone) {
            profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
        }
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
    }
    // Presses Play and waits out the start timer, bounded.
    void startRun() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            game.frame();
        }
    }
    int linesContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& l : game.log().captured()) {
            n += l.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    engine::HeadlessPlatform platform;
    Game game;
    std::string problem;
    GameLogic* logic = nullptr;
    SceneManager* scenes = nullptr;
    SpawnManager* spawner = nullptr;
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace mr::test
