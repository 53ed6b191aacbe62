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
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/world/ContentValidator.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

namespace {

constexpr long MENU_FRAMES = 600;

struct Attempt {
    bool passed = false;
    std::string how;  // why it failed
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

// One piece at one speed, in a fresh game.
Attempt tryPiece(const std::filesystem::path& contentDir, const std::string& key, eArea area,
                 float speed) {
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
    game.frame();
    if (area != logic->currentAreaType) {
        logic->switchArea(area);
        game.frame();
    }
    // The world is laid out by hand: the rest scene already there, the piece, another rest.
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
    // Where the laid-out world ends.
    float cursor = scenes->lastSceneX;
    for (const MRScene* s : scenes->activeSceneList()) {
        cursor = std::max(cursor, s->gameObject().position().x - s->minX + s->maxX);
    }
    const float pieceStart = cursor;
    if (!scenes->addScene(*piece, cursor, true)) {
        a.how = "cannot be laid out";
        return a;
    }
    const float pieceEnd = cursor;
    scenes->addRestScenesWithPos(cursor, false);

    AutoPlayer bot(game, platform.gestures());
    // A power dash clears the world ahead of the camera, and this world is laid out by
    // hand once: the piece must be passable without one, so the bar is kept empty.
    auto* powerups = game.find<PowerupManager>();
    const float length = pieceEnd - pieceStart;
    const long limit = MENU_FRAMES + static_cast<long>((pieceEnd + 10.0f) / speed * 60.0f * 2.0f);
    bool sped = false;
    for (long f = 0; f < limit; ++f) {
        if (powerups) {
            powerups->setPowerDashValue(0.0f);
        }
        bot.step();
        game.frame();
        if (logic->IsOnGameOver()) {
            const MainCharacter* ape = apeOf(*logic);
            const float x = ape ? ape->getPosition().x : 0.0f;
            char where[64];
            std::snprintf(where, sizeof where, " at %.1f of %.1f", x - pieceStart, length);
            a.how = std::string(ape ? deathName(ape->deathType()) : "died") + where;
            return a;
        }
        if (!logic->isGameRunning()) {
            continue;
        }
        MainCharacter* ape = apeOf(*logic);
        MoveController* mc = ape ? ape->moveController() : nullptr;
        if (!mc) {
            continue;
        }
        // The schedule's speed, held for the whole piece.
        mc->setDesiredVelocity(speed);
        if (!sped) {
            mc->velocity().x = speed;
            sped = true;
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
        for (const MRScene* s : list) {
            // Ride categories are played on the animal; the bot checks pieces on foot.
            if ((area != eArea::JUNGLE && area != eArea::BEACH) ||
                std::get<2>(key) != SceneManager::ORDINARY_CATEGORY) {
                ++report.piecesSkipped;
                continue;
            }
            ++report.piecesChecked;
            for (float speed : {slowestSpeedFor(difficulty), ConstantsMR::MAX_VELOCITY}) {
                const Attempt a = tryPiece(contentDir, s->templateKey, area, speed);
                if (!a.passed) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, " at speed %.2f: ", static_cast<double>(speed));
                    report.failures.push_back("scenes/" + s->templateKey + ".json" + buf + a.how);
                }
            }
        }
    }
    return report;
}

}  // namespace mr
