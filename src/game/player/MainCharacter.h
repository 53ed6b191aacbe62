#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/player/CharacterProfile.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MoveController.h"

namespace mr::engine {
class Animator;
class BoxTrigger;
class SceneObject;
}  // namespace mr::engine

namespace mr {

// The ape as a scene object: its collision box, its on-foot figure, the movement
// controller of the current run, its state and how the run ended. It lives on the object
// tagged "Player", ticks on the run loop's onGameUpdate and advances its figure's animator
// on onUpdateAnimations.
//
// Until the world's scene pieces exist the ape runs on an endless flat ground: the active
// area's ground line, reported to the controller through hitGround() (the ground branch
// of the contact dispatch) on every step in which the ape's feet touch it.
class MainCharacter : public GameComponent, public IMainCharacter {
  public:
    static constexpr float COLLISION_DEFAULT_SIZE_X = 0.756f;
    static constexpr float COLLISION_DEFAULT_SIZE_Y = 0.882f;
    static constexpr float COLLISION_WATER_SIZE_X = 0.756f;
    static constexpr float COLLISION_WATER_SIZE_Y = 0.56f;
    static constexpr float COLLISION_TURTLE_SIZE_X = 0.945f;
    static constexpr float COLLISION_TURTLE_SIZE_Y = 1.1025f;
    static constexpr float COLLISION_TOUCAN_SIZE_X = 0.756f;
    static constexpr float COLLISION_TOUCAN_SIZE_Y = 1.1f;
    static constexpr float BOAR_GOOD_HIT_DELAY = 0.83f;
    // Feet this close above a surface count as touching it (the physics contact offset).
    static constexpr float GROUND_CONTACT_OFFSET = 0.01f;
    // The flat test ground's box reaches down to the water line below it.
    static constexpr float FLAT_GROUND_DEPTH = 0.5f;
    // A revive drops the ape in this far above the active area's bottom.
    static constexpr float REVIVE_DROP_HEIGHT = 6.0f;
    static constexpr int FRAMES_OF_INVULNERABILITY = 15;

    explicit MainCharacter(Game& game);
    ~MainCharacter() override;

    // Scene fields: "defaultCharacter" (the on-foot figure, a child object with an
    // Animator), "flatGround" (run on the endless test ground).
    void readFields(engine::FieldReader& fields);
    std::string defaultCharacterName;
    bool flatGround = true;

    // IMainCharacter.
    void setVisible(bool visible) override;
    void startRunning() override;
    float horizontalVelocity() const override;
    bool isGliding() const override;
    PlayerState getPlayerState() const override { return _playerState; }
    void setDeathType(DeathType type) override;

    // Lifecycle (run-loop events).
    void startChar();
    void resetChar(bool fullreset);
    void mainCharUpdate();
    void onSwitchArea(eArea area);

    // Contacts and events.
    // The ground branch of the contact dispatch: lands the ape on a ground surface.
    bool hitGround(float height, bool isBreakable);
    void deathByTrip(bool bananaWave, bool isCrab);
    void deathByHit(float leftPos, std::string_view destructionSound);
    void slowHit(float slow);
    void forceMoveToHeight(float height);
    float forceJump(float normalFactor, float fastFallFactor);
    void hasExtraLives(bool value) { _extraLives = value ? 1 : 0; }
    void setInvulnerable() {
        _isInvulnerable = true;
        _invulnerablityFrameCounter = 0;
    }

    // Queries.
    bool isAlive() const {
        return _playerState != PlayerState::TripDeath && _playerState != PlayerState::NormalDeath;
    }
    bool isOnAnimal() const;
    bool isOnCheeta() const { return _playerState == PlayerState::Cheeta; }
    bool isTackling() const;
    bool isRunning() const { return horizontalVelocity() > 0.0f; }
    bool isFalling() const;
    bool isTouchingPlatform() const;
    engine::Vec2 getPosition() const;
    float verticalVelocity() const;
    float getDesiredVelocity() const;
    int getPlatformHeight() const;
    PlayerStates getMoveState() const;
    bool hasBeenRived() const { return _usedRevive; }
    bool isInvulnerable() const { return _isInvulnerable; }
    int extraLives() const { return _extraLives; }
    DeathType deathType() const { return _deathType; }
    bool isVisible() const { return _visible; }
    engine::Vec3 startPos() const { return _startPos; }

    MoveController* moveController() const { return _moveController.get(); }
    engine::BoxTrigger* playerCollider() const { return _playerCollider; }
    engine::Animator* defaultAnimator() const { return _defaultAnimator; }
    void setCollisionSize(float sizeX, float sizeY);

    // The controller's slots and outside links, kept across controllers.
    MoveControllerSlots slots;
    MoveControllerLinks links;
    const CharacterProfileLibrary& profiles() const { return _profiles; }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void endMoveController();
    void touchFlatGround();
    void lateFrame();
    void updateAnimations();

    CharacterProfileLibrary _profiles;
    std::unique_ptr<MoveController> _moveController;
    engine::BoxTrigger* _playerCollider = nullptr;
    engine::SceneObject* _defaultCharacter = nullptr;
    engine::Animator* _defaultAnimator = nullptr;

    PlayerState _playerState = PlayerState::Normal;
    DeathType _deathType = DeathType::None;
    engine::Vec3 _startPos;
    float _resetVelocity = 0.0f;
    bool _usedRevive = false;
    int _extraLives = 0;
    float _boarSoundTimer = 0.0f;
    bool _visible = true;

    bool _isInvulnerable = false;
    int _framesOfInvulnerability = FRAMES_OF_INVULNERABILITY;
    int _invulnerablityFrameCounter = 0;

    engine::EventToken _gameStartToken = 0;
    engine::EventToken _gameResetToken = 0;
    engine::EventToken _gameUpdateToken = 0;
    engine::EventToken _switchAreaToken = 0;
    engine::EventToken _lateFrameToken = 0;
    engine::EventToken _animationsToken = 0;
};

}  // namespace mr
