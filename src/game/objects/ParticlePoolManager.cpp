/*
 * Hands out and takes back particle instances, building one from its template only when none of
 * that id is free. onAwake() loads the templates and the data file, builds the preload and sorts
 * it into free lists per id; start() switches those instances off and subscribes to the game's
 * update and reset events. spawn() moves an instance from _poolDict to _activePool,
 * updateParticles() ages the live ones and store() moves expired ones back. A null in _activePool
 * marks an instance that forget() dropped, so loops over that list must test each entry.
 */
#include "game/objects/ParticlePoolManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRParticle.h"

namespace mr {

namespace {
// resourcesPath() returns a reference, so an id without a slot needs a string that outlives the
// call.
const std::string kNoPath;
}

// Stops at the first problem and names its place, for example "/pools/2/id: ..." for the third
// pool entry. Entries accepted before that point stay in `out`.
std::string parseParticleDataFile(const nlohmann::json& doc, ParticleDataFile& out) {
    if (!doc.is_object()) {
        return "/: must be an object";
    }
    // Only the top level is checked for unknown names; extra fields inside an entry pass
    // unnoticed.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "pools" && it.key() != "preload") {
            return "/" + it.key() + ": unknown field";
        }
    }
    auto pools = doc.find("pools");
    if (pools == doc.end() || !pools->is_array()) {
        return "/pools: must be an array";
    }
    for (std::size_t i = 0; i < pools->size(); ++i) {
        const auto& p = (*pools)[i];
        const std::string at = "/pools/" + std::to_string(i);
        if (!p.is_object()) {
            return at + ": must be an object";
        }
        // contains() must come first: on a const JSON object, operator[] may not be used with a
        // key that is absent. The upper bound keeps the id a valid index into the per-id arrays.
        if (!p.contains("id") || !p["id"].is_number_integer() || p["id"].get<int>() < 1 ||
            p["id"].get<int>() >= MRPARTICLE_POOL_SLOTS) {
            return at + "/id: must be a particle id from 1 to 38";
        }
        if (!p.contains("resourcesPath") || !p["resourcesPath"].is_string() ||
            p["resourcesPath"].get<std::string>().empty()) {
            return at + "/resourcesPath: must be a template name";
        }
        out.pools.push_back(
            {static_cast<MRParticleId>(p["id"].get<int>()), p["resourcesPath"].get<std::string>()});
    }
    // "preload" may be left out, unlike "pools"; a count of 0 is accepted and builds nothing.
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
            out.preload.emplace_back(p["resourcesPath"].get<std::string>(), p["count"].get<int>());
        }
    }
    return {};
}

ParticlePoolManager::ParticlePoolManager(Game& game) : Singleton<ParticlePoolManager>(game) {}

void ParticlePoolManager::readFields(engine::FieldReader& fields) {
    fields.optional("dataFile", dataFile).optional("templatesFolder", templatesFolder);
}

// Turns an id into an index for _poolDict and _resourcesPathDict, or -1 when it falls outside
// them. Callers must test the sign before the cast to size_t, which would turn -1 into a huge
// index.
int ParticlePoolManager::slot(MRParticleId id) {
    const int i = static_cast<int>(id);
    return (i >= 0 && i < MRPARTICLE_POOL_SLOTS) ? i : -1;
}

const std::string& ParticlePoolManager::resourcesPath(MRParticleId id) const {
    const int s = slot(id);
    return s < 0 ? kNoPath : _resourcesPathDict[static_cast<std::size_t>(s)];
}

std::size_t ParticlePoolManager::freeCount(MRParticleId id) const {
    const int s = slot(id);
    return s < 0 ? 0 : _poolDict[static_cast<std::size_t>(s)].size();
}

// The order matters: root must exist before anything is built under it, and the templates must be
// loaded before the preload looks them up. Problems with the files are logged and start-up goes on
// with what was read.
void ParticlePoolManager::onAwake() {
    root = game().scene().find("ParticlePool");
    if (!root) {
        root = &game().scene().createObject("ParticlePool");
    }
    const auto& dir = game().options().contentDir;
    if (std::string problem = _templates.load(dir / templatesFolder); !problem.empty()) {
        game().log().line("ParticlePoolManager: " + problem);
    }
    nlohmann::json doc;
    ParticleDataFile data;
    if (std::string problem = engine::readJsonFile(dir / dataFile, doc); !problem.empty()) {
        game().log().line("ParticlePoolManager: " + problem);
    } else if (std::string p = parseParticleDataFile(doc, data); !p.empty()) {
        game().log().line("ParticlePoolManager: " + (dir / dataFile).string() + ": " + p);
    }
    // File entries go behind whatever Pools already holds, and the loop that fills
    // _resourcesPathDict lets a later entry overwrite an earlier one, so for a repeated id the
    // last path wins.
    for (auto& p : data.pools) {
        Pools.push_back(std::move(p));
    }
    for (const auto& [path, count] : data.preload) {
        const engine::Template* t = _templates.find(path);
        // An unknown template name leaves t null, so the loop ends at once without a log line. A
        // failed build stops the remaining copies of that path only.
        for (int i = 0; t && i < count; ++i) {
            std::string error;
            engine::SceneObject* o = t->instantiate(game().scene(), game().factory(), root, error);
            MRParticle* particle = o ? o->getComponent<MRParticle>() : nullptr;
            if (!particle) {
                game().log().line("ParticlePoolManager: cannot build " + path + ": " + error);
                break;
            }
            inactivePool.push_back(particle);
        }
    }
    // Instances are sorted by the id their MRParticle carries, not by the path that built them,
    // since spawn() looks them up by id.
    for (MRParticle* p : inactivePool) {
        const int s = slot(p->mrParticleId);
        if (s >= 0) {
            _poolDict[static_cast<std::size_t>(s)].push_back(p);
        }
    }
    inactivePool.clear();
    for (const ParticleGOPool& p : Pools) {
        const int s = slot(p.id);
        if (s >= 0) {
            _resourcesPathDict[static_cast<std::size_t>(s)] = p.resourcesPath;
        }
    }
    Pools.clear();
    _activePool.reserve(128);
    for (auto& list : _poolDict) {
        list.reserve(32);
    }
}

void ParticlePoolManager::start() {
    // Instances made ahead of time have been started by now; they wait inactive.
    for (const auto& list : _poolDict) {
        for (MRParticle* p : list) {
            p->gameObject().setActive(false);
        }
    }
    // Without a GameLogic nothing is subscribed, and live particles are then neither aged nor
    // returned by these events.
    if (auto* logic = game().instance<GameLogic>()) {
        _resetToken = logic->onGameReset.subscribe([this](bool full) { poolReset(full); });
        _updateToken = logic->onGameUpdate.subscribe([this] { updateParticles(); });
    }
}

void ParticlePoolManager::onDisable() {
    // Both handlers capture this, so their tokens are given up here and not kept past the
    // manager's active time.
    _resetToken.reset();
    _updateToken.reset();
}

void ParticlePoolManager::updateParticles() {
    const float dt = game().globals().customDt;
    // Runs from the back because store() erases the current entry, which shifts only entries
    // already visited. The bounds test covers a tick that shortens the list further: if five
    // entries become two while i is 4, indexes 3 and 2 are skipped.
    for (std::size_t i = _activePool.size(); i-- > 0;) {
        if (i >= _activePool.size()) {
            continue;
        }
        MRParticle* p = _activePool[i];
        if (p && p->gameObject().activeInHierarchy() && p->tick(dt)) {
            store(*p);
        }
    }
}

// Position and parent are left as they are, for the caller to set. The result can be null, either
// for an id without a slot or when build() fails.
MRParticle* ParticlePoolManager::spawn(MRParticleId id) {
    const int s = slot(id);
    if (s < 0) {
        return nullptr;
    }
    auto& free = _poolDict[static_cast<std::size_t>(s)];
    if (!free.empty()) {
        // The most recently returned instance goes out first, and taking it from the back moves no
        // other entry.
        MRParticle* p = free.back();
        free.pop_back();
        _activePool.push_back(p);
        p->gameObject().setActive(true);
        return p;
    }
    MRParticle* p = build(id);
    if (p) {
        p->gameObject().setActive(true);
        _activePool.push_back(p);
    }
    return p;
}

// Makes one instance under root and puts it in no list: the caller must add it to the free list or
// to _activePool, or the pool loses track of it.
MRParticle* ParticlePoolManager::build(MRParticleId id) {
    const int s = slot(id);
    if (s < 0) {
        return nullptr;
    }
    const std::string& path = _resourcesPathDict[static_cast<std::size_t>(s)];
    const engine::Template* t = path.empty() ? nullptr : _templates.find(path);
    if (!t) {
        game().log().line(std::string("ParticlePoolManager: no template for particle ") +
                          mrParticleIdName(id));
        return nullptr;
    }
    std::string error;
    engine::SceneObject* o = t->instantiate(game().scene(), game().factory(), root, error);
    MRParticle* p = o ? o->getComponent<MRParticle>() : nullptr;
    if (!p) {
        game().log().line("ParticlePoolManager: cannot build " + path + ": " + error);
        // An object without an MRParticle cannot be pooled, so it is removed from the scene again.
        if (o) {
            game().scene().destroy(*o);
        }
        return nullptr;
    }
    return p;
}

// The time is read from an instance, so one is built if none is free. It stays in the free list
// for a later spawn().
float ParticlePoolManager::lifetime(MRParticleId id) {
    const int s = slot(id);
    // Testing the path here gives 0 quietly, where build() would log a missing template.
    if (s < 0 || _resourcesPathDict[static_cast<std::size_t>(s)].empty()) {
        return 0.0f;
    }
    auto& free = _poolDict[static_cast<std::size_t>(s)];
    if (free.empty()) {
        if (MRParticle* p = build(id)) {
            free.push_back(p);
        }
    }
    return free.empty() ? 0.0f : free.back()->particleTime;
}

int ParticlePoolManager::reserve(MRParticleId id, int count) {
    const int s = slot(id);
    if (s < 0 || count <= 0 || _resourcesPathDict[static_cast<std::size_t>(s)].empty()) {
        return 0;
    }
    auto& free = _poolDict[static_cast<std::size_t>(s)];
    free.reserve(static_cast<std::size_t>(count));
    int made = 0;
    // Only waiting instances count, not live ones: with 2 free and a count of 5, three are built
    // and 3 is returned. A failed build ends the loop, as the next try would use the same
    // template.
    while (static_cast<int>(free.size()) < count) {
        MRParticle* p = build(id);
        if (!p) {
            break;
        }
        free.push_back(p);
        ++made;
    }
    // Sums the free lists of all ids, because _activePool is shared between them; with that room,
    // handing out every waiting instance does not reallocate it.
    std::size_t total = 0;
    for (const auto& list : _poolDict) {
        total += list.size();
    }
    _activePool.reserve(total);
    return made;
}

// Leaves _activePool alone, so the caller must take the particle out of it. That lets poolReset()
// park everything first and clear the list once.
void ParticlePoolManager::parkUnderRoot(MRParticle& particle) {
    particle.gameObject().setActive(false);
    const int s = slot(particle.mrParticleId);
    if (s >= 0) {
        _poolDict[static_cast<std::size_t>(s)].push_back(&particle);
    }
    // A live effect may hang from another object; back under root it no longer follows it.
    particle.gameObject().setParent(root);
}

// Meant for a live particle: the free list is not searched, so a second call for the same one
// would list it twice and let spawn() hand it out twice.
void ParticlePoolManager::store(MRParticle& particle) {
    auto it = std::find(_activePool.begin(), _activePool.end(), &particle);
    if (it != _activePool.end()) {
        _activePool.erase(it);
    }
    parkUnderRoot(particle);
}

void ParticlePoolManager::poolReset(bool fullreset) {
    (void)fullreset;
    for (std::size_t i = _activePool.size(); i-- > 0;) {
        MRParticle* p = _activePool[i];
        if (!p) {
            game().log().line(
                "ParticlePoolManager:poolReset() error. Found a null reference in idx = " +
                std::to_string(i));
            continue;
        }
        parkUnderRoot(*p);
    }
    _activePool.clear();
}

void ParticlePoolManager::removeBubbles() {
    for (std::size_t i = _activePool.size(); i-- > 0;) {
        MRParticle* p = _activePool[i];
        if (!p) {
            game().log().line(
                "ParticlePoolManager:removeBubbles() error. Found a null reference in idx = " +
                std::to_string(i));
            continue;
        }
        if (p->mrParticleId == MRParticleId::Bubbles || p->mrParticleId == MRParticleId::Bubbles2) {
            // Erasing by index keeps the hand-out order of the rest, and the backward loop makes
            // the shift harmless.
            _activePool.erase(_activePool.begin() + static_cast<std::ptrdiff_t>(i));
            parkUnderRoot(*p);
        }
    }
}

void ParticlePoolManager::forget(MRParticle& particle) {
    // The live entry is set to null instead of erased, so the other indexes hold while a loop may
    // be walking the list. Free lists are erased outright, because spawn() takes their last entry
    // without a null test.
    std::replace(_activePool.begin(), _activePool.end(), &particle,
                 static_cast<MRParticle*>(nullptr));
    for (auto& list : _poolDict) {
        list.erase(std::remove(list.begin(), list.end(), &particle), list.end());
    }
}

// Paths are dropped along with the instances, so build() finds no template for any id until
// _resourcesPathDict is filled again. The loaded templates themselves stay.
void ParticlePoolManager::clearPools() {
    if (engine::SceneObject* o = game().scene().find("ParticlePool")) {
        game().scene().destroy(*o);
    }
    root = &game().scene().createObject("ParticlePool");
    inactivePool.clear();
    for (auto& list : _poolDict) {
        list.clear();
    }
    for (auto& path : _resourcesPathDict) {
        path.clear();
    }
    _activePool.clear();
}

}  // namespace mr
