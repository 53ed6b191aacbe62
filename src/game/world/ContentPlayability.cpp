// The playability check of the content validator: the autoplay bot against each scene
// piece on its own, in a headless game built from the content under test.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRObject.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/ContentValidator.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

constexpr long MENU_FRAMES = 600;

struct Attempt {
    bool passed = false;
    std::string how;      // why it failed
    std::string skipped;  // why it could not be played in this build
};

MainCharacter* apeOf(const GameLogic& logic) {
    engine::SceneObject* o = logic.mainCharacterObject();
    return o ? o->getComponent<MainCharacter>() : nullptr;
}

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

const char* areaLabel(eArea area) {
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

// The ride a scene category of an area is played on (NOT_ASSIGNED: on foot or swimming).
MRId rideFor(const GameLogic& logic, eArea area, int category) {
    if (category == SceneManager::ORDINARY_CATEGORY || category == SceneManager::TREETOP_CATEGORY) {
        return MRId::NOT_ASSIGNED;
    }
    const Area* a = logic.getArea(area);
    return a && a->animalCategory == category ? a->animal : MRId::NOT_ASSIGNED;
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

const char* rideName(MRId ride) {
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

// Whether the world has palms to land on (the treetop's own world).
bool treetopHasPalms(Game& game) {
    const auto* spawner = game.find<SpawnManager>();
    if (!spawner) {
        return false;
    }
    for (const MRObject* o : spawner->activeList()) {
        if (o->mrId == MRId::PALM_TREE) {
            return true;
        }
    }
    return false;
}

// One piece at one speed, in a fresh game: the run starts in the starting area, moves to
// the piece's area through the run loop's own switch, mounts the piece's ride, and the
// piece is laid out after the rest scene there, another rest scene after it.
Attempt tryPiece(const std::filesystem::path& contentDir, const std::string& key, eArea area,
                 int category, float speed) {
    Attempt a;
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.seed = 1;
    options.contentDir = contentDir;
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    if (std::string problem = game.boot(); !problem.empty()) {
        a.how = "the game does not start: " + problem;
        return a;
    }
    auto* logic = game.find<GameLogic>();
    auto* scenes = game.find<SceneManager>();
    if (!logic || !scenes) {
        a.how = "no run loop or scene manager on the main scene";
        return a;
    }
    if (auto* profile = game.find<ProfileManager>()) {
        profile->setData(ProfileData::tutorialEnabled, 1);
    }
    AutoPlayer bot(game, platform.gestures());
    // A power dash clears the world ahead of the camera, and this world is laid out by
    // hand once: the piece must be passable without one, so the bar is kept empty.
    auto* powerups = game.find<PowerupManager>();
    auto frame = [&] {
        if (powerups) {
            powerups->setPowerDashValue(0.0f);
        }
        bot.step();
        game.frame();
    };
    auto running = [&]() -> MoveController* {
        MainCharacter* ape = apeOf(*logic);
        MoveController* mc = ape ? ape->moveController() : nullptr;
        if (!logic->isGameRunning() || !mc || mc->isPlayerStopped()) {
            return nullptr;
        }
        return mc;
    };
    // Through the menu until the ape runs.
    long f = 0;
    for (; f < MENU_FRAMES * 2; ++f) {
        frame();
        MoveController* mc = running();
        if (mc && mc->getMoveState() == PlayerStates::Run && mc->isTouchingPlatform()) {
            break;
        }
    }
    MainCharacter* ape = apeOf(*logic);
    if (!running() || !ape) {
        a.how = "the run does not start";
        return a;
    }
    const MRId ride = rideFor(*logic, area, category);
    if (area == eArea::UNDERWATER && !ape->profiles().find(CharacterProfileId::Water)) {
        a.skipped = "swimming is not in this build";
        return a;
    }
    if (ride != MRId::NOT_ASSIGNED && !ape->profiles().find(profileFor(ride))) {
        a.skipped = std::string("the ") + rideName(ride) + " ride is not in this build";
        return a;
    }
    if (ride == MRId::ANIMAL_BEACH && game.hasStandIn("Canopy")) {
        a.skipped = "the snake's rope line is not in this build";
        return a;
    }
    bool sawPalms = false;
    if (area != logic->currentAreaType) {
        logic->switchArea(area);
        // Let the move into the area play out: the drop into the cave, the dive into the
        // water, the throw up into the treetop.
        for (int settle = 0; settle < 240 && logic->currentAreaType == area; ++settle) {
            frame();
            sawPalms = sawPalms || treetopHasPalms(game);
            MoveController* mc = running();
            if (logic->IsOnGameOver() || !mc) {
                a.how = std::string("died moving into the ") + areaLabel(area);
                return a;
            }
            const PlayerStates st = mc->getMoveState();
            if (settle > 20 && (st == PlayerStates::Swim ||
                                (st == PlayerStates::Run && mc->isTouchingPlatform()))) {
                break;
            }
        }
        if (area == eArea::TREE_TOP && !sawPalms) {
            a.skipped = "the treetop's palms are not in this build";
            return a;
        }
        if (logic->currentAreaType != area) {
            a.how = std::string("left the ") + areaLabel(area) + " while moving into it";
            return a;
        }
    }
    if (ride != MRId::NOT_ASSIGNED && !ape->pickAnimal(ride)) {
        a.how = std::string("cannot mount the ") + rideName(ride);
        return a;
    }
    // The world is laid out by hand from here: the rest scene already there, the piece,
    // another rest scene.
    scenes->disableUpdate();
    MRScene* piece = nullptr;
    for (const auto& [k, list] : scenes->scenesDict()) {
        for (MRScene* s : list) {
            if (s->templateKey == key) {
                piece = s;
            }
        }
    }
    if (!piece) {
        a.how = "not in the scene library";
        return a;
    }
    // Where the laid-out world of this area ends (the last area's scenes still on screen
    // lie on another floor).
    float cursor = ape->getPosition().x;
    for (const MRScene* s : scenes->activeSceneList()) {
        if (s->area == area) {
            cursor = std::max(cursor, s->gameObject().position().x - s->minX + s->maxX);
        }
    }
    const float pieceStart = cursor;
    if (!scenes->addScene(*piece, cursor, true)) {
        a.how = "cannot be laid out";
        return a;
    }
    const float pieceEnd = cursor;
    scenes->addRestScenesWithPos(cursor, false);

    const float length = pieceEnd - pieceStart;
    const float startX = ape->getPosition().x;
    const long limit =
        f + static_cast<long>((pieceEnd - startX + 10.0f) / speed * 60.0f * 2.5f) + 600;
    auto where = [&] {
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %.1f of %.1f", ape->getPosition().x - pieceStart,
                      length);
        return std::string(buf);
    };
    bool sped = false;
    for (; f < limit; ++f) {
        frame();
        if (logic->IsOnGameOver()) {
            a.how = std::string(deathName(ape->deathType())) + where();
            return a;
        }
        MoveController* mc = running();
        if (!mc) {
            continue;
        }
        // The schedule's speed, held for the whole piece.
        mc->setDesiredVelocity(speed);
        if (!sped) {
            mc->velocity().x = speed;
            sped = true;
        }
        // The piece is played in its area and, for a ride's piece, on the ride (the
        // turtle's ride ends by itself after its time).
        if (logic->currentAreaType != area) {
            a.how = std::string("fell out of the ") + areaLabel(area) + where();
            return a;
        }
        if (ride != MRId::NOT_ASSIGNED && ride != MRId::ANIMAL_TURTLE && !ape->isOnAnimal()) {
            a.how = std::string("lost the ") + rideName(ride) + where();
            return a;
        }
        if (ape->isAlive() && mc->position().x > pieceEnd + 1.0f) {
            a.passed = true;
            return a;
        }
    }
    a.how = "did not reach the end in time";
    return a;
}

}  // namespace

ContentValidator::PlayabilityReport ContentValidator::checkPlayability(
    const std::filesystem::path& contentDir) {
    PlayabilityReport report;
    // The library as the game loads it.
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.contentDir = contentDir;
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    if (std::string problem = game.boot(); !problem.empty()) {
        report.failures.push_back("the game does not start: " + problem);
        return report;
    }
    const auto* scenes = game.find<SceneManager>();
    if (!scenes) {
        report.failures.push_back("no scene manager on the main scene");
        return report;
    }
    // A piece that does not even build cannot be played.
    for (const std::string& why : scenes->leftOut()) {
        report.failures.push_back("left out of the library: " + why);
    }
    for (const auto& [key, list] : scenes->scenesDict()) {
        const eArea area = static_cast<eArea>(std::get<0>(key));
        const int difficulty = std::get<1>(key);
        const int category = std::get<2>(key);
        for (const MRScene* s : list) {
            bool skipped = false;
            for (float speed : {slowestSpeedFor(difficulty), ConstantsMR::MAX_VELOCITY}) {
                const Attempt a = tryPiece(contentDir, s->templateKey, area, category, speed);
                if (!a.skipped.empty()) {
                    report.skipped.push_back("scenes/" + s->templateKey + ".json: " + a.skipped);
                    skipped = true;
                    break;
                }
                if (!a.passed) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, " at speed %.2f: ", static_cast<double>(speed));
                    report.failures.push_back("scenes/" + s->templateKey + ".json" + buf + a.how);
                }
            }
            ++(skipped ? report.piecesSkipped : report.piecesChecked);
            if (!skipped) {
                const MRId ride = rideFor(*game.find<GameLogic>(), area, category);
                const char* how = ride != MRId::NOT_ASSIGNED  ? rideName(ride)
                                  : area == eArea::UNDERWATER ? "swimming"
                                                              : "foot";
                report.played.push_back("scenes/" + s->templateKey + ".json on " + how);
            }
        }
    }
    return report;
}

}  // namespace mr
