/*
 * Boots a full headless game to try one scene from the library and reports whether the ape got
 * through it. setUp() passes the menu, moves into the wanted area, mounts the ride that goes with
 * the piece's category and lays the piece out, followed by rest scenes; play() then holds the
 * speed and watches for death, a lost area or ride, or lack of time. They share _ride, _frames and
 * the piece's start and end, so play() is valid only after setUp() returns with both texts empty.
 * Both advance through frame(), which steps the bot, the game and the frame count together.
 */
#include "game/bot/PieceTrial.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRObject.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/CanopyManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

constexpr long MENU_FRAMES = 600;
constexpr int SETTLE_FRAMES = 240;
constexpr float NEVER_LEAVE = 1.0e9f;

const char* deathName(DeathType d) {
    switch (d) {
        case DeathType::None:
            return "stopped";
        case DeathType::BananaBall:
            return "caught by the banana wave";
        case DeathType::Water:
            return "fell into the water";
        case DeathType::Crash:
            return "crashed";
    }
    return "died";
}

CharacterProfileId profileFor(MRId ride) {
    switch (ride) {
        case MRId::ANIMAL_TOUCAN:
            return CharacterProfileId::Toucan;
        case MRId::ANIMAL_PIG:
            return CharacterProfileId::Hog;
        case MRId::ANIMAL_TURTLE:
            return CharacterProfileId::Turtle;
        case MRId::ANIMAL_BEACH:
            return CharacterProfileId::Snake;
        default:
            return CharacterProfileId::Default;
    }
}

// Whether the world has palms to land on (the treetop's own world).
bool treetopHasPalms(const Game& game) {
    const auto* spawner = game.find<SpawnManager>();
    if (!spawner) {
        return false;
    }
    return std::any_of(spawner->activeList().begin(), spawner->activeList().end(),
                       [](const MRObject* o) { return o->mrId == MRId::PALM_TREE; });
}

}  // namespace

const char* PieceTrial::areaLabel(eArea area) {
    switch (area) {
        case eArea::CAVE:
            return "cave";
        case eArea::JUNGLE:
            return "jungle";
        case eArea::TREE_TOP:
            return "treetop";
        case eArea::UNDERWATER:
            return "underwater";
        case eArea::BEACH:
            return "beach";
        default:
            return "?";
    }
}

MRId PieceTrial::rideFor(const GameLogic& logic, eArea area, int category) {
    // These two categories are played on foot whatever the area. Any other gets a ride only if it
    // is the area's own animal category.
    if (category == SceneManager::ORDINARY_CATEGORY || category == SceneManager::TREETOP_CATEGORY) {
        return MRId::NOT_ASSIGNED;
    }
    const Area* a = logic.getArea(area);
    return a && a->animalCategory == category ? a->animal : MRId::NOT_ASSIGNED;
}

const char* PieceTrial::rideName(MRId ride) {
    switch (ride) {
        case MRId::ANIMAL_TOUCAN:
            return "toucan";
        case MRId::ANIMAL_PIG:
            return "boar";
        case MRId::ANIMAL_TURTLE:
            return "turtle";
        case MRId::ANIMAL_BEACH:
            return "snake";
        default:
            return "foot";
    }
}

PieceTrial::PieceTrial(Setup setup) : _setup(std::move(setup)) {}

PieceTrial::~PieceTrial() = default;

engine::GestureSynth& PieceTrial::fingers() {
    return _platform->gestures();
}

MainCharacter* PieceTrial::ape() const {
    engine::SceneObject* o = _logic ? _logic->mainCharacterObject() : nullptr;
    return o ? o->getComponent<MainCharacter>() : nullptr;
}

void PieceTrial::frame() {
    if (auto* powerups = _game->find<PowerupManager>()) {
        // Written before each frame, so a dash that is used up is ready again on the next one, and
        // one gained in play is taken away when dashReady is off.
        powerups->setPowerDashValue(_setup.dashReady ? 1.0f : 0.0f);
    }
    _bot->step();
    _game->frame();
    ++_frames;
}

PieceTrial::Result PieceTrial::run() {
    Result r = setUp();
    // Either text means there is nothing to play: how tells what went wrong, skipped that this
    // build lacks what the piece needs.
    if (!r.how.empty() || !r.skipped.empty()) {
        return r;
    }
    return play();
}

PieceTrial::Result PieceTrial::setUp() {
    Result r;
    _platform = std::make_unique<engine::HeadlessPlatform>();
    GameOptions options;
    options.seed = 1;
    options.contentDir = _setup.contentDir;
    options.logToFile = false;
    options.echoLog = false;
    _game = std::make_unique<Game>(*_platform, options, marimboAssembly());
    if (std::string problem = _game->boot(); !problem.empty()) {
        r.how = "the game does not start: " + problem;
        return r;
    }
    _logic = _game->find<GameLogic>();
    auto* scenes = _game->find<SceneManager>();
    if (!_logic || !scenes) {
        r.how = "no run loop or scene manager on the main scene";
        return r;
    }
    // Has to exist before the first frame(), which steps the bot without a null test.
    _bot = std::make_unique<AutoPlayer>(*_game, _platform->gestures());
    // The profile is read as the game starts (its first frame); the tutorial is switched
    // off after that, so that the piece is played in the generated world.
    frame();
    if (auto* profile = _game->find<ProfileManager>()) {
        profile->setData(ProfileData::tutorialEnabled, 1);
    }
    // The piece alone: the bot keeps to the piece's area, or takes what the piece offers.
    if (!_setup.mayLeaveArea) {
        // Leaving the area counts as a failure in play() when mayLeaveArea is off, so the bot's
        // own wish to leave is put off beyond any trial's length.
        _bot->leaveCaveAfter = NEVER_LEAVE;
    } else {
        _bot->underwaterAfter = 0.0f;
    }
    // One null result covers no ape, no controller, no running game and a stopped player. The ape
    // is looked up on each call because it may not exist yet in the menu.
    auto running = [&]() -> MoveController* {
        MainCharacter* a = ape();
        MoveController* mc = a ? a->moveController() : nullptr;
        return _logic->isGameRunning() && mc && !mc->isPlayerStopped() ? mc : nullptr;
    };
    // Through the menu until the ape runs.
    for (long f = 0; f < MENU_FRAMES * 2; ++f) {
        frame();
        MoveController* mc = running();
        // Running on a platform is awaited, for at most 1200 frames, so that the change of area
        // does not start in mid-air.
        if (mc && mc->getMoveState() == PlayerStates::Run && mc->isTouchingPlatform()) {
            break;
        }
    }
    MainCharacter* a = ape();
    if (!running() || !a) {
        r.how = "the run does not start";
        return r;
    }
    const eArea area = _setup.area;
    _ride = rideFor(*_logic, area, _setup.category);
    if (area == eArea::UNDERWATER && !a->profiles().find(CharacterProfileId::Water)) {
        r.skipped = "swimming is not in this build";
        return r;
    }
    // Tested before mounting, so that a ride this build lacks is reported as skipped and not as a
    // failure to mount.
    if (_ride != MRId::NOT_ASSIGNED && !a->profiles().find(profileFor(_ride))) {
        r.skipped = std::string("the ") + rideName(_ride) + " ride is not in this build";
        return r;
    }
    if (area != _logic->currentAreaType) {
        _logic->switchArea(area);
        // Let the move into the area play out: the drop into the cave, the dive into the
        // water, the throw up into the treetop.
        bool sawPalms = false;
        for (int settle = 0; settle < SETTLE_FRAMES && _logic->currentAreaType == area; ++settle) {
            frame();
            // Remembered over the frames, because the palms may have left the active list by the
            // time the ape has settled.
            sawPalms = sawPalms || treetopHasPalms(*_game);
            MoveController* mc = running();
            if (_logic->IsOnGameOver() || !mc) {
                r.how = std::string("died moving into the ") + areaLabel(area);
                return r;
            }
            const PlayerStates st = mc->getMoveState();
            // Just after the switch the ape may still be running on the old ground, so the first
            // 21 frames cannot end the wait. Swimming counts as settled without a platform.
            if (settle > 20 && (st == PlayerStates::Swim ||
                                (st == PlayerStates::Run && mc->isTouchingPlatform()))) {
                break;
            }
        }
        // Comes before the area test: without palms the ape may drop out of the treetop, and that
        // is a skip, not a failure.
        if (area == eArea::TREE_TOP && !sawPalms) {
            r.skipped = "the treetop's palms are not in this build";
            return r;
        }
        if (_logic->currentAreaType != area) {
            r.how = std::string("left the ") + areaLabel(area) + " while moving into it";
            return r;
        }
    }
    // The snake waits on its start canopy, as the scene manager places it: the rope line
    // starts at the ape, who is put on it when he touches the ground on the snake.
    if (_ride == MRId::ANIMAL_BEACH) {
        auto* canopy = _game->find<CanopyManager>();
        const Area* beach = _logic->getArea(eArea::BEACH);
        if (canopy && beach) {
            // The canopy goes one unit behind the ape, at the floor's offset plus the first value
            // of the height range: ape at x 50, offset 10 and height 2 give (49, 12).
            const engine::Vec2 at = a->getPosition();
            canopy->showStartCanopy(
                {at.x - 1.0f, _logic->currentYoffset + beach->animalHeightRange[0], 0.0f});
        }
    }
    if (_ride != MRId::NOT_ASSIGNED && !a->pickAnimal(_ride)) {
        r.how = std::string("cannot mount the ") + rideName(_ride);
        return r;
    }
    // The world is laid out by hand from here: the rest scene already there, the piece,
    // another rest scene.
    scenes->disableUpdate();
    MRScene* piece = nullptr;
    for (const auto& [k, list] : scenes->scenesDict()) {
        for (MRScene* s : list) {
            if (s->templateKey == _setup.key) {
                piece = s;
            }
        }
    }
    if (!piece) {
        r.how = "not in the scene library";
        return r;
    }
    // Where the laid-out world of this area ends (the last area's scenes still on screen
    // lie on another floor).
    float cursor = a->getPosition().x;
    for (const MRScene* s : scenes->activeSceneList()) {
        if (s->area == area) {
            // A scene ends at its position plus its width: position 100, minX -5 and maxX 35 give
            // 140. Starting from the ape's x keeps the piece from being laid behind him.
            cursor = std::max(cursor, s->gameObject().position().x - s->minX + s->maxX);
        }
    }
    _pieceStart = cursor;
    // The same cursor gives the start before this call and the end after it, so addScene() has to
    // move it past the piece.
    if (!scenes->addScene(*piece, cursor, true)) {
        r.how = "cannot be laid out";
        return r;
    }
    _pieceEnd = cursor;
    // Ground after the piece is needed because play() counts a pass only beyond _pieceEnd.
    scenes->addRestScenesWithPos(cursor, false);
    return r;
}

PieceTrial::Result PieceTrial::play() {
    Result r;
    MainCharacter* a = ape();
    const eArea area = _setup.area;
    const float speed = _setup.speed;
    const float length = _pieceEnd - _pieceStart;
    // Counted from _frames since setUp() has already used some. With 90 units to the end at speed
    // 10 the trial gets (90 + 10) / 10 * 150 + 600 = 2100 frames; speed must be above 0 because it
    // divides.
    const long limit =
        _frames + static_cast<long>((_pieceEnd - a->getPosition().x + 10.0f) / speed * 150.0f) +
        600;
    auto where = [&] {
        char buf[64];
        // Measured from the start of the piece, so it is negative while the ape is still on the
        // ground before it.
        std::snprintf(buf, sizeof buf, " at %.1f of %.1f", a->getPosition().x - _pieceStart,
                      length);
        return std::string(buf);
    };
    bool sped = false;
    while (_frames < limit) {
        frame();
        if (onFrame) {
            onFrame(*this);
        }
        if (_logic->IsOnGameOver()) {
            r.how = std::string(deathName(a->deathType())) + where();
            return r;
        }
        MoveController* mc = a->moveController();
        if (!_logic->isGameRunning() || !mc || mc->isPlayerStopped()) {
            // The frame has been counted already, so a game that stays stopped still runs into the
            // limit.
            continue;
        }
        // The schedule's speed, held for the whole piece.
        mc->setDesiredVelocity(speed);
        if (!sped) {
            // Given once, so the ape starts at full speed; after that collisions and the
            // controller may change it, with only the desired speed renewed.
            mc->velocity().x = speed;
            sped = true;
        }
        // The piece is played in its area and, for a ride's piece, on the ride (the
        // turtle's ride ends by itself after its time).
        if (!_setup.mayLeaveArea) {
            if (_logic->currentAreaType != area) {
                r.how = std::string("fell out of the ") + areaLabel(area) + where();
                return r;
            }
            if (_ride != MRId::NOT_ASSIGNED && _ride != MRId::ANIMAL_TURTLE && !a->isOnAnimal()) {
                r.how = std::string("lost the ") + rideName(_ride) + where();
                return r;
            }
        }
        // One unit past the end is asked for, and by a living ape. It comes after the area and
        // ride tests, so a failure there wins on the same frame.
        if (a->isAlive() && mc->position().x > _pieceEnd + 1.0f) {
            r.passed = true;
            return r;
        }
    }
    r.how = "did not reach the end in time";
    return r;
}

}  // namespace mr
