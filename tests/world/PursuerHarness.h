#pragma once

#include <functional>
#include <string>
#include <vector>
#include "support/AreaFixtures.h"

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RectRenderer.h"
#include "engine/scene/Scene.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/PowerupManager.h"
#include "game/player/AngelDescent.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/player/Rebirth.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"
#include "game/world/MoveBananaBall.h"
#include "game/world/WaterCrocodile.h"
#include "support/TestSupport.h"

namespace mr::test {

// The run core with the real ape, camera, power-ups and shop, the banana wave with two
// balls, the water crocodile (inactive until a test enables it, as the Underwater area
// does) and the revive, on the headless backend and driven through the real loop. The ape
// runs on the jungle's flat ground (line -2.64) unless a test gives it a surface at a
// platform level.
struct PursuerHarness {
    PursuerHarness()
        : game(platform, GameOptions{3, {}, contentDir(), false, false}, marimboAssembly()) {
        game.log().setCapture(true);
        auto& s = game.scene();
        std::vector<engine::SceneObject*> built;
        auto make = [&](const char* name, engine::SceneObject* parent = nullptr) -> auto& {
            auto& o = s.createObject(name, parent);
            if (!parent) {
                o.setActive(false);
                built.push_back(&o);
            }
            return o;
        };
        auto& root = make("Managers");
        profile = &root.addComponent<ProfileManager>(game);
        stats = &root.addComponent<GameStats>(game);
        root.addComponent<InputManager>(game);
        powerups = &root.addComponent<PowerupManager>(game);
        shop = &root.addComponent<ShopManager>(game);
        test::addAreas(game);
        auto& player = make("Player");
        player.setTag("Player");
        player.setLocalPosition({0.0f, -2.64f, 0.0f});
        character = &player.addComponent<MainCharacter>(game);
        character->links.playFastSound = [this](std::string_view n) { sounds.emplace_back(n); };
        auto& cam = make("Camera");
        camera = &cam.addComponent<MRCamera>(game);

        auto& waveObject = make("BananaWave");
        wave = &waveObject.addComponent<BananaWave>(game);
        for (const char* name : {"Ball1", "Ball2"}) {
            auto& ball = make(name, &waveObject);
            ball.addComponent<MoveBananaBall>(game);
            ball.addComponent<engine::RectRenderer>(game.renderSystem());
        }
        auto& crocObject = make("WaterCrocodile");
        croc = &crocObject.addComponent<WaterCrocodile>(game);
        crocodileObject = &crocObject;

        auto& rebirthObject = make("Rebirth");
        rebirth = &rebirthObject.addComponent<Rebirth>(game);
        rebirth->reviveMonkeyName = "ReviveMonkey";
        rebirth->angelName = "Angel";
        rebirth->glowName = "RebirthGlow";
        rebirth->rebirthSound = "rebirthSound";
        rebirth->rebirthGlow = "rebirthGlow";
        rebirth->links.playSound = [this](std::string_view n) { sounds.emplace_back(n); };
        auto& monkey = make("ReviveMonkey");
        auto& angelObject = make("Angel", &monkey);
        angel = &angelObject.addComponent<AngelDescent>(game);
        angel->startHeight = 4.5f;
        angel->speed = 5.0f;
        make("RebirthGlow");

        auto& lo = make("GameLogic");
        logic = &lo.addComponent<GameLogic>(game);
        logic->mainCharName = "Player";
        logic->areaNames = {"Jungle", "TreeTop", "Cave", "Underwater", "Beach"};
        game.engine().onFixedStep.add([this] { playSurface(); });
        marimboAssembly().wireParts(game);
        for (engine::SceneObject* o : built) {
            if (o != crocodileObject && o->name() != "ReviveMonkey" && o->name() != "RebirthGlow") {
                o->setActive(true);
            }
        }
        game.frame();  // game start
        profile->setData(ProfileData::tutorialEnabled, 1);
    }

    void frame() { game.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Runs frames until `done` holds after one (at most `maxFrames`); the frames it took,
    // or -1.
    int framesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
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
        framesUntil([this] { return logic->isGameRunning(); });
    }
    // A run that has started and whose wave has come back after its first second.
    void startChase() {
        startRun();
        framesUntil([this] { return wave->switchAreaTimer() <= 0.0f; });
    }
    // A trip death on the ground that runs until the game is over.
    void dieAndWaitForGameOver() {
        character->deathByTrip(false, false);
        framesUntil([this] { return logic->IsOnGameOver(); });
    }

    MoveController& mc() { return *character->moveController(); }
    float apeX() { return character->getPosition().x; }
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

    // Stands the ape on a surface `level` platform levels above the ground: the flat
    // ground goes and the surface is reported on every physics step the feet touch it.
    void standOnLevel(int level) {
        character->flatGround = false;
        surface.enabled = true;
        surface.top = groundLine() + static_cast<float>(level) * ConstantsMR::PLATFORM_SEPARATION;
        mc().forceHeight(surface.top);
    }
    struct Surface {
        bool enabled = false;
        float top = 0.0f;
    } surface;
    void playSurface() {
        MoveController* m = character->moveController();
        if (!surface.enabled || !m || !logic->isGameRunning()) {
            return;
        }
        if (m->position().y <= surface.top + MainCharacter::GROUND_CONTACT_OFFSET &&
            m->position().y > surface.top - ConstantsMR::PLATFORM_COLLISION_THRESHOLD) {
            m->hitPlatform(surface.top, false, false);
        }
    }

    engine::HeadlessPlatform platform;
    Game game;
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    PowerupManager* powerups = nullptr;
    ShopManager* shop = nullptr;
    MainCharacter* character = nullptr;
    MRCamera* camera = nullptr;
    BananaWave* wave = nullptr;
    WaterCrocodile* croc = nullptr;
    engine::SceneObject* crocodileObject = nullptr;
    Rebirth* rebirth = nullptr;
    AngelDescent* angel = nullptr;
    GameLogic* logic = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace mr::test
