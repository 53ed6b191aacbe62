/*
 * Sets up a headless game with the ape, the shop, the power-ups and the pools for tests of
 * pickups, and offers short ways to place pickups, pass time and read results. Construction
 * creates the objects inactive, wires them, switches them on and runs one frame, which ends in the
 * main menu; shop levels are set next, and startRun then brings the ape to a run. Pickups come
 * from the real pool, so its managers decide whether a rare one may show. Results are read from
 * the statistics, the spawner's active list and one shared list of sounds.
 */
#pragma once

#include <string>
#include <vector>
#include "support/AreaFixtures.h"

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/Pickup.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/RocketFall.h"
#include "game/objects/scoreBanana.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "game/world/Area.h"
#include "game/world/SpawnManager.h"
#include "support/TestSupport.h"

namespace mr::test {

// The run core with the real ape on its flat test ground, the camera, the power-ups, the
// shop, and the world's pools, spawner and object manager on the project's content. No
// scenes are laid out: a test places the pickups it needs where the ape will run.
struct PickupHarness {
    // The fixed default seed keeps tests that depend on random draws repeatable; another seed can
    // change which rare pickups show.
    explicit PickupHarness(std::uint64_t seed = 3)
        : platform(settings()),
          game(platform, GameOptions{seed, {}, contentDir(), false, false}, marimboAssembly()) {
        game.log().setCapture(true);
        auto& s = game.scene();
        std::vector<engine::SceneObject*> built;
        // Collects the objects in a local list, since only the loop at the end of the constructor
        // needs them.
        auto make = [&](const char* name) -> engine::SceneObject& {
            auto& o = s.createObject(name);
            o.setActive(false);
            built.push_back(&o);
            return o;
        };
        auto& core = make("Core");
        profile = &core.addComponent<ProfileManager>(game);
        stats = &core.addComponent<GameStats>(game);
        core.addComponent<InputManager>(game);
        powerups = &core.addComponent<PowerupManager>(game);
        shop = &core.addComponent<ShopManager>(game);
        test::addAreas(game);
        auto& player = make("Player");
        player.setTag("Player");
        player.setLocalPosition({0.0f, -2.64f, 0.0f});
        character = &player.addComponent<MainCharacter>(game);
        character->links.playFastSound = [this](std::string_view n) { sounds.emplace_back(n); };
        // Both kinds of sound go into the same list, so heardCount does not tell which link played
        // one.
        character->links.playCharacterSound = [this](std::string_view n) {
            sounds.emplace_back(n);
        };
        auto& cam = make("Camera");
        camera = &cam.addComponent<MRCamera>(game);
        auto& world = make("World");
        pool = &world.addComponent<PoolManager>(game);
        particles = &world.addComponent<ParticlePoolManager>(game);
        spawner = &world.addComponent<SpawnManager>(game);
        // Created without `make`, as is the glow below, so the activation loop passes both by and
        // they stay hidden until the rocket's landing needs them.
        auto& fall = s.createObject("RocketFall");
        fall.setActive(false);
        rocketFall = &fall.addComponent<RocketFall>(game);
        auto& glow = s.createObject("RocketGlow");
        glow.setActive(false);
        auto& om = make("WorldObjects");
        objects = &om.addComponent<ObjectManager>(game);
        // These two strings repeat the object names given above and have to change with them.
        objects->rocketFallName = "RocketFall";
        objects->glowName = "RocketGlow";
        auto& lo = make("GameLogic");
        logic = &lo.addComponent<GameLogic>(game);
        logic->mainCharName = "Player";
        logic->areaNames = {"Jungle", "TreeTop", "Cave", "Underwater", "Beach"};
        marimboAssembly().wireParts(game);
        // Runs after wireParts, so no object goes live with its links still open.
        for (engine::SceneObject* o : built) {
            o->setActive(true);
        }
        game.frame();  // game start: the main menu
        // Comes after the first frame, so the start-up cannot write over it.
        profile->setData(ProfileData::tutorialEnabled, 1);
    }

    // Static because it is called while the members are still being initialised. A frame is always
    // 1/60 of a second, whatever the machine's speed.
    static engine::PlatformSettings settings() {
        engine::PlatformSettings s;
        s.headless = true;
        s.width = 1280;
        s.height = 720;
        s.headlessFrameSeconds = 1.0 / 60.0;
        return s;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Runs until `done` holds after a frame (at most `maxFrames`); the frames it took or -1.
    template <typename F>
    int framesUntil(F done, int maxFrames = 600) {
        // The condition is tested only after a frame, so success gives at least 1 and never 0, and
        // a test for more than 0 means that it happened in time. The default of 600 frames is ten
        // seconds of play.
        for (int i = 1; i <= maxFrames; ++i) {
            game.frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    // The ape may already have moved when this returns, so positions are best taken from feet()
    // afterwards.
    void startRun() {
        logic->startPlaying(true);
        while (!logic->isGameRunning()) {
            game.frame();
        }
    }

    engine::Vec2 feet() const { return character->getPosition(); }
    // The height at which a pickup's centre sits level with the ape's centre.
    float levelWithApe(float collisionHeight) const {
        // The collision height is the distance from a pickup's position up to its centre, hence
        // the subtraction: a pickup with 0.6 is placed 0.45 lower than one with 0.15.
        return feet().y + Pickup::GORRILA_CENTER_HEIGHT - collisionHeight;
    }
    template <typename T>
    T* place(MRId id, engine::Vec3 pos, bool toSpawner = true) {
        // Gives null both when the pool hands out nothing and when the object is of another kind.
        // No test failure is reported here, so the caller has to check.
        MRObject* o = pool->spawnObject(id, pos, toSpawner);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    int countLive(MRId id) const {
        int n = 0;
        for (const MRObject* o : spawner->activeList()) {
            n += o->mrId == id ? 1 : 0;
        }
        return n;
    }
    // The values of the score bananas in flight.
    std::vector<int> scoreValues() const {
        // The values follow the order of the active list and already include the run's multiplier.
        std::vector<int> values;
        for (const MRObject* o : spawner->activeList()) {
            if (const auto* b = dynamic_cast<const scoreBanana*>(o)) {
                values.push_back(b->bananaValue);
            }
        }
        return values;
    }
    // Counts from construction onwards, since the list is not cleared between steps.
    int heardCount(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) {
            n += s == sound ? 1 : 0;
        }
        return n;
    }
    void setLevel(ShopItems item, int level) {
        // The cast works only while each shop item has the same number as its level's entry in the
        // profile data. The tests set levels before startRun.
        profile->setData(static_cast<ProfileData>(item), level);
    }
    int stat(Stats s) const { return stats->getValue(s); }

    // Has to be declared before `game`, which is built from it and must be destroyed first.
    engine::HeadlessPlatform platform;
    Game game;
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    PowerupManager* powerups = nullptr;
    ShopManager* shop = nullptr;
    MainCharacter* character = nullptr;
    MRCamera* camera = nullptr;
    PoolManager* pool = nullptr;
    ParticlePoolManager* particles = nullptr;
    SpawnManager* spawner = nullptr;
    RocketFall* rocketFall = nullptr;
    ObjectManager* objects = nullptr;
    GameLogic* logic = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace mr::test
