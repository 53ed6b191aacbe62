#pragma once

#include <string>
#include <utility>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "support/StillApe.h"
#include "support/TestSupport.h"

namespace mr::test {

// Stands in for the ape: runs right at a set speed on every playing frame.
class RunningApe : public GameComponent, public StillApe {
  public:
    explicit RunningApe(Game& g) : GameComponent(g) {}
    void setVisible(bool) override {}
    // Nothing to do here: movement comes from the subscription made in onEnable.
    void startRunning() override {}
    // Reports the same field as getDesiredVelocity, so this ape is at its desired speed from the
    // first step, with no acceleration.
    float horizontalVelocity() const override { return velocity; }
    engine::Vec2 getPosition() const override {
        const engine::Vec3 p = gameObject().position();
        return {p.x, p.y};
    }
    float getDesiredVelocity() const override { return velocity; }
    bool isGliding() const override { return false; }
    PlayerState getPlayerState() const override { return state; }
    void setDeathType(DeathType) override {}

    // Units per second, read anew on each update, so a test can change it in mid-run. At a
    // customDt of 1/60 s, 4.2 moves the ape 0.07 units.
    float velocity = 4.2f;
    PlayerState state = PlayerState::Normal;

  protected:
    // GameLogic must already be in the scene, which is why the harness adds all components before
    // it switches an object on.
    void onEnable() override {
        auto* logic = game().find<GameLogic>();
        _token = logic->onGameUpdate.subscribe([this] {
            auto& o = gameObject();
            o.setPosition(o.position() + engine::Vec3{velocity * game().globals().customDt, 0, 0});
        });
    }
    // Ends the subscription, so a disabled ape stands still and the callback, which holds this,
    // isn't called after that.
    void onDisable() override { _token.reset(); }

  private:
    engine::Subscription _token;
};

// A headless game with the run core, the five areas as the main scene sets them, the
// camera, and the whole world generator on the project's content.
struct WorldHarness {
    WorldHarness() {
        game.log().setCapture(true);
        auto& s = game.scene();
        // Remembers the objects in order of creation, to switch them on in one pass at the end.
        std::vector<engine::SceneObject*> built;
        auto make = [&](const char* name) -> engine::SceneObject& {
            auto& o = s.createObject(name);
            // Off before components are added, so that no enabling step runs while its partners
            // are still missing.
            o.setActive(false);
            built.push_back(&o);
            return o;
        };
        auto& core = make("Core");
        profile = &core.addComponent<ProfileManager>(game);
        stats = &core.addComponent<GameStats>(game);
        core.addComponent<InputManager>(game);
        struct AreaSpec {
            const char* name;
            eArea type;
            float bottom;
            bool primary;
            MRId animal;
            int category;
            const char* rest;
            const char* restWater;
        };
        const AreaSpec areas[] = {
            {"Area_Jungle", eArea::JUNGLE, -3.1f, true, MRId::ANIMAL_TOUCAN, 10, "jungle/rest",
             "jungle/rest_water"},
            {"Area_TreeTop", eArea::TREE_TOP, 3.3f, false, MRId::NOT_ASSIGNED, 12, "treetop/rest",
             ""},
            {"Area_Cave", eArea::CAVE, -9.7f, false, MRId::ANIMAL_PIG, 11, "cave/rest", ""},
            {"Area_Underwater", eArea::UNDERWATER, -12.6f, false, MRId::ANIMAL_TURTLE, 13,
             "underwater/rest", ""},
            {"Area_Beach", eArea::BEACH, -3.1f, true, MRId::ANIMAL_BEACH, 21, "beach/rest",
             "beach/rest_water"},
        };
        for (const AreaSpec& a : areas) {
            auto& o = make(a.name);
            auto& area = o.addComponent<Area>(game);
            area.type = a.type;
            area.AreaBottom = a.bottom;
            // The camera offset follows from the bottom: -3.1 gives 0.1 for the Jungle and -9.7
            // gives -6.5 for the Cave.
            area.cameraOffset = a.bottom + 3.2f;
            area.isPrimaryArea = a.primary;
            area.animal = a.animal;
            area.animalCategory = a.category;
            area.animalHeightRange[0] = 1.0f;
            area.animalHeightRange[1] = 2.0f;
            area.restScene = a.rest;
            area.restSceneWater = a.restWater;
        }
        auto& ape = make("Ape");
        ape.setTag("Player");
        // 0.46 above the Jungle's bottom of -3.1.
        ape.setLocalPosition({0.0f, -2.64f, 0.0f});
        // The local variable hides the member of the same name, hence this->.
        this->ape = &ape.addComponent<RunningApe>(game);
        auto& cam = make("Camera");
        camera = &cam.addComponent<MRCamera>(game);
        auto& world = make("World");
        pool = &world.addComponent<PoolManager>(game);
        particles = &world.addComponent<ParticlePoolManager>(game);
        spawner = &world.addComponent<SpawnManager>(game);
        scenes = &world.addComponent<SceneManager>(game);
        objects = &world.addComponent<ObjectManager>(game);
        auto& lo = make("GameLogic");
        logic = &lo.addComponent<GameLogic>(game);
        // GameLogic is given its ape and areas by object name, so these strings must match the
        // names passed to make above.
        logic->mainCharName = "Ape";
        logic->areaNames = {"Area_Jungle", "Area_TreeTop", "Area_Cave", "Area_Underwater",
                            "Area_Beach"};
        // Runs once the components exist and before the objects are switched on, so enabling finds
        // the parts connected.
        marimboAssembly().wireParts(game);
        for (engine::SceneObject* o : built) {
            // rfind with position 0 can only match at the start, which makes this a prefix test:
            // objects named Area_ stay off here.
            if (std::string(o->name()).rfind("Area_", 0) != 0) {
                o->setActive(true);
            }
        }
        game.frame();  // the scene starts: main menu in the Jungle with its rest scene
        profile->setData(ProfileData::tutorialEnabled, 1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Play doesn't begin at once, so frames are stepped until the logic reports a running game.
    void startRun() {
        logic->startPlaying(true);
        while (!logic->isGameRunning()) {
            game.frame();
        }
    }
    // Changes only the distance statistic; the ape stays where it is.
    void setMeters(int m) { stats->setValue(Stats::DISTANCE, m); }
    // Sets the visible window without running the camera.
    void window(float left, float right) {
        camera->cameraLeft = left;
        camera->cameraRight = right;
        // The centre is kept at the midpoint of the edges: a window from -5 to 15 has its centre
        // at 5.
        camera->cameraCenterX = (left + right) * 0.5f;
    }
    // Removes every laid-out scene and queued piece and lays the rest scene out again.
    void freshWorld() {
        // Spawns go first, so that what the scene reset lays out isn't cleared away with them.
        spawner->resetSpawns(true);
        scenes->resetScenes(true);
    }
    // Counts the spawner's active list only; an object that has left that list no longer counts.
    int countLive(MRId id) const {
        int n = 0;
        for (const MRObject* o : spawner->activeList()) {
            n += o->mrId == id ? 1 : 0;
        }
        return n;
    }

    // Must stay above game, whose initializer takes it.
    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{7, {}, contentDir(), false, false}, marimboAssembly()};
    // Null until the constructor body fills them in, which needs the finished game above.
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    RunningApe* ape = nullptr;
    MRCamera* camera = nullptr;
    PoolManager* pool = nullptr;
    ParticlePoolManager* particles = nullptr;
    SpawnManager* spawner = nullptr;
    SceneManager* scenes = nullptr;
    ObjectManager* objects = nullptr;
    GameLogic* logic = nullptr;
};

}  // namespace mr::test
