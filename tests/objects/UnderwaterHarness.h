#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/UnderWater.h"
#include "game/world/WaterCrocodile.h"
#include "support/BootedGame.h"

namespace mr::test {

// The whole game from content/ with a run under water: the ape swims at a fixed height in
// the middle of the sea's band (held there: the test is about the creatures), and the
// scene generator is off, so a test places the creatures it needs.
struct Sea : BootedGame {
    Sea() : BootedGame(5) {
        startRun();
        logic->sceneGenerationEnabled = false;
        logic->switchArea(eArea::UNDERWATER);
        ape->enterWater();
        ape->links.playFastSound = [this](std::string_view s) { sounds.emplace_back(s); };
        pool = game.find<PoolManager>();
        camera = game.find<MRCamera>();
        water = game.find<UnderWater>();
        particles = game.find<ParticlePoolManager>();
        apeY = bed() + 2.5f;
        frames(3);
    }

    float bed() const { return water->AreaBottom + 0.46f; }
    float dt() { return game.globals().customDt; }
    void frame() {
        ape->forceMoveToHeight(apeY);
        game.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    // Plays on for `seconds` of game time.
    void play(float seconds) {
        for (float t = 0.0f; t < seconds;) {
            frame();
            t += dt();
        }
    }
    // The middle of the ape's box.
    engine::Vec2 apeMiddle() const { return ape->getPosition() + engine::Vec2{0.0f, 0.28f}; }

    template <typename T>
    T* spawn(MRId id, engine::Vec2 at) {
        MRObject* o = pool->spawnObject(id, {at.x, at.y, 0.0f}, true);
        T* t = o ? dynamic_cast<T*>(o) : nullptr;
        if (!t) {
            ADD_FAILURE() << "no " << mrIdName(id);
        }
        return t;
    }
    int stat(Stats s) const { return stats->getValue(s); }
    int heard(std::string_view sound) const {
        int n = 0;
        for (const std::string& s : sounds) {
            n += s == sound ? 1 : 0;
        }
        return n;
    }
    int liveParticles(MRParticleId id) const {
        int n = 0;
        for (const MRParticle* p : particles->activePool()) {
            n += p->mrParticleId == id ? 1 : 0;
        }
        return n;
    }
    int live(MRId id) const {
        int n = 0;
        for (const MRObject* o : spawner->activeList()) {
            n += o->mrId == id && o->inUse ? 1 : 0;
        }
        return n;
    }
    // The water crocodile let loose and held still at `at`.
    WaterCrocodile* crocodileAt(engine::Vec2 at) {
        engine::SceneObject* o = game.scene().find("WaterCrocodile");
        if (!o) {
            ADD_FAILURE() << "no crocodile in the main scene";
            return nullptr;
        }
        o->setActive(true);
        auto* croc = o->getComponent<WaterCrocodile>();
        croc->setPosition(at);
        o->setPosition({at.x, at.y, 0.0f});
        return croc;
    }

    PoolManager* pool = nullptr;
    MRCamera* camera = nullptr;
    UnderWater* water = nullptr;
    ParticlePoolManager* particles = nullptr;
    float apeY = 0.0f;
    std::vector<std::string> sounds;
};

}  // namespace mr::test
