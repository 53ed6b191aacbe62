#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/world/MRScenePiece.h"

namespace mr {

class MRObject;
class MRScene;

// Holds every queued piece of the laid-out scenes and takes it from the pool only when the
// camera comes within reach of it; updates the live objects every frame and returns each
// to its pool once it has left the screen on the left. Runs on the camera's late event.
class SpawnManager : public Singleton<SpawnManager> {
  public:
    // Platforms are created this much further ahead than other pieces, and every live
    // object is returned this far behind the left edge.
    static constexpr float PLATFORM_AHEAD_MARGIN = 0.3f;
    static constexpr float STORE_BEHIND_MARGIN = 0.3f;
    // Persistent objects further than this right of the edge are dropped by a cut.
    static constexpr float PERSIST_CUT_MARGIN = 1.6f;

    struct spawnPiece {
        MRId mrId = MRId::NOT_ASSIGNED;
        engine::Vec3 pos;
        float halfsize = 0.0f;
    };
    struct spawnPlatform {
        MRId mrId = MRId::NOT_ASSIGNED;
        engine::Vec3 pos;
        float halfsize = 0.0f;
        eArea area = eArea::JUNGLE;
        MRScene* refScene = nullptr;
        int platformId = 0;
    };

    explicit SpawnManager(Game& game);

    void readFields(engine::FieldReader& fields);

    void addWaitingList(const MRScenePiece& piece, engine::Vec3 scenePos);
    void addWaitingList(MRId id, engine::Vec3 scenePos);
    void addPlatformWaitingList(const MRScenePiece& piece, engine::Vec3 scenePos, eArea area,
                                MRScene& scene, int platformId);
    void addActiveList(MRObject& obj);
    // Removes one live object and stores it (also when it was not live, with a warning).
    void removeFromList(MRObject& obj);

    // Drops the queued pieces: the whole waiting list, the scene's tiles of the given
    // groups, and live persistent objects well right of the right camera edge.
    void clearOffscreenObjects(MRScene& scene, const std::vector<int>& platformList);
    void clearOffscreenPlatforms(MRScene& scene, const std::vector<int>& platformList);
    void resetSpawns(bool fullreset);
    void onSwitchSpawns(eArea area);
    void updateSpawns();

    const std::vector<MRObject*>& activeList() const { return _activeList; }
    const std::vector<spawnPiece>& waitingList() const { return _waitingList; }
    const std::vector<spawnPlatform>& platformWaitingList() const { return _platformWaitingList; }

    // The canopy takes the ropes and poles of laid-out scenes (connected by the
    // composition root).
    std::function<void(engine::Vec2 start, engine::Vec2 end)> addCanopyRope;
    std::function<void(engine::Vec3 position)> addCanopyPole;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("addCanopyRope", addCanopyRope);
        visit("addCanopyPole", addCanopyPole);
    }

    // How many entries the lists hold before they would have to grow.
    // Room kept in the live lists (from the scene); at most MAX_RESERVE.
    static constexpr int MAX_RESERVE = 100000;
    int reserve = 512;

  protected:
    void onAwake() override;
    void start() override;
    void onDisable() override;

  private:
    void storeAt(std::size_t i);

    std::vector<MRObject*> _activeList;
    std::vector<spawnPiece> _waitingList;
    std::vector<spawnPlatform> _platformWaitingList;
    engine::Subscription _cameraToken;
    engine::Subscription _resetToken;
    engine::Subscription _switchToken;
    bool _subscribed = false;
};

}  // namespace mr
