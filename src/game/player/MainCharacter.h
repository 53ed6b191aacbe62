#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Hash.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/objects/Rope.h"
#include "game/player/CharacterProfile.h"
#include "game/player/ContactDispatch.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MoveController.h"

namespace mr::engine {
class Animator;
class BoxTrigger;
class SceneObject;
}  // namespace mr::engine

namespace mr {

// What the character asks of parts that live in other modules (music, the HUD's boar bar,
// the water crocodile, the canopy, the underwater area, analytics). The composition root
// connects every entry at start, to its owner or to the stand-in of a part not built yet.
struct MainCharacterLinks {
    // category, action, label
    std::function<void(std::string_view, std::string_view, std::string_view)> analyticsEvent;
    std::function<void(bool animal)> playMusicLoop;  // the animal loop or the main loop
    std::function<void(float fill)> showBoarBar;     // lives / initial lives
    std::function<void()> hideBoarBar;
    std::function<bool()> waterCrocodileFinalAttack;
    std::function<void()> canopyRemoveOffscreen;
    std::function<void()> playTurtlePickSound;  // the underwater area's
    std::function<void()> underwaterEndTurtle;  // the shock wave clears the enemies
    std::function<void()> resetStreamCounter;
    std::function<void()> playElectrocutionSound;
    std::function<void()> releaseCaughtJellyfish;
    std::function<bool()> isMagnetPowerupActive;

    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("analyticsEvent", analyticsEvent);
        visit("playMusicLoop", playMusicLoop);
        visit("showBoarBar", showBoarBar);
        visit("hideBoarBar", hideBoarBar);
        visit("waterCrocodileFinalAttack", waterCrocodileFinalAttack);
        visit("canopyRemoveOffscreen", canopyRemoveOffscreen);
        visit("playTurtlePickSound", playTurtlePickSound);
        visit("underwaterEndTurtle", underwaterEndTurtle);
        visit("resetStreamCounter", resetStreamCounter);
        visit("playElectrocutionSound", playElectrocutionSound);
        visit("releaseCaughtJellyfish", releaseCaughtJellyfish);
        visit("isMagnetPowerupActive", isMagnetPowerupActive);
    }
};

// The ape as a scene object: its collision box, its on-foot figure, the movement
// controller of the current run, its state and how the run ended. It lives on the object
// tagged "Player", ticks on the run loop's onGameUpdate and advances its figure's animator
// on onUpdateAnimations.
//
// The ape's box hears the world's colliders through MainCharacterTrigger, which hands
// every contact to the contact dispatch (hitSomething). With "flatGround" on, the ape runs
// on an endless flat ground instead: the active area's ground line, reported to the
// controller through hitGround() on every step in which the ape's feet touch it (tests).
class MainCharacter : public GameComponent, public IMainCharacter, public IRopeGrabber {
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
    static constexpr float DECORATION_TIME = 2.0f;  // feet piranha and thorns
    static constexpr float DECORATION_CUT_TIME = 0.1f;
    static constexpr float BUBBLES_TIME_HQ = 2.5f;
    static constexpr float BUBBLES_TIME = 20.0f;
    static constexpr float BUBBLES_RUSH_TIME_HQ = 1.0f;
    static constexpr float BUBBLES_RUSH_TIME = 8.0f;
    static constexpr float NAKED_TURTLE_HEIGHT = 0.5f;
    static constexpr float ANIMAL_SAFETY_JUMP = 12.0f;
    static constexpr float ANIMAL_SAFETY_VEL_SCALE = 4.0f;
    static constexpr float PIRANHA_SLOW = 0.8f;
    static constexpr float WATER_ENEMY_SLOW = 0.6f;
    static constexpr std::int32_t EndCheetaTrigger = engine::hashName("EndCheetaTrigger");
    static constexpr std::int32_t StartCheetaTrigger = engine::hashName("StartCheetaTrigger");

    // The figures the ape can show, each a child object with its own animator.
    enum class Figure : int { Default = 0, Hog, Toucan, Water, Turtle, Cheeta, Snake, Count };

    explicit MainCharacter(Game& game);
    ~MainCharacter() override;

    // Scene fields: "defaultCharacter" (the on-foot figure, a child object with an
    // Animator), "hogCharacter", "toucanCharacter", "waterCharacter", "turtleCharacter",
    // "cheetaCharacter", "snakeCharacter" (the rides' figures), "feetPiranha", "thorns"
    // (decorations), "footParticle" (the running dust), "flatGround" (run on the endless
    // test ground).
    void readFields(engine::FieldReader& fields);
    std::string defaultCharacterName;
    std::string figureNames[static_cast<int>(Figure::Count)];
    std::string feetPiranhaName;
    std::string thornsName;
    std::string footParticleName;
    bool flatGround = true;

    // IMainCharacter.
    void setVisible(bool visible) override;
    void startRunning() override;
    float horizontalVelocity() const override;
    bool isGliding() const override;
    PlayerState getPlayerState() const override { return _playerState; }
    void setDeathType(DeathType type) override;
    // The swimming profile is in this build.
    bool canSwim() const override { return _profiles.find(CharacterProfileId::Water) != nullptr; }

    // Lifecycle (run-loop events).
    void startChar();
    void resetChar(bool fullreset);
    void mainCharUpdate();
    void onSwitchArea(eArea area);

    // Contacts and events.
    // Every contact of the ape's box (the trigger child forwards them).
    void hitSomething(engine::BoxTrigger& collider) { _dispatch.hitSomething(collider); }
    // The flat test ground: lands the ape on a ground surface.
    bool hitGround(float height, bool isBreakable);
    void deathByTrip(bool bananaWave, bool isCrab);
    void deathByHit(float leftPos, std::string_view destructionSound);
    // With a fast-sound id: "BreakRock" (16) and "BreakWood" (17) play, else "SolidHit".
    void deathByHit(float leftPos, int destructionSoundId);
    static constexpr int BREAK_ROCK_SOUND = 16;
    static constexpr int BREAK_WOOD_SOUND = 17;

    // Rides. pickAnimal answers whether the ride started (the animal then goes back to its
    // pool); onHitAnimal answers whether the ride ended.
    bool pickAnimal(MRId id);
    bool onHitAnimal(bool force);
    void endAnimal();
    void endTurtle();
    void enterWater();
    void exitWater();
    void bittenByCrocodile();
    void hideNormalGorilla();
    // A liana the ape touched: he takes it on foot only (the controller's rope mode).
    void PickRope(Rope& rope) override;
    void showNormalGorilla();

    // Under water; none of them ends the run. hitWaterSquid answers whether the squid is
    // destroyed.
    void hitWaterPiranha(float x, float y);
    void hitWaterBlowfish();
    void hitWaterEel();
    void hitWaterJellyFish(float x, float y);
    bool hitWaterSquid(float x, float y);
    // Currents: every physics step while the ape touches a stream (answers whether he was
    // taken by it) or a geyser.
    bool hitStream(float streamX, float streamY);
    void onGeiser();

    void ToggleFootParticle(bool enable);
    // The surface's choice (solid ground raises dust, breakable and obstacle tops do not),
    // and whether the dust runs now (also needs the HQ setting and the ape on the ground).
    bool footParticleOn() const { return _footParticleOn; }
    bool footParticleEmitting() const { return _footParticleEmitting; }
    // The dispatch spends an extra life instead of a death.
    void spendExtraLife() { _extraLives = _extraLives > 0 ? _extraLives - 1 : 0; }
    float boarSoundTimer() const { return _boarSoundTimer; }
    void setBoarSoundTimer(float t) { _boarSoundTimer = t; }
    // The last obstacle touched; NOT_ASSIGNED after a clean landing.
    MRId lastHitId = MRId::NOT_ASSIGNED;
    void slowHit(float slow) override;
    void forceMoveToHeight(float height) override;
    float forceJump(float normalFactor, float fastFallFactor) override;
    void hasExtraLives(bool value) { _extraLives = value ? 1 : 0; }
    // The rocket pickup puts the ape in the Rocket state and its flight back to Normal.
    void setPlayerState(PlayerState state) { _playerState = state; }
    void setInvulnerable() {
        _isInvulnerable = true;
        _invulnerablityFrameCounter = 0;
    }

    // Queries.
    bool isAlive() const {
        return _playerState != PlayerState::TripDeath && _playerState != PlayerState::NormalDeath;
    }
    bool isOnAnimal() const;
    bool isOnHog() const { return _playerState == PlayerState::Hog; }
    bool isOnTurtle() const { return _playerState == PlayerState::Turtle; }
    bool isOnRocket() const { return _playerState == PlayerState::Rocket; }
    bool isOnCheeta() const override { return _playerState == PlayerState::Cheeta; }
    bool isOnStream() const { return _moveController && _moveController->isOnStream(); }
    bool hasPiranaActive() const { return _feetPiranhaTimer > 0.0f; }
    bool hasThornsActive() const { return _thornsTimer > 0.0f; }
    int getBananaMultiplier() const;
    bool isMagnetActive() const;
    int boarLives() const { return _boarLives; }
    int initialBoarLives() const { return _initialBoarLives; }
    int toucanLives() const { return _toucanLives; }
    int snakeLives() const { return _snakeLives; }
    float onTurtleRemaining() const { return _onTurtleRemaining; }
    bool isFigureShown(Figure figure) const;
    bool isTackling() const override;
    bool isRunning() const { return horizontalVelocity() > 0.0f; }
    bool isFalling() const override;
    bool isTouchingPlatform() const override;
    engine::Vec2 getPosition() const override;
    float verticalVelocity() const;
    float getDesiredVelocity() const override;
    int getPlatformHeight() const;
    PlayerStates getMoveState() const override;
    bool hasBeenRived() const { return _usedRevive; }
    bool isInvulnerable() const { return _isInvulnerable; }
    int extraLives() const { return _extraLives; }
    DeathType deathType() const { return _deathType; }
    bool isVisible() const { return _visible; }
    engine::Vec3 startPos() const { return _startPos; }

    MoveController* moveController() const { return _moveController.get(); }
    engine::BoxTrigger* playerCollider() const { return _playerCollider; }
    engine::Animator* defaultAnimator() const { return _defaultAnimator; }
    engine::Animator* figureAnimator(Figure figure) const;
    void setCollisionSize(float sizeX, float sizeY);

    // The controller's slots and outside links, kept across controllers.
    MoveControllerSlots slots;
    MoveControllerLinks links;
    MainCharacterLinks characterLinks;
    const CharacterProfileLibrary& profiles() const { return _profiles; }
    // A profile of a ride that is built elsewhere (or a test's stand-in).
    void installProfile(CharacterProfileId id, CharacterProfile profile) {
        _profiles.set(id, std::move(profile));
    }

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
    void updateParticles(float dt);
    void showFigure(Figure figure, bool show);
    // A ride figure knocked without the ride ending plays its hit.
    void figureHit(Figure figure) const;
    // Ends the current profile and installs another with the given figure's animator.
    bool switchProfile(CharacterProfileId id, Figure figure);
    int itemLevel(int item) const;
    void addStat(int stat, int value = 1) const;
    void hitSparks(engine::Vec3 local) const;
    // A swimming ape touched by an underwater creature: slowed, the creature's reaction
    // played, sparks at the head.
    void swimmingEnemyHit(std::int32_t animTrigger);
    void playFastSound(std::string_view sound) const;
    bool invincible() const { return _moveController && _moveController->isInvincible(); }

    CharacterProfileLibrary _profiles;
    ContactDispatch _dispatch{*this};
    std::unique_ptr<MoveController> _moveController;
    engine::BoxTrigger* _playerCollider = nullptr;
    engine::SceneObject* _defaultCharacter = nullptr;
    engine::Animator* _defaultAnimator = nullptr;
    struct FigureLink {
        engine::SceneObject* object = nullptr;
        engine::Animator* animator = nullptr;
    };
    FigureLink _figures[static_cast<int>(Figure::Count)];
    engine::SceneObject* _feetPiranha = nullptr;
    engine::SceneObject* _thorns = nullptr;
    engine::SceneObject* _footParticle = nullptr;
    bool _footParticleOn = false;
    bool _footParticleEmitting = false;

    // Rides.
    int _boarLives = 0;
    int _initialBoarLives = 0;
    int _boarBananaValue = 1;
    int _toucanLives = 0;
    int _toucanBananaValue = 1;
    int _snakeLives = 0;
    float _onTurtleRemaining = 0.0f;

    // Effects.
    float _feetPiranhaTimer = 0.0f;
    float _thornsTimer = 0.0f;
    float _bubblesTimer = 0.0f;
    float _bubblesRushTimer = 0.0f;
    engine::Vec3 _waterHeadPosition{0.346f, 0.053f, 0.0f};
    engine::Vec3 _turtleHeadPosition{0.909f, 0.053f, 0.0f};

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

    engine::Subscription _gameStartToken;
    engine::Subscription _gameResetToken;
    engine::Subscription _gameUpdateToken;
    engine::Subscription _switchAreaToken;
    engine::Subscription _lateFrameToken;
    engine::Subscription _animationsToken;
};

}  // namespace mr
