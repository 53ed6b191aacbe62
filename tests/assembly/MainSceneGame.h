#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

namespace mr::test {

// The shipped game: content/main_scene.json booted headless through the composition root,
// driven by gestures through the platform's input path. The player has done the guided
// first run (`tutorialDone`), so a run is the generated world; a new player's profile
// (false) starts with the tutorial.
struct MainSceneGame {
    explicit MainSceneGame(std::uint64_t seed = 7, bool tutorialDone = true)
        : game(platform, GameOptions{seed, {}, contentDir(), false, false}, marimboAssembly()) {
        game.log().setCapture(true);
        problem = game.boot();
        if (problem.empty()) {
            game.frame();
            logic = game.find<GameLogic>();
            if (auto* profile = game.find<ProfileManager>(); profile && tutorialDone) {
                profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
            }
        }
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Runs frames until `done` holds (at most `maxFrames`); false when it never did.
    template <typename F>
    bool framesUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            game.frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void tap() {
        platform.gestures().press();
        game.frame();
        platform.gestures().release();
        game.frame();
    }
    void swipe(engine::GestureSynth::Swipe direction) {
        platform.gestures().swipe(direction, 300.0f);
        framesUntil([this] { return platform.gestures().idle(); }, 30);
    }
    // The main menu's Play button starts a run; true once the ape is running.
    bool startRunByTap() {
        return playFromMainMenu(game, platform) &&
               framesUntil([this] { return logic->isGameRunning(); });
    }

    engine::HeadlessPlatform platform;
    Game game;
    std::string problem;
    GameLogic* logic = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace mr::test
