/*
 * Ties the palm forest, the canopy and the balloons to the time the run spends in this area.
 * onAreaSwitch takes the subscriptions that drive the canopy and watch for new scenes, and
 * onAreaDisable drops them, so between those two calls the game events reach the canopy through
 * here. The palm forest is looked up once in start and may stay null, which the other methods
 * check.
 */
#include "game/world/Beach.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/Balloon.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/world/CanopyManager.h"
#include "game/world/MRScene.h"
#include "game/world/PalmForest.h"
#include "game/world/SceneManager.h"

namespace mr {

void Beach::readFields(engine::FieldReader& fields) {
    Area::readFields(fields);
    fields.optional("palmForest", palmForestName);
}

void Beach::start() {
    if (palmForestName.empty()) {
        return;
    }
    engine::SceneObject* object = game().scene().find(palmForestName);
    _palmForest = object ? object->getComponent<PalmForest>() : nullptr;
    if (!_palmForest) {
        game().log().line("Beach: no palm forest named " + palmForestName);
    }
}

// Looked up on each use, so the callbacks below hold no pointer and do nothing when there is no
// canopy manager.
CanopyManager* Beach::canopy() const {
    return game().find<CanopyManager>();
}

void Beach::onAreaSwitch() {
    analyticsVisit("408_Visit_Beach");
    if (_palmForest) {
        _palmForest->activatePalmForest(true);
    }
    auto* logic = game().find<GameLogic>();
    if (logic) {
        _canopyUpdateToken = logic->onGameUpdate.subscribe([this] {
            if (CanopyManager* c = canopy()) {
                c->updateCanopy();
            }
        });
        _canopyResetToken = logic->onGameReset.subscribe([this](bool) {
            if (CanopyManager* c = canopy()) {
                c->reset();
            }
        });
    }
    if (auto* scenes = game().find<SceneManager>()) {
        _newSceneToken = scenes->onNewScene.subscribe([this](MRScene& s) { newBeachScene(s); });
    }
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(Stats::VISIT_BEACH_TIMES, 1);
    }
}

void Beach::onAreaDisable() {
    if (_palmForest) {
        _palmForest->activatePalmForest(false);
    }
    // Letting go of the tokens ends the canopy updates and the balloons as soon as the area is
    // left.
    _canopyUpdateToken.reset();
    _canopyResetToken.reset();
    _newSceneToken.reset();
    const auto* logic = game().find<GameLogic>();
    // The backdrop is rewound only when the run is back in the jungle; on the way to another area
    // it keeps its state.
    if (logic && logic->currentAreaType == eArea::JUNGLE) {
        resetBGs();
        if (_palmForest) {
            _palmForest->resetPalmForest();
        }
    }
}

void Beach::onLateGameReset(bool fullreset) {
    Area::onLateGameReset(fullreset);
    if (_palmForest) {
        _palmForest->resetPalmForest();
    }
}

void Beach::newBeachScene(MRScene& scene) {
    // Other categories and difficulties bring nothing, so the choice of size below has just two
    // cases.
    if (scene.category != animalCategory || (scene.difficulty != 2 && scene.difficulty != 3)) {
        return;
    }
    auto* pool = game().find<PoolManager>();
    if (!pool) {
        return;
    }
    const MRId id = scene.difficulty == 2 ? MRId::BALLOON_SMALL : MRId::BALLOON_BIG;
    const float x = scene.gameObject().position().x;
    MRObject* object = pool->spawnObject(id, {x, 0.0f, 0.0f}, true);
    auto* balloon = dynamic_cast<Balloon*>(object);
    const IMainCharacter* ape = objectlinks::ape(game());
    // The speed is set once, from the ape's desired speed at this moment: 10 gives 7. Without an
    // ape the balloon keeps the speed it was spawned with.
    if (balloon && ape) {
        balloon->horizontalVelocity = BALLOON_SPEED_FACTOR * ape->getDesiredVelocity();
    }
}

}  // namespace mr
