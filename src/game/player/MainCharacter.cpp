/*
 * Runs the ape through a run: lifecycle, deaths, animal rides, swimming and the cheetah boost.
 * awake finds the figures and onEnable subscribes to the game events; a game start leads to
 * resetChar, and startRunning then builds the MoveController, which does the actual movement. A
 * ride or area change moves four things together: _playerState, the visible figure, the collision
 * box and the controller's profile. The controller is missing before startRunning and after a
 * reset, so methods that use it test for null first. Timers count down in mainCharUpdate or in
 * steps subscribed to onGameUpdate.
 */
#include "game/player/MainCharacter.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "game/world/Area.h"
#include "game/world/SceneManager.h"
#include "game/world/UnderWater.h"

namespace mr {

namespace {

// Indexed by the numeric value of Figure, so the order here must follow that enum, with one name
// for each value below Figure::Count. Entry 0 is not read through this table, because the loop in
// readFields starts at 1.
constexpr const char* FIGURE_FIELDS[] = {"defaultCharacter", "hogCharacter",    "toucanCharacter",
                                         "waterCharacter",   "turtleCharacter", "cheetaCharacter",
                                         "snakeCharacter"};

// A value of a per-level table; levels past its end keep `previous`.
template <std::size_t N>
int byLevel(const int (&table)[N], int level, int previous) {
    // With a table of five entries, level 4 reads the last one, while levels 5 and -1 both return
    // `previous`.
    if (level < 0 || static_cast<std::size_t>(level) >= N) {
        return previous;
    }
    return table[level];
}

}  // namespace

// The profiles are built with the object, since pickAnimal looks a ride up in them before it
// changes any state.
MainCharacter::MainCharacter(Game& game)
    : GameComponent(game), _profiles(makeCharacterProfiles()) {}

MainCharacter::~MainCharacter() = default;

// The default figure's name has a member of its own and is read in the first chain, so the loop
// over figureNames begins at 1.
void MainCharacter::readFields(engine::FieldReader& fields) {
    fields.optional("defaultCharacter", defaultCharacterName).optional("flatGround", flatGround);
    for (int i = 1; i < static_cast<int>(Figure::Count); ++i) {
        fields.optional(FIGURE_FIELDS[i], figureNames[i]);
    }
    fields.optional("feetPiranha", feetPiranhaName)
        .optional("thorns", thornsName)
        .optional("footParticle", footParticleName);
}

// Lookups happen once here and the pointers are kept. A name that finds nothing leaves a null
// pointer, and the other methods test for that instead of searching again.
void MainCharacter::awake() {
    // The lianas hand themselves to whoever takes them: the ape.
    game().registerInstance<IRopeGrabber>(this);
    // The collision box rides on a child object, its bottom edge at the ape's feet.
    engine::SceneObject& box = game().scene().createObject("ApeCollider", &gameObject());
    // The trigger sits on the child and not on the ape's own object, so the child has to carry the
    // ape's tag as well.
    box.setTag(gameObject().tag());
    _playerCollider = &box.addComponent<engine::BoxTrigger>(
        game().engine().triggers(), engine::Vec2{0.0f, COLLISION_DEFAULT_SIZE_Y * 0.5f},
        engine::Vec2{COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y}, true);
    box.addComponent<MainCharacterTrigger>(game());
    auto findObject = [this](const std::string& name) -> engine::SceneObject* {
        if (name.empty()) {
            return nullptr;
        }
        // Children of the ape come before the rest of the scene, so an object of the same name
        // elsewhere does not win. An empty name returns null silently, while a name that finds
        // nothing is logged.
        engine::SceneObject* o = gameObject().findChild(name);
        if (!o) {
            o = game().scene().find(name);
        }
        if (!o) {
            game().log().line("MainCharacter: object not found: " + name);
        }
        return o;
    };
    for (int i = 1; i < static_cast<int>(Figure::Count); ++i) {
        // An animator may sit on a child of the figure object. A figure without an object gets a
        // null animator too, so testing the animator alone is enough before using it.
        FigureLink& f = _figures[i];
        f.object = findObject(figureNames[i]);
        f.animator = f.object ? f.object->getComponentInChildren<engine::Animator>() : nullptr;
        if (f.object) {
            // Each figure wakes once now (binding its sprites), hidden right after: the
            // first ride of a run then shows it without building anything.
            f.object->setActive(true);
            f.object->setActive(false);
        }
    }
    _feetPiranha = findObject(feetPiranhaName);
    _thorns = findObject(thornsName);
    _footParticle = findObject(footParticleName);
    // Remembers the ape's own dust: takeAreaFootParticle may point _footParticle at an area's
    // object and needs a way back.
    _ownFootParticle = _footParticle;
    // The piranha, the thorns and the dust start hidden. Hits show the first two, and
    // updateParticles decides about the dust.
    for (engine::SceneObject* o : {_feetPiranha, _thorns, _footParticle}) {
        if (o) {
            o->setActive(false);
        }
    }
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
    // Fills the slot that the loop above left out, so updateAnimations and switchProfile can reach
    // the default figure through _figures like the others.
    _figures[static_cast<int>(Figure::Default)] = {_defaultCharacter, _defaultAnimator};
}

// Each subscription lives as long as its token, which is why the tokens are members. Without a
// GameLogic instance just the late frame subscription is made, and the ape gets no start, reset or
// update calls.
void MainCharacter::onEnable() {
    if (auto* logic = game().instance<GameLogic>()) {
        _gameStartToken = logic->onGameStart.subscribe([this] { startChar(); });
        _gameResetToken = logic->onGameReset.subscribe([this](bool full) { resetChar(full); });
        _gameUpdateToken = logic->onGameUpdate.subscribe([this] { mainCharUpdate(); });
        _switchAreaToken = logic->onSwitchArea.subscribe([this](eArea a) { onSwitchArea(a); });
        _animationsToken = logic->onUpdateAnimations.subscribe([this] { updateAnimations(); });
    }
    _lateFrameToken = game().engine().onLateFrame.subscribe([this] { lateFrame(); });
}

void MainCharacter::onDisable() {
    _gameStartToken.reset();
    _gameResetToken.reset();
    _gameUpdateToken.reset();
    _switchAreaToken.reset();
    _animationsToken.reset();
    _lateFrameToken.reset();
}

// Takes back the IRopeGrabber registration made in awake, so that no liana is handed to a
// destroyed ape, and then shuts the movement down.
void MainCharacter::onDestroy() {
    game().unregisterInstance<IRopeGrabber>(this);
    endMoveController();
}

// A rope is taken in the Normal state alone: an ape that rides, swims or is dying passes it by.
void MainCharacter::PickRope(Rope& rope) {
    if (_moveController && _playerState == PlayerState::Normal) {
        _moveController->startRope(rope);
    }
}

// The controller gets its end() call before it is destroyed. From here until the next startRunning
// the pointer is null, and the movement queries answer with their defaults. Calling this twice
// does no harm.
void MainCharacter::endMoveController() {
    if (!_moveController) {
        return;
    }
    _moveController->end();
    _moveController.reset();
}

// The offset follows the height so that the lower edge stays at the feet: a box 2 high gets offset
// 1 and reaches from 0 to 2 above the ape's origin.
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
    // The position must be stored before the reset, because a full reset puts the ape back at
    // _startPos.
    _startPos = gameObject().position();
    resetChar(true);
}

// Brings the ape back to a plain, living state. A full reset returns him to the start of the run.
// Any other reset is a revive: he drops in above the current ground and keeps his speed for
// startRunning. Either way the controller is gone afterwards, so startRunning has to follow before
// he moves again.
void MainCharacter::resetChar(bool fullreset) {
    ToggleFootParticle(false);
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
        // The drop height counts from the current ground level, not from the start: with
        // currentYoffset at 10 the ape appears at 10 plus REVIVE_DROP_HEIGHT. x and z come from
        // the start position.
        const auto* logic = game().find<GameLogic>();
        const float bottom = logic ? logic->currentYoffset : 0.0f;
        gameObject().setPosition({_startPos.x, bottom + REVIVE_DROP_HEIGHT, _startPos.z});
        // Must be read before endMoveController below destroys the controller that knows the
        // speed.
        _resetVelocity = _moveController ? _moveController->getDesiredVelocity() : 0.0f;
        _usedRevive = true;
    }
    endMoveController();
    // A cheetah ride still waiting for its start would otherwise begin after the reset, as its
    // steps hang on onGameUpdate and not on the controller.
    dropCheetaSteps();
    if (auto* camera = game().find<MRCamera>()) {
        camera->endForceSmoothTime();
        camera->endForceScreenMargin();
    }
    for (Figure f : {Figure::Cheeta, Figure::Water, Figure::Turtle, Figure::Toucan, Figure::Snake,
                     Figure::Hog}) {
        showFigure(f, false);
    }
    // Zero means "not running" for these timers. Clearing them directly skips what normally
    // happens on expiry, so a reset spawns no turtle shell, dead piranha or thorns.
    _onTurtleRemaining = 0.0f;
    _feetPiranhaTimer = 0.0f;
    _thornsTimer = 0.0f;
    _bubblesTimer = 0.0f;
    _bubblesRushTimer = 0.0f;
    for (engine::SceneObject* o : {_feetPiranha, _thorns}) {
        if (o) {
            o->setActive(false);
        }
    }
    _boarSoundTimer = 0.0f;
    _isInvulnerable = false;
    _invulnerablityFrameCounter = 0;
    lastHitId = MRId::NOT_ASSIGNED;
}

// Builds a fresh controller, replacing one that may still exist. The default character is set
// before the movement starts, so the controller has an animator to drive from its first step.
void MainCharacter::startRunning() {
    setCollisionSize(COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y);
    endMoveController();
    _moveController = std::make_unique<MoveController>(*this, gameObject());
    _moveController->changeToDefaultCharacter(_defaultAnimator);
    _moveController->startPlayerMovement();
    // A saved speed exists only after a revive; a full reset stores 0 and the new controller keeps
    // its own starting speed.
    if (_resetVelocity > 0.0f) {
        _moveController->setDesiredVelocity(_resetVelocity);
        _moveController->temporalVelocityReduction(10.0f, 0.4f);
    }
    ToggleFootParticle(true);
}

// One game update, in customDt time. Particles and the turtle countdown go first, then ground
// contact, then the movement, so the controller already knows about the ground when it updates.
void MainCharacter::mainCharUpdate() {
    const float dt = game().globals().customDt;
    _boarSoundTimer -= dt;
    updateParticles(dt);
    // The outer test makes the end fire once. With 0.01 left and a step of 0.02 the timer drops to
    // -0.01 and endTurtle runs, which sets it to 0, so the next update skips the block.
    if (_onTurtleRemaining > 0.0f) {
        _onTurtleRemaining -= dt;
        if (_onTurtleRemaining <= 0.0f) {
            endTurtle();
        }
    }
    touchFlatGround();
    if (_moveController) {
        _moveController->update(dt);
    }
    // The running sound stays off on the snake even while the controller reports running.
    if (links.setRunningFeetLoop && _moveController) {
        links.setRunningFeetLoop(_moveController->isRunning() &&
                                 _playerState != PlayerState::Snake);
    }
}

// Handles what clings to the ape and what trails behind him: the piranha at his feet, the thorns,
// the dust and the bubbles. The first two are one-shot countdowns, started by water hits.
void MainCharacter::updateParticles(float dt) {
    auto* particles = game().find<ParticleManager>();
    const engine::Vec3 at = gameObject().position();
    if (_feetPiranhaTimer > 0.0f) {
        _feetPiranhaTimer -= dt;
        // On expiry the piranha on the ape is hidden and a loose one appears as a particle at his
        // position, so it seems to fall off. The thorns below work the same way.
        if (_feetPiranhaTimer <= 0.0f) {
            if (_feetPiranha) {
                _feetPiranha->setActive(false);
            }
            if (particles) {
                particles->addDeadPiranha(at);
            }
        }
    }
    if (_thornsTimer > 0.0f) {
        _thornsTimer -= dt;
        if (_thornsTimer <= 0.0f) {
            if (_thorns) {
                _thorns->setActive(false);
            }
            if (particles) {
                particles->addThorns(at);
            }
        }
    }
    // The dust runs while the ape is on the ground of a surface that raises it.
    const bool hq = game().quality().useHQ;
    // Worked out anew in each update from the wish set by ToggleFootParticle, the quality setting
    // and the controller's state. The object itself is touched just when the result differs from
    // its active state.
    _footParticleEmitting = _footParticleOn && hq && _moveController &&
                            _moveController->isOnGround() && _playerState != PlayerState::Snake;
    if (_footParticle && _footParticle->activeSelf() != _footParticleEmitting) {
        _footParticle->setActive(_footParticleEmitting);
    }
    // Bubbles belong to swimming and to the turtle; all that follows is skipped on land, and both
    // bubble timers stand still there.
    if (_playerState != PlayerState::Water && _playerState != PlayerState::Turtle) {
        return;
    }
    _bubblesTimer -= dt;
    if (_bubblesTimer <= 0.0f) {
        _bubblesTimer = hq ? BUBBLES_TIME_HQ : BUBBLES_TIME;
        if (particles) {
            particles->addBubbles({}, &gameObject());
        }
    }
    // Moving faster than the desired speed adds a second stream of bubbles. Its timer pauses when
    // the ape slows down and goes on from the same value at the next rush.
    if (_moveController &&
        _moveController->getVelocity().x > _moveController->getDesiredVelocity()) {
        _bubblesRushTimer -= dt;
        if (_bubblesRushTimer <= 0.0f) {
            _bubblesRushTimer = hq ? BUBBLES_RUSH_TIME_HQ : BUBBLES_RUSH_TIME;
            if (particles) {
                particles->addFastFallBubbles({}, &gameObject());
            }
        }
    }
}

// Stands in for platforms when the flatGround field is set, by reporting a ground contact at a
// fixed height above the current level offset.
void MainCharacter::touchFlatGround() {
    if (!flatGround || !_moveController) {
        return;
    }
    const auto* logic = game().find<GameLogic>();
    const float ground = (logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT;
    const float y = _moveController->position().y;
    // The contact counts inside a band: from GROUND_CONTACT_OFFSET above the ground down to, but
    // not including, FLAT_GROUND_DEPTH below it. An ape deeper than that is not pulled back up.
    if (y <= ground + GROUND_CONTACT_OFFSET && y > ground - FLAT_GROUND_DEPTH) {
        hitGround(ground, false);
    }
}

// Passes a platform contact on to the controller and returns its answer. False also comes back
// when there is no controller or the game is not running, so a contact outside a run changes
// nothing.
bool MainCharacter::hitGround(float height, bool isBreakable) {
    const auto* logic = game().find<GameLogic>();
    if (!_moveController || !logic || !logic->isGameRunning()) {
        return false;
    }
    return _moveController->hitPlatform(height, false, isBreakable);
}

// Steps the figures by customDt, so their animation keeps pace with the game's time. Hidden
// figures are skipped and stay where they were, while two visible ones, such as ape and cheetah at
// the end of a ride, both advance.
void MainCharacter::updateAnimations() {
    const float dt = game().globals().customDt;
    for (const FigureLink& f : _figures) {
        if (f.animator && f.animator->isActiveAndEnabled()) {
            f.animator->update(dt);
        }
    }
}

// Counts down invulnerability in rendered frames, not in seconds. With _framesOfInvulnerability at
// 3, three late frames raise the counter to 3 and the fourth clears the flag and the counter.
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
    takeAreaFootParticle(area);
}

void MainCharacter::takeAreaFootParticle(eArea area) {
    // The old dust has to be hidden before the pointer moves on, since updateParticles handles
    // just the object that _footParticle points to and would leave the old one showing.
    if (_footParticle) {
        _footParticle->setActive(false);
    }
    _footParticleEmitting = false;
    const auto* logic = game().find<GameLogic>();
    const Area* a = logic ? logic->getArea(area) : nullptr;
    engine::SceneObject* dust = _ownFootParticle;
    // An area without a particle name uses the ape's own dust, and so does one whose named object
    // cannot be found, after a log line.
    if (a && !a->footParticle.empty()) {
        dust = gameObject().findChild(a->footParticle);
        if (!dust) {
            dust = game().scene().find(a->footParticle);
        }
        if (!dust) {
            game().log().line("MainCharacter: foot particle not found: " + a->footParticle);
            dust = _ownFootParticle;
        }
    }
    _footParticle = dust;
    if (!_footParticle) {
        return;
    }
    // The new dust starts hidden as well. The next updateParticles shows it if the ape is on the
    // ground and the other conditions hold.
    _footParticle->setActive(false);
    const engine::Vec2 offset = a ? a->_footParticlePosOverride : engine::Vec2{};
    // A zero offset means the area sets no position, and the dust stays where it was placed.
    if (offset.x != 0.0f || offset.y != 0.0f) {
        const engine::Vec3 ape = gameObject().position();
        // A child of the ape takes the offset as its local position and moves along with him. Dust
        // that lives elsewhere is placed in world space, from where the ape stands at the moment
        // of the switch.
        if (_footParticle->parent() == &gameObject()) {
            _footParticle->setLocalPosition({offset.x, offset.y, 0.0f});
        } else {
            _footParticle->setPosition({ape.x + offset.x, ape.y + offset.y, 0.0f});
        }
    }
}

void MainCharacter::setVisible(bool visible) {
    // Kept apart from the object's active state, so isFigureShown has an answer for the default
    // figure even when no object was found for it.
    _visible = visible;
    if (_defaultCharacter) {
        _defaultCharacter->setActive(visible);
    }
}

// The type is mirrored into GameStats as a number. Setting it through this method keeps the member
// and the stat equal, also when resetChar goes back to None.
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
    // This check has to come before the boar check: losing the boar sets the state to Normal, and
    // in the opposite order the same wave would also trip the ape that was just thrown to safety.
    if (_playerState == PlayerState::Normal && _moveController) {
        _moveController->tripDeath(isCrab);
        _playerState = PlayerState::TripDeath;
    }
    if (bananaWave && _playerState == PlayerState::Hog) {
        onHitAnimal(true);  // the wave costs the boar: thrown to safety
    }
    setDeathType(bananaWave ? DeathType::BananaBall : DeathType::Crash);
    if (links.playWaveDeathSoundIfShowing) {
        links.playWaveDeathSoundIfShowing();
    }
}

// Plays the hit sound, starts the death movement and records a crash. BreakRock and BreakWood are
// played as given; any other name is replaced by SolidHit.
void MainCharacter::deathByHit(float leftPos, std::string_view destructionSound) {
    if (!isAlive()) {
        return;
    }
    if (links.playFastSound) {
        const bool own = destructionSound == "BreakRock" || destructionSound == "BreakWood";
        links.playFastSound(own ? destructionSound : std::string_view("SolidHit"));
    }
    // The death movement is for the ape on foot. In another state the sounds and the death type
    // still apply, but the state and the movement are left alone.
    if (_playerState == PlayerState::Normal && _moveController) {
        _moveController->hitDeath(leftPos);
        _playerState = PlayerState::NormalDeath;
    }
    if (links.playWaveDeathSoundIfShowing) {
        links.playWaveDeathSoundIfShowing();
    }
    setDeathType(DeathType::Crash);
}

// Turns a sound id into the name the other overload expects. An unknown id still counts as a hit
// and gets the SolidHit sound.
void MainCharacter::deathByHit(float leftPos, int destructionSoundId) {
    switch (destructionSoundId) {
        case BREAK_ROCK_SOUND:
            deathByHit(leftPos, std::string_view("BreakRock"));
            return;
        case BREAK_WOOD_SOUND:
            deathByHit(leftPos, std::string_view("BreakWood"));
            return;
        default:
            deathByHit(leftPos, std::string_view("SolidHit"));
            return;
    }
}

void MainCharacter::slowHit(float slow) {
    if (_moveController) {
        _moveController->slowVelocity(slow);
    }
}

void MainCharacter::forceMoveToHeight(float height) {
    // The cheetah ride keeps its own height, so the request is dropped while it lasts.
    if (_moveController && !isOnCheeta()) {
        _moveController->forceHeight(height);
    }
}

float MainCharacter::forceJump(float normalFactor, float fastFallFactor) {
    return _moveController ? _moveController->forceJump(normalFactor, fastFallFactor) : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Rides

bool MainCharacter::pickAnimal(MRId id) {
    // Checks come first and changes later: each refusal returns false before the figure, the state
    // or the stats have been touched, so the caller can treat the animal as not taken.
    if (isOnCheeta() || !_moveController) {
        return false;
    }
    CharacterProfileId profile = CharacterProfileId::Default;
    PlayerState ride = PlayerState::Normal;
    // The state the ape must be in to mount. The land animals need Normal and the turtle needs
    // Water, so a ride cannot be swapped for another: on the toucan, a boar is refused.
    PlayerState from = PlayerState::Normal;
    Figure figure = Figure::Default;
    switch (id) {
        case MRId::ANIMAL_TOUCAN:
            profile = CharacterProfileId::Toucan;
            ride = PlayerState::Toucan;
            figure = Figure::Toucan;
            break;
        case MRId::ANIMAL_PIG:
            profile = CharacterProfileId::Hog;
            ride = PlayerState::Hog;
            figure = Figure::Hog;
            break;
        case MRId::ANIMAL_BEACH:
            profile = CharacterProfileId::Snake;
            ride = PlayerState::Snake;
            figure = Figure::Snake;
            break;
        case MRId::ANIMAL_TURTLE:
            // The turtle is refused while this callback answers true. An unset callback counts as
            // no.
            if (characterLinks.waterCrocodileFinalAttack &&
                characterLinks.waterCrocodileFinalAttack()) {
                return false;
            }
            profile = CharacterProfileId::Turtle;
            ride = PlayerState::Turtle;
            figure = Figure::Turtle;
            from = PlayerState::Water;
            break;
        default:
            return false;
    }
    if (_playerState != from) {
        return false;
    }
    // Looked up before anything changes, because switchProfile runs after the figure and the state
    // have been switched and its result is not checked here.
    if (!_profiles.find(profile)) {
        game().log().line(std::string("MainCharacter: no ride without the ") +
                          characterProfileName(profile) + " profile");
        return false;
    }
    if (links.setWaveSlowdownTimer) {
        links.setWaveSlowdownTimer(0.0f);
    }
    auto* scenes = game().find<SceneManager>();
    auto* profileData = game().find<ProfileManager>();
    auto analytics = [this](const char* label) {
        if (characterLinks.analyticsEvent) {
            characterLinks.analyticsEvent("Ingame", "Ride Animal", label);
        }
    };
    auto showMsg = [profileData](ProfileData key) {
        if (profileData) {
            profileData->setData(key, 1);
        }
    };
    // The turtle replaces the swimming figure, not the default one, which enterWater has already
    // hidden.
    if (ride == PlayerState::Turtle) {
        analytics("412_Ride_Turtle");
        showFigure(Figure::Water, false);
        setCollisionSize(COLLISION_TURTLE_SIZE_X, COLLISION_TURTLE_SIZE_Y);
        _playerState = PlayerState::Turtle;
        showFigure(Figure::Turtle, true);
        switchProfile(profile, figure);
        if (characterLinks.playTurtlePickSound) {
            characterLinks.playTurtlePickSound();
        }
        static constexpr int TURTLE_SECONDS[] = {12, 14, 17, 22, 22};
        // The shop level picks the length of the ride: level 0 gives 12, level 2 gives 17, levels
        // 3 and 4 both give 22. mainCharUpdate counts it down and calls endTurtle at zero.
        _onTurtleRemaining = static_cast<float>(
            byLevel(TURTLE_SECONDS, itemLevel(static_cast<int>(ShopItems::Turtle)),
                    static_cast<int>(_onTurtleRemaining)));
        // A piranha or thorns still on the ape are shortened to DECORATION_CUT_TIME, not cleared,
        // so that updateParticles still goes through their expiry and lets them fall off.
        for (float* timer : {&_feetPiranhaTimer, &_thornsTimer}) {
            if (*timer > 0.0f) {
                *timer = std::min(*timer, DECORATION_CUT_TIME);
            }
        }
        if (_moveController) {
            _moveController->releaseJellyfish();
        }
        addStat(static_cast<int>(Stats::GRABBED_TURTLES));
        if (scenes) {
            scenes->onAnimalGrabbed();
        }
        if (auto* underWater = game().find<UnderWater>()) {
            underWater->streamCounter = 0;
        }
        showMsg(ProfileData::turtleShowMsg);
    } else {
        analytics(ride == PlayerState::Toucan ? "410_Ride_Toucan"
                  : ride == PlayerState::Hog  ? "411_Ride_Boar"
                                              : "413_Ride_Snake");
        // Land rides have figures of their own, so the default one is hidden until endAnimal shows
        // it again.
        setVisible(false);
        if (ride == PlayerState::Toucan) {
            setCollisionSize(COLLISION_TOUCAN_SIZE_X, COLLISION_TOUCAN_SIZE_Y);
        } else {
            setCollisionSize(COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y);
        }
        _playerState = ride;
        showFigure(figure, true);
        switchProfile(profile, figure);
        if (ride == PlayerState::Toucan) {
            playFastSound("PickToucan");
            addStat(static_cast<int>(Stats::GRABBED_BIRDS));
            // Lives here are extra hits: at level 0 the first hit ends the ride, from level 1 on
            // one hit is absorbed and the second ends it. BANANAS is what getBananaMultiplier
            // returns, for example 2 at level 3.
            static constexpr int LIVES[] = {0, 1, 1, 1, 1};
            static constexpr int BANANAS[] = {1, 1, 1, 2, 3};
            const int level = itemLevel(static_cast<int>(ShopItems::Toucan));
            _toucanLives = byLevel(LIVES, level, _toucanLives);
            _toucanBananaValue = byLevel(BANANAS, level, _toucanBananaValue);
            if (scenes) {
                scenes->onAnimalGrabbed();
            }
            showMsg(ProfileData::birdShowMsg);
        } else if (ride == PlayerState::Hog) {
            addStat(static_cast<int>(Stats::GRABBED_HOGS));
            playFastSound("PickPig");
            // Boar lives are counted differently from the toucan's: onHitAnimal takes one off
            // before it checks, so 5 lives mean four survived hits and a fifth that ends the ride.
            static constexpr int LIVES[] = {5, 10, 15, 20, 20};
            static constexpr int BANANAS[] = {1, 1, 1, 1, 2};
            const int level = itemLevel(static_cast<int>(ShopItems::Boar));
            _initialBoarLives = byLevel(LIVES, level, _initialBoarLives);
            _boarLives = _initialBoarLives;
            _boarBananaValue = byLevel(BANANAS, level, _boarBananaValue);
            if (characterLinks.showBoarBar) {
                characterLinks.showBoarBar(1.0f);
            }
            if (scenes) {
                scenes->onAnimalGrabbed();
            }
            showMsg(ProfileData::hogShowMsg);
        } else {
            addStat(static_cast<int>(Stats::GRABBED_SNAKES));
            // Absorbed hits, as with the toucan: at level 2 the snake survives two hits and is
            // lost on the third.
            static constexpr int LIVES[] = {0, 1, 2, 2, 2};
            _snakeLives =
                byLevel(LIVES, itemLevel(static_cast<int>(ShopItems::Snake)), _snakeLives);
            if (scenes) {
                scenes->onSnakeGrabbed();
            }
            showMsg(ProfileData::snakeShowMsg);
        }
    }
    if (characterLinks.playMusicLoop) {
        characterLinks.playMusicLoop(true);
    }
    return true;
}

// Takes one hit on a land ride. True means that the ride is over and the ape is on foot again;
// false means that the hit was absorbed or that he was not on a snake, boar or toucan. `force`
// ends the ride no matter how many lives are left.
bool MainCharacter::onHitAnimal(bool force) {
    setCollisionSize(COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y);
    switch (_playerState) {
        case PlayerState::Snake:
            if (_snakeLives > 0 && !force) {
                --_snakeLives;
                return false;
            }
            showFigure(Figure::Snake, false);
            endAnimal();
            if (characterLinks.canopyRemoveOffscreen) {
                characterLinks.canopyRemoveOffscreen();
            }
            return true;
        case PlayerState::Hog:
            --_boarLives;
            if (!force) {
                // The test on _initialBoarLives keeps the division from running with zero. One hit
                // on a boar with 5 lives leaves 4, and the bar shows 0.8.
                if (characterLinks.showBoarBar && _initialBoarLives > 0) {
                    characterLinks.showBoarBar(static_cast<float>(_boarLives) /
                                               static_cast<float>(_initialBoarLives));
                }
                playFastSound("PigHit1");
                // At zero lives the code runs on into the ending below, which a forced hit reaches
                // directly.
                if (_boarLives > 0) {
                    figureHit(Figure::Hog);
                    return false;
                }
            }
            if (characterLinks.hideBoarBar) {
                characterLinks.hideBoarBar();
            }
            _boarLives = _initialBoarLives;
            showFigure(Figure::Hog, false);
            endAnimal();
            return true;
        case PlayerState::Toucan:
            if (_toucanLives > 0 && !force) {
                --_toucanLives;
                figureHit(Figure::Toucan);
                return false;
            }
            showFigure(Figure::Toucan, false);
            playFastSound("ToucanHit");
            endAnimal();
            return true;
        default:
            return false;
    }
}

// Shared ending of the land rides. The caller hides the ride's figure first; this brings back the
// default figure, state and profile.
void MainCharacter::endAnimal() {
    setVisible(true);
    _playerState = PlayerState::Normal;
    switchProfile(CharacterProfileId::Default, Figure::Default);
    if (characterLinks.playMusicLoop) {
        characterLinks.playMusicLoop(false);
    }
    // The jump comes after switchProfile, which ends the ride's profile, so it is carried out
    // under the default one.
    if (_moveController) {
        _moveController->jumpToSafety(ANIMAL_SAFETY_JUMP, ANIMAL_SAFETY_VEL_SCALE);
    }
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->onAnimalEnd();
    }
}

// Ends the ride under water, where the ape goes back to swimming and not to Normal. It runs when
// the countdown is over; leaving the water on the turtle goes through exitWater and has none of
// these effects.
void MainCharacter::endTurtle() {
    _onTurtleRemaining = 0.0f;
    const engine::Vec3 at = gameObject().position();
    if (auto* particles = game().find<ParticleManager>()) {
        particles->addTurtleShell(at);
        particles->addShockwave(at);
    }
    // The turtle lives on as a separate pooled object, placed NAKED_TURTLE_HEIGHT above the ape's
    // position.
    if (auto* pool = game().find<PoolManager>()) {
        pool->spawnObject(MRId::NAKED_TURTLE, at + engine::Vec3{0.0f, NAKED_TURTLE_HEIGHT, 0.0f},
                          true);
    }
    if (auto* underWater = game().find<UnderWater>()) {
        underWater->endTurtle();  // the shock wave clears the creatures on screen
    }
    setCollisionSize(COLLISION_WATER_SIZE_X, COLLISION_WATER_SIZE_Y);
    showFigure(Figure::Turtle, false);
    showFigure(Figure::Water, true);
    _playerState = PlayerState::Water;
    switchProfile(CharacterProfileId::Water, Figure::Water);
    if (characterLinks.playMusicLoop) {
        characterLinks.playMusicLoop(false);
    }
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->onTurtleEnd();
    }
}

void MainCharacter::enterWater() {
    setCollisionSize(COLLISION_WATER_SIZE_X, COLLISION_WATER_SIZE_Y);
    // A ride on land does not go under water with the ape.
    if (_playerState == PlayerState::Hog && characterLinks.hideBoarBar) {
        characterLinks.hideBoarBar();
    }
    // The land rides are dropped without endAnimal, so there is no jump to safety and no
    // onAnimalEnd call on the way into the water.
    for (Figure f : {Figure::Hog, Figure::Toucan, Figure::Snake}) {
        showFigure(f, false);
    }
    // Set after the boar bar check above, which needs to know the state the ape came in with.
    _playerState = PlayerState::Water;
    setVisible(false);
    showFigure(Figure::Water, true);
    switchProfile(CharacterProfileId::Water, Figure::Water);
}

void MainCharacter::exitWater() {
    setCollisionSize(COLLISION_DEFAULT_SIZE_X, COLLISION_DEFAULT_SIZE_Y);
    _playerState = PlayerState::Normal;
    showFigure(Figure::Water, false);
    // Leaving the water on the turtle leaves the turtle behind.
    showFigure(Figure::Turtle, false);
    // Without this the countdown would go on ashore, and endTurtle would put the ape back into the
    // Water state and profile.
    _onTurtleRemaining = 0.0f;
    setVisible(true);
    switchProfile(CharacterProfileId::Default, Figure::Default);
    // Clearing the timers here skips their expiry step, so the piranha and the thorns have to be
    // hidden by hand and leave no particles on land.
    _feetPiranhaTimer = 0.0f;
    _thornsTimer = 0.0f;
    for (engine::SceneObject* o : {_feetPiranha, _thorns}) {
        if (o) {
            o->setActive(false);
        }
    }
}

void MainCharacter::bittenByCrocodile() {
    if (links.playCharacterSound) {
        links.playCharacterSound("bittenByCrocodile");
    }
    // The swimming flags are cleared while the ape is still in the water area, before the switch
    // below hands him to the previous one.
    if (_moveController) {
        _moveController->resetWaterAnimFlags();
        _moveController->setAnimBool(MoveController::SwimFrag, false);
    }
    auto* logic = game().find<GameLogic>();
    // With no previous area there is nowhere to go back to, and the ape stays where he is.
    if (logic && logic->previousArea) {
        logic->switchArea(logic->previousArea->type);
    }
}

// Takes the ape out of play for a while. The controller is ended but not destroyed, unlike in
// endMoveController, because showNormalGorilla picks the same one up again.
void MainCharacter::hideNormalGorilla() {
    if (_playerCollider) {
        _playerCollider->setEnabled(false);
    }
    setVisible(false);
    if (_moveController) {
        _moveController->end();
    }
}

// Counterpart of hideNormalGorilla: collider, figure and state come back first, and they do so
// even without a controller.
void MainCharacter::showNormalGorilla() {
    if (_playerCollider) {
        _playerCollider->setEnabled(true);
    }
    setVisible(true);
    _playerState = PlayerState::Normal;
    if (!_moveController) {
        return;
    }
    // end() was called when the ape was hidden, so the controller needs its default character
    // again before it is given a position.
    _moveController->changeToDefaultCharacter(_defaultAnimator);
    const auto* logic = game().find<GameLogic>();
    // The object manager's landing sequence throws the ape up to safety next.
    _moveController->setPosition(
        {_moveController->position().x, logic ? logic->currentYoffset : 0.0f});
}

// ---------------------------------------------------------------------------------------
// Under water

void MainCharacter::hitWaterPiranha(float x, float y) {
    // The collision is counted before the invincibility test, so the stats include contacts that
    // have no effect on the ape.
    addStat(static_cast<int>(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE));
    addStat(static_cast<int>(Stats::COLLISION_WITH_PIRANA));
    if (invincible()) {
        return;
    }
    playFastSound("SolidHit");
    auto* particles = game().find<ParticleManager>();
    // The turtle shields the ape: the piranha dies at its own position and he is not slowed.
    // Swimming alone, he is slowed and carries the piranha on his feet for DECORATION_TIME.
    if (_playerState == PlayerState::Turtle) {
        hitSparks(_turtleHeadPosition);
        if (particles) {
            particles->addDeadPiranha({x, y, 0.0f});
        }
        addStat(static_cast<int>(Stats::TURTLE_COLLISION_WITH_OBSTACLE));
    } else if (_playerState == PlayerState::Water) {
        slowHit(PIRANHA_SLOW);
        hitSparks(_waterHeadPosition);
        // A timer still running means that a piranha is already hanging on. It is thrown off
        // forward to make room for the new one, so this test has to come before the timer is
        // restarted.
        if (_feetPiranhaTimer > 0.0f && particles) {
            particles->addDeadPiranhaForward(gameObject().position());
        }
        _feetPiranhaTimer = DECORATION_TIME;
        if (_feetPiranha) {
            _feetPiranha->setActive(true);
        }
    }
}

void MainCharacter::hitWaterBlowfish() {
    addStat(static_cast<int>(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE));
    addStat(static_cast<int>(Stats::COLLISION_WITH_BLOWFISH));
    if (invincible()) {
        return;
    }
    playFastSound("SolidHit");
    if (_playerState == PlayerState::Turtle) {
        hitSparks(_turtleHeadPosition);
        addStat(static_cast<int>(Stats::TURTLE_COLLISION_WITH_OBSTACLE));
    } else if (_playerState == PlayerState::Water) {
        slowHit(WATER_ENEMY_SLOW);
        hitSparks(_waterHeadPosition);
        // Works like the piranha: thorns from an earlier blowfish fly off as particles, then the
        // timer starts again at its full length.
        if (_thornsTimer > 0.0f) {
            if (auto* particles = game().find<ParticleManager>()) {
                particles->addThorns(gameObject().position());
            }
        }
        _thornsTimer = DECORATION_TIME;
        if (_thorns) {
            _thorns->setActive(true);
        }
    }
}

void MainCharacter::hitWaterEel() {
    if (invincible()) {
        return;
    }
    playFastSound("SolidHit");
    if (_playerState == PlayerState::Turtle) {
        hitSparks(_turtleHeadPosition);
        addStat(static_cast<int>(Stats::TURTLE_COLLISION_WITH_OBSTACLE));
    } else if (_playerState == PlayerState::Water) {
        if (characterLinks.playElectrocutionSound) {
            characterLinks.playElectrocutionSound();
        }
        swimmingEnemyHit(&MoveController::hitWaterEel);
    }
}

// Common part of the eel, jellyfish and squid hits on a swimming ape. The caller passes the
// controller method for its creature, which is called through the pointer after the slowdown; the
// sparks appear even without a controller.
void MainCharacter::swimmingEnemyHit(void (MoveController::*reaction)()) {
    slowHit(WATER_ENEMY_SLOW);
    if (_moveController) {
        ((*_moveController).*reaction)();
    }
    hitSparks(_waterHeadPosition);
}

void MainCharacter::hitWaterJellyFish(float x, float y) {
    addStat(static_cast<int>(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE));
    addStat(static_cast<int>(Stats::COLLISION_WITH_JELLYFISH));
    if (invincible()) {
        return;
    }
    playFastSound("SolidHit");
    // On the turtle the jellyfish is handed to the particles at its own position. Without it, the
    // controller's jellyfish reaction runs instead.
    if (_playerState == PlayerState::Turtle) {
        hitSparks(_turtleHeadPosition);
        if (auto* particles = game().find<ParticleManager>()) {
            particles->releaseJellyfish({x, y, 0.0f});
        }
        addStat(static_cast<int>(Stats::TURTLE_COLLISION_WITH_OBSTACLE));
    } else if (_playerState == PlayerState::Water) {
        swimmingEnemyHit(&MoveController::hitWaterJellyFish);
    }
}

bool MainCharacter::hitStream(float streamX, float streamY) {
    return _moveController && _moveController->hitStream(streamX, streamY);
}

void MainCharacter::onGeiser() {
    if (_moveController) {
        _moveController->onGeiser();
    }
}

// ---------------------------------------------------------------------------------------
// Cheetah

void MainCharacter::startCheeta(bool longCheeta) {
    // First of three stages: this pays for the boost, cheetaWaitingStep waits until the controller
    // allows the ride, and cheetaStartStep waits for the cheetah to arrive. GameLogic is required
    // because the stages run on its update event.
    auto* logic = game().find<GameLogic>();
    // The button may come before the ape runs: the ride waits for his controller.
    if (!logic || !isAlive() || isOnCheeta() || isCheetaPending()) {
        return;
    }
    // The item is spent when the button is pressed, not when the ride begins. The checks above
    // therefore come first, so a refused press costs nothing.
    if (auto* shop = game().find<ShopManager>()) {
        shop->useItem(longCheeta ? ShopItems::DoubleBoost : ShopItems::SimpleBoost, 1);
    }
    _cheetaTypeLong = longCheeta;
    if (_moveController) {
        _moveController->ignoreInput(CHEETA_INPUT_BLOCK);
    }
    // Without a controller the input block cannot be set yet; the flag makes cheetaWaitingStep set
    // it once there is one.
    _cheetaBlockPending = !_moveController;
    if (links.playCharacterSound) {
        links.playCharacterSound("initCheetaSound");
        links.playCharacterSound("explosionCheetaSound");
    }
    _cheetaWaitToken = logic->onGameUpdate.subscribe([this] { cheetaWaitingStep(); });
}

void MainCharacter::cheetaWaitingStep() {
    // Asked again on each game update until the controller agrees.
    if (!_moveController || !_moveController->canStartCheeta()) {
        return;
    }
    // The step drops its own subscription, so the rest of it runs once for each boost.
    _cheetaWaitToken.reset();
    if (_cheetaBlockPending) {
        _cheetaBlockPending = false;
        _moveController->ignoreInput(CHEETA_INPUT_BLOCK);
    }
    showFigure(Figure::Cheeta, true);
    engine::Animator* cheeta = figureAnimator(Figure::Cheeta);
    // The arrival can be awaited only if the animator has an IdleCheeta state; without one
    // cheetaStartStep would wait for a state that is never reached. findState gives a negative
    // number for an unknown state.
    const bool waits =
        cheeta && cheeta->controller() && cheeta->controller()->findState(IdleCheetaState) >= 0;
    if (!waits) {
        // Nothing to wait for: the ride starts at once.
        if (!_saidNoCheetaFigure) {
            _saidNoCheetaFigure = true;
            game().log().line(
                "MainCharacter: no cheetah figure with an \"IdleCheeta\" state; the cheetah "
                "ride starts without its arrival");
        }
        beginCheeta();
        return;
    }
    cheeta->setTrigger(StartCheetaTrigger);
    if (auto* logic = game().find<GameLogic>()) {
        _cheetaStartToken = logic->onGameUpdate.subscribe([this] { cheetaStartStep(); });
    }
}

void MainCharacter::cheetaStartStep() {
    engine::Animator* cheeta = figureAnimator(Figure::Cheeta);
    // Holds the ride back while the arrival animation plays. A missing animator does not block it.
    if (cheeta && !cheeta->isInState(IdleCheetaState)) {
        return;
    }
    _cheetaStartToken.reset();
    beginCheeta();
}

void MainCharacter::beginCheeta() {
    if (!_moveController) {
        return;
    }
    // From here the cheetah figure, shown since the waiting step, stands for both, and the default
    // ape is hidden.
    setVisible(false);
    _playerState = PlayerState::Cheeta;
    _moveController->startCheeta(_cheetaTypeLong);
}

// The ape returns at once while the cheetah plays its exit. Input is ignored for END_CHEETA_TIME,
// the same time the cheetah's figure stays on screen.
void MainCharacter::endCheeta() {
    setVisible(true);
    _playerState = PlayerState::Normal;
    if (engine::Animator* cheeta = figureAnimator(Figure::Cheeta)) {
        cheeta->setTrigger(EndCheetaTrigger);
    }
    if (_moveController) {
        _moveController->ignoreInput(END_CHEETA_TIME);
    }
    _endCheetaTimer = END_CHEETA_TIME;
    if (auto* logic = game().find<GameLogic>()) {
        _cheetaEndToken = logic->onGameUpdate.subscribe([this] { endCheetaStep(); });
    } else {
        // Without GameLogic no step would ever count the timer down, so the figure is hidden right
        // away.
        showFigure(Figure::Cheeta, false);
    }
}

void MainCharacter::endCheetaStep() {
    _endCheetaTimer -= game().globals().customDt;
    if (_endCheetaTimer <= 0.0f) {
        _cheetaEndToken.reset();
        showFigure(Figure::Cheeta, false);
    }
}

// Cancels the boost at whichever stage it is, including the exit, and hides the cheetah. Dropping
// a token that is not in use has no effect, so the stage need not be known.
void MainCharacter::dropCheetaSteps() {
    _cheetaWaitToken.reset();
    _cheetaStartToken.reset();
    _cheetaEndToken.reset();
    showFigure(Figure::Cheeta, false);
}

// Returns true when the ape comes away unharmed, either invincible or on the turtle, and false
// when the squid reached him or he was in some other state.
bool MainCharacter::hitWaterSquid(float x, float y) {
    addStat(static_cast<int>(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE));
    addStat(static_cast<int>(Stats::COLLISION_WITH_SQUID));
    if (invincible()) {
        return true;
    }
    playFastSound("SolidHit");
    if (_playerState == PlayerState::Turtle) {
        hitSparks(_turtleHeadPosition);
        if (auto* particles = game().find<ParticleManager>()) {
            particles->releaseSquid({x, y, 0.0f});
        }
        addStat(static_cast<int>(Stats::TURTLE_COLLISION_WITH_OBSTACLE));
        return true;
    }
    if (_playerState == PlayerState::Water) {
        swimmingEnemyHit(&MoveController::hitWaterSquid);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Helpers

void MainCharacter::ToggleFootParticle(bool enable) {
    // Switching on records just the wish; updateParticles shows the dust once the ape is on the
    // ground. Switching off takes effect at once.
    _footParticleOn = enable;
    if (!enable) {
        _footParticleEmitting = false;
        if (_footParticle) {
            _footParticle->setActive(false);
        }
    }
}

void MainCharacter::showFigure(Figure figure, bool show) {
    if (figure == Figure::Default) {
        setVisible(show);
        return;
    }
    // The reset trigger is raised when a hidden figure is about to appear. Showing a figure that
    // is already visible does not restart its animation.
    const FigureLink& f = _figures[static_cast<int>(figure)];
    if (f.object) {
        // A ride starts from its figure's first state, whatever the last ride ended in.
        if (show && !f.object->activeSelf() && f.animator) {
            f.animator->setTrigger(GameLogic::ResetHash);
        }
        f.object->setActive(show);
    }
}

// A figure for which no object was found counts as not shown.
bool MainCharacter::isFigureShown(Figure figure) const {
    if (figure == Figure::Default) {
        return _visible;
    }
    const engine::SceneObject* o = _figures[static_cast<int>(figure)].object;
    return o && o->activeSelf();
}

engine::Animator* MainCharacter::figureAnimator(Figure figure) const {
    return _figures[static_cast<int>(figure)].animator;
}

void MainCharacter::figureHit(Figure figure) const {
    if (engine::Animator* animator = figureAnimator(figure)) {
        animator->setTrigger(GameLogic::HitHash);
    }
}

// Ends the current profile before changing to the next and passes on the controller's answer. The
// figure's animator may be null. Before startRunning there is nothing to switch and the result is
// false.
bool MainCharacter::switchProfile(CharacterProfileId id, Figure figure) {
    if (!_moveController) {
        return false;
    }
    _moveController->end();
    return _moveController->changeTo(id, figureAnimator(figure));
}

// No shop counts as level 0, which selects the first entry of the tables in pickAnimal: 5 lives
// for the boar, 12 for the turtle's time.
int MainCharacter::itemLevel(int item) const {
    const auto* shop = game().find<ShopManager>();
    return shop ? shop->getItemLevel(static_cast<ShopItems>(item)) : 0;
}

void MainCharacter::addStat(int stat, int value) const {
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(static_cast<Stats>(stat), value);
    }
}

// `local` is a position relative to the ape, whose object is passed along with it. The const_cast
// is needed because this method is const while the object is handed over as mutable.
void MainCharacter::hitSparks(engine::Vec3 local) const {
    if (auto* particles = game().find<ParticleManager>()) {
        particles->addHitParticle(local, &const_cast<MainCharacter*>(this)->gameObject());
    }
}

void MainCharacter::playFastSound(std::string_view sound) const {
    if (links.playFastSound) {
        links.playFastSound(sound);
    }
}

// ---------------------------------------------------------------------------------------
// Queries

int MainCharacter::getBananaMultiplier() const {
    if (_playerState == PlayerState::Hog) {
        return _boarBananaValue;
    }
    if (_playerState == PlayerState::Toucan) {
        return _toucanBananaValue;
    }
    return 1;
}

bool MainCharacter::isMagnetActive() const {
    // An active power-up is enough by itself. Otherwise the toucan brings the magnet from shop
    // level 2 upward.
    if (characterLinks.isMagnetPowerupActive && characterLinks.isMagnetPowerupActive()) {
        return true;
    }
    return _playerState == PlayerState::Toucan &&
           itemLevel(static_cast<int>(ShopItems::Toucan)) > 1;
}

float MainCharacter::horizontalVelocity() const {
    return _moveController ? _moveController->getVelocity().x : 0.0f;
}

bool MainCharacter::isGliding() const {
    return _moveController && _moveController->isGliding();
}

// The cheetah does not count as an animal here; isOnCheeta answers for it.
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

// This is the controller's position, not that of the scene object. Without a controller it is the
// zero vector, which a caller cannot tell apart from a real position at the origin.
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

// Run is the answer while there is no controller, so it does not prove that the ape is moving.
PlayerStates MainCharacter::getMoveState() const {
    return _moveController ? _moveController->getMoveState() : PlayerStates::Run;
}

}  // namespace mr
