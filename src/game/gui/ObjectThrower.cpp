/*
 * Throws pooled objects from one scene object to another. A throw reserves a free particle and
 * puts it in activeObjects; step then takes it through waiting, flying and a short hidden pause
 * before it returns to the pool. The used flag and activeObjects must agree: a particle is in the
 * list exactly while it is used.
 */
#include "game/gui/ObjectThrower.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr {

namespace {

// One axis towards its end by `delta`, never past it.
float approach(float value, float end, float delta) {
    // The sign of the step picks the clamp: from 9 towards 10 by 3 gives 10, from 1 towards 0 by
    // -3 gives 0.
    if (delta > 0.0f) {
        return std::min(value + delta, end);
    }
    return std::max(value + delta, end);
}

}  // namespace

void ObjectThrower::awake() {
    collectPool();
}

void ObjectThrower::collectPool() {
    // A filled pool is left alone, so a later call neither adds the children twice nor hides
    // particles in flight.
    if (!particlePool.empty()) {
        return;
    }
    for (engine::SceneObject* child : gameObject().children()) {
        if (auto* p = child->getComponent<FlyingObject>()) {
            particlePool.push_back(p);
            child->setActive(false);
        }
    }
    activeObjects.reserve(particlePool.size());
}

bool ObjectThrower::throwParticle(engine::SceneObject* from, engine::SceneObject* to,
                                  float timeInSeconds, float waitInSeconds) {
    collectPool();
    FlyingObject* p = nullptr;
    for (FlyingObject* candidate : particlePool) {
        if (!candidate->used) {
            p = candidate;
            break;
        }
    }
    if (!p || !from || !to) {
        game().log().line("BananaThrower: NOT ENOUGH BANANAS IN POOL");
        return false;
    }
    p->used = true;
    p->flying = false;
    p->startingObject = from;
    p->endObject = to;
    p->startingPos = from->position();
    p->endPos = to->position();
    // The lower limit keeps step from dividing by zero when a throw asks for no flight time.
    p->timeInSeconds = std::max(timeInSeconds, 0.001f);
    p->waitInSeconds = waitInSeconds;
    p->timeCounter = 0.0f;
    p->waitForDeath = FlyingObject::WAIT_FOR_DEATH;
    engine::SceneObject& o = p->gameObject();
    o.setPosition(p->startingPos);
    o.transform().localRotation = static_cast<float>(game().rng().range(-15, 16));
    o.setActive(false);  // invisible until its wait is over
    activeObjects.push_back(p);
    return true;
}

void ObjectThrower::step(float dt) {
    // Runs backwards because erasing an entry shifts only the ones after it, which have already
    // been handled.
    for (std::size_t i = activeObjects.size(); i-- > 0;) {
        FlyingObject& p = *activeObjects[i];
        engine::SceneObject& o = p.gameObject();
        const engine::Vec3 at = o.position();
        // Only flying particles can arrive; otherwise one still waiting close to its target would
        // end without ever being shown. Depth is not compared.
        if (p.flying && std::fabs(at.x - p.endPos.x) <= FlyingObject::ARRIVED_DISTANCE &&
            std::fabs(at.y - p.endPos.y) <= FlyingObject::ARRIVED_DISTANCE) {
            o.setActive(false);
            p.waitForDeath -= dt;
            if (p.waitForDeath <= 0.0f) {
                free(p);
                activeObjects.erase(activeObjects.begin() + static_cast<long>(i));
                if (bananaSound) {
                    bananaSound();
                }
            }
            continue;
        }
        if (p.timeCounter >= p.waitInSeconds) {
            if (!p.flying) {
                p.flying = true;
                // The ends are read again here because both objects may have moved during the
                // wait; from now on the path is fixed.
                p.startingPos = p.startingObject->position();
                p.endPos = p.endObject->position();
                o.setPosition(p.startingPos);
                o.setActive(true);
            }
            const engine::Vec3 cur = o.position();
            // Speed is constant, a share of the whole path per step: 100 units in 0.5 seconds at
            // dt 0.1 moves 20 units each time.
            const float k = dt / p.timeInSeconds;
            o.setPosition({approach(cur.x, p.endPos.x, (p.endPos.x - p.startingPos.x) * k),
                           approach(cur.y, p.endPos.y, (p.endPos.y - p.startingPos.y) * k), cur.z});
        } else {
            p.timeCounter += dt;
        }
    }
}

// Leaves activeObjects untouched; the caller has to remove the entry.
void ObjectThrower::free(FlyingObject& p) {
    p.used = false;
    p.flying = false;
    p.gameObject().setActive(false);
}

// Ends all throws without playing the arrival sound.
void ObjectThrower::clear() {
    for (FlyingObject* p : activeObjects) {
        free(*p);
    }
    activeObjects.clear();
}

}  // namespace mr
