/*
 * Moves the chasing wave once per playing frame and decides when it shows, how loud it is and when
 * it kills. After startWave, waveUpdate derives a speed from the ape's, adds it to _position and
 * copies that to the scene node. On the way, updateVelocity uses the gap to the camera centre to
 * switch visibility, volume and the collision test. A run start or reset parks the wave behind the
 * camera, and so does a finished area wait where the area uses the wave. _position is the
 * authority: placeWave takes only z from the node.
 */
#include "game/world/BananaWave.h"

#include <algorithm>

#include "engine/render/Renderable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/world/Area.h"
#include "game/world/MoveBananaBall.h"

namespace mr {

BananaWave::BananaWave(Game& game) : Singleton<BananaWave>(game) {}

void BananaWave::readFields(engine::FieldReader& fields) {
    fields.optional("particles", particleNames);
}

void BananaWave::onAwake() {
    // The wave's own children are searched before the whole scene, so an effect may live outside
    // its subtree. A missing effect is logged and skipped.
    for (const std::string& name : particleNames) {
        engine::SceneObject* o = gameObject().findChild(name);
        if (!o) {
            o = game().scene().find(name);
        }
        if (!o) {
            game().log().line("BananaWave: effect object not found: " + name);
            continue;
        }
        _particles.push_back(o);
    }
    // Has to follow the loop above, because collectChildren recognises effects by their presence
    // in _particles.
    collectChildren(gameObject());
    // Idle until a run starts: hidden, balls still.
    showWave(false);
}

// Walks the subtree depth first. An effect object is skipped with everything below it, so its
// renderers are not also switched through _sprites.
void BananaWave::collectChildren(engine::SceneObject& object) {
    for (engine::SceneObject* child : object.children()) {
        if (std::find(_particles.begin(), _particles.end(), child) != _particles.end()) {
            continue;  // effects are switched as objects
        }
        for (const auto& c : child->components()) {
            if (auto* ball = dynamic_cast<MoveBananaBall*>(c.get())) {
                _balls.push_back(ball);
            } else if (auto* sprite = dynamic_cast<engine::Renderable*>(c.get())) {
                _sprites.push_back(sprite);
            }
        }
        collectChildren(*child);
    }
    for (const auto& c : object.components()) {
        if (auto* sprite = dynamic_cast<engine::Renderable*>(c.get())) {
            // A child's renderers were already taken by its parent's loop, so only the root adds
            // its own here. Without this test they would be listed twice.
            if (&object == &gameObject()) {
                _sprites.push_back(sprite);
            }
        }
    }
}

void BananaWave::onEnable() {
    auto* logic = game().instance<GameLogic>();
    if (!logic) {
        return;
    }
    _gameStartToken = logic->onGameStart.subscribe([this] { onGameStart(); });
    _lateResetToken = logic->onLateGameReset.subscribe([this](bool full) { resetWave(full); });
    _gameUpdateToken = logic->onGameUpdate.subscribe([this] { waveUpdate(); });
}

void BananaWave::onDisable() {
    _gameStartToken.reset();
    _lateResetToken.reset();
    _gameUpdateToken.reset();
    _switchAreaToken.reset();
}

const Area* BananaWave::activeArea() const {
    const auto* logic = game().find<GameLogic>();
    return logic ? logic->activeArea : nullptr;
}

float BananaWave::cameraCenterX() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraCenterX : 0.0f;
}

void BananaWave::onGameStart() {
    // The height has to be set before resetWave, which places the wave with it.
    if (const Area* area = activeArea()) {
        _currentYPosition = area->bananaBallYoffset;
    }
    resetWave(true);
    auto* logic = game().find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    _mainCharacter = ape ? ape->getComponent<MainCharacter>() : nullptr;
    // The subscription is kept across runs until onDisable, so a second run start does not replace
    // it.
    if (logic && !_switchAreaToken.active()) {
        _switchAreaToken = logic->onSwitchArea.subscribe([this](eArea a) { onSwitchArea(a); });
    }
}

// Ends the chase and parks the wave: with the camera centre at 20 it stands at x = 12. It stays
// there until startWave, since waveUpdate does nothing outside a chase.
void BananaWave::resetWave(bool fullreset) {
    _chasingMode = false;
    _position = {cameraCenterX() - INIT_CAMERA_DISTANCE, _currentYPosition};
    _desiredVelocity = 0.0f;
    _inBananaDangerZone = false;
    const Area* area = activeArea();
    _areaHaveWave = area ? area->usesBananaBall : true;
    if (fullreset) {
        _switchAreaTimer = SWITCH_AREA_WAIT;
    }
    placeWave();
}

// Only starts the wait. The new area is read when the wait ends, and another switch meanwhile
// starts the wait over.
void BananaWave::onSwitchArea(eArea) {
    _switchAreaTimer = SWITCH_AREA_WAIT;
}

// The renderers are not touched here; updateVelocity shows them through showWave once the gap is
// small enough.
void BananaWave::startWave() {
    _chasingMode = true;
    for (MoveBananaBall* ball : _balls) {
        ball->setMoving(true);
    }
    switchEffects(true);
    setMovingSound(true);
}

void BananaWave::stopWave() {
    _chasingMode = false;
    for (MoveBananaBall* ball : _balls) {
        ball->setMoving(false);
    }
    switchEffects(false);
    setMovingSound(false);
}

// In an area without the wave the chase mode stays on and only the movement stops, so a later area
// can bring the wave back. With no active area the wave carries on at its last height.
void BananaWave::switchWaveArea() {
    const Area* area = activeArea();
    if (area && !area->usesBananaBall) {
        showWave(false);
        _areaHaveWave = false;
        setMovingSound(false);
        return;
    }
    if (area) {
        _currentYPosition = area->bananaBallYoffset;
    }
    _position = {cameraCenterX() - INIT_CAMERA_DISTANCE, _currentYPosition};
    setMovingSound(true);
    _areaHaveWave = true;
}

void BananaWave::waveUpdate() {
    if (!_chasingMode) {
        return;
    }
    const float dt = game().globals().customDt;
    // The wave stands still during the wait. With steps of 0.25 the fourth frame ends it, switches
    // the area and returns, so movement resumes on the fifth.
    if (_switchAreaTimer > 0.0f) {
        _switchAreaTimer -= dt;
        if (_switchAreaTimer <= 0.0f) {
            _switchAreaTimer = 0.0f;
            switchWaveArea();
            placeWave();
        }
        return;
    }
    if (_areaHaveWave) {
        updateVelocity(dt);
        _position.x += _desiredVelocity * dt;
    }
    placeWave();
}

// The speed is worked out afresh each frame, so the acceleration terms never build up. At dt =
// 1/60 the wave exceeds the ape's desired speed by 0.048 on screen, 0.528 beyond 8 units from the
// camera centre and 8.448 beyond 12.4.
void BananaWave::updateVelocity(float dt) {
    const float desired = _mainCharacter ? _mainCharacter->getDesiredVelocity() : 0.0f;
    const float actual = _mainCharacter ? _mainCharacter->horizontalVelocity() : 0.0f;
    const float c = cameraCenterX();
    const float w = _position.x;
    _desiredVelocity = desired + BANANABALL_ONSCREEN_ACCELERATION * dt;
    // This case and the three after it return early, leaving visibility and volume as they were
    // and skipping the collision test. The reduction comes first, and the acceleration timer does
    // not run down while it lasts.
    if (_velocityReductionTimer > 0.0f) {
        _velocityReductionTimer -= dt;
        _desiredVelocity = actual;
        return;
    }
    if (_velocityAccelerationTimer > 0.0f) {
        _velocityAccelerationTimer -= dt;
        _desiredVelocity = 2.0f * actual;
        return;
    }
    const PlayerState state =
        _mainCharacter ? _mainCharacter->getPlayerState() : PlayerState::Normal;
    if (state == PlayerState::Toucan) {
        _desiredVelocity = desired;
        return;
    }
    if (state == PlayerState::Snake) {
        _desiredVelocity = actual;
        return;
    }
    if (w < c - FAR_CAMERA_DISTANCE) {
        _desiredVelocity += BANANABALL_FAR_OFFSCREEN_ACCELERATION * dt;
        showWave(false);
        setVolume(0.0f);
    } else if (w < c - INIT_CAMERA_DISTANCE) {
        _desiredVelocity += BANANABALL_OFFSCREEN_ACCELERATION * dt;
        showWave(false);
        setVolume(0.0f);
    } else {
        showWave(true);
        // Dropping the small on-screen gain means the wave closes in only while the ape runs below
        // his desired speed.
        if (_onTutorial) {
            _desiredVelocity = desired;
        }
        // A gap of 4 or less plays at full volume, 6 gives 0.5 and 8 gives 0.
        setVolume(1.0f - SOUND_FADE_PER_UNIT * std::max(c - w - SOUND_FULL_DISTANCE, 0.0f));
        checkPlayerCollision();
    }
}

// With the ape at x = 10 on level 0 the danger zone starts past 8.6 and death past 9.0; on level 3
// they start past 9.4 and 9.8. The level is clamped because it indexes the four offsets.
void BananaWave::checkPlayerCollision() {
    if (!_mainCharacter) {
        return;
    }
    const float x = _mainCharacter->getPosition().x;
    const int level = _mainCharacter->moveController()
                          ? std::clamp(_mainCharacter->getPlatformHeight(), 0, 3)
                          : 0;
    const float offset = _deathOffset[static_cast<std::size_t>(level)];
    const float w = _position.x;
    if (w > x - offset - DANGER_ZONE_MARGIN) {
        _inBananaDangerZone = true;
        // The danger flag is already set, so the escape is counted once the wave has dropped back
        // out of the zone.
        if (_mainCharacter->isTackling()) {
            return;  // a dash escapes the wave
        }
        if (w > x - offset) {
            _mainCharacter->deathByTrip(true, false);
        }
    } else if (_inBananaDangerZone) {
        _inBananaDangerZone = false;
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::ESCAPED_BANANA_DANGER_ZONE, 1);
        }
    }
}

void BananaWave::showWave(bool value) {
    // updateVelocity asks on every frame that gets that far, so only a change may reach the balls,
    // effects and sprites.
    if (value == _showing) {
        return;
    }
    _showing = value;
    for (MoveBananaBall* ball : _balls) {
        ball->setMoving(value);
    }
    switchEffects(value);
    for (engine::Renderable* sprite : _sprites) {
        sprite->visible = value;
    }
}

void BananaWave::switchEffects(bool on) {
    // The minimum with the list size keeps an empty effect list from being indexed.
    const std::size_t count =
        game().quality().useHQ ? _particles.size() : std::min<std::size_t>(1, _particles.size());
    for (std::size_t i = 0; i < count; ++i) {
        _particles[i]->setActive(on);
    }
}

void BananaWave::placeWave() {
    const float z = gameObject().position().z;
    gameObject().setPosition({_position.x, _position.y, z});
}

// The hook hears only changes, while setVolume passes on every call. The state is kept even when
// no hook is set.
void BananaWave::setMovingSound(bool on) {
    if (on == _movingSoundOn) {
        return;
    }
    _movingSoundOn = on;
    if (toggleMovingSound) {
        toggleMovingSound(on);
    }
}

void BananaWave::setVolume(float volume) {
    _movingSoundVolume = volume;
    if (setMovingSoundVolume) {
        setMovingSoundVolume(volume);
    }
}

}  // namespace mr
