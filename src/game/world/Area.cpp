#include "game/world/Area.h"

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/progression/ProfileManager.h"
#include "game/world/BackgroundManager.h"
#include "game/world/ScrollingObject.h"

namespace mr {

Area::~Area() = default;

void Area::readFields(engine::FieldReader& fields) {
    fields.required("area", type, eArea::CAVE, eArea::BEACH)
        .optional("AreaBottom", AreaBottom)
        .optional("cameraOffset", cameraOffset)
        .optional("bananaBallYoffset", bananaBallYoffset)
        .optional("usesBananaBall", usesBananaBall)
        .optional("isPrimaryArea", isPrimaryArea)
        .optional("animal", animal)
        .optional("animalCategory", animalCategory)
        .optional("animalHeightMin", animalHeightRange[0])
        .optional("animalHeightMax", animalHeightRange[1])
        .optional("animalAppearDistance", animalAppearDistance)
        .optional("restScene", restScene)
        .optional("restSceneWater", restSceneWater)
        .optional("scrollingBackgrounds", scrollingBackgroundNames)
        .optional("scrollingObjects", scrollingObjectNames);
}

void Area::resolveLayers() {
    scrollingBackgrounds.clear();
    scrollingObjects.clear();
    const std::string& area = gameObject().name();
    for (const std::string& name : scrollingBackgroundNames) {
        engine::SceneObject* o = game().scene().find(name);
        auto* layer = o ? o->getComponent<BackgroundManager>() : nullptr;
        if (!layer) {
            game().refuseStart(area + ": scrollingBackgrounds: \"" + name +
                               "\" is not a background layer of the main scene");
            continue;
        }
        scrollingBackgrounds.push_back(layer);
    }
    for (const std::string& name : scrollingObjectNames) {
        engine::SceneObject* o = game().scene().find(name);
        auto* layer = o ? o->getComponent<ScrollingObject>() : nullptr;
        if (!layer) {
            game().refuseStart(area + ": scrollingObjects: \"" + name +
                               "\" is not a decoration layer of the main scene");
            continue;
        }
        scrollingObjects.push_back(layer);
    }
}

// Decoration layers marked ignoreInLQ are left out without the high-quality setting.
bool Area::usesLayer(const ScrollingObject& layer) const {
    return !layer.ignoreInLQ || game().quality().useHQ;
}

float Area::getAnimalHeight() {
    return game().rng().range(animalHeightRange[0], animalHeightRange[1]);
}

void Area::setAreaActive(bool active) {
    gameObject().setActive(active);
    _active = active;
    if (!active) {
        onAreaDisable();
        const auto* logic = game().find<GameLogic>();
        const bool nowPrimary = logic && logic->activeArea && logic->activeArea->isPrimaryArea;
        StopWaitForResetBGs(false);
        if (isPrimaryArea && nowPrimary) {
            resetBGsTimer = TIME_TO_RESET_BGS_PRIMARY_AREA;
            WaitForResetBGsUpdate();
        } else if (auto* l = game().find<GameLogic>()) {
            resetBGsTimer = TIME_TO_RESET_BGS_SECONDARY_AREA;
            _waitToken = l->onGameUpdate.subscribe([this] { WaitForResetBGsUpdate(); });
            _lateResetToken =
                l->onLateGameReset.subscribe([this](bool full) { onLateGameReset(full); });
        }
        return;
    }
    if (auto* logic = game().instance<GameLogic>()) {
        logic->currentAreaType = type;
        logic->currentYoffset = AreaBottom;
    }
    for (BackgroundManager* layer : scrollingBackgrounds) {
        layer->setActive(true);
    }
    for (ScrollingObject* layer : scrollingObjects) {
        if (usesLayer(*layer)) {
            layer->setActive(true);
        }
    }
    auto* stats = game().instance<GameStats>();
    if (!stats) {
        return;
    }
    switch (type) {
        case eArea::JUNGLE:
            stats->addValue(Stats::ACCESS_JUNGLE, 1);
            break;
        case eArea::TREE_TOP:
            stats->addValue(Stats::ACCESS_TREETOP, 1);
            break;
        case eArea::UNDERWATER:
            stats->addValue(Stats::ACCESS_UNDERWATER, 1);
            markHintSeen(ProfileData::pipeShowMsg);
            break;
        case eArea::BEACH:
            stats->addValue(Stats::ACCESS_BEACH, 1);
            break;
        case eArea::CAVE:
            stats->addValue(Stats::ACCESS_CAVE, 1);
            markHintSeen(ProfileData::caveShowMsg);
            break;
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
}

// The entrance's hint (shown after a crash into it) is over once the player has been in.
void Area::markHintSeen(ProfileData key) {
    if (auto* profile = game().find<ProfileManager>(); profile && profile->getData(key) == 0) {
        profile->setData(key, 1);
    }
}

void Area::WaitForResetBGsUpdate() {
    resetBGsTimer -= game().globals().customDt;
    if (resetBGsTimer > 0.0f) {
        return;
    }
    StopWaitForResetBGs(false);
    const auto* logic = game().find<GameLogic>();
    if (!logic || logic->currentAreaType != type) {
        resetBGs();
        onLateAreaDisable.fire();
    }
}

void Area::StopWaitForResetBGs(bool fullreset) {
    (void)fullreset;
    resetBGsTimer = 0.0f;
    _waitToken.reset();
    _lateResetToken.reset();
}

void Area::resetBGs() {
    for (BackgroundManager* layer : scrollingBackgrounds) {
        layer->setActive(false);
        layer->resetBG(false);
    }
    for (ScrollingObject* layer : scrollingObjects) {
        if (usesLayer(*layer)) {
            layer->setActive(false);
            layer->resetSO();
        }
    }
}

void Area::onLateGameReset(bool fullreset) {
    if (fullreset && _waitToken.active()) {
        resetBGsTimer = 0.0f;
        WaitForResetBGsUpdate();
    }
}

const std::string& Area::getRestScene(bool isSwitchingArea) const {
    const auto* logic = game().find<GameLogic>();
    if (isSwitchingArea && !restSceneWater.empty() && logic && logic->isGameRunning() &&
        logic->previousArea && logic->previousArea->type == eArea::UNDERWATER) {
        return restSceneWater;
    }
    return restScene;
}

void Area::onDestroy() {
    StopWaitForResetBGs(false);
}

}  // namespace mr
