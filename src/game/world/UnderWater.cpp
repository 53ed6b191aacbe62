/*
 * Runs one visit to the water area from entry to exit. start() resolves the named crocodile and
 * sign once. onAreaSwitch() then subscribes updateUnderWater() to the game update, and each call
 * checks whether the crocodile is due and counts down to the next background fish. onAreaDisable()
 * drops that subscription and puts the crocodile, its flag and the sign back, so the next visit
 * measures its distance afresh. The scene pointers may stay null, so the code that uses them
 * checks first.
 */
#include "game/world/UnderWater.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/WaterCrocodile.h"

namespace mr {

UnderWater::UnderWater(Game& game) : Area(game) {
    game.registerInstance<UnderWater>(this);
}

// Unregisters here so that a later find<UnderWater>() cannot return a destroyed area.
UnderWater::~UnderWater() {
    game().unregisterInstance<UnderWater>(this);
}

void UnderWater::readFields(engine::FieldReader& fields) {
    Area::readFields(fields);
    fields.optional("crocodile", crocodileName)
        .optional("crocodileSign", crocodileSignName)
        .optional("electrocution", _electrocution)
        .optional("pickingUpTurtle", _pickingUpTurtle)
        .optional("gorillaEnterWater", _gorillaEnterWater);
}

void UnderWater::start() {
    // An unset name is skipped without a log line, while a name the scene doesn't hold is logged.
    // Either way the pointer stays null and the visit runs without that object.
    if (!crocodileName.empty()) {
        _crocodile = game().scene().find(crocodileName);
        _crocodileComponent = _crocodile ? _crocodile->getComponent<WaterCrocodile>() : nullptr;
        if (!_crocodile) {
            game().log().line("UnderWater: no crocodile named " + crocodileName);
        } else {
            // Room for the hit sparks it carries (as it wakes, the first time it swims): made
            // now, not in the frame the crocodile first comes.
            _crocodile->reserveChildren(_crocodile->children().size() + CROCODILE_SPARK_ROOM);
        }
    }
    if (!crocodileSignName.empty()) {
        _crocodileSign = game().scene().find(crocodileSignName);
        if (!_crocodileSign) {
            game().log().line("UnderWater: no crocodile sign named " + crocodileSignName);
        }
    }
    // Applies the stored position to the sign just found: either the default, or one set before
    // start() ran, when there was no sign to move yet.
    setCrocodileSignPosition(_crocodileSignPosition);
}

// Listeners last for one ride. Clearing after the fire means that a creature which subscribed for
// this ride isn't called again at the end of the next one.
void UnderWater::endTurtle() {
    if (!onTurtleEnd.empty()) {
        onTurtleEnd.fire();
    }
    onTurtleEnd.clear();
}

// The position is stored even without a sign, so crocodileSignPosition() still answers. Only x and
// y change; the sign keeps its own depth.
void UnderWater::setCrocodileSignPosition(engine::Vec2 pos) {
    _crocodileSignPosition = pos;
    if (_crocodileSign) {
        const engine::Vec3 p = _crocodileSign->position();
        _crocodileSign->setPosition({pos.x, pos.y, p.z});
    }
}

void UnderWater::onAreaSwitch() {
    analyticsVisit("407_Visit_Underwater");
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onGameUpdate.subscribe([this] { updateUnderWater(); });
    }
    // Zero makes the countdown run out on the first update, so a fish is sent at once instead of
    // after a random wait.
    _spawnFishTime = 0.0f;
    playSound(_gorillaEnterWater);
    streamCounter = 0;
}

void UnderWater::updateUnderWater() {
    if (!_crocodileActive) {
        const auto* logic = game().find<GameLogic>();
        const auto* stats = game().find<GameStats>();
        const int meters = stats ? stats->getValue(Stats::DISTANCE) : 0;
        // Distance counts from where this area began, not from the start of the run: with
        // areaStartMeters at 500 the release comes at 700. The flag makes it happen once per
        // visit.
        if (logic && meters - logic->areaStartMeters >= CROCODILE_DISTANCE) {
            _crocodileActive = true;
            if (_crocodile) {
                _crocodile->setActive(true);
            }
            // Must follow the activation: the crocodile's onEnable() resets it, and that reset
            // hides it again.
            if (_crocodileComponent) {
                _crocodileComponent->setVisible(true);
            }
        }
    }
    updateBackgroundFish(game().globals().customDt);
}

// Sends at most one fish per call. The timer is set again before the spawn is tried, so when the
// pool yields nothing the next try waits another 0.5 to 1.7 seconds instead of repeating every
// frame.
void UnderWater::updateBackgroundFish(float dt) {
    _spawnFishTime -= dt;
    if (_spawnFishTime > 0.0f) {
        return;
    }
    engine::Rng& rng = game().rng();
    _spawnFishTime = rng.range(FISH_TIME_MIN, FISH_TIME_MAX);
    const auto* camera = game().find<MRCamera>();
    const auto* logic = game().find<GameLogic>();
    // Just past the right edge of the view: with cameraRight at 30 the fish appears at 30.2, at a
    // height 1 to 5 above the area's current offset.
    const float x = (camera ? camera->cameraRight : 0.0f) + FISH_AHEAD;
    const float y =
        (logic ? logic->currentYoffset : AreaBottom) + rng.range(FISH_HEIGHT_MIN, FISH_HEIGHT_MAX);
    if (auto* pool = game().find<PoolManager>()) {
        if (pool->spawnObject(MRId::LITTLE_FISH, {x, y, 0.0f}, true)) {
            ++_fishSpawned;
        }
    }
}

void UnderWater::onAreaDisable() {
    // The update stops first, then the flag is cleared. Were the flag left set, the next visit
    // would never release the crocodile.
    _updateToken.reset();
    _crocodileActive = false;
    if (_crocodileComponent) {
        _crocodileComponent->setVisible(false);
    }
    if (_crocodile) {
        _crocodile->setActive(false);
    }
    setCrocodileSignPosition({-15.0f, 0.0f});
    if (auto* particles = game().find<ParticlePoolManager>()) {
        particles->removeBubbles();
    }
}

}  // namespace mr
