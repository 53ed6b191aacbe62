/*
 * Runs the treetop area: it spawns palm trees ahead of the camera in several height sections and
 * sometimes fills the gap between two palms with a scene. onAreaSwitch resets the state and starts
 * a warm-up, which lasts until the camera reaches the end of the rest scene; treetopUpdate then
 * chooses the current section, spawns palms and removes scenes left behind. Each section has a
 * position at which its next palm is due, and a remembered minimum that survives while the section
 * is idle. onAreaDisable undoes the visit and gives the remaining scenes back.
 */
#include "game/world/Treetop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/Giraffe.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/PalmTree.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/progression/ItemIds.h"
#include "game/progression/ShopManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

namespace {
// Marks a section with no palm due: infinity fails the comparison with the camera edge and loses
// against any real position in a minimum.
constexpr float kNone = std::numeric_limits<float>::infinity();
}

Treetop::~Treetop() = default;

void Treetop::readFields(engine::FieldReader& fields) {
    Area::readFields(fields);
    fields.optional("giraffeObject", giraffeName)
        .optional("introTreetopLeaves", introLeavesName)
        .optional("outTreetopLeaves", outLeavesName);
}

// Looks up the named objects and hides them until a visit. An empty name is skipped quietly, an
// unknown one is logged, and later code checks for null.
void Treetop::start() {
    const auto find = [this](const std::string& name) -> engine::SceneObject* {
        if (name.empty()) {
            return nullptr;
        }
        engine::SceneObject* o = game().scene().find(name);
        if (!o) {
            game().log().line("Treetop: no object named " + name);
        }
        return o;
    };
    if (engine::SceneObject* g = find(giraffeName)) {
        _giraffe = g->getComponent<Giraffe>();
        g->setActive(false);
    }
    _introTreetopLeaves = find(introLeavesName);
    _outTreetopLeaves = find(outLeavesName);
    objectlinks::setActive(_introTreetopLeaves, false);
    objectlinks::setActive(_outTreetopLeaves, false);
    _treetopActiveSceneList.reserve(32);
}

float Treetop::cameraLeft() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraLeft : 0.0f;
}

float Treetop::cameraRight() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraRight : 0.0f;
}

// A gap of 7 gives 2.5, cut to 2; from 10 on the result stays at 4.
int Treetop::difficultyForGap(float c) {
    // The integer part, cut towards zero: every gap below 4 gives 0.
    return std::min(static_cast<int>((c - 2.0f) * 0.5f), 4);
}

// Moves both sets of leaves to the ape's x and keeps their depth, but shows only the set for
// entering or for leaving.
void Treetop::placeLeaves(bool entering) {
    const float x = objectlinks::apePosition(game()).x;
    if (_introTreetopLeaves) {
        const engine::Vec3 p = _introTreetopLeaves->position();
        _introTreetopLeaves->setPosition({x, AreaBottom + 1.0f, p.z});
        _introTreetopLeaves->setActive(entering);
    }
    if (_outTreetopLeaves) {
        const engine::Vec3 p = _outTreetopLeaves->position();
        _outTreetopLeaves->setPosition({x, AreaBottom - 2.0f, p.z});
        _outTreetopLeaves->setActive(!entering);
    }
}

void Treetop::onAreaSwitch() {
    analyticsVisit("405_Visit_TreeTop");
    // Bounces are filled from the shop level once per full reset; later visits go on with what is
    // left.
    if (_firstAreaSwitch) {
        _firstAreaSwitch = false;
        const auto* shop = game().find<ShopManager>();
        if (_giraffe) {
            _giraffe->bounces = shop ? shop->getItemLevel(ShopItems::giraffe) : 0;
        }
    }
    // The giraffe stands under the ape whenever it still has a bounce to give.
    if (_giraffe) {
        _giraffe->gameObject().setActive(_giraffe->bounces > 0);
    }
    placeLeaves(true);
    const float right = cameraRight();
    _spawnPlatformsRemaining.fill(kNone);
    _minSpawnPlatformsRemaining.fill(right);
    _currentBranches = 0;
    auto* scenes = game().find<SceneManager>();
    if (scenes) {
        // Stays off for the whole visit; onAreaDisable turns it on again.
        scenes->disableUpdate();
    }
    // The rest scene the scene manager has just laid out at the ape.
    const MRScene* rest = scenes ? scenes->lastScene : nullptr;
    // Position plus width: a scene at 100 with minX -2 and maxX 18 ends at 120.
    _restSceneEndPos = rest ? rest->gameObject().position().x + rest->maxX - rest->minX
                            : objectlinks::apePosition(game()).x;
    // Only section 0 starts with a palm due; the others wait for switchBranch.
    _spawnPlatformsRemaining[0] = _restSceneEndPos + APPEARING_OFFSET;
    _stopPalmtrees = false;
    _proggresiveSeparation = 0.0f;
    // One standing handler for the warm-up and the update, subscribed on the first visit,
    // so that a later visit and the step from the warm-up to the update allocate nothing.
    _phase = Phase::WarmUp;
    if (auto* logic = game().find<GameLogic>(); logic && !_updateToken.active()) {
        _updateToken = logic->onGameUpdate.subscribe([this] {
            if (_phase == Phase::WarmUp) {
                warmUpUpdate();
            } else if (_phase == Phase::Update) {
                treetopUpdate();
            }
        });
    }
    setLoop("treetop", true);
}

void Treetop::warmUpUpdate() {
    if (cameraRight() < _restSceneEndPos) {
        return;
    }
    // Already reached by the camera edge, so the first update can choose a section at once.
    _branchesRemaining = _restSceneEndPos;
    _phase = Phase::Update;
}

// Silences the old section and wakes the new one, no earlier than the camera edge or the spacing
// kept from its last palm, so a quick return does not crowd the trees.
void Treetop::switchBranch(int from, int to) {
    if (from == to) {
        return;
    }
    _spawnPlatformsRemaining[static_cast<std::size_t>(from)] = kNone;
    if (to != _currentBranches) {
        const auto t = static_cast<std::size_t>(to);
        _spawnPlatformsRemaining[t] = std::max(cameraRight(), _minSpawnPlatformsRemaining[t]);
        _currentBranches = to;
    }
}

void Treetop::spawnSection(int section, float right) {
    const auto i = static_cast<std::size_t>(section);
    const float x = _spawnPlatformsRemaining[i];
    if (!(x <= right)) {
        return;
    }
    const float h = SECTION_HEIGHT[i];
    if (auto* pool = game().find<PoolManager>()) {
        MRObject* palm =
            pool->spawnObject(MRId::PALM_TREE, {x + APPEARING_OFFSET, TREE_HEIGHT + h, 0.0f}, true);
        if (auto* tree = dynamic_cast<PalmTree*>(palm)) {
            // Only palms of a section with a height other than 0 may fall.
            tree->canFall = h != 0.0f;
        }
        ++_palmsSpawned;
    }
    engine::Rng& rng = game().rng();
    // With a random value of 0.5 and no extra separation, the next palm is due 3.3 plus PALM_GAP
    // further on.
    const float next = x + _proggresiveSeparation + (3.4f * rng.value01() + 1.6f) + PALM_GAP;
    _spawnPlatformsRemaining[i] = next;
    // Kept apart from the due position, which may be cleared just below, so the spacing is still
    // known when the section is chosen again.
    _minSpawnPlatformsRemaining[i] = next;
    if (section != _currentBranches) {
        _spawnPlatformsRemaining[i] = kNone;
    }
    auto* scenes = game().find<SceneManager>();
    const float gapStart = x + APPEARING_OFFSET + PALM_GAP;
    if (!scenes || !(scenes->lastSceneX < gapStart)) {
        return;
    }
    // The gap runs from PALM_GAP behind the new palm to where the nearest due palm will stand. In
    // the example above that leaves 3.3, which gives difficulty 0.
    float nearest = kNone;
    for (float n : _spawnPlatformsRemaining) {
        nearest = std::min(nearest, n);
    }
    if (nearest == kNone) {
        return;
    }
    const float c = nearest + APPEARING_OFFSET - gapStart;
    if (c > 0.0f) {
        tryGapScene(gapStart, c);
    }
}

// Adds a scene only by chance, and records it so that it can be removed later; false means the gap
// stays empty.
bool Treetop::tryGapScene(float gapStart, float c) {
    auto* scenes = game().find<SceneManager>();
    if (!scenes || !(game().rng().value01() < TREETOP_BANANA_PROB)) {
        return false;
    }
    float cursor = gapStart;
    MRScene* s = scenes->addRandomScene(TREETOP_CATEGORY, cursor, difficultyForGap(c), false);
    if (s) {
        _treetopActiveSceneList.push_back(s);
    }
    return s != nullptr;
}

void Treetop::treetopUpdate() {
    if (!_stopPalmtrees) {
        const IMainCharacter* ape = objectlinks::ape(game());
        if (ape && ape->isTackling() && !ape->isOnCheeta()) {
            // Ends the palms for the rest of this visit; onAreaSwitch clears the flag. Scenes
            // behind the camera are still removed below.
            _stopPalmtrees = true;
        } else {
            // Grows per call, so palms stand further apart the longer the visit lasts.
            _proggresiveSeparation += DELTA_PROGRESSIVE;
            const float right = cameraRight();
            if (right >= _branchesRemaining) {
                engine::Rng& rng = game().rng();
                const int r = rng.range(0, NUMBER_OF_SECTIONS);
                const int from = _currentBranches < 0 ? 0 : _currentBranches;
                // The index rises by at most one but may drop by any amount: from 0 a draw of 2
                // gives 1, from 2 a draw of 0 gives 0. Drawing the current index changes nothing.
                const int to = from < r ? from + 1 : r;
                switchBranch(from, to);
                // The next choice comes 4 units on plus up to 20 more, so 14 for a random value of
                // 0.5.
                _branchesRemaining = right + 4.0f + 20.0f * rng.value01();
            }
            for (int i = 0; i < NUMBER_OF_SECTIONS; ++i) {
                spawnSection(i, right);
            }
        }
    }
    const float left = cameraLeft();
    auto* scenes = game().find<SceneManager>();
    // Runs backwards so that erasing an entry does not shift the ones still to be checked.
    for (std::size_t i = _treetopActiveSceneList.size(); i-- > 0;) {
        MRScene* s = _treetopActiveSceneList[i];
        if (s->gameObject().position().x + s->maxX - s->minX < left) {
            _treetopActiveSceneList.erase(_treetopActiveSceneList.begin() +
                                          static_cast<std::ptrdiff_t>(i));
            if (scenes) {
                scenes->removeScene(*s);
            }
        }
    }
}

void Treetop::freeTreetopScenes() {
    auto* scenes = game().find<SceneManager>();
    for (MRScene* s : _treetopActiveSceneList) {
        if (scenes) {
            scenes->removeScene(*s);
        }
    }
    _treetopActiveSceneList.clear();
}

void Treetop::onAreaDisable() {
    setLoop("treetop", false);
    if (_giraffe) {
        _giraffe->gameObject().setActive(false);
    }
    placeLeaves(false);
    _proggresiveSeparation = 0.0f;
    _currentBranches = -1;
    // The handler stays subscribed and does nothing in this phase.
    _phase = Phase::Off;
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->enableUpdate();
    }
    freeTreetopScenes();
}

// A partial reset skips the base class as well, and leaves the giraffe's remaining bounces alone.
void Treetop::onLateGameReset(bool fullreset) {
    if (!fullreset) {
        return;
    }
    Area::onLateGameReset(fullreset);
    _firstAreaSwitch = true;
}

bool Treetop::tryGiraffeBounce() {
    return _giraffe && _giraffe->tryBounce();
}

}  // namespace mr
