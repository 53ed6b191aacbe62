/*
 * Plays the game through synthetic touches: step() taps through the menus, leaves lessons to the
 * tutorial player, and otherwise steers the run. In a run it reads the nearby world into plain
 * boxes, copies the ape's state into a Sim, tries many short gesture plans on copies of it, scores
 * the outcomes and sends the gestures of the best plan as their frames come. The order matters:
 * observe() sets the mode, time steps and ground lines that readWorld(), currentSim() and the
 * prediction use, and the rope indices in a Sim point into the list readWorld() filled. The
 * simulation repeats the game's movement rules, so a change to those rules has to be made here too
 * or the plans drift from what happens.
 */
#include "game/bot/AutoPlayer.h"

#include "game/gui/GuiController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/objects/CrabJump.h"
#include "game/objects/Frog.h"
#include "game/objects/MRObject.h"
#include "game/objects/Obstacle.h"
#include "game/objects/Pickup.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/TwistedFlower.h"
#include "game/player/InputManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ShopManager.h"
#include "game/world/CanopyManager.h"
#include "game/world/CanopyRope.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

constexpr float APE_HALF_WIDTH = MainCharacter::COLLISION_DEFAULT_SIZE_X * 0.5f;
constexpr float APE_HEIGHT = MainCharacter::COLLISION_DEFAULT_SIZE_Y;
// Squared so the pickup test in simulate() can compare squared distances without a root: 0.5 units
// becomes 0.25.
constexpr float PICK_RADIUS_SQR = 0.5f * 0.5f;
// Must not exceed 64: simulate() keeps the bananas already picked as bits of one 64-bit number.
constexpr int MAX_BANANAS = 64;
// Counted in plan frames: a plan chosen at frame 0 is weighed against new ones at frame 12, 24 and
// so on, or sooner when it no longer survives.
constexpr int REPLAN_EVERY = 12;
constexpr int MENU_TAP_EVERY = 30;
constexpr int MAX_SEEN = 256;
constexpr int MAX_ROPES = 128;
// The swimmer's dive, as the swimming mode makes it: input blocked for a moment, the
// downward push damped after a short while, then over.
constexpr float WATER_DIVE_INPUT_BLOCK = 0.16f;
// The damping runs from this moment to WATER_DIVE_TIME, so between 0.11 and 0.17 seconds after the
// swipe.
constexpr float WATER_DIVE_DAMP_TIME = 0.11f;
constexpr float WATER_DIVE_TIME = 0.17f;
// The share of vertical speed left after a sixtieth of a second; stepSim() raises it to a power to
// suit other step lengths.
constexpr float WATER_DIVE_DAMPING = 0.7f;
// A rocket pickup is worth going out of the way for.
constexpr float ROCKET_WORTH = 40.0f;
// Comfortable heights above the ground line: the toucan's and the swimmer's.
constexpr float TOUCAN_CRUISE = 2.0f;
constexpr float SWIM_CRUISE = 2.2f;

// Picks the ids that slow the swimmer instead of ending the run. An id not listed here falls
// through to the family and tag checks of readWorld(), so a new creature has to be added to be
// treated as one.
bool isCreature(MRId id) {
    switch (id) {
        case MRId::ANGUILLA:
        case MRId::BLOWFISH:
        case MRId::BLOWFISH_UP:
        case MRId::BLOWFISH_DOWN:
        case MRId::SQUID:
        case MRId::SQUID_CIRCLE:
        case MRId::JELLY_FISH:
        case MRId::PIRANHA_UNDERWATER:
        case MRId::PIRANHA_FROM_BEHIND:
            return true;
        default:
            return false;
    }
}
// A swipe's finger: down, three moves, up.
constexpr int SWIPE_FRAMES = 5;
// Frames the ape cannot be hurt by standable obstacles after a fast fall begins.
constexpr int FAST_FALL_INVULNERABLE_FRAMES = MainCharacter::FRAMES_OF_INVULNERABILITY;

// The position is the middle of the feet, so the box reaches half a width to both sides and its
// full height upwards.
engine::Rect apeBox(engine::Vec2 feet) {
    return {feet.x - APE_HALF_WIDTH, feet.y, APE_HALF_WIDTH * 2.0f, APE_HEIGHT};
}

// The gap between the nearest edges, 0 when the boxes touch or overlap. A box 3 units to the right
// and 4 above gives the root of 9 + 16, which is 5.
float boxDistance(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::max({b.left() - a.right(), a.left() - b.right(), 0.0f});
    const float dy = std::max({b.bottom() - a.top(), a.bottom() - b.top(), 0.0f});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The lists are refilled in play, so their memory is taken once here. The capacities of _seenNow
// and _canopy also serve as limits: filling stops there. _boxes and _candidates may still grow.
AutoPlayer::AutoPlayer(Game& game, engine::GestureSynth& gestures)
    : _game(game), _gestures(gestures) {
    _boxes.reserve(256);
    _bananas.reserve(MAX_BANANAS);
    _bananaWorth.reserve(MAX_BANANAS);
    _seen.reserve(MAX_SEEN);
    _seenNow.reserve(MAX_SEEN);
    _candidates.reserve(512);
    _canopy.reserve(MAX_ROPES);
}

// Meant to run once a frame: the frame count, the menu timer and the plan's own frame advance by
// one per call, and trackMotion() turns differences of the count into seconds.
void AutoPlayer::step() {
    const GameLogic* logic = _game.find<GameLogic>();
    if (!logic) {
        return;
    }
    ++_frameCount;
    if (_fingerBusy > 0) {
        --_fingerBusy;
    }
    // Outside a run the plan, the visited areas and the run clock are cleared, so the next run
    // starts with nothing remembered.
    if (!logic->isGameRunning()) {
        _havePlan = false;
        _visited = 0;
        _runSeconds = 0.0f;
        playMenusStep(*logic);
        return;
    }
    // Looked up until found, then kept for the later frames and runs.
    if (!_ape) {
        if (engine::SceneObject* o = logic->mainCharacterObject()) {
            _ape = o->getComponent<MainCharacter>();
        }
    }
    if (!_ape || !_ape->moveController()) {
        return;
    }
    // A true answer means the lesson has this frame. The plan is dropped with the finger, since
    // the ape will have moved on in ways the plan did not foresee.
    if (_tutorialPlayer.step(*_ape)) {
        liftFinger();  // the planner's finger, not the lesson's
        return;
    }
    playRun(*_ape);
}

// Sends a release only if the planner holds the finger, so calling it again is harmless. Dropping
// the plan makes playRun() choose afresh on its next turn.
void AutoPlayer::liftFinger() {
    if (_fingerDown) {
        _gestures.release();
        _fingerDown = false;
    }
    _havePlan = false;
}

void AutoPlayer::playMenusStep(const GameLogic& logic) {
    // A finger still held from the run is lifted first and uses up this step; a tap needs a finger
    // that is up.
    if (_fingerDown) {
        _gestures.release();
        _fingerDown = false;
        return;
    }
    // After a death the run loop stays paused through the missions and score screens
    // (the revive clock ran out): those screens are played; the pause screen is not.
    const auto* gui = _game.find<GuiController>();
    // Without an interface controller no screen counts as the end of a run, so a paused game is
    // left alone.
    const MenuType screen = gui ? gui->getCurrentMenuType() : MenuType::None;
    const bool endOfRun = screen == MenuType::Missions || screen == MenuType::ScoreScreen;
    if (!playMenus || (logic.isPaused() && !endOfRun)) {
        return;
    }
    if (!logic.isOnMainMenu() && !logic.IsOnGameOver()) {
        _menuTimer = 0;
        return;
    }
    // The timer goes on counting while a gesture is being drawn, so a tap that is due goes out on
    // the first idle step instead of waiting another 30.
    if (++_menuTimer < MENU_TAP_EVERY || !_gestures.idle()) {
        return;
    }
    // Reset before the search, so a screen with none of the buttons is looked at again 30 steps
    // later.
    _menuTimer = 0;
    // The player's way through the menus: answer a question, close the reward popup, go on
    // from the missions screen, play (again). The revive screen's clock is left to run out
    // and nothing is bought.
    static constexpr const char* kButtons[] = {"NoButton",   "TextNoButton",   "ContinueButton",
                                               "exitButton", "continueButton", "PlayAgainButton",
                                               "PlayButton"};
    // The order is the priority: with a question open above the main menu, NoButton is tapped and
    // PlayButton has to wait for a later round.
    for (const char* name : kButtons) {
        engine::Vec2 at;
        if (interfaceButtonAt(name, at)) {
            _gestures.tapAt(at);
            ++_counters.menuTaps;
            return;
        }
    }
}

// Walks the interface tree depth first, skipping inactive branches, and takes the first enabled
// button of that name. On success it gives the middle of the button on screen: a button at x 100
// that is 60 wide is tapped at 130. On failure the position passed in is untouched.
bool AutoPlayer::interfaceButtonAt(std::string_view name, engine::Vec2& at) const {
    engine::SceneObject* root = _game.interfaceObject();
    const engine::Camera2D* camera = _game.uiRoot().camera();
    if (!root || !camera) {
        return false;
    }
    const engine::ui::UiButton* found = nullptr;
    // The lambda receives itself as an argument because it has no name to call itself by. Once a
    // button is found, the calls still pending return at once.
    auto visit = [&](auto& self, const engine::SceneObject& object) -> void {
        if (found || !object.activeInHierarchy()) {
            return;
        }
        // A matching name without an enabled button does not end the search; its children and the
        // objects after it are still tried.
        if (object.name() == name) {
            const auto* button = object.getComponent<engine::ui::UiButton>();
            if (button && button->isActiveAndEnabled()) {
                found = button;
                return;
            }
        }
        for (const engine::SceneObject* child : object.children()) {
            self(self, *child);
        }
    };
    visit(visit, *root);
    if (!found) {
        return false;
    }
    const engine::Rect r = found->screenRect(*camera);
    at = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

// ---------------------------------------------------------------------------------------
// What the player sees

void AutoPlayer::readWorld(const MainCharacter& ape) {
    // Cleared without giving up memory. The prediction reads these lists through all of its
    // simulations, so they must be complete before the first one starts.
    _boxes.clear();
    _bananas.clear();
    _bananaWorth.clear();
    const float apeX = ape.getPosition().x;
    // A little behind the ape is kept, since a box it is still passing can hit it or hold it up.
    const float xmin = apeX - 1.5f;
    // The far edge is the distance run at MAX_VELOCITY over the planning horizon, stretched by
    // 1.6, plus 2 units. Anything beyond it is unknown to the plans.
    const float xmax = apeX + ConstantsMR::MAX_VELOCITY * HORIZON * _dt * 1.6f + 2.0f;
    auto inWindow = [&](const engine::Rect& r) { return r.right() >= xmin && r.left() <= xmax; };

    if (const auto* scenes = _game.find<SceneManager>()) {
        for (const MRScene* scene : scenes->activeSceneList()) {
            for (const MRPlatforms& g : scene->platformGroups) {
                if (!g.collision || !g.collision->activeInHierarchy()) {
                    continue;
                }
                const auto* box = g.collision->getComponent<engine::BoxTrigger>();
                if (!box || !box->isActiveAndEnabled()) {
                    continue;
                }
                const engine::Rect r = box->worldRect();
                if (inWindow(r)) {
                    _boxes.push_back(
                        makeBox(r, g.isGround() ? BoxKind::Ground : BoxKind::Floating, false));
                }
            }
        }
    }
    const auto* spawner = _game.find<SpawnManager>();
    if (!spawner) {
        return;
    }
    // Decides whether a pipe is a way in or a place to drown.
    const bool canSwim = ape.profiles().find(CharacterProfileId::Water) != nullptr;
    _seenNow.clear();
    for (const MRObject* o : spawner->activeList()) {
        const MRObject::Family family = o->family();
        const bool palm = o->mrId == MRId::PALM_TREE;  // a platform that bounces
        // Platforms among the spawned objects are passed over, but a palm is let through whatever
        // its family, because it becomes a bouncer below.
        if (!palm && (family == MRObject::Family::Platform ||
                      family == MRObject::Family::PlatformBreakable)) {
            continue;
        }
        const engine::SceneObject* node = o->node();
        if (!node || !node->activeInHierarchy()) {
            continue;
        }
        const engine::Vec3 p = node->position();
        // A rough cut on the object's position, 3 units wider than the window on both sides,
        // before the trigger is looked up; its real rectangle is tested afterwards.
        if (p.x < xmin - 3.0f || p.x > xmax + 3.0f) {
            continue;
        }
        if (family == MRObject::Family::Pickup) {
            const auto* pickup = static_cast<const Pickup*>(o);
            // The family has been checked, which is what makes the plain cast to Pickup possible.
            if (!pickup->picked && static_cast<int>(_bananas.size()) < MAX_BANANAS && p.x >= xmin &&
                p.x <= xmax) {
                _bananas.push_back(p.xy());
                // Kept in step with _bananas, since simulate() uses one index for both. At 60
                // points per unit of worth a rocket brings 2400 to the score and a banana 60.
                _bananaWorth.push_back(o->mrId == MRId::BEACH_ROCKET ? ROCKET_WORTH : 1.0f);
            }
            continue;
        }
        const engine::BoxTrigger* trigger = node->getComponent<engine::BoxTrigger>();
        // The trigger may sit on a child of the object instead of the object itself.
        if (!trigger) {
            trigger = node->getComponentInChildren<engine::BoxTrigger>();
        }
        if (!trigger || !trigger->isActiveAndEnabled()) {
            continue;
        }
        const engine::Rect r = trigger->worldRect();
        if (!inWindow(r)) {
            continue;
        }
        // These branches are tried in order and the first match wins, so the ids and families that
        // need special treatment come before the general obstacle tags.
        if (family == MRObject::Family::Animal) {
            _boxes.push_back(makeBox(r, BoxKind::Animal, false));
            continue;
        }
        // The currents carry the ape; the creatures swim on their own and hurt.
        if (o->mrId == MRId::STREAM || o->mrId == MRId::STREAM_VERTICAL) {
            _boxes.push_back(makeBox(r, BoxKind::Stream, false));
            continue;
        }
        if (isCreature(o->mrId)) {
            // The box stays where it is now and carries a velocity; touchWorld() moves it along
            // with the simulated time.
            WorldBox box = makeBox(r, BoxKind::Creature, false);
            trackMotion(o, p.xy(), box.velocity);
            _boxes.push_back(box);
            continue;
        }
        if (o->mrId == MRId::TWISTED_FLOWER || o->mrId == MRId::PALM_TREE ||
            o->mrId == MRId::BEACH_FROG) {
            WorldBox box = makeBox(r, BoxKind::Bounce, false);
            const bool frog = o->mrId == MRId::BEACH_FROG;
            // Palms share the bounce factors of the twisted flower; the frog has its own pair, for
            // a normal fall and for a fast fall.
            box.bounceNormal = frog ? Frog::BOUNCE_NORMAL : TwistedFlower::BOUNCE_NORMAL;
            box.bounceFast = frog ? Frog::BOUNCE_FAST_FALL : TwistedFlower::BOUNCE_FAST_FALL;
            _boxes.push_back(box);
            continue;
        }
        // What remains of this family has no effect on the plans.
        if (family == MRObject::Family::Object) {
            continue;
        }
        const auto* obstacle = dynamic_cast<const Obstacle*>(o);
        if (!obstacle) {
            continue;
        }
        // This is the hanging liana, kept apart from the canopy ropes that readCanopy() collects.
        if (o->mrId == MRId::ROPE) {
            _boxes.push_back(makeBox(r, BoxKind::Liana, false));
            continue;
        }
        // The tag comes from the object that holds the trigger, which may be a child.
        const std::string& tag = trigger->gameObject().tag();
        if (tag == "PlatformObstacle") {
            // An obstacle with no hit reaction can be stood on or run into; with one, a side hit
            // on foot ends the run.
            const bool side = obstacle->_hitReactionType != Obstacle::ReactionTypes::None;
            const bool entrance = o->mrId == MRId::CAVE || o->mrId == MRId::PIPE;
            // An ape without a water profile cannot go through a pipe, so running into its side
            // counts as death even during a dash.
            const bool drowns = o->mrId == MRId::PIPE && !canSwim;
            WorldBox box = makeBox(r, BoxKind::Standable, side, 1.0f, drowns);
            box.entrance = entrance && !drowns;
            // Read only for a box marked as an entrance, so the value has no meaning on the other
            // standable boxes.
            box.leadsTo = o->mrId == MRId::CAVE ? eArea::CAVE : eArea::UNDERWATER;
            _boxes.push_back(box);
        } else if (tag == "Obstacle" && obstacle->killonHit) {
            WorldBox box = makeBox(r, BoxKind::Deadly, true);
            trackMotion(o, p.xy(), box.velocity);
            if (o->mrId == MRId::CANOPY_JUMP_CRAB) {
                // A crab in the sand springs up when the ape comes near and hangs at the
                // top of its jump until the ape is over it: the whole height it reaches is
                // in the way from the start.
                const auto* crab = static_cast<const CrabJump*>(o);
                const CrabJump::Step step = crab->step();
                if (step != CrabJump::Step::Falling && step != CrabJump::Step::Done) {
                    const float v = CrabJump::VERTICAL_SPEED;
                    // The height of a throw, speed squared over twice the pull; the minus makes
                    // the negative pull positive. A speed of 10 and a pull of -20 would give 100 /
                    // 40 = 2.5 units.
                    const float rise = v * v / (-2.0f * CrabJump::_deltaVertical);
                    // The sand level plus the distance from the crab's position to the bottom of
                    // its box, so the area begins where the box rested before the jump.
                    const float bottom = crab->originalY() + (r.bottom() - p.y);
                    box.rect.y = bottom;
                    box.rect.h = std::max(r.top(), bottom + rise + r.h) - bottom;
                    // The box already spans the whole jump; a measured velocity on top would carry
                    // it away from there during the simulation.
                    box.velocity = {};
                }
            }
            _boxes.push_back(box);
        } else if (tag == "Obstacle" && obstacle->_slowOnHit > 0.0f) {
            _boxes.push_back(makeBox(r, BoxKind::Slowing, false, obstacle->_slowOnHit));
        }
    }
    // This frame's sightings become the ones the next frame compares with. Objects that were not
    // tracked this time drop out and start again as unknown.
    _seen.swap(_seenNow);
    readCanopy();
}

// Collects the ropes for the snake ride and leaves the list empty in the other modes. It has to
// run before currentSim(), which turns the game's rope pointers into positions in this list.
void AutoPlayer::readCanopy() {
    _canopy.clear();
    const auto* canopy = _game.find<CanopyManager>();
    if (!canopy || _mode != Mode::Snake) {
        return;
    }
    for (const CanopyRope* rope : canopy->ropes()) {
        // Stops at the reserved size, so the list does not grow during play; ropes past that point
        // are not planned for.
        if (_canopy.size() >= _canopy.capacity()) {
            break;
        }
        _canopy.push_back({rope, rope->startPoint, rope->endPoint, rope->rotation()});
    }
}

// Estimates an object's speed from its last two sightings. A crab that moved -0.1 units in one
// frame of 1/60 second gets -6 units a second. An object seen for the first time counts as
// standing still.
void AutoPlayer::trackMotion(const MRObject* o, engine::Vec2 position, engine::Vec2& velocity) {
    velocity = {};
    for (const Seen& seen : _seen) {
        if (seen.object == o) {
            const long frames = _frameCount - seen.frame;
            // The floor of a millisecond keeps the division finite when the clock reports no time
            // passed.
            const float seconds = std::max(_frameSeconds * static_cast<float>(frames), 1.0e-3f);
            const engine::Vec2 d = position - seen.position;
            // A jump of more than a unit a frame is a pooled object placed anew.
            const float reach = static_cast<float>(frames);
            // A second reading within the same frame has no frames between the sightings and
            // leaves the velocity at zero.
            if (frames > 0 && std::fabs(d.x) < reach && std::fabs(d.y) < reach) {
                velocity = {d.x / seconds, d.y / seconds};
            }
            break;
        }
    }
    // With the list full the object is not noted, and so counts as new when next seen.
    if (_seenNow.size() < _seenNow.capacity()) {
        _seenNow.push_back({o, position, _frameCount});
    }
}

// Reduces the player's state to the sets of rules the prediction knows; states without their own
// case are planned as running on foot.
AutoPlayer::Mode AutoPlayer::modeOf(const MainCharacter& ape) {
    switch (ape.getPlayerState()) {
        case PlayerState::Hog:
            return Mode::Hog;
        case PlayerState::Toucan:
            return Mode::Toucan;
        case PlayerState::Water:
            return Mode::Swim;
        case PlayerState::Turtle:
            return Mode::Turtle;
        case PlayerState::Snake:
            return Mode::Snake;
        default:
            return Mode::Foot;
    }
}

// Builds the starting point of the simulations from the live controller. It is a copy, so the
// trials change nothing in the game.
AutoPlayer::Sim AutoPlayer::currentSim(const MainCharacter& ape) const {
    const MoveController& mc = *ape.moveController();
    Sim s;
    s.body = mc.body();
    s.fixedStepBacklog = _game.clock().fixedStepBacklog();
    const float dashPart = ConstantsMR::TACKLE_TIME - ConstantsMR::TACKLE_START_TIME;
    s.tackleExtra = mc.tackleExtraTimer();
    // The dash timer counts down, and its first part is the wind-up. If a dash lasted 0.5 seconds
    // with 0.1 of wind-up, a timer at 0.45 would leave 0.05 before the speed comes; from 0.4 on
    // none is left.
    s.tackleStart = s.body.tackleTimer > dashPart ? s.body.tackleTimer - dashPart : 0.0f;
    s.gliding = mc.isGliding();
    s.touching = _fingerDown;
    // The live ape is asked only whether it is invulnerable, not for how long, so a short stretch
    // of 5 frames is assumed.
    s.invulnerableFrames = ape.isInvulnerable() ? 5 : 0;
    const auto* powerups = _game.find<PowerupManager>();
    s.dashReady = powerups && powerups->isPowerDashReady();
    s.mode = _mode;
    // The time left in which a new stroke counts as quick. It goes negative once enough frames
    // have passed, and the next stroke is then a strong first one.
    s.strokeTimer =
        MoveController::TIME_RESET_ACCELERATION - static_cast<float>(_framesSinceStroke) * _dt;
    s.tapCount = _quickStrokes;
    // Taken once at the start and reapplied in every step, since the turtle ignores the ape's
    // desired speed.
    s.turtleSpeed = s.body.velocity.x;
    if (const auto* canopy = _game.find<CanopyManager>(); canopy && _mode == Mode::Snake) {
        // Gives the rope's place in _canopy, or -1 for no rope and for one that is not in the
        // list. Indices keep a Sim cheap to copy.
        auto indexOf = [&](const CanopyRope* rope) {
            for (std::size_t i = 0; rope && i < _canopy.size(); ++i) {
                if (_canopy[i].rope == rope) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        s.rope = indexOf(canopy->currentRope());
        s.ropeBefore = indexOf(canopy->ropeBeforeJump());
        s.ropeAvoid = canopy->ropeAvoidTimer();
        s.fastFallGap = canopy->fastFallGap(s.loseRopeHeight);
        s.speedMultiplier = canopy->lastSpeedMultiplier();
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// Prediction

void AutoPlayer::setGliding(Sim& s, bool value) const {
    // A glide swaps gravity for a fixed sinking speed. Ending it brings gravity back only in a
    // jump or a fast fall: in a run or a dash gravity belongs to the code of that state, and
    // restoring it here would pull the ape down.
    ApeBody& b = s.body;
    s.gliding = value;
    if (value) {
        b.gravity = 0.0f;
        b.velocity.y = _glideSink;
    } else if (b.state == PlayerStates::Jump || b.state == PlayerStates::FastFall) {
        b.gravity = ConstantsMR::WORLD_GRAVITY;
    }
}

// Called when a jump passes its top or the ape runs off an edge. A finger held since the take-off
// then turns into a glide without a new press.
void AutoPlayer::startFall(Sim& s) const {
    const bool glides = s.mode == Mode::Foot || s.mode == Mode::Snake;
    if (glides && s.touching && s.body.state == PlayerStates::Jump) {
        setGliding(s, true);
    }
}

// Plays one frame of a gesture on the simulated ape, with phase counting frames since it began. A
// press or release acts at phase 0. A swipe touches down at 0, is recognised during 1 to 3 and
// lifts at 4, so its touch first acts like a tap and can make the ape jump.
void AutoPlayer::applyGesture(Sim& s, Gesture g, int phase) const {
    ApeBody& b = s.body;
    const bool swims = s.mode == Mode::Swim || s.mode == Mode::Turtle;
    auto began = [&] {
        s.touching = true;
        if (s.mode == Mode::Toucan) {
            // A flap adds to the speed the toucan has.
            if (b.state == PlayerStates::Fly) {
                b.impulse.y = ConstantsMR::TOUCAN_JUMP_STRENGTH;
                b.touchingPlatformTimer = 0.0f;
                b.falling = false;
            }
            return;
        }
        if (swims) {
            // A stroke during a dive's input block is lost, not kept for later.
            if (b.state != PlayerStates::Swim || s.ignoreInput > 0.0f) {
                return;
            }
            // The stroke rhythm: a first stroke is strong, quick ones weaker, and the one
            // after two quick ones strong again from a standstill.
            float strength = MoveController::DIVING_ACCEL_Y_FIRST;
            // For strokes in quick succession: the first is strong with the count at 0, the second
            // and third are weak and raise it to 1 and 2, and the fourth finds 2, stops the
            // vertical speed and is strong again. noteTap() keeps the same count for the real
            // strokes, and the two must agree.
            if (s.strokeTimer > 0.0f) {
                if (s.tapCount == 2) {
                    b.velocity.y = 0.0f;
                    s.tapCount = 0;
                } else {
                    ++s.tapCount;
                    strength = MoveController::DIVING_ACCEL_Y;
                }
            } else {
                b.velocity.y = 0.0f;
                s.tapCount = 0;
            }
            s.strokeTimer = MoveController::TIME_RESET_ACCELERATION;
            b.impulse.y = strength;
            b.touchingPlatformTimer = 0.0f;
            b.falling = false;
            return;
        }
        // The tap: a jump from the ground (or a buffered jump in the air, which lands
        // nowhere in time to matter); the press: a glide while falling.
        if (b.state == PlayerStates::Run) {
            // From a rope the jump also has to let go of the rope and bring gravity back, which
            // the plain jump below does not do.
            if (s.mode == Mode::Snake) {
                snakeJump(s);
            } else {
                b.impulse.y = ConstantsMR::JUMP_STRENGTH;
                b.touchingPlatformTimer = 0.0f;
                b.fastFallPlatformHeight = 0;
                b.falling = false;
                s.gliding = false;
                b.velocity.y = 0.0f;
                b.state = PlayerStates::Jump;
            }
        } else if (s.mode == Mode::Snake && b.state != PlayerStates::Rope) {
            // In the air the tap waits for the end of the step: caught by a rope in it,
            // the ape jumps off again straight away.
            s.jumpAfterStep = true;
        }
        // A jump started just above has cleared the falling flag, so this catches only a press
        // made while already coming down.
        const bool glides = s.mode == Mode::Foot || s.mode == Mode::Snake;
        if (glides && (b.state == PlayerStates::Jump || b.state == PlayerStates::FastFall) &&
            b.falling) {
            setGliding(s, true);
        }
    };
    auto released = [&] {
        s.touching = false;
        if (s.gliding) {
            setGliding(s, false);
        }
    };
    switch (g) {
        case Gesture::Press:
            if (phase == 0) {
                began();
            }
            return;
        case Gesture::Release:
            if (phase == 0) {
                released();
            }
            return;
        case Gesture::SwipeDown:
        case Gesture::SwipeRight:
            break;
    }
    if (phase == 0) {
        began();
        return;
    }
    // Lifts the finger if the swipe was not accepted earlier; after an accepted one this has no
    // further effect.
    if (phase == SWIPE_FRAMES - 1) {
        released();
        return;
    }
    // Carrying out a swipe lifts the finger, and that keeps it from acting twice. A refused swipe
    // leaves the finger down and is tried again in the next phase, so an ape too low for a fast
    // fall at phase 1 may still start it at phase 2.
    if (phase < 1 || phase > 3 || !s.touching) {
        return;  // not recognised yet, or already done (the release came with it)
    }
    if (g == Gesture::SwipeDown) {
        if (s.mode == Mode::Toucan || s.ignoreInput > 0.0f) {
            return;
        }
        if (swims) {
            // The dive.
            if (b.state != PlayerStates::Swim) {
                return;
            }
            // The old speed is dropped so that the dive has the same strength whether the swimmer
            // was rising or sinking.
            b.velocity.y = 0.0f;
            b.impulse.y = MoveController::FAST_FALL_IMPULSE;
            s.ignoreInput = WATER_DIVE_INPUT_BLOCK;
            s.diving = true;
            s.diveTimer = 0.0f;
            released();
            return;
        }
        // Near the ground there is no room for a fast fall, so the swipe is refused below a
        // minimum height above the ground line.
        if (b.state == PlayerStates::Tackle || b.state == PlayerStates::FastFall ||
            b.state == PlayerStates::Dead ||
            b.position.y < _groundLine + ConstantsMR::FAST_FALL_MIN_HEIGHT) {
            return;
        }
        b.fastFallPlatformHeight = ApeMotion::platformLevel(b.position.y + 0.1f, _groundLine);
        b.state = PlayerStates::FastFall;
        b.impulse.y = MoveController::FAST_FALL_IMPULSE;
        b.gravity = ConstantsMR::WORLD_GRAVITY;
        s.invulnerableFrames = FAST_FALL_INVULNERABLE_FRAMES;
        setGliding(s, false);
        if (s.mode == Mode::Snake) {
            // Must come while the rope is still known, since the height of the rope being left
            // decides which lower ropes may catch the ape.
            loseRope(s, true, true);
        }
        released();
        return;
    }
    // A dash needs a charged power and works on foot or on the hog; one still running, or its
    // short aftermath, blocks the next.
    if (!s.dashReady || (s.mode != Mode::Foot && s.mode != Mode::Hog) ||
        b.state == PlayerStates::Tackle || b.state == PlayerStates::Fly ||
        b.state == PlayerStates::Swim || b.state == PlayerStates::Dead || b.tackleTimer > 0.0f ||
        s.tackleExtra > 0.0f) {
        return;
    }
    // The charge is spent for the rest of this simulation, so a plan cannot count on two dashes.
    s.dashReady = false;
    b.tackleTimer = ConstantsMR::TACKLE_TIME;
    s.tackleStart = ConstantsMR::TACKLE_START_TIME;
    b.gravity = 0.0f;
    b.state = PlayerStates::Tackle;
    // The height comes from the ring of saved heights, one slot after the current index and
    // wrapped at its end. This undoes the small change made by the tap at the start of the swipe.
    b.position.y =
        b.lastHeight[static_cast<std::size_t>((b.lastHeightIndex + 1) % ApeBody::FRAMES_TO_SAVE)];
    b.velocity.y = 0.0f;
    b.falling = false;
    released();
}

// Leaves the contact itself to ApeMotion and reacts only to a landing from the air; contact while
// already running does not restart anything. canIgnore is passed on for platforms the ape may pass
// through.
void AutoPlayer::landOn(Sim& s, float height, bool canIgnore) const {
    ApeBody& b = s.body;
    if (ApeMotion::land(b, height, canIgnore, _groundLine) == ApeLanding::FromAir) {
        // The toucan only notes the ground; the others run on.
        if (s.mode != Mode::Toucan) {
            setGliding(s, false);
            b.state = PlayerStates::Run;
        }
        ApeMotion::settleAfterLanding(b);
    }
}

// The index must be valid: -1, which stands for no rope, has to be ruled out by the caller.
float AutoPlayer::ropeHeight(int rope, float x) const {
    return _canopy[static_cast<std::size_t>(rope)].rope->getRopeHigh(x);
}

// Looks for a rope over the ape's x whose height lies in the catching band above the feet, and
// takes the first in list order. The rope just jumped from is left out, or the jump would end
// where it began.
bool AutoPlayer::catchRope(Sim& s) const {
    const engine::Vec2 feet = s.body.position;
    for (std::size_t i = 0; i < _canopy.size(); ++i) {
        const Rope& r = _canopy[i];
        if (feet.x < r.start.x || feet.x > r.end.x || static_cast<int>(i) == s.ropeBefore) {
            continue;
        }
        const float h = r.rope->getRopeHigh(feet.x);
        if (h < feet.y + CanopyManager::ROPE_COLLISION_DOWN ||
            h > feet.y + CanopyManager::ROPE_COLLISION_HIGH) {
            continue;
        }
        // After a fast fall a rope must be far enough below the one left. With a minimum of 2 and
        // a start at height 6, a rope at 5 is passed and one at 3 catches.
        if (s.fastFallGap && s.loseRopeHeight - h < CanopyManager::CANOPY_MIN_FAST_FALL_DISTANCE) {
            continue;
        }
        s.fastFallGap = false;
        s.rope = static_cast<int>(i);
        return true;
    }
    return false;
}

// Lets go of the rope. A forced release, by jump or fast fall, bars that rope for a short time;
// running off the end only starts a fall, so the next rope can catch at once.
void AutoPlayer::loseRope(Sim& s, bool force, bool isFastFall) const {
    s.fastFallGap = false;
    if (isFastFall) {
        // In a fast fall right after a jump there is no current rope any more, so the drop is
        // measured from the rope jumped from. This has to be settled before the fields below are
        // overwritten.
        const int left = s.ropeAvoid > 0.0f && s.ropeBefore >= 0 ? s.ropeBefore : s.rope;
        if (left >= 0) {
            s.loseRopeHeight = ropeHeight(left, s.body.position.x);
            s.fastFallGap = true;
        }
    }
    if (s.rope >= 0) {
        if (force) {
            s.ropeAvoid = CanopyManager::CANOPY_ROPE_AVOID_TIME;
            s.ropeBefore = s.rope;
        } else {
            s.body.falling = true;  // ran off the end
        }
    }
    s.rope = -1;
}

// The jump from the ground with two additions: gravity is switched on again, because hanging on a
// rope had set it to 0, and the rope is released by force so that it does not catch the ape
// straight away.
void AutoPlayer::snakeJump(Sim& s) const {
    ApeBody& b = s.body;
    b.impulse.y = ConstantsMR::JUMP_STRENGTH;
    b.touchingPlatformTimer = 0.0f;
    b.fastFallPlatformHeight = 0;
    b.falling = false;
    s.gliding = false;
    b.velocity.y = 0.0f;
    b.state = PlayerStates::Jump;
    b.gravity = ConstantsMR::WORLD_GRAVITY;
    loseRope(s, true, false);
}

// Puts the ape on the first rope that spans its x, whatever the height, and sets the same resting
// state as a normal catch. With no rope overhead it does nothing.
void AutoPlayer::forceRope(Sim& s) const {
    ApeBody& b = s.body;
    for (std::size_t i = 0; i < _canopy.size(); ++i) {
        if (_canopy[i].start.x <= b.position.x && b.position.x <= _canopy[i].end.x) {
            s.rope = static_cast<int>(i);
            // The position is that of the feet, which hang a fixed distance below the rope.
            b.position.y = ropeHeight(s.rope, b.position.x) - MoveController::CANOPY_ROPE_HANG;
            setGliding(s, false);
            b.falling = false;
            b.state = PlayerStates::Run;
            b.gravity = 0.0f;
            b.velocity.y = 0.0f;
            b.touchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
            return;
        }
    }
}

void AutoPlayer::stepSnake(Sim& s) const {
    ApeBody& b = s.body;
    if (s.rope >= 0) {
        // Uphill ropes slow the ride, downhill ones speed it up.
        const float r = _canopy[static_cast<std::size_t>(s.rope)].rotation;
        // With an extra speed of 0.2 and a maximum slope of 30, a rise of 15 gives 1 - 0.2 * 15 /
        // 30 = 0.9, a drop of 15 gives 1.1, and steeper ropes stay at 0.8 and 1.2.
        s.speedMultiplier = r < -CanopyManager::MAX_SPEED_SLOPE
                                ? 1.0f + CanopyManager::EXTRA_SPEED
                                : 1.0f - CanopyManager::EXTRA_SPEED *
                                             std::min(r, CanopyManager::MAX_SPEED_SLOPE) /
                                             CanopyManager::MAX_SPEED_SLOPE;
    }
    // The factor is not reset on leaving a rope, so a jump keeps the pace of the last one.
    b.velocity.x = b.desiredVelocity * s.speedMultiplier;
    if (s.rope >= 0) {
        if (b.position.x > _canopy[static_cast<std::size_t>(s.rope)].end.x) {
            // This sets the falling flag, so the catch below can find the next rope within the
            // same step.
            loseRope(s, false, false);
        } else {
            b.touchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
            b.position.y = ropeHeight(s.rope, b.position.x) - MoveController::CANOPY_ROPE_HANG;
            return;
        }
    }
    // Ropes catch only on the way down; a rising ape passes through them.
    if (b.falling && catchRope(s)) {
        setGliding(s, false);
        b.falling = false;
        b.position.y = ropeHeight(s.rope, b.position.x) - MoveController::CANOPY_ROPE_HANG;
        b.state = PlayerStates::Run;
        b.gravity = 0.0f;
        b.velocity.y = 0.0f;
        b.touchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
        return;
    }
    if (!s.gliding) {
        b.gravity = ConstantsMR::WORLD_GRAVITY;
    }
}

// Advances the simulated ape by one frame: speed first, then the limits of its mode and the dash,
// then position and water. It returns false when the ape drowns. Contacts with boxes are handled
// before it, in touchWorld().
bool AutoPlayer::stepSim(Sim& s, Outcome& out) const {
    const float dt = _dt;
    ApeBody& b = s.body;
    const bool swims = s.mode == Mode::Swim || s.mode == Mode::Turtle;
    // The flat test ground is touched right before the step, as the main character does.
    if (_flatGround && b.position.y <= _groundLine + MainCharacter::GROUND_CONTACT_OFFSET &&
        b.position.y > _groundLine - MainCharacter::FLAT_GROUND_DEPTH) {
        landOn(s, _groundLine, false);
    }
    if (ApeMotion::stepVelocity(b, dt)) {
        startFall(s);
    }
    if (swims) {
        if (s.mode == Mode::Turtle) {
            b.velocity.x = s.turtleSpeed;  // the turtle keeps its own pace
        }
        // The ceiling acts only on a rising ape, so one already coming down is left to sink by
        // itself. The ground limit below likewise keeps an upward speed.
        if (b.velocity.y > 0.0f && b.position.y > _groundLine + _upperLimit) {
            b.position.y = _groundLine + _upperLimit;
            b.velocity.y = 0.0f;
        }
        if (b.position.y < _groundLine) {
            b.position.y = _groundLine;
            b.velocity.y = std::max(b.velocity.y, 0.0f);
        }
        if (s.diving) {
            // With the timer at 0 the first stroke after a dive counts as a strong one.
            s.strokeTimer = 0.0f;
            s.diveTimer += dt;
            if (s.diveTimer >= WATER_DIVE_DAMP_TIME) {
                // The power makes the damping independent of the frame rate: one step of 1/60
                // second leaves 0.7 of the speed, and two of 1/120 leave about 0.837 each, again
                // 0.7 together.
                b.velocity.y *= std::pow(WATER_DIVE_DAMPING, 60.0f * dt);
            }
            if (s.diveTimer >= WATER_DIVE_TIME) {
                s.diving = false;
            }
        }
    } else if (s.mode == Mode::Toucan) {
        if (b.velocity.y > 0.0f && b.position.y > _groundLine + _upperLimit) {
            b.position.y = _groundLine + _upperLimit;
            b.velocity.y = 0.0f;
        }
    } else if (s.mode == Mode::Snake) {
        stepSnake(s);
    }
    // The dash holds its height while its timer runs: first the wind-up at the old speed, then the
    // raised speed. At the end the ape goes over to a jump state with gravity, protected for a
    // short extra time.
    if (b.state == PlayerStates::Tackle) {
        b.velocity.y = 0.0f;
        b.tackleTimer -= dt;
        if (b.tackleTimer <= 0.0f) {
            b.gravity = ConstantsMR::WORLD_GRAVITY;
            b.state = PlayerStates::Jump;
            b.tackleTimer = 0.0f;
            s.tackleExtra = ConstantsMR::TACKLE_EXTRA_TIME;
        } else if (s.tackleStart > 0.0f) {
            s.tackleStart -= dt;
        } else {
            b.velocity.x = b.desiredVelocity * ConstantsMR::TACKLE_VELOCITY_FACTOR;
        }
    }
    // These timers run on below zero; the code compares them with 0, so they need no floor.
    s.tackleExtra -= dt;
    s.strokeTimer -= dt;
    s.ignoreInput -= dt;
    s.time += dt;

    const ApeMoved moved = ApeMotion::stepPosition(b, _groundLine, dt);
    // Running off an edge starts a fall just as the top of a jump does, and a held finger glides
    // from there.
    if (moved.ranOffPlatform) {
        startFall(s);
    }
    if (s.mode == Mode::Snake) {
        // The tap kept by applyGesture() counts only if this step's catch put the ape on a rope;
        // otherwise it is dropped below.
        if (s.jumpAfterStep && b.state == PlayerStates::Run) {
            snakeJump(s);
        }
        s.jumpAfterStep = false;
        // The canopy's own frame comes after the ape's.
        s.ropeAvoid -= dt;
        // Once the time is over, the rope that was left may catch the ape again.
        if (s.ropeAvoid <= 0.0f) {
            s.ropeBefore = -1;
        }
    }
    if (swims) {
        b.framesInWater = 0;  // under water there is nothing to fall into
        if (s.mode == Mode::Swim) {
            // Adds up the distance from the cruising height over the frames, so a long small error
            // costs as much as a short large one. The turtle has no such cost.
            out.heightCost += std::fabs(b.position.y - (_groundLine + SWIM_CRUISE));
        }
    } else {
        if (b.falling) {
            // Keeps the smallest height above the water line reached while falling; score() turns
            // it into a margin.
            out.lowest = std::min(out.lowest, b.position.y - _waterLine);
        }
        if (s.mode == Mode::Toucan) {
            out.heightCost += std::fabs(b.position.y - (_groundLine + TOUCAN_CRUISE));
        }
        if (moved.drowning) {
            // Water kills, and ends a ride; the treetop and the cave drop to another area.
            out.droppedOut = !_waterKills;
            return !_waterKills;
        }
    }
    if (s.invulnerableFrames > 0) {
        --s.invulnerableFrames;
    }
    return true;
}

// Applies the contacts of the current position and returns false when one would end the run or the
// ride. The effects follow the order of the boxes, and the ape's box is rebuilt after each contact
// because a landing or bounce moves it.
bool AutoPlayer::touchWorld(Sim& s, Outcome& out) const {
    ApeBody& b = s.body;
    auto hitPlatform = [&](float height, bool canIgnore) { landOn(s, height, canIgnore); };
    // The short time after a dash protects as well as the dash itself.
    const bool invincible = b.state == PlayerStates::Tackle || s.tackleExtra > 0.0f;
    const bool riding = s.mode != Mode::Foot;
    engine::Rect p = apeBox(b.position);
    for (std::size_t i = 0; i < _boxes.size(); ++i) {
        const WorldBox& box = _boxes[i];
        engine::Rect c = box.rect;
        if (box.kind == BoxKind::Creature || box.kind == BoxKind::Deadly) {
            // The position was read at time 0, so a crab moving at -6 units a second is tested 3
            // units further left after half a second.
            c.x += box.velocity.x * s.time;
            c.y += box.velocity.y * s.time;
        }
        if (!p.overlaps(c)) {
            // Dangers that were missed narrow the clearance. A standable obstacle counts only on
            // foot, with a deadly side and the feet below its top; from higher up it is a place to
            // land.
            const bool threat = box.kind == BoxKind::Deadly || box.kind == BoxKind::Creature ||
                                (box.kind == BoxKind::Standable && box.sideDeadly && !riding &&
                                 b.position.y < c.top() - 0.05f);
            // Measured only from 0.5 units behind the ape to 1.5 ahead, so distant dangers do not
            // weigh on the score.
            if (threat && c.left() < p.right() + 1.5f && c.right() > p.left() - 0.5f) {
                out.clearance = std::min(out.clearance, boxDistance(p, c));
            }
            continue;
        }
        switch (box.kind) {
            case BoxKind::Floating:
                // A platform whose top is far above the feet is passed through from below; only
                // feet near or above the top land on it.
                if (c.top() - p.bottom() < ConstantsMR::PLATFORM_COLLISION_THRESHOLD) {
                    hitPlatform(c.top(), true);
                }
                break;
            case BoxKind::Ground:
                if (s.mode == Mode::Snake) {
                    forceRope(s);  // the snake climbs back to the rope above the ground
                } else {
                    hitPlatform(c.top(), false);
                }
                break;
            case BoxKind::Standable: {
                if (s.invulnerableFrames > 0) {
                    break;
                }
                // The four numbers tell how deep the ape is from the top, bottom, left and right.
                // Depths of 0.2 from the top and 0.6 from the left make a landing. With 0.8 from
                // the top and 0.1 from the left it has run into the side, unless it is already
                // past the middle.
                const float a = std::fabs(c.top() - p.bottom());
                const float d = std::fabs(p.top() - c.bottom());
                const float l = std::fabs(p.right() - c.left());
                const float r = std::fabs(c.right() - p.left());
                if (a < d && (a <= std::min(l, r) + 0.05f || l >= r)) {
                    hitPlatform(c.top(), false);
                } else if (l < r) {
                    // An entrance opens only to a dash on foot. The early return leaves the
                    // remaining boxes untested, since they belong to the area being left.
                    if (box.entrance && invincible && s.mode == Mode::Foot) {
                        out.enteredArea = true;
                        out.entered = box.leadsTo;
                        return true;
                    }
                    // A ride smashes through or passes; on foot a side hit kills.
                    if (!riding && ((box.sideDeadly && !invincible) || box.drownsBehind)) {
                        return false;
                    }
                }
                break;
            }
            case BoxKind::Deadly:
                if (!invincible) {
                    return false;  // on a ride: the ride ends
                }
                break;
            case BoxKind::Slowing:
                // The small tolerance keeps a speed already brought down from being counted as
                // another slowing.
                if (!invincible && b.velocity.x > b.desiredVelocity * box.slow + 0.01f) {
                    b.velocity.x = b.desiredVelocity * box.slow;
                    ++out.slowed;
                }
                break;
            case BoxKind::Liana:
                out.grabbedLiana = true;
                break;
            case BoxKind::Animal:
                out.grabbedAnimal = true;
                break;
            case BoxKind::Stream:
                ++out.streams;
                break;
            case BoxKind::Bounce: {
                // One bit per box makes a bouncer throw the ape once in a simulation. Beyond 64
                // boxes there is no bit left, and shifting that far would be undefined, so those
                // boxes can bounce again.
                const std::uint64_t bit = i < 64 ? 1ull << i : 0ull;
                if (!b.falling || (s.bounced & bit) || b.state == PlayerStates::Tackle ||
                    b.state == PlayerStates::Dead) {
                    break;
                }
                s.bounced |= bit;
                b.position.y = c.top();
                // Has to be read while the state still tells a fast fall from a normal one; the
                // two bounce with different strength.
                const float factor =
                    b.state == PlayerStates::FastFall ? box.bounceFast : box.bounceNormal;
                b.velocity.y = 0.0f;
                b.touchingPlatformTimer = 0.0f;
                b.fastFallPlatformHeight = 0;
                b.falling = false;
                s.gliding = false;
                b.impulse.y = factor * ConstantsMR::JUMP_STRENGTH;
                b.gravity = ConstantsMR::WORLD_GRAVITY;
                break;
            }
            case BoxKind::Creature:
                if (s.mode == Mode::Turtle) {
                    break;  // the turtle takes the knocks
                }
                // The creature costs speed and score but does not end the run.
                ++out.creatureFrames;
                if (b.velocity.x > b.desiredVelocity * MainCharacter::WATER_ENEMY_SLOW) {
                    b.velocity.x = b.desiredVelocity * MainCharacter::WATER_ENEMY_SLOW;
                }
                break;
        }
        p = apeBox(b.position);
    }
    return true;
}

// Runs one plan on its own copy of the state and reports what happened. shift is the plan frame at
// which the simulation starts, so a plan half carried out can be judged from where it stands.
// record, if given, needs room for as many entries as frames.
AutoPlayer::Outcome AutoPlayer::simulate(Sim s, std::span<const Event> events, int shift,
                                         int frames, PredictedFrame* record) const {
    Outcome out;
    std::uint64_t picked = 0;
    for (int f = 0; f < frames; ++f) {
        // A frame of the game: on its fixed steps the contacts of where the last step left
        // the ape, then the gestures, then the step.
        s.fixedStepBacklog += _frameSeconds;
        // Contacts happen only on frames where a fixed step is due. With frames of 0.01 seconds
        // and fixed steps of 0.02 that is every second frame; several steps due at once still make
        // one round of contacts.
        const bool touches = engine::Clock::takeSteps(s.fixedStepBacklog, _fixedSeconds) > 0;
        if (touches && !touchWorld(s, out)) {
            if (record) {
                record[f] = {s.body.position, s.body.velocity, s.body.state, false};
            }
            out.aliveFrames = f;
            return out;
        }
        if (out.enteredArea) {
            // Into the cave or the water: another floor of the world from here on.
            for (int g = f; record && g < frames; ++g) {
                record[g] = {s.body.position, s.body.velocity, s.body.state, true};
            }
            out.aliveFrames = frames;
            out.survived = true;
            return out;
        }
        // With a shift of 20, a press planned for frame 25 comes at simulated frame 5, and a swipe
        // begun at 18 continues at phase 2.
        const int t = f + shift;
        for (const Event& e : events) {
            const int phase = t - e.at;
            const int last = e.gesture == Gesture::SwipeDown || e.gesture == Gesture::SwipeRight
                                 ? SWIPE_FRAMES - 1
                                 : 0;
            if (phase >= 0 && phase <= last) {
                applyGesture(s, e.gesture, phase);
            }
        }
        const bool alive = stepSim(s, out);
        if (record) {
            record[f] = {s.body.position, s.body.velocity, s.body.state, alive};
        }
        if (!alive) {
            out.aliveFrames = f;
            return out;
        }
        // Pickups are measured from the middle of the body, not the feet, and a bit per banana
        // lets it count once however long the ape stays near.
        const engine::Vec2 centre{s.body.position.x,
                                  s.body.position.y + ConstantsMR::GORRILA_CENTER_HEIGHT};
        for (std::size_t b = 0; b < _bananas.size(); ++b) {
            const engine::Vec2 d = _bananas[b] - centre;
            if (d.x * d.x + d.y * d.y < PICK_RADIUS_SQR && !(picked & (1ull << b))) {
                picked |= 1ull << b;
                out.bananas += _bananaWorth[b];
            }
        }
    }
    out.aliveFrames = frames;
    out.survived = true;
    // Ending on firm footing is preferred to ending in mid-air, where the next plan has fewer
    // choices. The tap modes need no ground and count as supported.
    out.supported = s.body.state == PlayerStates::Run || s.mode == Mode::Swim ||
                    s.mode == Mode::Turtle || s.mode == Mode::Toucan;
    return out;
}

// Turns an outcome into one number. Surviving brings a million points and a death a thousand per
// frame lived, so dying at frame 40 starts from 40000 and a later death beats an earlier one; the
// smaller terms mostly choose between plans alike in that.
float AutoPlayer::score(const Outcome& o, const Plan& plan) const {
    float v = o.survived ? 1.0e6f : static_cast<float>(o.aliveFrames) * 1000.0f;
    // Capped at 0.6 units, or 1800 points: past that distance a danger gives no reason to move
    // further away.
    v += std::min(o.clearance, 0.6f) * 3000.0f;
    v += o.bananas * 60.0f;
    v -= static_cast<float>(o.slowed) * 1500.0f;
    v += o.streams > 0 ? 400.0f : 0.0f;
    // The first touch costs most: 10 frames against a creature cost 2500 + 500 = 3000.
    v -= o.creatureFrames > 0 ? 2500.0f + static_cast<float>(o.creatureFrames) * 50.0f : 0.0f;
    v -= o.heightCost * 6.0f;
    // The treetop is worth staying in (from the palms, not the ground below), and so is
    // the cave (across its lava, not back out of it) until the bot means to leave it.
    if (o.droppedOut) {
        v += _leavingCave ? 3000.0f : -4000.0f;
    }
    // Keep well above the water: a prediction is never exact.
    v += std::clamp(o.lowest, 0.0f, 1.0f) * 1500.0f;
    // These rewards are held back from a plan that dies, so a grab just before death does not make
    // it attractive.
    if (o.survived) {
        v += o.grabbedLiana ? 2500.0f : 0.0f;
        v += o.grabbedAnimal ? 2500.0f : 0.0f;
        v += o.supported ? 400.0f : 0.0f;
        // Somewhere new is worth the dash; an area already seen in this run is not.
        if (o.enteredArea) {
            // The water is put off until the treetop has been visited or the run has lasted long
            // enough; until then going in costs points as if it had been seen.
            const bool later = o.entered == eArea::UNDERWATER &&
                               (_visited & areaBit(eArea::TREE_TOP)) == 0 &&
                               _runSeconds < underwaterAfter;
            v += (_visited & areaBit(o.entered)) != 0 || later ? -3000.0f : 6000.0f;
        }
    }
    // Gestures cost a little and an early first one earns less, so the calmer plan wins between
    // similar ones. A tap at frame 6 has two events and gets -80 + 48 = -32.
    v -= static_cast<float>(plan.count) * 40.0f;
    if (plan.count > 0) {
        v += static_cast<float>(std::min(plan.events[0].at, 20)) * 8.0f;
    }
    return v;
}

// ---------------------------------------------------------------------------------------
// Choosing and following a plan

void AutoPlayer::generatePlans(bool fingerDown) {
    // Lists the gesture plans to try. The state of the finger splits them: when it is down a plan
    // must begin by lifting it or go on holding, and when it is up a plan begins with a press or a
    // swipe.
    _candidates.clear();
    if (fingerDown) {
        for (int r : {0, 5, 10, 18, 30, 50}) {
            Plan p;
            p.add(r, Gesture::Release);
            _candidates.push_back(p);
        }
        _candidates.push_back(Plan{});  // keep holding
        // Come down early to jump again from the ground.
        for (int r : {0, 5, 10, 18}) {
            // Release, press again k frames later, and hold that press for h frames, which gives a
            // tap or a longer jump.
            for (int k : {6, 12, 20, 30}) {
                for (int h : {1, 20}) {
                    Plan p;
                    p.add(r, Gesture::Release);
                    p.add(r + k, Gesture::Press);
                    p.add(r + k + h, Gesture::Release);
                    _candidates.push_back(p);
                }
            }
        }
        Plan ff;
        ff.add(0, Gesture::Release);
        // The swipe waits a frame after the release because execute() needs the finger up and the
        // gestures idle before it draws one.
        ff.add(1, Gesture::SwipeDown);
        _candidates.push_back(ff);
        Plan dash;
        dash.add(0, Gesture::Release);
        dash.add(1, Gesture::SwipeRight);
        _candidates.push_back(dash);
        if (_mode == Mode::Snake) {
            // Out of a glide, down onto a lower rope of the line.
            for (int r = 2; r <= 30; r += 2) {
                Plan p;
                p.add(r, Gesture::Release);
                p.add(r + 1, Gesture::SwipeDown);
                _candidates.push_back(p);
            }
        }
        return;
    }
    if (_mode == Mode::Snake) {
        generateSnakePlans();
    }
    // Doing nothing is a candidate too, so the list holds at least one plan whatever the filter
    // for dashes removes.
    _candidates.push_back(Plan{});
    for (int d : {0, 3, 6, 10, 15, 21}) {
        // The hold decides between a short tap and a glide: a finger still down when the fall
        // begins makes the ape glide.
        for (int h : {1, 7, 14, 24, 36, 55, 200}) {
            Plan p;
            p.add(d, Gesture::Press);
            p.add(d + h, Gesture::Release);
            _candidates.push_back(p);
        }
    }
    // Two jumps in a row: the second one held until the next plan.
    for (int d : {0, 6}) {
        for (int h : {1, 10, 24}) {
            for (int k : {8, 16, 26}) {
                Plan p;
                p.add(d, Gesture::Press);
                p.add(d + h, Gesture::Release);
                p.add(d + h + k, Gesture::Press);
                _candidates.push_back(p);
            }
        }
    }
    // Something to catch ahead (a liana, an animal): every take-off frame, so that the
    // jump's top meets it.
    const bool catchable = std::any_of(_boxes.begin(), _boxes.end(), [](const WorldBox& b) {
        return b.kind == BoxKind::Liana || b.kind == BoxKind::Animal;
    });
    // Adds 37 * 3 = 111 jumps and 13 * 11 = 143 drops, each a full simulation, so they are tried
    // only when there is something to catch.
    if (catchable) {
        for (int d = 0; d <= 36; ++d) {
            for (int h : {1, 14, 40}) {
                Plan p;
                p.add(d, Gesture::Press);
                p.add(d + h, Gesture::Release);
                _candidates.push_back(p);
            }
        }
        // A jump and a fast fall onto a bouncer below it.
        for (int d = 0; d <= 24; d += 2) {
            for (int f = 6; f <= 26; f += 2) {
                Plan p;
                p.add(d, Gesture::Press);
                // Released after one frame, well before the swipe, which needs a free finger.
                p.add(d + 1, Gesture::Release);
                p.add(d + f, Gesture::SwipeDown);
                _candidates.push_back(p);
            }
        }
    }
    for (int d : {0, 4, 9}) {
        for (int f : {10, 18, 26}) {
            Plan p;
            p.add(d, Gesture::Press);
            p.add(d + 1, Gesture::Release);
            p.add(d + f, Gesture::SwipeDown);
            _candidates.push_back(p);
        }
    }
    for (int d : {0, 3, 8, 14}) {
        Plan p;
        p.add(d, Gesture::SwipeDown);
        _candidates.push_back(p);
    }
    // Added whether or not a dash is ready; choosePlan() passes over them when it is not.
    for (int d : {0, 3, 6, 10}) {
        Plan p;
        p.add(d, Gesture::SwipeRight);
        _candidates.push_back(p);
    }
}

void AutoPlayer::generateSnakePlans() {
    // The rope line: a jump or a drop onto a lower rope at every third frame, so that the
    // take-off meets the rope's end and the flight meets the next rope, and, where the line
    // has a lower rope, a drop followed by a jump from it.
    float top = -1.0e9f;
    // Starting from reversed extremes makes an empty rope list give a large negative spread, so no
    // lower rope is assumed.
    float bottom = 1.0e9f;
    for (const Rope& r : _canopy) {
        top = std::max({top, r.start.y, r.end.y});
        bottom = std::min({bottom, r.start.y, r.end.y});
    }
    // Compares the highest and lowest rope ends in view; below the minimum drop a fast fall could
    // not be caught by another rope.
    const bool lowerRope = top - bottom >= CanopyManager::CANOPY_MIN_FAST_FALL_DISTANCE;
    for (int d = 0; d <= 39; d += 3) {
        for (int h : {1, 14, 200}) {
            Plan p;
            p.add(d, Gesture::Press);
            p.add(d + h, Gesture::Release);
            _candidates.push_back(p);
        }
        Plan drop;
        drop.add(d, Gesture::SwipeDown);
        _candidates.push_back(drop);
        // Drops later than frame 24 get no follow-up jump, which keeps the number of simulations
        // down.
        if (lowerRope && d <= 24) {
            for (int k = 12; k <= 48; k += 6) {
                for (int h : {1, 30}) {
                    Plan p = drop;
                    p.add(d + k, Gesture::Press);
                    p.add(d + k + h, Gesture::Release);
                    _candidates.push_back(p);
                }
            }
        }
    }
}

// Builds the plans for the modes in which a held finger means nothing. The largest of them has
// three taps, or six events, which a Plan must have room for.
void AutoPlayer::generateTapPlans() {
    // Taps only (a flap or a stroke each), and dives for the swimmer.
    _candidates.clear();
    _candidates.push_back(Plan{});
    auto tap = [](Plan& p, int at) {
        p.add(at, Gesture::Press);
        p.add(at + 1, Gesture::Release);
    };
    for (int d : {0, 2, 4, 7, 10, 14, 19, 25, 32, 40, 50}) {
        Plan p;
        tap(p, d);
        _candidates.push_back(p);
        for (int k : {4, 8, 14, 22}) {
            Plan q = p;
            tap(q, d + k);
            _candidates.push_back(q);
            // A third tap at the same spacing is tried only after an early first one: a first tap
            // at 4 with a spacing of 8 gives taps at 4, 12 and 20.
            if (d <= 10) {
                Plan r = q;
                tap(r, d + 2 * k);
                _candidates.push_back(r);
            }
        }
    }
    if (_mode == Mode::Swim || _mode == Mode::Turtle) {
        for (int d : {0, 4, 10, 18}) {
            Plan p;
            p.add(d, Gesture::SwipeDown);
            _candidates.push_back(p);
            // At 60 frames a second the dive blocks input for about 10 frames, so a stroke 15
            // frames after it is accepted.
            for (int k : {15, 30}) {
                Plan q = p;
                tap(q, d + k);
                _candidates.push_back(q);
            }
        }
    }
}

// Simulates every candidate from the same starting state and keeps the best score. The plan in
// hand is judged first, from the frame it has reached, and stays unless a new one beats it by more
// than its bonus.
void AutoPlayer::choosePlan(const Sim& now) {
    ++_counters.replans;
    if (_mode == Mode::Toucan || _mode == Mode::Swim || _mode == Mode::Turtle) {
        generateTapPlans();
    } else {
        generatePlans(_fingerDown);
    }
    float best = -1.0e30f;
    Plan chosen;
    bool enters = false;
    if (_havePlan) {
        const Outcome kept = simulate(now, _plan, _planFrame);
        // The plan in hand wins ties, so the bot does not dither between equal plans.
        best = score(kept, _plan) + 50.0f;
        chosen = _plan;
        enters = kept.enteredArea;
    }
    bool keptOld = _havePlan;
    for (const Plan& p : _candidates) {
        // In the generated plans a dash is the last event, so looking at the last one is enough.
        const bool dashes = p.count > 0 && p.events[p.count - 1].gesture == Gesture::SwipeRight;
        if (dashes && !now.dashReady) {
            continue;
        }
        const Outcome o = simulate(now, p, 0);
        const float v = score(o, p);
        if (v > best) {
            best = v;
            chosen = p;
            keptOld = false;
            enters = o.enteredArea;
        }
    }
    // A new plan starts at frame 0. A kept one must go on from its own frame, or its past gestures
    // would be sent again.
    if (!keptOld) {
        _plan = chosen;
        _planFrame = 0;
    }
    // Remembered so that execute() can count a dash into an entrance apart from the others.
    _planEntersArea = enters;
    _havePlan = true;
}

// Records a finger-down for the statistics and, in the water, for the stroke rhythm. A swipe
// passes false: it is counted elsewhere but still affects the rhythm.
void AutoPlayer::noteTap(bool count) {
    const bool swims = _mode == Mode::Swim || _mode == Mode::Turtle;
    if (count) {
        ++(_mode == Mode::Toucan ? _counters.flaps : swims ? _counters.strokes : _counters.jumps);
    }
    if (!swims) {
        return;
    }
    const bool quick =
        static_cast<float>(_framesSinceStroke) * _dt < MoveController::TIME_RESET_ACCELERATION;
    // Quick strokes take the count from 0 to 1, 2 and back to 0, and a slow one sets it to 0, the
    // same cycle applyGesture() follows.
    _quickStrokes = !quick ? 0 : _quickStrokes == 2 ? 0 : _quickStrokes + 1;
    _framesSinceStroke = 0;
}

// Sends the events due at the current plan frame and moves on by one. An event whose finger or
// gesture state does not fit is skipped, not retried; the next check of the plan starts from what
// the ape really does.
void AutoPlayer::execute() {
    for (int i = 0; i < _plan.count; ++i) {
        const Event& e = _plan.events[static_cast<std::size_t>(i)];
        if (e.at != _planFrame) {
            continue;
        }
        switch (e.gesture) {
            case Gesture::Press:
                if (!_fingerDown && _gestures.idle()) {
                    _gestures.press();
                    _fingerDown = true;
                    noteTap(true);
                }
                break;
            case Gesture::Release:
                if (_fingerDown) {
                    _gestures.release();
                    _fingerDown = false;
                    // For the statistics a release later than plan frame 10 counts as the end of a
                    // glide.
                    if (e.at > 10) {
                        ++_counters.glides;
                    }
                }
                break;
            case Gesture::SwipeDown:
            case Gesture::SwipeRight:
                if (!_fingerDown && _gestures.idle()) {
                    const bool down = e.gesture == Gesture::SwipeDown;
                    _gestures.swipe(down ? engine::GestureSynth::Swipe::Down
                                         : engine::GestureSynth::Swipe::Right,
                                    _swipePixels);
                    // Holds back new planning while the five frames of the swipe are drawn.
                    _fingerBusy = SWIPE_FRAMES;
                    ++(down ? _counters.fastFalls : _counters.dashes);
                    noteTap(false);  // the swipe's finger-down is a tap too
                    if (down && (_mode == Mode::Swim || _mode == Mode::Turtle)) {
                        // A number large enough to put the last stroke outside the quick window,
                        // matching the zeroed timer in the simulated dive.
                        _framesSinceStroke = 1000;  // a dive resets the stroke rhythm
                    }
                    if (!down && _planEntersArea) {
                        ++_counters.entranceDashes;
                    }
                }
                break;
        }
    }
    ++_planFrame;
}

// Gathers the settings the reading and the prediction share. It must run before both in every
// frame, as the mode and the lines may have changed since the last one.
void AutoPlayer::observe(const MainCharacter& ape) {
    const MoveController& mc = *ape.moveController();
    // The movement step is kept between 1/240 and 1/20 second, so a stall or a stopped clock does
    // not give the prediction a useless step.
    _dt = std::clamp(_game.globals().customDt, 1.0f / 240.0f, 0.05f);
    _frameSeconds = _game.clock().deltaTime();
    _fixedSeconds = _game.clock().fixedDeltaTime();
    if (const auto* shop = _game.find<ShopManager>()) {
        // Without a shop the sinking speed keeps its previous value.
        _glideSink = ApeMotion::glideSink(shop->getItemLevel(ShopItems::Glide));
    }
    if (const auto* input = _game.find<InputManager>()) {
        _swipePixels =
            std::max(input->horizontalDistancePixels(), input->verticalDistancePixels()) * 2.5f;
    }
    _groundLine = mc.groundHeight();
    _waterLine = _groundLine + ConstantsMR::GROUND_WATER_DISTANCE;
    const GameLogic* logic = _game.find<GameLogic>();
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    // In these two areas falling through leads to another area, so the prediction goes on instead
    // of ending.
    _waterKills = area != eArea::TREE_TOP && area != eArea::CAVE;
    _inTreetop = area == eArea::TREE_TOP;
    _leavingCave = area == eArea::CAVE && _areaSeconds >= leaveCaveAfter;
    _flatGround = ape.flatGround;
    _mode = modeOf(ape);
    // Depends on the mode set just above. Modes without a ceiling get 0, which stepSim() does not
    // look at for them.
    _upperLimit = _mode == Mode::Toucan ? MoveController::SCREEN_HEIGHT_LIMIT_TOUCAN
                  : _mode == Mode::Swim || _mode == Mode::Turtle
                      ? MoveController::SCREEN_HEIGHT_LIMIT_WATER
                      : 0.0f;
}

// Predicts the coming frames for a given script of gestures without sending any touch. It
// refreshes the same readings a run uses, and leaves the result empty when there is no ape, no
// controller or no frame to predict.
void AutoPlayer::predict(std::span<const Event> script, int frames,
                         std::vector<PredictedFrame>& out) {
    out.clear();
    const GameLogic* logic = _game.find<GameLogic>();
    engine::SceneObject* o = logic ? logic->mainCharacterObject() : nullptr;
    const MainCharacter* ape = o ? o->getComponent<MainCharacter>() : nullptr;
    if (!ape || !ape->moveController() || frames <= 0) {
        return;
    }
    observe(*ape);
    readWorld(*ape);
    out.resize(static_cast<std::size_t>(frames));
    const Outcome outcome = simulate(currentSim(*ape), script, 0, frames, out.data());
    // Cut to the frames that were filled: a death at frame 12 leaves 13 entries, the last one
    // being the frame of death.
    out.resize(static_cast<std::size_t>(outcome.survived ? frames : outcome.aliveFrames + 1));
}

void AutoPlayer::playRope(const MoveController& mc) {
    // The liana: dash up into the treetop when the power dash is ready (the swipe's tap
    // lets go, the swipe itself follows within the liana dash's moment), else let go with
    // a tap inside the boost's angle.
    _havePlan = false;
    // A finger still held from the jump has to come up before a new touch can let go of the liana;
    // this takes a frame.
    if (_fingerDown) {
        _gestures.release();
        _fingerDown = false;
        return;
    }
    if (!_gestures.idle()) {
        return;
    }
    const auto* powerups = _game.find<PowerupManager>();
    if (powerups && powerups->isPowerDashReady()) {
        _gestures.swipe(engine::GestureSynth::Swipe::Right, _swipePixels);
        _fingerBusy = SWIPE_FRAMES;
        ++_counters.dashes;
        ++_counters.lianaDashes;
        return;
    }
    // The ape's tilt on the liana is its angle: the tap lands on the next frame, a couple
    // of degrees further on.
    const float angle = mc.ropeAngle();
    // Past the upper angle the tap still goes out, so the ape does not hang on for another swing,
    // but it is not counted as a boost.
    if (angle >= ROPE_TAP_MIN_ANGLE) {
        _gestures.press();
        _gestures.release();
        ++_counters.jumps;
        if (angle <= ROPE_TAP_MAX_ANGLE) {
            ++_counters.ropeBoosts;
        }
    }
}

// Handles one frame of a run: clocks, settings, then the liana or the planner. The planner reads
// the world, checks or replaces the plan and sends what is due, in that order, so a fresh plan can
// act in the same frame.
void AutoPlayer::playRun(MainCharacter& ape) {
    const MoveController& mc = *ape.moveController();
    const PlayerStates state = mc.getMoveState();
    // A dead or stopped ape gets no gestures, and the plan goes, since it was made for a moving
    // one.
    if (!ape.isAlive() || state == PlayerStates::Dead || mc.isPlayerStopped()) {
        if (_fingerDown) {
            _gestures.release();
            _fingerDown = false;
        }
        _havePlan = false;
        return;
    }
    if (const GameLogic* logic = _game.find<GameLogic>(); logic) {
        // The time in the area starts at 0 again on a change. It is updated before observe(),
        // which compares it with the time for leaving the cave.
        _areaSeconds = logic->currentAreaType == _area ? _areaSeconds + _dt : 0.0f;
        _area = logic->currentAreaType;
        _visited |= areaBit(_area);
        _runSeconds += _dt;
    }
    observe(ape);

    ++_framesSinceStroke;
    if (state == PlayerStates::Rope) {
        playRope(mc);
        return;
    }
    // A tap mode (the toucan, swimming, the turtle) never holds the finger.
    const bool taps = _mode == Mode::Toucan || _mode == Mode::Swim || _mode == Mode::Turtle;
    // A finger left down from running would block every tap, as execute() presses only with the
    // finger up.
    if (taps && _fingerDown) {
        _gestures.release();
        _fingerDown = false;
    }

    if (_fingerBusy > 0 && !_gestures.idle()) {
        // The plan's clock runs on during the swipe, so the events after it keep their distance.
        ++_planFrame;
        return;  // a swipe is still being drawn
    }
    readWorld(ape);
    const Sim now = currentSim(ape);
    // The plan is weighed against others at every twelfth frame. In between it is simulated once a
    // frame against the fresh world and replaced early if the ape would not survive it.
    bool replan = !_havePlan || _planFrame % REPLAN_EVERY == 0;
    if (!replan) {
        replan = !simulate(now, _plan, _planFrame).survived;
    }
    if (replan) {
        choosePlan(now);
    }
    execute();
}

}  // namespace mr
