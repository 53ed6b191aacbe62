#include "game/world/Area.h"

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/progression/ProfileManager.h"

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
        .optional("restSceneWater", restSceneWater);
}

float Area::getAnimalHeight() {
    return game().rng().range(animalHeightRange[0], animalHeightRange[1]);
}

void Area::setAreaActive(bool active) {
    // Every area's wait for its backdrop reset is a standing handler, subscribed at the
    // first switch of the run loop (the start), so that no later switch allocates.
    if (const auto* l = game().find<GameLogic>()) {
        for (int a = static_cast<int>(eArea::CAVE); a <= static_cast<int>(eArea::BEACH); ++a) {
            if (Area* area = l->getArea(static_cast<eArea>(a))) {
                area->subscribeResetWait();
            }
        }
    }
    subscribeResetWait();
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
        } else {
            resetBGsTimer = TIME_TO_RESET_BGS_SECONDARY_AREA;
            _waitingForResetBGs = true;
        }
        return;
    }
    if (auto* logic = game().instance<GameLogic>()) {
        logic->currentAreaType = type;
        logic->currentYoffset = AreaBottom;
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
    _waitingForResetBGs = false;
}

void Area::subscribeResetWait() {
    auto* l = game().find<GameLogic>();
    if (!l || _waitToken.active()) {
        return;
    }
    _waitToken = l->onGameUpdate.subscribe([this] {
        if (_waitingForResetBGs) {
            WaitForResetBGsUpdate();
        }
    });
    _lateResetToken = l->onLateGameReset.subscribe([this](bool full) {
        if (_waitingForResetBGs) {
            onLateGameReset(full);
        }
    });
}

void Area::resetBGs() {
    // The area's scrolling backgrounds and objects hook in here once they exist.
}

void Area::onLateGameReset(bool fullreset) {
    if (fullreset && _waitingForResetBGs) {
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
    _waitToken.reset();
    _lateResetToken.reset();
}

}  // namespace mr
