/*
 * Builds a complete headless game around the real ape and gives obstacle tests the handles to
 * drive it. The constructor creates its objects inactive, fills in their settings, wires them,
 * switches them on in creation order and runs one frame, so a new harness stands just before a
 * run; startRun then steps frames until the run is on. Tests put obstacles in with place or
 * surface and read the outcome from the statistics, the spawner's active list and the recorded
 * sounds. Everything works on the one Game held here, and the component pointers are only borrowed
 * from it.
 */
#pragma once

#include <string>
#include "support/AreaFixtures.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/SpawnManager.h"
#include "support/TestSupport.h"

namespace mr::test {

// The real ape on the endless flat ground of the jungle (ground line -2.64), the camera,
// the run core, and the world's pools, particles and object services on the project's
// content, without the scene generator: a test places the obstacles it needs.
struct ObstacleHarness {
    // The 3 is the random seed, fixed so that each harness starts from the same draws.
    ObstacleHarness()
        : platform(settings()),
          game(platform, GameOptions{3, {}, contentDir(), false, false}, marimboAssembly()) {
        game.log().setCapture(true);
        auto& root = make("Managers");
        profile = &root.addComponent<ProfileManager>(game);
        stats = &root.addComponent<GameStats>(game);
        root.addComponent<InputManager>(game);
        powerups = &root.addComponent<PowerupManager>(game);
        test::addAreas(game);
        auto& player = make("Player");
        player.setTag("Player");
        player.setLocalPosition({0.0f, -2.64f, 0.0f});
        character = &player.addComponent<MainCharacter>(game);
        // The callback keeps this harness's address, so the harness has to stay where it was
        // built. The view is copied into a string because the text behind it need not outlive the
        // call.
        character->links.playFastSound = [this](std::string_view s) { sounds.emplace_back(s); };
        auto& cam = make("Camera");
        camera = &cam.addComponent<MRCamera>(game);
        auto& world = make("World");
        pool = &world.addComponent<PoolManager>(game);
        particlePool = &world.addComponent<ParticlePoolManager>(game);
        particles = &world.addComponent<ParticleManager>(game);
        // The names are filled in while the object is still inactive, so they are in place before
        // wiring and the first frame.
        particles->rockParticles.name = "RockBoar";
        particles->deadCrab.name = "CrabDead";
        particles->shockwave.name = "OndaExpansivaAnimation";
        particles->caveEntranceRocks.name = "MayaRockParticle";
        particles->bananaShower.name = "BallonParticle";
        particles->waterSplashSmall.name = "Particle_WaterSplashSmall";
        particles->lavaSplashSmall.name = "Particle_LavaSplashSmall";
        spawner = &world.addComponent<SpawnManager>(game);
        objects = &world.addComponent<ObjectManager>(game);
        auto& lo = make("GameLogic");
        logic = &lo.addComponent<GameLogic>(game);
        // The same string as the name given to the ape's object above; change the two together.
        logic->mainCharName = "Player";
        logic->areaNames = {"Jungle", "TreeTop", "Cave", "Underwater", "Beach"};
        marimboAssembly().wireParts(game);
        // Switched on only now, when every component exists and is wired, with the managers first
        // and the game logic last.
        for (engine::SceneObject* o : built) {
            o->setActive(true);
        }
        game.frame();  // game start
        // Written after the first frame, so anything the start-up puts into the profile comes
        // before it.
        profile->setData(ProfileData::tutorialEnabled, 1);
    }

    // Static because the constructor calls it to initialise the platform, before the other members
    // exist. The fixed frame time makes frame counts exact: 30 frames are half a second.
    static engine::PlatformSettings settings() {
        engine::PlatformSettings s;
        s.headless = true;
        s.width = 1280;
        s.height = 720;
        s.headlessFrameSeconds = 1.0 / 60.0;
        return s;
    }

    // Remembers the object so that the constructor can switch the whole set on together. An object
    // made through this after construction stays inactive until the caller activates it.
    engine::SceneObject& make(const char* name) {
        auto& o = game.scene().createObject(name);
        o.setActive(false);
        built.push_back(&o);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // The number of frames spent here is whatever the start sequence takes, so tests work from the
    // ape's current position and not from x = 0.
    void startRun() {
        logic->startPlaying(true);
        while (!logic->isGameRunning()) {
            game.frame();
        }
    }
    MoveController& mc() { return *character->moveController(); }
    engine::Vec2 ape() const { return character->getPosition(); }
    // Searches everything heard since construction; the list is not cleared in between, so a sound
    // from an earlier step still counts.
    bool heard(const std::string& sound) const {
        for (const auto& s : sounds) {
            if (s == sound) {
                return true;
            }
        }
        return false;
    }

    // One instance of a template by key, handed out the way the pool does it: reset, put
    // at `pos` (world), made live with the spawner, then onInit.
    // Null (with a test failure) when the template is missing or holds another kind.
    template <typename T>
    T* place(const std::string& key, engine::Vec3 pos) {
        const engine::Template* t = pool->templates().find(key);
        std::string error;
        engine::SceneObject* o =
            t ? t->instantiate(game.scene(), game.factory(), nullptr, error) : nullptr;
        T* obj = o ? o->getComponent<T>() : nullptr;
        // Catches a missing template, a failed instantiation and an object without a T alike;
        // `error` only has text if instantiate wrote some.
        if (!obj) {
            ADD_FAILURE() << "cannot place " << key << " " << error;
            return nullptr;
        }
        // The order matters: reset first restores the starting state, then the object gets its
        // position and its entry in the active list, so onInit can rely on both.
        obj->inUse = true;
        obj->reset();
        o->setPosition(pos);
        spawner->addActiveList(*obj);
        obj->onInit();
        return obj;
    }

    // A static world collider with a role tag; `top` is its top edge.
    engine::SceneObject& surface(const char* tag, float left, float right, float top,
                                 float depth = 0.5f) {
        auto& o = game.scene().createObject(tag);
        o.setTag(tag);
        // The centre lies half the depth below the top edge. With left 0, right 4, top 1 and depth
        // 0.5 the box is 4 by 0.5 around (2, 0.75), so its upper edge is at 1.
        o.setPosition({(left + right) * 0.5f, top - depth * 0.5f, 0.0f});
        o.addComponent<engine::BoxTrigger>(game.engine().triggers(), engine::Vec2{},
                                           engine::Vec2{right - left, depth});
        return o;
    }

    // Goes by the spawner's active list, not by the scene: an object that was never added to that
    // list is not counted.
    int countLive(MRId id) const {
        int n = 0;
        for (const MRObject* o : spawner->activeList()) {
            n += o->mrId == id ? 1 : 0;
        }
        return n;
    }

    std::vector<engine::SceneObject*> built;
    // Must stay declared ahead of `game`, which is constructed from it; members are destroyed in
    // reverse order, so the platform also outlives the game.
    engine::HeadlessPlatform platform;
    Game game;
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    PowerupManager* powerups = nullptr;
    MainCharacter* character = nullptr;
    MRCamera* camera = nullptr;
    PoolManager* pool = nullptr;
    ParticlePoolManager* particlePool = nullptr;
    ParticleManager* particles = nullptr;
    SpawnManager* spawner = nullptr;
    ObjectManager* objects = nullptr;
    GameLogic* logic = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace mr::test
