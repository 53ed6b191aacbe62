#pragma once

#include <functional>
#include <string>
#include <vector>
#include "support/AreaFixtures.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/PowerupManager.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "support/TestSupport.h"

namespace mr::test {

struct ApeHarnessOptions {
    int width = 1280;
    int height = 720;
    double frameSeconds = 1.0 / 60.0;
    bool figure = false;  // an on-foot figure with the ape's animator from content/anim
};

// The run core with the real ape, camera and power-ups on the headless backend, driven
// through the real loop and real gestures. The ape starts on the jungle's ground line
// (the jungle's bottom is -3.1, so the ground line is at -2.64) and runs on the endless
// flat ground unless a test turns it off and plays the world itself (`surface`).
struct ApeHarness {
    explicit ApeHarness(ApeHarnessOptions o = {})
        : platform(settings(o)),
          game(platform, GameOptions{1, {}, {}, false, false}, marimboAssembly()) {
        platform.setFrameSeconds(o.frameSeconds);
        auto& root = game.scene().createObject("Managers");
        root.setActive(false);
        profile = &root.addComponent<ProfileManager>(game);
        stats = &root.addComponent<GameStats>(game);
        input = &root.addComponent<InputManager>(game);
        powerups = &root.addComponent<PowerupManager>(game);
        test::addAreas(game);
        auto& player = game.scene().createObject("Player");
        player.setActive(false);
        player.setTag("Player");
        player.setLocalPosition({0.0f, -2.64f, 0.0f});
        if (o.figure) {
            auto& fig = game.scene().createObject("ApeFigure", &player);
            auto loaded = engine::AnimatorController::load(contentDir() / "anim" / "ape.json");
            if (loaded.controller) {
                animator = &fig.addComponent<engine::Animator>(loaded.controller);
            }
        }
        character = &player.addComponent<MainCharacter>(game);
        character->defaultCharacterName = o.figure ? "ApeFigure" : "";
        character->links.playFastSound = [this](std::string_view s) { sounds.emplace_back(s); };
        character->links.playCharacterSound = [this](std::string_view s) {
            sounds.emplace_back(s);
        };
        auto& cam = game.scene().createObject("Camera");
        cam.setActive(false);
        camera = &cam.addComponent<MRCamera>(game);
        auto& lo = game.scene().createObject("GameLogic");
        lo.setActive(false);
        logic = &lo.addComponent<GameLogic>(game);
        logic->mainCharName = "Player";
        logic->areaNames = {"Jungle", "TreeTop", "Cave", "Underwater", "Beach"};
        game.engine().onFixedStep.add([this] { playSurface(); });
        marimboAssembly().wireParts(game);
        root.setActive(true);
        player.setActive(true);
        cam.setActive(true);
        lo.setActive(true);
        game.frame();  // game start
        profile->setData(ProfileData::tutorialEnabled, 1);
    }

    static engine::PlatformSettings settings(const ApeHarnessOptions& o) {
        engine::PlatformSettings s;
        s.headless = true;
        s.width = o.width;
        s.height = o.height;
        s.headlessFrameSeconds = o.frameSeconds;
        return s;
    }

    void frame() { game.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Runs frames for about `seconds` of custom time; returns the time run.
    float runFor(float seconds) {
        float t = 0.0f;
        while (t < seconds - 1e-5f) {
            game.frame();
            t += game.globals().customDt;
        }
        return t;
    }
    // Runs until `done` holds after a frame (at most `maxFrames`); the frames it took.
    int framesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 1; i <= maxFrames; ++i) {
            game.frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    void startRun() {
        logic->startPlaying(true);
        while (!logic->isGameRunning()) {
            game.frame();
        }
    }

    // Gestures. A tap is a finger down in one frame and up in the next.
    void tap() {
        platform.queueTouch({1, engine::TouchPhase::Began, {640, 360}});
        game.frame();
        platform.queueTouch({1, engine::TouchPhase::Ended, {640, 360}});
        game.frame();
    }
    void swipe(engine::GestureSynth::Swipe direction) {
        platform.gestures().swipe(direction, 180.0f);
    }

    MoveController& mc() { return *character->moveController(); }
    float groundLine() const { return logic->currentYoffset + ConstantsMR::GROUND_HEIGHT; }
    float dt() const { return game.globals().customDt; }
    bool heard(const std::string& sound) const {
        for (const auto& s : sounds) {
            if (s == sound) {
                return true;
            }
        }
        return false;
    }

    // A surface the test's world reports on every physics step while the ape's feet are at
    // or below its top (used with the flat ground off).
    struct Surface {
        bool enabled = false;
        float top = 0.0f;
        bool canIgnore = false;
        bool breakable = false;
    } surface;

    void playSurface() {
        MoveController* m = character->moveController();
        if (!surface.enabled || !m || !logic->isGameRunning()) {
            return;
        }
        if (m->position().y <= surface.top + MainCharacter::GROUND_CONTACT_OFFSET &&
            m->position().y > surface.top - ConstantsMR::PLATFORM_COLLISION_THRESHOLD) {
            m->hitPlatform(surface.top, surface.canIgnore, surface.breakable);
        }
    }

    engine::HeadlessPlatform platform;
    Game game;
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    InputManager* input = nullptr;
    PowerupManager* powerups = nullptr;
    MainCharacter* character = nullptr;
    MRCamera* camera = nullptr;
    GameLogic* logic = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace mr::test
