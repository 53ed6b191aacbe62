#pragma once

#include <functional>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// One flying banana of the missions screen's reward effect: it waits `waitInSeconds`, then
// flies from its start object to its end object in `timeInSeconds` (interface time), stays
// there invisible for `waitForDeath` and is freed.
class FlyingObject : public GameComponent {
  public:
    static constexpr float WAIT_FOR_DEATH = 0.1f;
    static constexpr float ARRIVED_DISTANCE = 0.02f;

    explicit FlyingObject(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    engine::SceneObject* startingObject = nullptr;
    engine::SceneObject* endObject = nullptr;
    engine::Vec3 startingPos;
    engine::Vec3 endPos;
    float timeInSeconds = 0.1f;
    float waitInSeconds = 0.0f;
    float timeCounter = 0.0f;
    bool used = false;
    float waitForDeath = WAIT_FOR_DEATH;
    bool flying = false;  // visible and moving (positions re-read at the start)
};

// The flying-banana effect: a fixed pool of FlyingObject children (scene data), thrown
// from one object to another and stepped by the missions screen on interface time. The
// particles draw on the interface layer above the screen.
class ObjectThrower : public GameComponent {
  public:
    explicit ObjectThrower(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    // Takes the first free particle; with none left logs
    // "BananaThrower: NOT ENOUGH BANANAS IN POOL" and gives up (false).
    bool throwParticle(engine::SceneObject* from, engine::SceneObject* to, float timeInSeconds,
                       float waitInSeconds);
    void step(float unscaledDt);
    // Frees every particle at once (the screen is left).
    void clear();

    std::size_t poolSize() {
        collectPool();
        return particlePool.size();
    }
    const std::vector<FlyingObject*>& active() const { return activeObjects; }

    // The sound of a banana arriving (bound by the composition root).
    std::function<void()> bananaSound;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("bananaSound", bananaSound);
    }

  protected:
    void awake() override;

  private:
    // The pool is the FlyingObject children, found once (the screen may be asked before it
    // was ever shown).
    void collectPool();
    void free(FlyingObject& p);

    std::vector<FlyingObject*> activeObjects;
    std::vector<FlyingObject*> particlePool;
};

}  // namespace mr
