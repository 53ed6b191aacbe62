/*
 * Streams scene pieces in and out of the world around the camera. Scenes queue pieces and platform
 * tiles with their world positions, and the camera's late update takes them from the pool as the
 * right edge approaches, runs the per-frame work of live objects and stores those left behind. The
 * three lists are the shared state: a queued entry is only data, while the active list points to
 * live pooled objects. Game resets, and switches to the Jungle or the Beach, empty all three.
 */
#include "game/world/SpawnManager.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRObject.h"
#include "game/objects/Pickup.h"
#include "game/objects/PlatformBreakable.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/MRScene.h"

namespace mr {

SpawnManager::SpawnManager(Game& game) : Singleton<SpawnManager>(game) {}

void SpawnManager::readFields(engine::FieldReader& fields) {
    fields.optional("reserve", reserve, 0, MAX_RESERVE);
}

void SpawnManager::onAwake() {
    // Keeps room for at least 16 entries even when the scene asks for a smaller reserve.
    const auto n = static_cast<std::size_t>(std::max(reserve, 16));
    _activeList.reserve(n);
    _waitingList.reserve(n);
    _platformWaitingList.reserve(n);
}

void SpawnManager::start() {
    // The camera and the run loop exist once the scene has started.
    auto* camera = game().instance<MRCamera>();
    auto* logic = game().instance<GameLogic>();
    if (camera) {
        _cameraToken = camera->onLateUpdate.subscribe([this] { updateSpawns(); });
    }
    if (logic) {
        _resetToken = logic->onGameReset.subscribe([this](bool full) { resetSpawns(full); });
        // Before the switch, so the pieces that the new area lays out on the switch itself
        // (its rest scene) are queued after the old world is dropped, not dropped with it.
        _switchToken = logic->onStartSwitchArea.subscribe([this](eArea a) { onSwitchSpawns(a); });
    }
    _subscribed = true;
}

void SpawnManager::onDisable() {
    if (!_subscribed) {
        return;
    }
    _cameraToken.reset();
    _resetToken.reset();
    _switchToken.reset();
    _subscribed = false;
}

// Persistent pieces skip the queue and are spawned at once, however far ahead they lie. Others
// wait with their half size, so that their left edge decides when they appear.
void SpawnManager::addWaitingList(const MRScenePiece& piece, engine::Vec3 scenePos) {
    float halfSize = 0.0f;
    bool isPersist = false;
    if (auto* pool = game().instance<PoolManager>()) {
        pool->getHalfSizeAndPersistance(piece.mrId, halfSize, isPersist);
        if (isPersist) {
            pool->spawnObjectUsingOffset(piece.mrId, scenePos + piece.pos, _activeList);
            return;
        }
    }
    _waitingList.push_back({piece.mrId, scenePos + piece.pos, halfSize});
}

// The piece has a zero offset here, so scenePos is the spawn position itself.
void SpawnManager::addWaitingList(MRId id, engine::Vec3 scenePos) {
    addWaitingList(MRScenePiece{id, {}}, scenePos);
}

// Tiles are queued even when the pool reports them as persistent. The scene and platformId are
// kept so that clearOffscreenPlatforms can find the tile again while it waits.
void SpawnManager::addPlatformWaitingList(const MRScenePiece& piece, engine::Vec3 scenePos,
                                          eArea area, MRScene& scene, int platformId) {
    float halfSize = 0.0f;
    bool isPersist = false;
    if (auto* pool = game().instance<PoolManager>()) {
        pool->getHalfSizeAndPersistance(piece.mrId, halfSize, isPersist);
    }
    _platformWaitingList.push_back(
        {piece.mrId, scenePos + piece.pos, halfSize, area, &scene, platformId});
}

void SpawnManager::addActiveList(MRObject& obj) {
    _activeList.push_back(&obj);
}

// The object's own onStore runs before the pool takes it back. The erase moves later entries down
// by one, so callers that loop over the list go backwards.
void SpawnManager::storeAt(std::size_t i) {
    MRObject* obj = _activeList[i];
    obj->onStore();
    if (auto* pool = game().find<PoolManager>()) {
        pool->store(*obj);
    }
    _activeList.erase(_activeList.begin() + static_cast<std::ptrdiff_t>(i));
}

// An object that is not in the active list is logged but still goes through onStore and back to
// the pool.
void SpawnManager::removeFromList(MRObject& obj) {
    auto it = std::find(_activeList.begin(), _activeList.end(), &obj);
    if (it == _activeList.end()) {
        game().log().line("not in active list " + obj.gameObject().name());
        obj.onStore();
        if (auto* pool = game().find<PoolManager>()) {
            pool->store(obj);
        }
        return;
    }
    storeAt(static_cast<std::size_t>(it - _activeList.begin()));
}

void SpawnManager::updateSpawns() {
    const auto* camera = game().find<MRCamera>();
    auto* pool = game().find<PoolManager>();
    if (!camera || !pool) {
        return;
    }
    const float left = camera->cameraLeft;
    const float right = camera->cameraRight;
    // 1. Pieces within reach of the right edge.
    for (std::size_t i = _waitingList.size(); i-- > 0;) {
        const spawnPiece& p = _waitingList[i];
        if (p.pos.x - p.halfsize <= right) {
            // Copied because the erase below invalidates p. A piece at 52 with half size 3 has its
            // left edge at 49, so it is spawned once the right edge reaches 49.
            const spawnPiece piece = p;
            _waitingList.erase(_waitingList.begin() + static_cast<std::ptrdiff_t>(i));
            pool->spawnObjectUsingOffset(piece.mrId, piece.pos, _activeList);
        }
    }
    // 2. Platform tiles, a little further ahead.
    for (std::size_t i = _platformWaitingList.size(); i-- > 0;) {
        const spawnPlatform& p = _platformWaitingList[i];
        if (p.pos.x - p.halfsize <= right + PLATFORM_AHEAD_MARGIN) {
            const spawnPlatform piece = p;
            _platformWaitingList.erase(_platformWaitingList.begin() +
                                       static_cast<std::ptrdiff_t>(i));
            if (MRObject* obj = pool->spawnPlatform(piece.mrId, piece.area)) {
                obj->reset();
                engine::SceneObject& o = obj->gameObject();
                // Added to the position the tile has after reset, not written over it, so an
                // offset it carries is kept. onInit comes afterwards and sees the final place.
                o.setPosition(o.position() + piece.pos);
                obj->onInit();
                _activeList.push_back(obj);
            }
        }
    }
    // 3. Live objects: per-frame work, then back to the pool once behind the left edge.
    for (std::size_t i = _activeList.size(); i-- > 0;) {
        // One object's update can remove others too, which may leave i past the end of the
        // shortened list.
        if (i >= _activeList.size()) {
            continue;
        }
        MRObject* obj = _activeList[i];
        // The family decides the cast, so a class that reports one of these two families must
        // really derive from the matching type.
        if (obj->family() == MRObject::Family::Pickup) {
            static_cast<Pickup*>(obj)->objectUpdate();
        } else if (obj->family() == MRObject::Family::PlatformBreakable) {
            static_cast<PlatformBreakable*>(obj)->updateBreakable();
        }
        // The update may have stored the object itself.
        if (i >= _activeList.size() || _activeList[i] != obj) {
            continue;
        }
        if (obj->gameObject().position().x + obj->halfSize < left - STORE_BEHIND_MARGIN) {
            storeAt(i);
        }
    }
}

// Drops the whole waiting list, whichever scene queued it, but only the listed tiles of this
// scene. Of the live objects only persistent ones well beyond the right edge go, as they were
// spawned ahead of view; the rest leave later past the left edge.
void SpawnManager::clearOffscreenObjects(MRScene& scene, const std::vector<int>& platformList) {
    _waitingList.clear();
    clearOffscreenPlatforms(scene, platformList);
    const auto* camera = game().find<MRCamera>();
    const float right = camera ? camera->cameraRight : 0.0f;
    for (std::size_t i = _activeList.size(); i-- > 0;) {
        MRObject* obj = _activeList[i];
        if (obj->persistAfterScene && obj->gameObject().position().x > right + PERSIST_CUT_MARGIN) {
            storeAt(i);
        }
    }
}

// Both scene and id must match: with {2, 3}, tiles 2 and 3 of this scene go, while its tile 4 and
// another scene's tile 2 stay queued. An empty list removes nothing.
void SpawnManager::clearOffscreenPlatforms(MRScene& scene, const std::vector<int>& platformList) {
    if (platformList.empty()) {
        return;
    }
    for (std::size_t i = _platformWaitingList.size(); i-- > 0;) {
        const spawnPlatform& p = _platformWaitingList[i];
        if (p.refScene == &scene && std::find(platformList.begin(), platformList.end(),
                                              p.platformId) != platformList.end()) {
            _platformWaitingList.erase(_platformWaitingList.begin() +
                                       static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Full and partial resets do the same here. The active list is cleared once at the end, which
// avoids an erase for each object.
void SpawnManager::resetSpawns(bool fullreset) {
    (void)fullreset;
    _waitingList.clear();
    _platformWaitingList.clear();
    for (std::size_t i = _activeList.size(); i-- > 0;) {
        MRObject* obj = _activeList[i];
        obj->onStore();
        if (auto* pool = game().find<PoolManager>()) {
            pool->store(*obj);
        }
    }
    _activeList.clear();
}

// Switches to other areas leave the queues and the live objects as they are.
void SpawnManager::onSwitchSpawns(eArea area) {
    if (area == eArea::JUNGLE || area == eArea::BEACH) {
        resetSpawns(false);
    }
}

}  // namespace mr
