#include "game/player/MainCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MRCamera.h"

namespace mr {

MainCharacter::MainCharacter(Game& game)
    : GameComponent(game), _profiles(makeCharacterProfiles()) {}

MainCharacter::~MainCharacter() = default;

void MainCharacter::readFields(engine::FieldReader& fields) {
    fields.optional("defaultCharacter", defaultCharacterName).optional("flatGround", flatGround);
}

void MainCharacter::awake() {
    // The collision box rides on a child object, its bottom edge at the ape's feet.
    engine::SceneObject& box = game().scene().createObject("ApeCollider", &gameObject());
    box.setTag(gameObject().tag());
    _playerCollider = &box.addComponent<engine::BoxTrigger>(
        game().engine().triggers(), engine::Vec2{0.0f, COLLISION_DEFAULT_SIZE_Y * 0.5f},
        engine::Vec2{COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y}, true);
    if (!defaultCharacterName.empty()) {
        _defaultCharacter = gameObject().findChild(defaultCharacterName);
        if (!_defaultCharacter) {
            _defaultCharacter = game().scene().find(defaultCharacterName);
        }
        if (!_defaultCharacter) {
            game().log().line("MainCharacter: figure object not found: " + defaultCharacterName);
        }
    }
    if (_defaultCharacter) {
        _defaultAnimator = _defaultCharacter->getComponentInChildren<engine::Animator>();
    }
}

void MainCharacter::onEnable() {
    if (auto* logic = game().instance<GameLogic>()) {
        _gameStartToken = logic->onGameStart.add([this] { startChar(); });
        _gameResetToken = logic->onGameReset.add([this](bool full) { resetChar(full); });
        _gameUpdateToken = logic->onGameUpdate.add([this] { mainCharUpdate(); });
        _switchAreaToken = logic->onSwitchArea.add([this](eArea a) { onSwitchArea(a); });
        _animationsToken = logic->onUpdateAnimations.add([this] { updateAnimations(); });
    }
    _lateFrameToken = game().engine().onLateFrame.add([this] { lateFrame(); });
}

void MainCharacter::onDisable() {
    if (auto* logic = game().find<GameLogic>()) {
        logic->onGameStart.remove(_gameStartToken);
        logic->onGameReset.remove(_gameResetToken);
        logic->onGameUpdate.remove(_gameUpdateToken);
        logic->onSwitchArea.remove(_switchAreaToken);
        logic->onUpdateAnimations.remove(_animationsToken);
    }
    game().engine().onLateFrame.remove(_lateFrameToken);
    _gameStartToken = _gameResetToken = _gameUpdateToken = _switchAreaToken = _lateFrameToken = 0;
    _animationsToken = 0;
}

void MainCharacter::onDestroy() {
    endMoveController();
}

void MainCharacter::endMoveController() {
    if (!_moveController) {
        return;
    }
    _moveController->end();
    _moveController.reset();
}

void MainCharacter::setCollisionSize(float sizeX, float sizeY) {
    if (!_playerCollider) {
        return;
    }
    _playerCollider->setSize({sizeX, sizeY});
    _playerCollider->setOffset({0.0f, sizeY * 0.5f});
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void MainCharacter::startChar() {
    _startPos = gameObject().position();
    resetChar(true);
}

void MainCharacter::resetChar(bool fullreset) {
    gameObject().transform().localRotation = 0.0f;
    if (_defaultAnimator) {
        _defaultAnimator->setTrigger(GameLogic::ResetHash);  // the figure back to running
    }
    _playerState = PlayerState::Normal;
    setDeathType(DeathType::None);
    if (_playerCollider) {
        _playerCollider->setEnabled(true);
    }
    if (fullreset) {
        gameObject().setPosition(_startPos);
        _resetVelocity = 0.0f;
        _usedRevive = false;
    } else {
        const auto* logic = game().find<GameLogic>();
        const float bottom = logic ? logic->currentYoffset : 0.0f;
        gameObject().setPosition({_startPos.x, bottom + REVIVE_DROP_HEIGHT, _startPos.z});
        _resetVelocity = _moveController ? _moveController->getDesiredVelocity() : 0.0f;
        _usedRevive = true;
    }
    endMoveController();
    if (auto* camera = game().find<MRCamera>()) {
        camera->endForceSmoothTime();
        camera->endForceScreenMargin();
    }
    _boarSoundTimer = 0.0f;
    _isInvulnerable = false;
    _invulnerablityFrameCounter = 0;
}

void MainCharacter::startRunning() {
    setCollisionSize(COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y);
    endMoveController();
    _moveController = std::make_unique<MoveController>(*this, gameObject());
    _moveController->changeToDefaultCharacter(_defaultAnimator);
    _moveController->startPlayerMovement();
    if (_resetVelocity > 0.0f) {
        _moveController->setDesiredVelocity(_resetVelocity);
        _moveController->temporalVelocityReduction(10.0f, 0.4f);
    }
}

void MainCharacter::mainCharUpdate() {
    const float dt = game().globals().customDt;
    _boarSoundTimer -= dt;
    touchFlatGround();
    if (_moveController) {
        _moveController->update(dt);
    }
}

void MainCharacter::touchFlatGround() {
    if (!flatGround || !_moveController) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    const float ground = (logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT;
    const float y = _moveController->position().y;
    if (y <= ground + GROUND_CONTACT_OFFSET && y > ground - FLAT_GROUND_DEPTH) {
        hitGround(ground, false);
    }
}

bool MainCharacter::hitGround(float height, bool isBreakable) {
    const auto* logic = game().find<GameLogic>();
    if (!_moveController || !logic || !logic->isGameRunning()) {
        return false;
    }
    return _moveController->hitPlatform(height, false, isBreakable);
}

void MainCharacter::updateAnimations() {
    if (_defaultAnimator && _defaultAnimator->isActiveAndEnabled()) {
        _defaultAnimator->update(game().globals().customDt);
    }
}

void MainCharacter::lateFrame() {
    if (_invulnerablityFrameCounter >= _framesOfInvulnerability) {
        _isInvulnerable = false;
        _invulnerablityFrameCounter = 0;
    } else if (_isInvulnerable) {
        ++_invulnerablityFrameCounter;
    }
}

void MainCharacter::onSwitchArea(eArea area) {
    if (_moveController) {
        _moveController->switchArea(area);
    }
}

void MainCharacter::setVisible(bool visible) {
    _visible = visible;
    if (_defaultCharacter) {
        _defaultCharacter->setActive(visible);
    }
}

void MainCharacter::setDeathType(DeathType type) {
    _deathType = type;
    if (auto* stats = game().find<GameStats>()) {
        stats->setValue(Stats::DEATH_TYPE, static_cast<int>(type));
    }
}

// ---------------------------------------------------------------------------------------
// Deaths and hits

void MainCharacter::deathByTrip(bool bananaWave, bool isCrab) {
    if (!isAlive()) {
        return;
    }
    if (_playerState == PlayerState::Normal && _moveController) {
        _moveController->tripDeath(isCrab);
        _playerState = PlayerState::TripDeath;
    }
    // On the boar the wave costs the ride instead (onHitAnimal(true)); rides are not in
    // this build yet.
    setDeathType(bananaWave ? DeathType::BananaBall : DeathType::Crash);
    if (links.playWaveDeathSoundIfShowing) {
        links.playWaveDeathSoundIfShowing();
    }
}

void MainCharacter::deathByHit(float leftPos, std::string_view destructionSound) {
    if (!isAlive()) {
        return;
    }
    if (links.playFastSound) {
        const bool own = destructionSound == "BreakRock" || destructionSound == "BreakWood";
        links.playFastSound(own ? destructionSound : std::string_view("SolidHit"));
    }
    if (_playerState == PlayerState::Normal && _moveController) {
        _moveController->hitDeath(leftPos);
        _playerState = PlayerState::NormalDeath;
    }
    if (links.playWaveDeathSoundIfShowing) {
        links.playWaveDeathSoundIfShowing();
    }
    setDeathType(DeathType::Crash);
}

void MainCharacter::slowHit(float slow) {
    if (_moveController) {
        _moveController->slowVelocity(slow);
    }
}

void MainCharacter::forceMoveToHeight(float height) {
    if (_moveController && !isOnCheeta()) {
        _moveController->forceHeight(height);
    }
}

float MainCharacter::forceJump(float normalFactor, float fastFallFactor) {
    return _moveController ? _moveController->forceJump(normalFactor, fastFallFactor) : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Queries

float MainCharacter::horizontalVelocity() const {
    return _moveController ? _moveController->getVelocity().x : 0.0f;
}

bool MainCharacter::isGliding() const {
    return _moveController && _moveController->isGliding();
}

bool MainCharacter::isOnAnimal() const {
    return _playerState == PlayerState::Toucan || _playerState == PlayerState::Hog ||
           _playerState == PlayerState::Turtle || _playerState == PlayerState::Snake;
}

bool MainCharacter::isTackling() const {
    return _moveController && _moveController->isOnTackle() && !isOnCheeta();
}

bool MainCharacter::isFalling() const {
    return _moveController && _moveController->isFalling();
}

bool MainCharacter::isTouchingPlatform() const {
    return _moveController && _moveController->isTouchingPlatform();
}

engine::Vec2 MainCharacter::getPosition() const {
    return _moveController ? _moveController->position() : engine::Vec2{};
}

float MainCharacter::verticalVelocity() const {
    return _moveController ? _moveController->getVelocity().y : 0.0f;
}

float MainCharacter::getDesiredVelocity() const {
    return _moveController ? _moveController->getDesiredVelocity() : 0.0f;
}

int MainCharacter::getPlatformHeight() const {
    return _moveController ? _moveController->currentPlatformHeight() : 0;
}

PlayerStates MainCharacter::getMoveState() const {
    return _moveController ? _moveController->getMoveState() : PlayerStates::Run;
}

}  // namespace mr
