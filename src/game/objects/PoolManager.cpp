/*
 * Hands out game objects by id and takes them back, reusing a free instance before it builds a new
 * one from a template. onAwake() loads the templates and the data file, builds the preloaded
 * instances and sorts everything into tables indexed by id; start() then switches the unused
 * instances off and subscribes to the reset and area events. An instance stays in its poolDict
 * list while it is handed out, and its inUse flag alone tells whether it is free. Objects that
 * register as persistent are also kept in a separate list, so that area changes and game resets
 * can reach them.
 */
#include "game/objects/PoolManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/MRUtils.h"
#include "game/objects/MRObject.h"
#include "game/objects/Platform.h"
#include "game/world/Area.h"
#include "game/world/MRPlatforms.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// These let instances() and variants() return a reference even for an id that has no slot.
const std::vector<MRObject*> kNoInstances;
const std::vector<GOPool> kNoVariants;

// The limit itself is refused. On a false result out may already hold the refused number, so
// callers must not use it.
bool readId(const nlohmann::json& v, int limit, int& out) {
    if (!v.is_number_integer()) {
        return false;
    }
    out = v.get<int>();
    return out >= 0 && out < limit;
}

}  // namespace

// Returns an empty string on success, otherwise the path of the first bad entry and what is wrong
// with it. Entries read before the problem stay in out, so a caller should drop it on failure, as
// loadContent() does with its local copy.
std::string parseObjectDataFile(const nlohmann::json& doc, ObjectDataFile& out) {
    if (!doc.is_object()) {
        return "/: must be an object";
    }
    // Unknown names are refused so that a misspelt optional list, such as preload, is reported
    // instead of silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "pools" && it.key() != "objectData" && it.key() != "preload") {
            return "/" + it.key() + ": unknown field";
        }
    }
    // Fetches a required list. A null result means that problem has been filled in and parsing
    // must stop.
    auto list = [&](const char* name, std::string& problem) -> const nlohmann::json* {
        auto it = doc.find(name);
        if (it == doc.end()) {
            problem = std::string("/") + name + ": is missing";
            return nullptr;
        }
        if (!it->is_array()) {
            problem = std::string("/") + name + ": must be an array";
            return nullptr;
        }
        return &*it;
    };
    std::string problem;
    const nlohmann::json* pools = list("pools", problem);
    if (!pools) {
        return problem;
    }
    for (std::size_t i = 0; i < pools->size(); ++i) {
        const auto& p = (*pools)[i];
        const std::string at = "/pools/" + std::to_string(i);
        if (!p.is_object()) {
            return at + ": must be an object";
        }
        GOPool pool;
        int id = 0;
        // The contains() test has to come first: these values are const, and looking up a missing
        // key with brackets on const JSON is undefined.
        if (!p.contains("id") || !readId(p["id"], MRID_POOL_SLOTS, id)) {
            return at + "/id: must be an object id from 0 to 99";
        }
        pool.id = static_cast<MRId>(id);
        if (!p.contains("resourcesPath") || !p["resourcesPath"].is_string() ||
            p["resourcesPath"].get<std::string>().empty()) {
            return at + "/resourcesPath: must be a template name";
        }
        pool.resourcesPath = p["resourcesPath"].get<std::string>();
        // Without this field the pool keeps the default area of GOPool.
        if (p.contains("area")) {
            if (!p["area"].is_number_integer() || p["area"].get<int>() < -1 ||
                p["area"].get<int>() > 3) {
                return at + "/area: must be an area from -1 to 3";
            }
            pool.area = static_cast<eArea>(p["area"].get<int>());
        }
        out.pools.push_back(std::move(pool));
    }
    const nlohmann::json* data = list("objectData", problem);
    if (!data) {
        return problem;
    }
    for (std::size_t i = 0; i < data->size(); ++i) {
        const auto& d = (*data)[i];
        const std::string at = "/objectData/" + std::to_string(i);
        if (!d.is_object()) {
            return at + ": must be an object";
        }
        MRObjectInfo info;
        int id = 0;
        if (!d.contains("id") || !readId(d["id"], MRID_POOL_SLOTS, id)) {
            return at + "/id: must be an object id from 0 to 99";
        }
        info.id = static_cast<MRId>(id);
        if (!d.contains("halfSize") || !d["halfSize"].is_number() ||
            d["halfSize"].get<float>() < 0.0f) {
            return at + "/halfSize: must be a number of 0 or more";
        }
        info.halfSize = d["halfSize"].get<float>();
        if (d.contains("isPersist")) {
            if (!d["isPersist"].is_boolean()) {
                return at + "/isPersist: must be true or false";
            }
            info.isPersist = d["isPersist"].get<bool>();
        }
        out.objectData.push_back(info);
    }
    // Unlike the two lists above, this one may be missing, and then nothing is built ahead of
    // time.
    if (auto pre = doc.find("preload"); pre != doc.end()) {
        if (!pre->is_array()) {
            return "/preload: must be an array";
        }
        for (std::size_t i = 0; i < pre->size(); ++i) {
            const auto& p = (*pre)[i];
            const std::string at = "/preload/" + std::to_string(i);
            if (!p.is_object() || !p.contains("resourcesPath") || !p["resourcesPath"].is_string()) {
                return at + "/resourcesPath: must be a template name";
            }
            if (!p.contains("count") || !p["count"].is_number_integer() ||
                p["count"].get<int>() < 0 || p["count"].get<int>() > 1000) {
                return at + "/count: must be a whole number from 0 to 1000";
            }
            out.preload.push_back({p["resourcesPath"].get<std::string>(), p["count"].get<int>()});
        }
    }
    return {};
}

PoolManager::PoolManager(Game& game) : Singleton<PoolManager>(game) {}

void PoolManager::readFields(engine::FieldReader& fields) {
    fields.optional("dataFile", dataFile).optional("templatesFolder", templatesFolder);
}

// Maps an id to its table index, or to -1 when it lies outside the tables. Every indexed access
// depends on this check.
int PoolManager::slot(MRId id) {
    const int i = static_cast<int>(id);
    return (i >= 0 && i < MRID_POOL_SLOTS) ? i : -1;
}

bool PoolManager::isBreakableId(MRId id) {
    return id == MRId::PLATFORM_BREAKABLE_FLOOR || id == MRId::PLATFORM_BREAKABLE;
}

const std::vector<MRObject*>& PoolManager::instances(MRId id) const {
    const int s = slot(id);
    return s < 0 ? kNoInstances : poolDict[static_cast<std::size_t>(s)];
}

const std::vector<GOPool>& PoolManager::variants(MRId id) const {
    const int s = slot(id);
    return s < 0 ? kNoVariants : objectsDict[static_cast<std::size_t>(s)];
}

// Stops at the first problem, keeps it in _loadError and logs it. The pools then get nothing from
// the data file, so a spawn that finds neither a free instance nor a variant logs a line and
// returns null.
void PoolManager::loadContent() {
    const auto& dir = game().options().contentDir;
    if (std::string problem = _templates.load(dir / templatesFolder); !problem.empty()) {
        _loadError = problem;
        game().log().line("PoolManager: " + problem);
        return;
    }
    nlohmann::json doc;
    const auto file = dir / dataFile;
    if (std::string problem = engine::readJsonFile(file, doc); !problem.empty()) {
        _loadError = problem;
        game().log().line("PoolManager: " + problem);
        return;
    }
    ObjectDataFile data;
    if (std::string problem = parseObjectDataFile(doc, data); !problem.empty()) {
        _loadError = file.string() + ": " + problem;
        game().log().line("PoolManager: " + _loadError);
        return;
    }
    for (auto& p : data.pools) {
        Pools.push_back(std::move(p));
    }
    // File records go behind those already in the list, so they win when onAwake() lets later
    // records replace earlier ones.
    for (const auto& d : data.objectData) {
        MRObjectDataEditor.push_back(d);
    }
    _preload = std::move(data.preload);
}

void PoolManager::onAwake() {
    root = game().scene().find("Pool");
    if (!root) {
        root = &game().scene().createObject("Pool");
    }
    loadContent();
    // Instances made ahead of time stand for the editor-made ones. They stay active until
    // the scene has started them (see start()), so that handing one out later costs nothing.
    for (const PoolPreload& p : _preload) {
        const engine::Template* t = _templates.find(p.resourcesPath);
        if (!t) {
            game().log().line("PoolManager: preload template not found: " + p.resourcesPath);
            continue;
        }
        for (int i = 0; i < p.count; ++i) {
            std::string error;
            engine::SceneObject* o = t->instantiate(game().scene(), game().factory(), root, error);
            MRObject* obj = o ? o->getComponent<MRObject>() : nullptr;
            if (!obj) {
                game().log().line("PoolManager: cannot build " + p.resourcesPath + ": " +
                                  (error.empty() ? "no MRObject" : error));
                // An object without an MRObject could never be handed out, so it is removed from
                // the scene again.
                if (o) {
                    game().scene().destroy(*o);
                }
                // The remaining copies come from the same template, so one failure ends this entry
                // and the next one is tried.
                break;
            }
            inactivePool.push_back(obj);
        }
    }

    // 1. Empty lists per id (the arrays hold them). 2. Editor-made instances by id.
    for (MRObject* obj : inactivePool) {
        // The id comes from the built object, because a preload entry names only a template and a
        // count.
        const int s = slot(obj->mrId);
        if (s >= 0) {
            poolDict[static_cast<std::size_t>(s)].push_back(obj);
        }
    }
    inactivePool.clear();
    // 3. Spawn data by id; a later record replaces an earlier one.
    for (const MRObjectInfo& info : MRObjectDataEditor) {
        const int s = slot(info.id);
        if (s >= 0) {
            MRObjectData[static_cast<std::size_t>(s)] = info;
            _hasObjectData[static_cast<std::size_t>(s)] = true;
        }
    }
    MRObjectDataEditor.clear();
    // 4.-5. Templates of every variant, by id.
    for (GOPool& p : Pools) {
        // The template pointer is set before the entry is copied into objectsDict, so the copy
        // carries it. An entry whose template was not found is still listed, and picking it makes
        // createFromVariant() return null.
        p.preloadedGO = _templates.find(p.resourcesPath);
        if (!p.preloadedGO) {
            game().log().line("PoolManager: template not found: " + p.resourcesPath);
        }
        const int s = slot(p.id);
        if (s >= 0) {
            objectsDict[static_cast<std::size_t>(s)].push_back(p);
        }
    }
    Pools.clear();
    // 6. A different hand-out order of the made-ahead variants on every launch.
    for (auto& list : poolDict) {
        // spawn() takes the first free entry, so the order of the list decides which variant
        // appears.
        MRUtils::shuffleList(list, game().rng());
    }
    _persistent.reserve(64);
    tempPlatformList.reserve(8);
}

void PoolManager::start() {
    for (const auto& list : poolDict) {
        for (MRObject* obj : list) {
            // Objects already handed out before this point must stay active.
            if (!obj->inUse) {
                obj->gameObject().setActive(false);
            }
        }
    }
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        return;
    }
    _resetToken = logic->onGameReset.subscribe([this](bool) { onGameReset(); });
    for (eArea a : {eArea::CAVE, eArea::JUNGLE, eArea::TREE_TOP, eArea::UNDERWATER, eArea::BEACH}) {
        // Areas that GameLogic does not have are skipped.
        if (Area* area = logic->getArea(a)) {
            _areaTokens.push_back(
                area->onLateAreaDisable.subscribe([this] { onLateAreaDisable(); }));
        }
    }
}

void PoolManager::onDisable() {
    // Dropping the tokens ends the callbacks, which capture this.
    _resetToken.reset();
    _areaTokens.clear();
}

void PoolManager::registerPersistent(MRObject& object) {
    // Keeping duplicates out means each object gets one call per event, however often it
    // registers.
    if (std::find(_persistent.begin(), _persistent.end(), &object) == _persistent.end()) {
        _persistent.push_back(&object);
    }
}

void PoolManager::unregisterPersistent(MRObject& object) {
    auto it = std::find(_persistent.begin(), _persistent.end(), &object);
    if (it != _persistent.end()) {
        _persistent.erase(it);
    }
}

void PoolManager::onLateAreaDisable() {
    // Storing an object unregisters it, so walk from the end.
    for (std::size_t i = _persistent.size(); i-- > 0;) {
        // One call may remove several entries, so the index is checked again. If the call for
        // index 4 of five objects leaves only two, indices 3 and 2 are skipped and the walk goes
        // on at 1.
        if (i < _persistent.size()) {
            _persistent[i]->onLateAreaDisable();
        }
    }
}

void PoolManager::onGameReset() {
    for (std::size_t i = _persistent.size(); i-- > 0;) {
        if (i < _persistent.size()) {
            // The walk runs backwards with the same index check as above, so objects may leave the
            // list during their own call.
            _persistent[i]->unregisterPersistence();
        }
    }
    _persistent.clear();
}

// The order matters: reset() clears the state of the last use, then the position is set, and
// onInit() comes last because objects such as PiranhaWater and PlatformBreakable read their start
// position there. Returns null when no instance can be found or built.
MRObject* PoolManager::spawnObject(MRId id, engine::Vec3 pos, bool addToSpawnManager) {
    MRObject* obj = spawn(id);
    if (!obj) {
        return nullptr;
    }
    obj->reset();
    obj->gameObject().setPosition(pos);
    if (addToSpawnManager) {
        if (auto* spawner = game().instance<SpawnManager>()) {
            spawner->addActiveList(*obj);
        }
    }
    obj->onInit();
    return obj;
}

MRObject* PoolManager::spawnObjectUsingOffset(MRId id, engine::Vec3 pos,
                                              std::vector<MRObject*>& activeList) {
    MRObject* obj = spawn(id);
    if (!obj) {
        return nullptr;
    }
    obj->reset();
    engine::SceneObject& o = obj->gameObject();
    // Here pos is added to the position the object has after reset(), instead of replacing it. The
    // object goes into the caller's list and not to SpawnManager.
    o.setPosition(o.position() + pos);
    activeList.push_back(obj);
    obj->onInit();
    return obj;
}

// Returns the first free instance of the id, active and marked as in use, or builds one if all are
// taken. It does not reset the object; spawnObject() and spawnObjectUsingOffset() do that.
MRObject* PoolManager::spawn(MRId id) {
    const int s = slot(id);
    if (s >= 0) {
        for (MRObject* obj : poolDict[static_cast<std::size_t>(s)]) {
            if (!obj->inUse) {
                obj->gameObject().setActive(true);
                obj->inUse = true;
                return obj;
            }
        }
    }
    return createInstance(id);
}

MRObject* PoolManager::spawnPlatform(MRId id, eArea area) {
    const int s = slot(id);
    if (s >= 0) {
        const bool breakable = isBreakableId(id);
        for (MRObject* obj : poolDict[static_cast<std::size_t>(s)]) {
            if (obj->inUse) {
                continue;
            }
            // The family test must come before the cast to Platform below, since the list holds
            // plain MRObject pointers.
            const bool isPlatform = obj->family() == MRObject::Family::Platform ||
                                    obj->family() == MRObject::Family::PlatformBreakable;
            // Breakable tiles fit every area. For another tile, a free one from the wrong area is
            // passed over, and a new one is built if no match is left.
            if (breakable || (isPlatform && static_cast<const Platform*>(obj)->area == area)) {
                obj->gameObject().setActive(true);
                obj->inUse = true;
                return obj;
            }
        }
    }
    return createPlatformInstance(id, area);
}

// The object stays in its poolDict list; clearing inUse is what offers it to the next spawn.
void PoolManager::store(MRObject& object) {
    object.gameObject().setActive(false);
    object.inUse = false;
}

bool PoolManager::getHalfSizeAndPersistance(MRId id, float& halfSize, bool& isPersist) const {
    const int s = slot(id);
    // The flag is needed because an unfilled record looks like a real one. On failure both output
    // values are left untouched.
    if (s < 0 || !_hasObjectData[static_cast<std::size_t>(s)]) {
        game().log().line(std::string("MR object data not found for mrid: ") + mrIdName(id));
        return false;
    }
    halfSize = MRObjectData[static_cast<std::size_t>(s)].halfSize;
    isPersist = MRObjectData[static_cast<std::size_t>(s)].isPersist;
    return true;
}

// The same lookup without a log line; null means there is no data for the id.
const MRObjectInfo* PoolManager::objectData(MRId id) const {
    const int s = slot(id);
    if (s < 0 || !_hasObjectData[static_cast<std::size_t>(s)]) {
        return nullptr;
    }
    return &MRObjectData[static_cast<std::size_t>(s)];
}

// Builds instances until the list holds count usable ones, whether free or in use, and returns how
// many were made. With 3 present, 5 wanted and two variants, it builds variant 1, then variant 0,
// and returns 2.
int PoolManager::reserveInstances(MRId id, eArea area, int count) {
    const int s = slot(id);
    if (s < 0 || count <= 0 || variants(id).empty()) {
        return 0;
    }
    auto& list = poolDict[static_cast<std::size_t>(s)];
    // Tiles are reused only in their own area (breakable ones in every area).
    const bool perArea = isPlatformTile(id) && !isBreakableId(id);
    auto belongs = [&](const MRObject* obj) {
        return !perArea || (obj->family() == MRObject::Family::Platform &&
                            static_cast<const Platform*>(obj)->area == area);
    };
    int have = 0;
    for (const MRObject* obj : list) {
        have += belongs(obj) ? 1 : 0;
    }
    // The max() keeps a surplus from becoming a negative number, which would turn into a huge size
    // when converted.
    list.reserve(list.size() + static_cast<std::size_t>(std::max(0, count - have)));
    // The variants in turn (the game's random generator is left alone, so that sizing does
    // not change the world a seed plays).
    int made = 0;
    std::size_t next = static_cast<std::size_t>(have);
    const std::vector<GOPool>& options = variants(id);
    // Counts variants skipped in a row for belonging to another area, which ends the loop when
    // none fits. With three variants it gives up after 8 misses; each success starts the count
    // again.
    for (std::size_t tries = 0; have < count && tries < options.size() * 2 + 2;) {
        const GOPool& v = options[next++ % options.size()];
        if (perArea && v.area != area) {
            ++tries;
            continue;
        }
        MRObject* obj = createFromVariant(v);
        if (!obj) {
            break;
        }
        // createFromVariant() has already added the object to its list and marked it as in use, so
        // the mark is taken back to make it free.
        obj->inUse = false;
        tries = 0;
        ++have;
        ++made;
    }
    return made;
}

MRObject* PoolManager::createInstanceSpawn(MRId id, const std::vector<GOPool>& options) {
    if (options.empty()) {
        game().log().line(std::string("no elements to create in the list for id: ") + mrIdName(id));
        return nullptr;
    }
    // Each new instance takes one draw from the game's random generator, while reusing one takes
    // none. The pick relies on range() leaving out its upper bound: three options must give index
    // 0, 1 or 2.
    return createFromVariant(
        options[static_cast<std::size_t>(game().rng().range(0, static_cast<int>(options.size())))]);
}

// Builds one instance under root and returns it active and in use, or logs the reason and returns
// null. Callers need not add it to poolDict.
MRObject* PoolManager::createFromVariant(const GOPool& pick) {
    if (!pick.preloadedGO) {
        game().log().line("PoolManager: template not loaded: " + pick.resourcesPath);
        return nullptr;
    }
    std::string error;
    engine::SceneObject* o =
        pick.preloadedGO->instantiate(game().scene(), game().factory(), root, error);
    MRObject* obj = o ? o->getComponent<MRObject>() : nullptr;
    if (!obj) {
        game().log().line("PoolManager: cannot build " + pick.resourcesPath + ": " +
                          (error.empty() ? std::string("no MRObject") : error));
        if (o) {
            game().scene().destroy(*o);
        }
        return nullptr;
    }
    o->setActive(true);
    obj->inUse = true;
    // The object is filed under its own id, so the id set in the template decides which spawn
    // calls can reuse it later.
    const int s = slot(obj->mrId);
    if (s >= 0) {
        poolDict[static_cast<std::size_t>(s)].push_back(obj);
    }
    return obj;
}

MRObject* PoolManager::createInstance(MRId id) {
    return createInstanceSpawn(id, variants(id));
}

MRObject* PoolManager::createPlatformInstance(MRId id, eArea area) {
    if (isBreakableId(id)) {
        return createInstanceSpawn(id, variants(id));
    }
    // The list is a member so that its storage is reused between calls. If no variant belongs to
    // the area it stays empty, and createInstanceSpawn() logs that and returns null.
    tempPlatformList.clear();
    for (const GOPool& p : variants(id)) {
        if (p.area == area) {
            tempPlatformList.push_back(p);
        }
    }
    return createInstanceSpawn(id, tempPlatformList);
}

// Destroys the pooled objects and empties the lists that point to them. The variants in
// objectsDict are kept, so later spawns build new instances.
void PoolManager::clearPools() {
    for (const char* name : {"Pool", "newInstancesPool"}) {
        if (engine::SceneObject* o = game().scene().find(name)) {
            game().scene().destroy(*o);
        }
    }
    // New instances are built under root, so it must be replaced once the old object is destroyed.
    root = &game().scene().createObject("Pool");
    inactivePool.clear();
    for (auto& list : poolDict) {
        list.clear();
    }
    MRObjectDataEditor.clear();
    // From here on, size and persistence lookups find no data for any id.
    _hasObjectData.fill(false);
    _persistent.clear();
}

}  // namespace mr
