/*
 * Carries the shared life cycle of pooled objects: the template position is captured on awake and
 * restored on reset. A persistent object also registers with the pool and remembers its area,
 * which later decides whether an area change sends it back.
 */
#include "game/objects/MRObject.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PoolManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

void MRObject::readFields(engine::FieldReader& fields) {
    fields.required("mrId", mrId)
        .optional("mrType", type)
        .optional("persistAfterScene", persistAfterScene)
        .optional("halfSize", halfSize);
}

void MRObject::awake() {
    _node = &gameObject();
    _originalPos = _node->position();
    onAwake();
}

void MRObject::reset() {
    if (_node) {
        _node->setPosition(_originalPos);
    } else {
        // Without a node no original position has been captured yet, so the object is not moved.
        _node = &gameObject();
    }
    // The flag keeps repeated resets from registering the object twice; unregistering clears it.
    if (persistAfterScene && !isAlreadyRegistered) {
        if (auto* pool = game().find<PoolManager>()) {
            pool->registerPersistent(*this);
        }
        const auto* logic = game().find<GameLogic>();
        _areaTypeWhereSpawned = logic ? logic->currentAreaType : eArea::NUMBER_OF_FLOORS;
        isAlreadyRegistered = true;
    }
}

void MRObject::onStore() {
    if (isAlreadyRegistered) {
        unregisterPersistence();
    }
}

void MRObject::unregisterPersistence() {
    if (!isAlreadyRegistered) {
        return;
    }
    if (auto* pool = game().find<PoolManager>()) {
        pool->unregisterPersistent(*this);
    }
    _areaTypeWhereSpawned = eArea::NUMBER_OF_FLOORS;
    isAlreadyRegistered = false;
}

void MRObject::onLateAreaDisable() {
    const auto* logic = game().find<GameLogic>();
    const eArea current = logic ? logic->currentAreaType : eArea::NUMBER_OF_FLOORS;
    // An object placed in the area that is now current stays out; one from an earlier area goes
    // back.
    if (_areaTypeWhereSpawned != current) {
        StoreIntoPool();
    }
}

void MRObject::StoreIntoPool() {
    if (auto* spawner = game().instance<SpawnManager>()) {
        spawner->removeFromList(*this);
    } else if (auto* pool = game().find<PoolManager>()) {
        // Without a spawner the return order is kept by hand: onStore first, then the pool.
        onStore();
        pool->store(*this);
    }
}

}  // namespace mr
