// The playability check of the content validator: the autoplay bot against each scene
// piece on its own, in a headless game built from the content under test.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/PieceTrial.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/world/ContentValidator.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

// Boots one game only to list the scene library, then gives each piece fresh trials of its own. An
// empty `only` means the whole library; otherwise just the named template keys are played.
// Problems are collected in the report, and only a failed boot or an absent scene manager ends the
// check early.
ContentValidator::PlayabilityReport ContentValidator::checkPlayability(
    const std::filesystem::path& contentDir, const std::vector<std::string>& only) {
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
    std::vector<std::string> found;
    for (const auto& [key, list] : scenes->scenesDict()) {
        const eArea area = static_cast<eArea>(std::get<0>(key));
        const int difficulty = std::get<1>(key);
        const int category = std::get<2>(key);
        for (const MRScene* s : list) {
            if (!only.empty() &&
                std::find(only.begin(), only.end(), s->templateKey) == only.end()) {
                continue;
            }
            // Noted before the trials, so a piece that is skipped still counts as found in the
            // name check at the end.
            found.push_back(s->templateKey);
            bool skipped = false;
            // The two ends of the speed range: the slowest speed the piece's difficulty is met at
            // and the top speed. Failing the first does not stop the second, so one piece can add
            // two failures.
            for (float speed : {slowestSpeedFor(difficulty), ConstantsMR::MAX_VELOCITY}) {
                PieceTrial::Setup setup;
                setup.contentDir = contentDir;
                setup.key = s->templateKey;
                setup.area = area;
                setup.category = category;
                setup.speed = speed;
                PieceTrial trial(setup);
                const PieceTrial::Result a = trial.run();
                // A skip at one speed drops the piece altogether, so the other speed is not tried.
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
            // Checked means played to a result, passed or failed: a piece that failed at both
            // speeds adds one here and two lines to the failures.
            ++(skipped ? report.piecesSkipped : report.piecesChecked);
            if (!skipped) {
                // Only describes how the piece was played; without a ride the area decides between
                // swimming and foot.
                const MRId ride = PieceTrial::rideFor(*game.find<GameLogic>(), area, category);
                const char* how = ride != MRId::NOT_ASSIGNED  ? PieceTrial::rideName(ride)
                                  : area == eArea::UNDERWATER ? "swimming"
                                                              : "foot";
                report.played.push_back("scenes/" + s->templateKey + ".json on " + how);
            }
        }
    }
    // A piece asked for by name that the library does not hold is not a pass.
    for (const std::string& name : only) {
        if (std::find(found.begin(), found.end(), name) == found.end()) {
            report.failures.push_back("scenes/" + name + ".json: no such piece in the library");
        }
    }
    return report;
}

}  // namespace mr
