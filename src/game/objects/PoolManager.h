#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/scene/Template.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/world/TemplateFolder.h"

namespace mr {

class MRObject;

// A template variant of an id: the pool makes new instances of `id` from it.
struct GOPool {
    MRId id = MRId::NOT_ASSIGNED;
    std::string resourcesPath;   // template key below the templates folder
    eArea area = eArea::JUNGLE;  // only meaningful for platform ids
    const engine::Template* preloadedGO = nullptr;
};

// Spawn data of an id: how far ahead of the right camera edge a piece is created, and
// whether it is created as soon as its scene is laid out.
struct MRObjectInfo {
    MRId id = MRId::NOT_ASSIGNED;
    float halfSize = 0.0f;
    bool isPersist = false;
};

// Instances made ahead of time (the pool's warm start): `count` copies of a template.
struct PoolPreload {
    std::string resourcesPath;
    int count = 0;
};

// The contents of the world-object data file (content/objects.json):
//   {"pools": [{"id", "resourcesPath", "area"?}], "objectData": [{"id", "halfSize",
//    "isPersist"?}], "preload": [{"resourcesPath", "count"}]}
struct ObjectDataFile {
    std::vector<GOPool> pools;
    std::vector<MRObjectInfo> objectData;
    std::vector<PoolPreload> preload;
};
// Empty on success, else "JSON path: problem".
std::string parseObjectDataFile(const nlohmann::json& doc, ObjectDataFile& out);

// The object pool of the world: every id has a list of instances that only grows; an
// instance is handed out when its `inUse` flag is clear and stays in its list for the life
// of the game. New instances are made from a random template variant of the id.
class PoolManager : public Singleton<PoolManager> {
  public:
    explicit PoolManager(Game& game);

    void readFields(engine::FieldReader& fields);

    // Takes an instance, resets it, puts it at `pos` (world), optionally hands it to the
    // spawner's live list, then calls onInit(). Null when the id has no template.
    MRObject* spawnObject(MRId id, engine::Vec3 pos, bool addToSpawnManager);
    // As spawnObject, but `pos` is added to the template's own position and the instance
    // is appended to `activeList`.
    MRObject* spawnObjectUsingOffset(MRId id, engine::Vec3 pos, std::vector<MRObject*>& activeList);
    // The first free instance of `id`, activated and marked in use; else a new one.
    MRObject* spawn(MRId id);
    // The first free instance of `id` that belongs to `area` (breakable ids serve every
    // area), activated and marked in use; else a new one from the area's variants.
    MRObject* spawnPlatform(MRId id, eArea area);
    // Deactivates the object and clears `inUse`; it stays in its list.
    void store(MRObject& object);

    // Spawn data of `id`; when missing, logs and leaves the outputs as they are.
    bool getHalfSizeAndPersistance(MRId id, float& halfSize, bool& isPersist) const;
    // Spawn data of `id`, or null (quietly) when there is none.
    const MRObjectInfo* objectData(MRId id) const;

    // Start-up sizing: makes free instances of `id` until the pool holds `count` of them
    // (for a platform id other than the breakable ones, `count` of the area's variants) and
    // room for them in its list. Returns how many were made. Instances made before the
    // scene starts wait inactive from then on, like the made-ahead ones.
    int reserveInstances(MRId id, eArea area, int count);

    // Tooling: removes the pool roots and every list.
    void clearPools();

    // New instances from variants (random pick); null with a log line when there is none.
    MRObject* createInstanceSpawn(MRId id, const std::vector<GOPool>& options);
    MRObject* createInstance(MRId id);
    MRObject* createPlatformInstance(MRId id, eArea area);

    // Persistent objects registered for the area and reset events.
    void registerPersistent(MRObject& object);
    void unregisterPersistent(MRObject& object);
    std::size_t persistentCount() const { return _persistent.size(); }

    const std::vector<MRObject*>& instances(MRId id) const;
    const std::vector<GOPool>& variants(MRId id) const;
    const TemplateFolder& templates() const { return _templates; }
    const std::string& loadError() const { return _loadError; }

    // Scene data (moved into the dictionaries at start-up).
    std::vector<GOPool> Pools;
    std::vector<MRObject*> inactivePool;
    std::vector<MRObjectInfo> MRObjectDataEditor;
    engine::SceneObject* root = nullptr;

    std::string dataFile = "objects.json";
    std::string templatesFolder = "templates";

  protected:
    void onAwake() override;
    void start() override;
    void onDisable() override;

  private:
    static bool isBreakableId(MRId id);
    static int slot(MRId id);
    void loadContent();
    void onLateAreaDisable();
    void onGameReset();
    MRObject* createFromVariant(const GOPool& pick);

    std::array<std::vector<MRObject*>, MRID_POOL_SLOTS> poolDict;
    std::array<std::vector<GOPool>, MRID_POOL_SLOTS> objectsDict;
    std::array<MRObjectInfo, MRID_POOL_SLOTS> MRObjectData{};
    std::array<bool, MRID_POOL_SLOTS> _hasObjectData{};
    std::vector<GOPool> tempPlatformList;
    std::vector<PoolPreload> _preload;
    std::vector<MRObject*> _persistent;

    TemplateFolder _templates;
    std::string _loadError;
    std::vector<engine::Subscription> _areaTokens;
    engine::Subscription _resetToken;
};

}  // namespace mr
