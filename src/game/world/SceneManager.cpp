/*
 * Lays library pieces end to end ahead of the camera and takes them back once it has passed them.
 * On waking it builds the pieces as inactive templates, indexes them by area, difficulty and
 * category, and fills the pools with copies. During a run updateScenes moves a cursor to the
 * right, addRandomScene picks a piece from the index and addScene places a pooled copy at the
 * cursor; removeScene hands it back. The handlers for animals, area switches and resets steer this
 * through shared state: the current category, the level and section counters, the cycle count and
 * the flags for caves and pipes.
 */
#include "game/world/SceneManager.h"

#include <set>
#include <tuple>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/core/MRUtils.h"
#include "game/objects/MRObject.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/world/Area.h"
#include "game/world/MRPlatforms.h"
#include "game/world/PoolSizing.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnderWater.h"

namespace mr {

SceneManager::SceneManager(Game& game) : Singleton<SceneManager>(game) {}

void SceneManager::readFields(engine::FieldReader& fields) {
    fields.optional("libraryFolder", libraryFolder)
        .optional("startObjects", startObjectsName)
        .optional("startBarrel1", startBarrel1Name)
        .optional("startBarrel2", startBarrel2Name);
}

// Indices outside the table give -1 instead of reading past it. updateScenes relies on this: a -1
// for the section it has just moved to means that the level's sections are used up and the cycle
// starts again.
int SceneManager::difficultyAt(int level, int section) const {
    if (level < 0 || level >= TERCIARY_DIFFICULTY_LEVELS || section < 0 ||
        section >= MAX_TERCIARY_SECTIONS) {
        return -1;
    }
    return TERCIARY_DIFFICULTIES[level][section];
}

int SceneManager::absoluteLevelDistance(int level) const {
    return _absoluteCurrentTerciaryDifficultyData[static_cast<std::size_t>(
        std::clamp(level, 0, TERCIARY_DIFFICULTY_LEVELS - 1))];
}

// A library that does not load leaves _libraryObject null, which sizePools takes as the sign to
// build nothing; the reason stays in _loadError.
void SceneManager::loadLibrary() {
    const auto folder = game().options().contentDir / libraryFolder;
    if (std::string problem = _library.load(folder); !problem.empty()) {
        _loadError = problem;
        game().log().line("SceneManager: " + problem);
        return;
    }
    _libraryObject = &game().scene().createObject("SceneLibrary");
    _libraryObject->setActive(false);
    _libraryPieces.reserve(_library.keys().size());
    // Every scene file becomes one template object under the (inactive) library object. A
    // piece that does not build is left out entirely: neither its half-built object (which
    // goes at the end of the frame) nor its template is ever used.
    std::vector<std::string> failed;
    for (const std::string& key : _library.keys()) {
        const engine::Template* t = _library.find(key);
        if (!t) {
            continue;
        }
        std::string error;
        engine::SceneObject* o =
            t->instantiate(game().scene(), game().factory(), _libraryObject, error);
        MRScene* scene = o && error.empty() ? o->getComponent<MRScene>() : nullptr;
        if (!scene) {
            const std::string file = (folder / (key + ".json")).string();
            const std::string why = error.empty() ? std::string("has no MRScene") : error;
            game().log().line("SceneManager: left out the scene piece " + file + ": " + why);
            _leftOut.push_back(file + ": " + why);
            if (o) {
                game().scene().destroy(*o);
            }
            failed.push_back(key);
            continue;
        }
        // newInstance builds copies from this template and not from the piece itself; the key is
        // what libraryPiece compares when a rest scene is asked for by name.
        scene->sourceTemplate = t;
        scene->templateKey = key;
        _libraryPieces.push_back(scene);
    }
    // Removed after the loop above, so that the key list does not change while it is being walked.
    for (const std::string& key : failed) {
        _library.remove(key);
    }
}

// Gathers the area, difficulty and category of the pieces that were built, then checks them
// against what the areas named in GameLogic can ask for. Each such area needs a piece at every
// difficulty from 0 to DIFFICULTY_LEVELS - 1 in two categories, plus its rest scenes if it names
// them. An empty result means that nothing needed is missing.
std::vector<std::string> SceneManager::uncoveredKeys() const {
    std::set<std::tuple<int, int, int>> have;
    std::set<std::string> keys;
    std::set<int> jungleEntrances;
    for (const MRScene* s : _libraryPieces) {
        have.insert({static_cast<int>(s->area), s->difficulty, s->category});
        keys.insert(s->templateKey);
        if (s->area == eArea::JUNGLE && s->difficulty == 1 && s->category == ORDINARY_CATEGORY) {
            jungleEntrances.insert(static_cast<int>(s->entrance));
        }
    }
    std::vector<std::string> missing;
    auto need = [&](eArea area, int category) {
        for (int d = 0; d < DIFFICULTY_LEVELS; ++d) {
            if (!have.count({static_cast<int>(area), d, category})) {
                missing.push_back(std::string("area ") + areaName(area) + " difficulty " +
                                  std::to_string(d) + " category " + std::to_string(category));
            }
        }
    };
    const auto* logic = game().find<GameLogic>();
    for (const std::string& name : logic ? logic->areaNames : std::vector<std::string>{}) {
        const engine::SceneObject* o = game().scene().find(name);
        const Area* a = o ? o->getComponent<Area>() : nullptr;
        if (!a) {
            continue;
        }
        need(a->type, ORDINARY_CATEGORY);
        // The second category follows the handlers: onSwitchArea makes TREETOP_CATEGORY current in
        // the tree tops, and onAnimalGrabbed makes the area's animalCategory current elsewhere.
        need(a->type, a->type == eArea::TREE_TOP ? TREETOP_CATEGORY : a->animalCategory);
        for (const std::string* rest : {&a->restScene, &a->restSceneWater}) {
            if (!rest->empty() && !keys.count(*rest)) {
                missing.push_back("the rest scene " + *rest);
            }
        }
    }
    // addRandomScene forces a cave among the Jungle's ordinary pieces of difficulty 1, so a piece
    // of that key without an entrance does not cover this need.
    if (!jungleEntrances.count(static_cast<int>(MRScene::eEntrance::CAVE))) {
        missing.push_back("the Jungle's cave entrance (difficulty 1, category 1)");
    }
    return missing;
}

void SceneManager::onAwake() {
    loadLibrary();
    // 1. Every template by its keys.
    for (MRScene* s : _libraryPieces) {
        s->gameObject().setActive(false);
        _scenesDict[{static_cast<int>(s->area), s->difficulty, s->category}].push_back(s);
    }
    // A piece left out is survivable only while every key the generator asks for still
    // has a piece; otherwise the game does not start, naming what was left out and why.
    if (!_leftOut.empty()) {
        if (const std::vector<std::string> missing = uncoveredKeys(); !missing.empty()) {
            std::string problem = "the scene library has no piece for " + missing.front();
            for (const std::string& why : _leftOut) {
                problem += "; left out " + why;
            }
            game().refuseStart(problem);
        }
    }
    // 2. The folders of the laid-out instances.
    _sceneFolder = game().scene().find("scenes");
    if (!_sceneFolder) {
        _sceneFolder = &game().scene().createObject("scenes");
    }
    activeSceneFolder = game().scene().find("activeScenes");
    if (!activeSceneFolder) {
        activeSceneFolder = &game().scene().createObject("activeScenes");
    }
    // Every pool at the size the library can ask of it at once, so that a run never builds
    // a scene tree, an object or a particle (see PoolSizing).
    sizePools();
    // 3. Running sums of the level lengths.
    int sum = 0;
    // Turns lengths into the distance at which each level ends, which updateScenes compares with
    // the meters run in total. Lengths of 300, 500 and 400, for example, would give 300, 800 and
    // 1200.
    for (int i = 0; i < TERCIARY_DIFFICULTY_LEVELS; ++i) {
        sum += TERCIARY_DIFFICULTY_DATA[static_cast<std::size_t>(i)];
        _absoluteCurrentTerciaryDifficultyData[static_cast<std::size_t>(i)] = sum;
    }
    if (!startObjectsName.empty()) {
        startObjects = game().scene().find(startObjectsName);
    }
    for (auto [name, slot] : {std::pair{&startBarrel1Name, &startBarrel1},
                              std::pair{&startBarrel2Name, &startBarrel2}}) {
        if (!name->empty()) {
            if (engine::SceneObject* o = game().scene().find(*name)) {
                *slot = o->getComponent<MRObject>();
            }
        }
    }
    _activeSceneList.reserve(64);
    _logged.reserve(8);
}

namespace {
// Handlers beyond the pooled objects' own: the managers and the character.
constexpr std::size_t HANDLER_ROOM = 256;
}  // namespace

static_assert(PoolSizing::WIDEST_VIEW == 2.0f * MRCamera::DEFAULT_EXTENTS,
              "the sizing's widest view is the camera's extents before it fits the screen");

// Works in an order that matters: the pieces are added to the sizing first, the plan is made from
// them, and the handler room is counted from the objects the pools then report as made. It must
// run after the scene folder has been found or created, because newInstance builds under that
// folder.
void SceneManager::sizePools() {
    if (!_libraryObject) {
        return;
    }
    const auto* camera = game().find<MRCamera>();
    // The camera can only raise the view: a width of 18 is still sized as 20.48, while a width of
    // 24 is taken as it is.
    const float view = std::max(PoolSizing::WIDEST_VIEW, camera ? camera->cameraWidth : 0.0f);
    PoolSizing sizing;
    int sceneInstances = 0;
    for (MRScene* s : _libraryPieces) {
        sizing.addPiece(*s);
        // Laid-out copies of the piece (rest scenes included).
        const int copies = PoolSizing::sceneCopies(s->maxX, view);
        // The pool is keyed by the piece's index, here and in addScene and removeScene, so pieces
        // need different indices to have lists of their own.
        std::vector<MRScene*>& built = _scenesPool[s->index];
        built.reserve(static_cast<std::size_t>(copies));
        while (static_cast<int>(built.size()) < copies) {
            // newInstance appends the copy to this same list, which is what makes the loop
            // advance. After a failed build the size would stay the same, so the loop has to be
            // left.
            MRScene* inst = newInstance(*s);
            if (!inst) {
                break;
            }
            inst->gameObject().setActive(false);
            ++sceneInstances;
        }
    }
    auto* pool = game().find<PoolManager>();
    auto* particles = game().find<ParticlePoolManager>();
    PoolPlanInput input;
    input.viewWidth = view;
    if (pool) {
        for (int id = 0; id < MRID_POOL_SLOTS; ++id) {
            if (const MRObjectInfo* info = pool->objectData(static_cast<MRId>(id))) {
                input.halfSize[static_cast<std::size_t>(id)] = info->halfSize;
                input.persistent[static_cast<std::size_t>(id)] = info->isPersist;
            }
        }
    }
    if (particles) {
        for (int p = 1; p < MRPARTICLE_POOL_SLOTS; ++p) {
            input.particleTime[static_cast<std::size_t>(p)] =
                particles->lifetime(static_cast<MRParticleId>(p));
        }
    }
    const PoolPlan plan = planPools(sizing, input);
    int objects = 0;
    if (pool) {
        for (int id = 0; id < MRID_POOL_SLOTS; ++id) {
            const MRId mrId = static_cast<MRId>(id);
            if (isPlatformTile(mrId)) {
                // Slot a of the plan stands for the area whose value is a - 1, so the five slots
                // cover the values -1 to 3; slot 3, for example, is the area of value 2.
                for (int a = 0; a < 5; ++a) {
                    objects += pool->reserveInstances(
                        mrId, static_cast<eArea>(a - 1),
                        plan.objects[static_cast<std::size_t>(id)][static_cast<std::size_t>(a)]);
                }
            } else {
                // Reserved once and not per area: objectsFor already gives the largest count of
                // the areas, and repeating it for each would make five times as many.
                objects += pool->reserveInstances(mrId, eArea::JUNGLE,
                                                  plan.objectsFor(mrId, eArea::JUNGLE));
            }
        }
    }
    int effects = 0;
    if (particles) {
        for (int p = 1; p < MRPARTICLE_POOL_SLOTS; ++p) {
            effects += particles->reserve(static_cast<MRParticleId>(p),
                                          plan.particles[static_cast<std::size_t>(p)]);
        }
    }
    // Every pooled object may hang a handler on the run loop's per-frame events and, under
    // water, on the turtle's end: room for all of them at once.
    const std::size_t handlers = static_cast<std::size_t>(objects) + HANDLER_ROOM;
    if (auto* logic = game().find<GameLogic>()) {
        logic->onUpdate.reserve(handlers);
        logic->onGameUpdate.reserve(handlers);
    }
    if (auto* water = game().find<UnderWater>()) {
        water->onTurtleEnd.reserve(handlers);
    }
    for (const std::string& what : plan.clamped) {
        game().log().line("SceneManager: pool size clamped to its limit: " + what);
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "SceneManager: pools sized for a view of %.2f units: %d scenes, %d objects, "
                  "%d particles made",
                  static_cast<double>(view), sceneInstances, objects, effects);
    game().log().line(line);
}

// Without a character pipes stay offered. The answer is kept in _pipesOffered because resetScenes
// sets _canPipeAppear again from it; clearing that flag alone would last only until the next
// reset.
void SceneManager::start() {
    // Whether the world may lead under water is the ape's to say; the areas are all there.
    const auto* logic = game().find<GameLogic>();
    const IMainCharacter* ch = logic ? logic->mainCharacter() : nullptr;
    _pipesOffered = !ch || ch->canSwim();
    if (!_pipesOffered) {
        _canPipeAppear = false;
        game().log().line(
            "SceneManager: the underwater area is not built yet (the ape cannot swim): "
            "no pipe entrances are laid out, every forced entrance is a cave");
    }
}

void SceneManager::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (!logic) {
        return;
    }
    // _updateEnabled outlives a disable, so a manager whose updates were switched off by
    // disableUpdate does not start laying pieces merely because it is enabled again. The token
    // test prevents a second subscription, which would run updateScenes twice per update.
    if (_updateEnabled && !_updateToken.active()) {
        _updateToken = logic->onGameUpdate.subscribe([this] { updateScenes(); });
    }
    _lateResetToken = logic->onLateGameReset.subscribe([this](bool full) { resetScenes(full); });
    _startSwitchToken =
        logic->onStartSwitchArea.subscribe([this](eArea a) { onStartSwitchArea(a); });
    _switchToken = logic->onSwitchArea.subscribe([this](eArea a) { onSwitchArea(a); });
}

void SceneManager::onDisable() {
    _updateToken.reset();
    _lateResetToken.reset();
    _startSwitchToken.reset();
    _switchToken.reset();
}

void SceneManager::disableUpdate() {
    _updateEnabled = false;
    _updateToken.reset();
}

// May be called repeatedly: a subscription that is already active is kept. Without game logic only
// the flag is set, and the next onEnable subscribes.
void SceneManager::enableUpdate() {
    _updateEnabled = true;
    if (auto* logic = game().find<GameLogic>(); logic && !_updateToken.active()) {
        _updateToken = logic->onGameUpdate.subscribe([this] { updateScenes(); });
    }
}

int SceneManager::meters() const {
    if (const auto* stats = game().find<GameStats>()) {
        return stats->getMeters();
    }
    return 0;
}

float SceneManager::cameraLeft() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraLeft : 0.0f;
}

float SceneManager::cameraRight() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraRight : 0.0f;
}

// The height at which pieces, animals and piranhas are placed; 0 without game logic.
float SceneManager::areaFloor() const {
    const auto* logic = game().find<GameLogic>();
    return logic ? logic->currentYoffset : 0.0f;
}

Area* SceneManager::activeArea() const {
    const auto* logic = game().find<GameLogic>();
    return logic ? logic->activeArea : nullptr;
}

// While one of these four states lasts, checkIfAnimalAppears offers no further animal.
bool SceneManager::isRiding() const {
    const auto* logic = game().find<GameLogic>();
    const IMainCharacter* ch = logic ? logic->mainCharacter() : nullptr;
    if (!ch) {
        return false;
    }
    const PlayerState s = ch->getPlayerState();
    return s == PlayerState::Toucan || s == PlayerState::Hog || s == PlayerState::Turtle ||
           s == PlayerState::Snake;
}

// A content error would come up again on each update that retries the same pick, so a text already
// logged is dropped. Texts are compared whole: another difficulty or category makes a new line.
void SceneManager::logOnce(std::string line) {
    if (std::find(_logged.begin(), _logged.end(), line) != _logged.end()) {
        return;
    }
    game().log().line(line);
    _logged.push_back(std::move(line));
}

// Takes back the pieces that ended left of the camera, finds the furthest end among those of the
// current area, and lays new pieces from there until one unit past the right edge. With a right
// edge of 118 and the last end at 112, a piece of length 6 brings the cursor to 118, which is
// still below 119, so one more piece is laid.
void SceneManager::updateScenes() {
    const auto* logic = game().find<GameLogic>();
    if (logic && !logic->sceneGenerationEnabled) {
        return;
    }
    const float left = cameraLeft();
    const float right = cameraRight();
    const eArea current = logic ? logic->currentAreaType : eArea::JUNGLE;
    float cursor = left;
    // Walked from the back because removeScene erases from this list; the entries still to be
    // visited keep their indices.
    for (std::size_t i = _activeSceneList.size(); i-- > 0;) {
        MRScene* s = _activeSceneList[i];
        // addScene places a piece at cursor plus minX, so taking minX off again gives the point
        // where the piece began, and adding maxX gives its end.
        const float end = s->gameObject().position().x + s->maxX - s->minX;
        if (end < left) {
            removeScene(*s);
        } else if (s->area == current && end > cursor) {
            cursor = end;
        }
    }
    while (cursor < right + 1.0f) {
        const float before = cursor;
        // The cursor is passed by reference and moves on by the length of the placed piece. If it
        // did not move, the loop would lay pieces at the same spot without end.
        if (!addRandomScene(_currentCategory, cursor, -1, true) || cursor <= before) {
            break;  // nothing placeable: the content error has been logged
        }
        // When an animal was placed the section stays at 0 for one more piece. That piece cannot
        // bring a second animal, since the counter in checkIfAnimalAppears has moved on.
        if (!checkIfAnimalAppears()) {
            ++_currentTerciarySectionIndex;
        }
        if (difficultyAt(_currentTerciaryLevel, _currentTerciarySectionIndex) == -1) {
            _currentTerciarySectionIndex = 0;
            ++_cyclesCount;
            // The level is looked at only when a cycle ends. If a level ends at 500 meters and the
            // cycle finishes at 480, the same level is played through once more. Level 4 is the
            // last and repeats.
            if (meters() >= absoluteLevelDistance(_currentTerciaryLevel)) {
                _currentTerciaryLevel = std::min(_currentTerciaryLevel + 1, 4);
            }
        }
    }
}

bool SceneManager::usable(const MRScene& scene) {
    return scene.maxX > 0.0f && !isNotValidScene(scene);
}

// Searches outwards from the wanted difficulty, the lower neighbour before the higher, first in
// the wanted category and then in the ordinary one. For difficulty 3 the order is 3, 2, 4, 1, 5
// and so on; difficulties without pieces are simply not found. The first usable piece is returned,
// with no random draw, and null means that the area has nothing to place.
MRScene* SceneManager::fallbackScene(int category, int diff) {
    const int area = static_cast<int>(activeArea() ? activeArea()->type : eArea::JUNGLE);
    for (int cat : {category, static_cast<int>(ORDINARY_CATEGORY)}) {
        for (int dist = 0; dist < TERCIARY_DIFFICULTY_LEVELS; ++dist) {
            for (int d : {diff - dist, diff + dist}) {
                auto it = _scenesDict.find({area, d, cat});
                if (it == _scenesDict.end()) {
                    continue;
                }
                for (MRScene* s : it->second) {
                    if (usable(*s)) {
                        return s;
                    }
                }
            }
        }
    }
    logOnce(std::string("no usable scene at all for area ") + areaName(static_cast<eArea>(area)));
    return nullptr;
}

// Picks and places one piece at pos and moves pos to its end; on null, pos is unchanged. A diff of
// -1 means the difficulty of the current level and section. The category argument selects the
// candidates, but the canopy, entrance and piranha rules read _currentCategory, so a caller that
// changes category must set that field first.
MRScene* SceneManager::addRandomScene(int category, float& pos, int diff, bool addToActiveScenes) {
    // 1. Difficulty.
    // The canopy answers -1 when it has no difficulty of its own for the scene.
    const int canopy =
        _currentCategory == CANOPY_CATEGORY && canopyDifficulty ? canopyDifficulty() : -1;
    // The canopy's answer wins even over a difficulty the caller passed in.
    if (canopy != -1) {
        diff = canopy;
    } else if (diff == -1) {
        diff = difficultyAt(_currentTerciaryLevel, _currentTerciarySectionIndex);
    }
    const Area* area = activeArea();
    const eArea areaType = area ? area->type : eArea::JUNGLE;
    // 2. Candidates.
    MRScene* chosen = nullptr;
    auto it = _scenesDict.find({static_cast<int>(areaType), diff, category});
    if (it == _scenesDict.end() || it->second.empty()) {
        logOnce(std::string("no scene chosen for area ") + areaName(areaType) +
                " diff: " + std::to_string(diff) + " cat: " + std::to_string(category));
        chosen = fallbackScene(category, diff);
    } else {
        std::vector<MRScene*>& candidates = it->second;
        // 3. Entrance rule.
        if (_cyclesCount >= NUMBER_OF_CYCLES && areaType == eArea::JUNGLE && diff == 1 &&
            _currentCategory == ORDINARY_CATEGORY) {
            // Short of the restriction distance the forced entrance is a cave. Beyond it the two
            // flags decide, with the pipe first if both are set. When no such piece exists
            // selectScene gives null and the random draw below takes over.
            if (meters() < PIPE_RESTRICTION_DISTANCE) {
                chosen = selectScene(candidates, MRScene::eEntrance::CAVE);
            } else if (_canPipeAppear) {
                chosen = selectScene(candidates, MRScene::eEntrance::PIPE);
            } else if (_canCaveAppear) {
                chosen = selectScene(candidates, MRScene::eEntrance::CAVE);
            }
        }
        // 4. A random valid candidate, with a bounded number of draws.
        if (!chosen) {
            const int n = static_cast<int>(candidates.size());
            for (int draw = 0; draw < MAX_RANDOM_DRAWS && !chosen; ++draw) {
                MRScene* c = candidates[static_cast<std::size_t>(game().rng().range(0, n))];
                if (!isNotValidScene(*c)) {
                    chosen = c;
                }
            }
            // The draws may keep hitting invalid pieces, so the list is then gone through in
            // order; a valid piece is found here if there is one.
            for (std::size_t i = 0; !chosen && i < candidates.size(); ++i) {
                if (!isNotValidScene(*candidates[i])) {
                    chosen = candidates[i];
                }
            }
            if (!chosen) {
                logOnce(std::string("no valid scene for area ") + areaName(areaType) +
                        " diff: " + std::to_string(diff) + " cat: " + std::to_string(category));
                chosen = fallbackScene(category, diff);
            }
        }
        if (chosen && chosen->maxX <= 0.0f) {
            logOnce("Scene with size 0!");
            // fallbackScene accepts only pieces with a length above 0, so what it returns moves
            // the cursor.
            chosen = fallbackScene(category, diff);
        }
    }
    if (!chosen) {
        return nullptr;
    }
    // 5. Place it.
    MRScene* placed = addScene(*chosen, pos, addToActiveScenes);
    if (!placed) {
        return nullptr;
    }
    // Fired after addScene, so listeners see the piece at its final position and already
    // activated.
    onNewScene.fire(*placed);
    // 6. Piranhas under the toucan's flight.
    if (_currentCategory == TOUCAN_CATEGORY && placed->noPlatforms) {
        spawnPiranhas(*placed);
    }
    return placed;
}

// _nextPiranhaPosition carries over from piece to piece, which keeps the spacing even across their
// seams. For a piece from 50 to 60, a position left at 47 and steps of 3.5, piranhas appear at
// 53.5 and 57; the next position, 60.5, is left for the following piece.
void SceneManager::spawnPiranhas(MRScene& placed) {
    const float start = placed.gameObject().position().x - placed.minX;
    const float end = start + placed.maxX;
    if (_nextPiranhaPosition < start) {
        _nextPiranhaPosition = start + getNextPiranhaDistance();
    }
    auto* pool = game().find<PoolManager>();
    while (_nextPiranhaPosition < end) {
        if (pool) {
            pool->spawnObject(MRId::PIRANHA_TOUCAN,
                              {_nextPiranhaPosition, areaFloor() - 0.1f, 0.0f}, true);
        }
        _nextPiranhaPosition += getNextPiranhaDistance();
    }
}

float SceneManager::getNextPiranhaDistance() {
    const float m = static_cast<float>(meters());
    int base = 30 * static_cast<int>(m * -0.005333f + 12.666f);
    base = std::max(base, 100);
    const int upper = static_cast<int>(static_cast<float>(base) * 1.5f);
    return static_cast<float>(game().rng().range(base, upper)) * 2.0f * 0.01f;
}

// Besides answering, this sets the cycle count to 0 while the active area is not the Jungle, so
// cycles played elsewhere do not count towards a forced entrance.
bool SceneManager::isNotValidScene(const MRScene& scene) {
    const Area* area = activeArea();
    if (!area || area->type != eArea::JUNGLE) {
        _cyclesCount = 0;
    }
    if (scene.entrance == MRScene::eEntrance::CAVE && !_canCaveAppear) {
        return true;
    }
    if (scene.entrance == MRScene::eEntrance::PIPE) {
        const int m = meters();
        // Pipes are barred from PIPE_EARLY_DISTANCE up to, but not including,
        // PIPE_RESTRICTION_DISTANCE. Before and after that stretch the flag alone decides.
        if (!_canPipeAppear || (m >= PIPE_EARLY_DISTANCE && m < PIPE_RESTRICTION_DISTANCE)) {
            return true;
        }
    }
    return false;
}

// The shuffle makes the first match a random one among the matches. It reorders the caller's list
// in place, which for addRandomScene is the indexed list itself; its order carries no meaning.
MRScene* SceneManager::selectScene(std::vector<MRScene*>& scenes, MRScene::eEntrance entrance) {
    MRUtils::shuffleList(scenes, game().rng());
    for (MRScene* s : scenes) {
        if (s->entrance == entrance) {
            return s;
        }
    }
    game().log().line("cant find pipe or cave scene!");
    return nullptr;
}

// Builds another copy from the piece's template and enters it in the pool, so callers must not add
// it again. The copy is not marked as in use. On failure the object is destroyed and null is
// returned.
MRScene* SceneManager::newInstance(MRScene& scene) {
    const engine::Template* t = scene.sourceTemplate;
    if (!t) {
        game().log().line("SceneManager: scene " + std::to_string(scene.index) +
                          " has no template");
        return nullptr;
    }
    std::string error;
    engine::SceneObject* o = t->instantiate(game().scene(), game().factory(), _sceneFolder, error);
    MRScene* inst = o ? o->getComponent<MRScene>() : nullptr;
    if (!inst) {
        game().log().line("SceneManager: cannot build scene " + scene.templateKey + ": " + error);
        if (o) {
            game().scene().destroy(*o);
        }
        return nullptr;
    }
    inst->sourceTemplate = t;
    inst->templateKey = scene.templateKey;
    _scenesPool[scene.index].push_back(inst);
    return inst;
}

MRScene* SceneManager::addScene(MRScene& scene, float& pos, bool addToActiveScenes) {
    // 1. A free instance of the template, or a new one.
    std::vector<MRScene*>& instances = _scenesPool[scene.index];
    MRScene* inst = nullptr;
    for (MRScene* s : instances) {
        if (!s->inUse) {
            inst = s;
            break;
        }
    }
    if (!inst) {
        // A pool that has run out grows by one here, and the new copy stays in it for later use.
        inst = newInstance(scene);
        if (!inst) {
            return nullptr;
        }
    }
    inst->inUse = true;
    inst->isClone = false;  // a copy that served as a rest scene before
    // 2. Place and activate.
    inst->gameObject().setPosition({scene.minX + pos, areaFloor(), 0.0f});
    inst->Activate();
    // 3.-4.
    if (scene.maxX <= 0.0f) {
        game().log().line("Scene with size 0!");
    }
    // With pos 20, minX 0.5 and maxX 6 the piece stands at 20.5 and pos becomes 26, the same end
    // that updateScenes works out from its position.
    pos += scene.maxX;
    lastScene = inst;
    lastSceneX = pos;
    if (addToActiveScenes) {
        _activeSceneList.push_back(inst);
    }
    // 5.-6. Entrances.
    if (inst->entrance == MRScene::eEntrance::CAVE || inst->entrance == MRScene::eEntrance::PIPE) {
        // Any entrance restarts the cycle count, so the next one is forced only after
        // NUMBER_OF_CYCLES further cycles.
        _cyclesCount = 0;
        _lastEntrance = inst->entrance;
        if (meters() > PIPE_RESTRICTION_DISTANCE) {
            // Caves and pipes alternate; without pipes every forced entrance is a cave.
            const bool pipe = inst->entrance == MRScene::eEntrance::PIPE;
            // After a cave only a pipe is allowed and after a pipe only a cave. Without pipes the
            // cave flag stays true and the pipe flag false, otherwise a cave would block the next
            // one.
            _canCaveAppear = pipe || !_pipesOffered;
            _canPipeAppear = !pipe && _pipesOffered;
        }
    }
    return inst;
}

void SceneManager::addRestScenes(bool isSwitchingArea) {
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    const float x = ape ? ape->position().x : 0.0f;
    // Starts the piece 4 units to the left of the ape, so that it reaches back behind the ape;
    // without an ape it starts at -4.
    addRestScenesWithPos(x - 4.0f, isSwitchingArea);
}

void SceneManager::addRestScenesWithPos(float startX, bool isSwitchingArea) {
    const Area* area = activeArea();
    if (!area) {
        return;
    }
    const std::string& key = area->getRestScene(isSwitchingArea);
    // An area without a rest scene, or with one that was left out of the library, is logged once
    // and gets none.
    const engine::Template* t = key.empty() ? nullptr : _library.find(key);
    if (!t) {
        logOnce(std::string("no rest scene for area ") + areaName(area->type) + ": " + key);
        return;
    }
    // A laid-out copy of the library's piece when it has one (made at start, reused like
    // every other piece); a one-use clone otherwise.
    MRScene* inst = nullptr;
    if (MRScene* piece = libraryPiece(key)) {
        for (MRScene* s : _scenesPool[piece->index]) {
            if (!s->inUse) {
                inst = s;
                break;
            }
        }
        if (!inst) {
            inst = newInstance(*piece);
        }
    }
    // Marks the rest scene (a laid-out copy of the library's piece goes back to its pool
    // when removed, a clone is destroyed).
    if (!inst) {
        std::string error;
        engine::SceneObject* o =
            t->instantiate(game().scene(), game().factory(), _sceneFolder, error);
        inst = o ? o->getComponent<MRScene>() : nullptr;
        if (!inst) {
            game().log().line("SceneManager: cannot build rest scene " + key + ": " + error);
            if (o) {
                game().scene().destroy(*o);
            }
            return;
        }
        inst->sourceTemplate = t;
        inst->templateKey = key;
    }
    // Set for a pooled copy as well; removeScene tells the two kinds apart by looking for the
    // piece in its pool.
    inst->isClone = true;
    inst->inUse = true;
    _activeSceneList.push_back(inst);
    inst->gameObject().setPosition({startX, areaFloor(), 0.0f});
    inst->Activate();
    lastScene = inst;
    lastSceneX = startX;
    startX += inst->maxX;
}

MRScene* SceneManager::libraryPiece(const std::string& key) const {
    for (MRScene* s : _libraryPieces) {
        if (s->templateKey == key) {
            return s;
        }
    }
    return nullptr;
}

// Returns true only when an animal is due with the piece just laid. The counter goes up at each
// chance that passes the tests below: 0 places an animal, 1 and 2 pass, then it returns to 0,
// which makes one chance in three. Under water it returns to 0 after 1, which makes one in two.
bool SceneManager::checkIfAnimalAppears() {
    Area* area = activeArea();
    if (!area || _currentTerciarySectionIndex != 0 || _cyclesCount > 1 ||
        area->type == eArea::TREE_TOP || meters() < area->animalAppearDistance || isRiding()) {
        return false;
    }
    const bool placed = _canAppearAnimal == 0;
    if (placed) {
        const float lastX = lastScene ? lastScene->gameObject().position().x : 0.0f;
        const bool dashing = isDashing && isDashing();
        // The animal goes 2 units before the start of the last piece, or 1 unit after it during a
        // dash, but at least 0.4 beyond the right edge so that it does not pop up in view. With
        // the piece at 30 and the edge at 29 that is 29.4, or 31 when dashing.
        const float x = std::max(lastX + (dashing ? 1.0f : -2.0f), cameraRight() + 0.4f);
        const float y = areaFloor() + area->getAnimalHeight();
        if (auto* pool = game().instance<PoolManager>()) {
            pool->spawnObject(area->animal, {x, y, 0.0f}, true);
        }
    }
    ++_canAppearAnimal;
    if (_canAppearAnimal > 2 || (area->type == eArea::UNDERWATER && _canAppearAnimal > 1)) {
        _canAppearAnimal = 0;
    }
    return placed;
}

// Frees the world to the right of the view so that other pieces can follow. With the right edge at
// 50 and minX 0, a piece from 40 to 48 is left alone, one from 45 to 55 loses only what lies off
// screen, and one starting at 52 is taken back.
void SceneManager::clearOffscreenScenes(bool addExtraRest, int safeZoneParts) {
    _currentTerciarySectionIndex = 0;
    const float right = cameraRight();
    float cursor = right;
    for (std::size_t i = _activeSceneList.size(); i-- > 0;) {
        // The loop body shortens the list, so the index is tested against the present size before
        // it is used.
        if (i >= _activeSceneList.size()) {
            continue;
        }
        MRScene* s = _activeSceneList[i];
        const float x = s->gameObject().position().x;
        if (x + s->maxX < right) {
            continue;
        }
        if (x - s->minX > right) {
            s->clearAllPlatforms();
            removeScene(*s);
        } else {
            cursor = std::max(cursor, s->clearOffscreenObjects());
        }
    }
    // Kept before the safe pieces move the cursor, so a rest piece begins right where the cleared
    // stretch does. The handlers below ask for safe pieces or for a rest piece, not for both.
    const float restCursor = cursor;
    const Area* area = activeArea();
    if (safeZoneParts > 0 && area && area->type != eArea::TREE_TOP) {
        for (int k = 0; k < safeZoneParts; ++k) {
            // Set back for each piece so that they all take the difficulty of section 0, whatever
            // the level.
            _currentTerciarySectionIndex = 0;
            addRandomScene(ORDINARY_CATEGORY, cursor, -1, true);
        }
        // Section 1 also keeps an animal from appearing with the next piece, since
        // checkIfAnimalAppears acts only in section 0.
        _currentTerciarySectionIndex = 1;
    }
    if (addExtraRest) {
        addRestScenesWithPos(restCursor, false);
    }
}

// Takes a piece out of the active list and then either returns it to its pool or, for a rest scene
// that belongs to no pool, destroys it. A caller's pointer may therefore be dead afterwards.
void SceneManager::removeScene(MRScene& scene) {
    auto it = std::find(_activeSceneList.begin(), _activeSceneList.end(), &scene);
    if (it != _activeSceneList.end()) {
        _activeSceneList.erase(it);
    }
    if (scene.isClone) {
        // Queued tiles must not outlive the rest scene they point at.
        scene.dropQueuedTiles();
        const auto pooled = _scenesPool.find(scene.index);
        if (pooled == _scenesPool.end() || std::find(pooled->second.begin(), pooled->second.end(),
                                                     &scene) == pooled->second.end()) {
            // checkIfAnimalAppears reads the position of lastScene, so the pointer must not
            // outlive a destroyed piece. A pooled piece still exists after removal and may stay
            // there.
            if (lastScene == &scene) {
                lastScene = nullptr;
            }
            game().scene().destroy(scene.gameObject());
            return;
        }
    }
    // From here addScene and addRestScenesWithPos may hand the same object out again.
    scene.inUse = false;
    scene.resetColliderList();
    scene.gameObject().setActive(false);
}

void SceneManager::onAnimalGrabbed() {
    if (const Area* area = activeArea()) {
        _currentCategory = area->animalCategory;
    }
    clearOffscreenScenes(false, 0);
    // Must follow the clearing, which sets the section to 0; at 0 the next piece could bring
    // another animal chance.
    _currentTerciarySectionIndex = 1;
}

// Unlike the other animals, the pieces already laid to the right stay; the new category applies
// from the next pick on.
void SceneManager::onSnakeGrabbed() {
    if (const Area* area = activeArea()) {
        _currentCategory = area->animalCategory;
    }
    _currentTerciarySectionIndex = 0;
}

void SceneManager::onAnimalEnd() {
    // Set before the clearing, because the two safe pieces laid there go through addRandomScene,
    // which reads this field.
    _currentCategory = ORDINARY_CATEGORY;
    clearOffscreenScenes(false, 2);
}

void SceneManager::onTurtleEnd() {
    _currentCategory = ORDINARY_CATEGORY;
    clearOffscreenScenes(false, 0);
    // Under water this lets the next chance pass and the one after it bring an animal.
    _canAppearAnimal = 1;
}

void SceneManager::onStartSwitchArea(eArea area) {
    if (area == eArea::CAVE || area == eArea::TREE_TOP || area == eArea::UNDERWATER) {
        clearOffscreenScenes(true, 0);
    }
}

// Removes the pieces that do not belong to the area being left; its own may still be in view. A
// change between Jungle and Beach then starts from an emptied world, while other changes only add
// a rest piece.
void SceneManager::onSwitchArea(eArea area) {
    auto* logic = game().find<GameLogic>();
    Area* previous = logic ? logic->previousArea : nullptr;
    Area* next = activeArea();
    if (previous) {
        for (std::size_t i = _activeSceneList.size(); i-- > 0;) {
            if (i >= _activeSceneList.size()) {
                continue;
            }
            MRScene* s = _activeSceneList[i];
            if (s->area != previous->type) {
                s->clearAllPlatforms();
                removeScene(*s);
            }
        }
    }
    const auto primary = [](eArea a) { return a == eArea::JUNGLE || a == eArea::BEACH; };
    if (previous && next && primary(previous->type) && primary(area) && previous->type != area) {
        resetScenes(false);
        if (logic && logic->isGameRunning()) {
            // Each of the two areas remembers its own level. Leaving the Jungle at level 3 for a
            // Beach stored at 1 saves 3 and goes on at 1. resetScenes(false) leaves the level
            // alone, so the value saved is still the one played.
            previous->areaTerciaryLevel = _currentTerciaryLevel;
            _currentTerciaryLevel = next->areaTerciaryLevel;
        }
    } else {
        addRestScenes(true);
    }
    if (next && meters() > next->animalAppearDistance) {
        // Lets the first animal chance in the new area pass. It has to come after resetScenes,
        // which sets the counter to 0.
        _canAppearAnimal = 1;
    }
    _currentTerciarySectionIndex = 0;
    // Also after resetScenes, which would otherwise put the ordinary category back in the tree
    // tops.
    _currentCategory = area == eArea::TREE_TOP ? TREETOP_CATEGORY : ORDINARY_CATEGORY;
    if (next) {
        next->onAreaSwitch();
    }
}

// A full reset brings back the start objects and barrels and returns level and section to 0. A
// partial one, as used between Jungle and Beach, hides the start objects and keeps both counters.
// Either way the world is emptied and the entrance rules start afresh.
void SceneManager::resetScenes(bool fullReset) {
    _currentCategory = ORDINARY_CATEGORY;
    _canAppearAnimal = 0;
    if (fullReset) {
        if (startObjects) {
            startObjects->setActive(true);
        }
        for (MRObject* barrel : {startBarrel1, startBarrel2}) {
            if (barrel) {
                barrel->reset();
            }
        }
        _currentTerciaryLevel = 0;
        _currentTerciarySectionIndex = 0;
    } else if (startObjects) {
        startObjects->setActive(false);
    }
    for (std::size_t i = _activeSceneList.size(); i-- > 0;) {
        if (i < _activeSceneList.size()) {
            removeScene(*_activeSceneList[i]);
        }
    }
    _activeSceneList.clear();
    _lastEntrance = MRScene::eEntrance::NONE;
    _canCaveAppear = true;
    _canPipeAppear = _pipesOffered;
    _cyclesCount = 0;
    // Laid only after the list has been emptied, or the new rest piece would be removed along with
    // the old ones.
    addRestScenes(false);
    // Falls behind the next piece that starts right of 0, so spawnPiranhas measures from there. A
    // value left from further on would hold piranhas back until the pieces reached it.
    _nextPiranhaPosition = 0.0f;
}

}  // namespace mr
