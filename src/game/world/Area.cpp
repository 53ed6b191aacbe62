/*
 * Turns an area of the world on and off and clears its scenery once the run has left it.
 * setAreaActive(true) writes the area's type and floor to GameLogic, then starts the music, the
 * layers and the visit count. setAreaActive(false) clears the scenery at once or starts a
 * countdown, which GameLogic's update event drives through WaitForResetBGsUpdate. The new area
 * must be switched on before the old one is switched off, because clearing is skipped while
 * currentAreaType still names the area being left.
 */
#include "game/world/Area.h"

#include <array>
#include <utility>

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/progression/ProfileManager.h"
#include "game/services/IAnalytics.h"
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
        .optional("bgMusic", bgMusic)
        .optional("bgMusicSecondary", bgMusicSecondary)
        .optional("footParticle", footParticle)
        .optional("footParticleX", _footParticlePosOverride.x)
        .optional("footParticleY", _footParticlePosOverride.y)
        .optional("scrollingBackgrounds", scrollingBackgroundNames)
        .optional("scrollingObjects", scrollingObjectNames);
}

// Both lists are emptied first, so a second call does not add layers twice. After a bad name the
// loop goes on, so one start reports the remaining bad names too.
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

// Without a GameLogic nothing is subscribed here; setAreaActive later calls subscribeResetWait
// again, which makes up for a missing wait handler.
void Area::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _lateResetToken =
            logic->onLateGameReset.subscribe([this](bool full) { onLateGameReset(full); });
    }
    subscribeResetWait();
}

void Area::subscribeResetWait() {
    // The wait for the backdrop reset is a standing handler, so that no area switch
    // allocates: it acts only while a reset is pending.
    auto* logic = game().find<GameLogic>();
    // An active token means the handler is in place; a second one would run the timer down twice
    // as fast.
    if (!logic || _waitToken.active()) {
        return;
    }
    _waitToken = logic->onGameUpdate.subscribe([this] {
        if (_waitingForResetBGs) {
            WaitForResetBGsUpdate();
        }
    });
}

void Area::onDisable() {
    _lateResetToken.reset();
    StopWaitForResetBGs(false);
    _waitToken.reset();
}

void Area::setAreaActive(bool active) {
    _active = active;
    auto* logic = game().find<GameLogic>();
    // Every area's standing handler is in place from the run loop's first switch on.
    for (int a = static_cast<int>(eArea::CAVE); logic && a <= static_cast<int>(eArea::BEACH); ++a) {
        if (Area* area = logic->getArea(static_cast<eArea>(a))) {
            area->subscribeResetWait();
        }
    }
    if (!active) {
        onAreaDisable();
        const bool nowPrimary = logic && logic->activeArea && logic->activeArea->isPrimaryArea;
        StopWaitForResetBGs(false);
        // Only a move between two primary areas clears at once: the timer starts at 0, so the
        // direct call goes straight on to the reset. With a secondary area on either side the old
        // layers stay for 2 seconds of customDt. Without a GameLogic neither happens.
        if (isPrimaryArea && nowPrimary) {
            resetBGsTimer = TIME_TO_RESET_BGS_PRIMARY_AREA;
            WaitForResetBGsUpdate();
        } else if (logic) {
            // The old floor's backdrop stays while the camera glides to the new one.
            resetBGsTimer = TIME_TO_RESET_BGS_SECONDARY_AREA;
            _waitingForResetBGs = true;
        }
        return;
    }
    if (logic) {
        logic->currentAreaType = type;
        logic->currentYoffset = AreaBottom;
    }
    if (links.playMusic) {
        links.playMusic(bgMusic, bgMusicSecondary);
    }
    for (BackgroundManager* layer : scrollingBackgrounds) {
        layer->setActive(true);
    }
    for (ScrollingObject* layer : scrollingObjects) {
        if (usesLayer(*layer)) {
            layer->setActive(true);
        }
    }
    auto* stats = game().find<GameStats>();
    const auto add = [stats](Stats stat) {
        if (stats) {
            stats->addValue(stat, 1);
        }
    };
    switch (type) {
        case eArea::JUNGLE:
            add(Stats::ACCESS_JUNGLE);
            break;
        case eArea::TREE_TOP:
            add(Stats::ACCESS_TREETOP);
            break;
        case eArea::UNDERWATER:
            add(Stats::ACCESS_UNDERWATER);
            markHintSeen(ProfileData::pipeShowMsg);
            break;
        case eArea::BEACH:
            add(Stats::ACCESS_BEACH);
            break;
        case eArea::CAVE:
            analyticsVisit("406_Visit_Cave");
            add(Stats::ACCESS_CAVE);
            markHintSeen(ProfileData::caveShowMsg);
            break;
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
}

// The entrance's hint is over once the player has been in.
void Area::markHintSeen(ProfileData key) {
    // Writes only while the stored value is 0, so later visits leave the profile untouched.
    if (auto* profile = game().find<ProfileManager>(); profile && profile->getData(key) == 0) {
        profile->setData(key, 1);
    }
}

void Area::analyticsVisit(std::string_view label) {
    if (auto* analytics = game().find<IAnalytics>()) {
        analytics->RegisterEvent("Ingame", "Visit Area", label);
    }
}

void Area::setLoop(std::string_view loop, bool on) {
    if (links.setBackgroundLoop) {
        links.setBackgroundLoop(loop, on);
    }
}

void Area::playSound(const std::string& sound) {
    if (links.playSound && !sound.empty()) {
        links.playSound(sound);
    }
}

bool Area::isRunInProgress() const {
    const auto* logic = game().find<GameLogic>();
    return logic && logic->isGameRunning();
}

// Takes one step of the countdown. From 2 seconds with a customDt of 0.5 the timer goes 1.5, 1.0,
// 0.5, 0, and the fourth call clears. The wait ends before the event fires, so its handlers see
// isWaitingForResetBGs() as false.
void Area::WaitForResetBGsUpdate() {
    resetBGsTimer -= game().globals().customDt;
    if (resetBGsTimer > 0.0f) {
        return;
    }
    StopWaitForResetBGs(false);
    const auto* logic = game().find<GameLogic>();
    // If the run came back to this area during the delay, its layers are in use again, so both the
    // reset and the event are skipped.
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

void Area::resetBGs() {
    ++_backgroundResets;
    for (BackgroundManager* layer : scrollingBackgrounds) {
        // Switching off drops the layer's camera and game reset handlers but leaves its tiles
        // showing; resetBG then hides them.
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

// A full reset does not wait out the delay: with the timer at 0 the countdown finishes within this
// call. Other resets leave the remaining time alone.
void Area::onLateGameReset(bool fullreset) {
    if (fullreset && _waitingForResetBGs) {
        resetBGsTimer = 0.0f;
        WaitForResetBGsUpdate();
    }
}

const std::string& Area::getRestScene(bool isSwitchingArea) const {
    const auto* logic = game().find<GameLogic>();
    // The water variant needs all of these together; otherwise, a missing GameLogic included,
    // restScene is returned. The result refers to a member, so it is valid only while the area
    // lives.
    if (isSwitchingArea && !restSceneWater.empty() && logic && logic->isGameRunning() &&
        logic->previousArea && logic->previousArea->type == eArea::UNDERWATER) {
        return restSceneWater;
    }
    return restScene;
}

void Area::onDestroy() {
    StopWaitForResetBGs(false);
}

// The match is exact, case included: "TREE_TOP" is found, "Treetop" gives nullopt.
std::optional<eArea> areaFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, eArea>, 5> kNames = {{
        {"CAVE", eArea::CAVE},
        {"JUNGLE", eArea::JUNGLE},
        {"TREE_TOP", eArea::TREE_TOP},
        {"UNDERWATER", eArea::UNDERWATER},
        {"BEACH", eArea::BEACH},
    }};
    for (const auto& [n, a] : kNames) {
        if (n == name) {
            return a;
        }
    }
    return std::nullopt;
}

// GameLogic is looked up for subscribing only here, so without one at this point the option does
// nothing. The handlers capture this, so the object must stay at its address while they are
// subscribed.
StartAreaOption::StartAreaOption(Game& game, eArea area) : _game(game), _area(area) {
    auto* logic = game.find<GameLogic>();
    if (!logic) {
        return;
    }
    _runningToken = logic->onStartRunning.subscribe([this] { _running = true; });
    // The switch comes on the first playing frame after the start, with the ape on his feet
    // and the run loop's events no longer being raised.
    _updateToken = logic->onGameUpdate.subscribe([this] {
        // Resetting _updateToken may destroy the running handler and its captured this; the local
        // copy stays usable for the switch.
        StartAreaOption* self = this;
        if (!self->_running) {
            return;
        }
        // Both handlers go before switchArea, so the switch is requested once, even if it raises
        // further events.
        self->_runningToken.reset();
        self->_updateToken.reset();
        if (auto* l = self->_game.find<GameLogic>()) {
            l->switchArea(self->_area);
        }
    });
}

}  // namespace mr
