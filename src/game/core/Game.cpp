#include "game/core/Game.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Template.h"
#include "game/assembly/GameComponents.h"
#include "game/assembly/GameWiring.h"

namespace mr {

namespace {

std::string shortTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Game::Game(engine::Platform& platform, GameOptions options)
    : platform_(&platform), options_(std::move(options)), rng_(options_.seed), engine_(platform) {
    log_.setEchoToStderr(options_.echoLog);
    if (!options_.dataDir.empty()) {
        // Nothing is read or saved unless the folder is ours alone and takes files: a
        // session whose saves would all fail, or race another copy's, does not start.
        dataDirProblem_ = dataDirectory_.open(options_.dataDir);
        if (!dataDirProblem_.empty()) {
            log_.line("Cannot use the data directory: " + dataDirProblem_);
        } else {
            if (options_.logToFile) {
                log_.openFile((options_.dataDir / "marimbo.log").string());
            }
            settings_ = engine::SettingsStore(options_.dataDir / "settings.txt", &log_);
            settings_.load();
            if (settings_.isFromNewerVersion()) {
                dataDirProblem_ = "the profile in " + options_.dataDir.string() +
                                  " was saved by a newer version of the game; this version "
                                  "cannot use it and leaves it as it is";
            }
        }
    }
    engine::registerRenderComponents(factory_, renderSystem_, rng_);
    engine::registerAnimComponents(factory_, animations_);
    registerGameComponents(factory_, *this);
}

Game::~Game() {
    engine_.scene().clear();
}

void Game::logMissingInstance(const char* mangledName) const {
    log_.line("Singleton not on scene " + shortTypeName(mangledName));
}

std::string Game::loadArt() {
    const std::filesystem::path art = options_.contentDir / "art";
    if (std::filesystem::is_directory(art)) {
        // Art is authored at 100 pixels per unit; rasterise at the screen's scale so
        // sprites stay sharp on large windows.
        const float scale = std::max(1.0f, static_cast<float>(platform_->screenHeight()) / 720.0f);
        if (std::string problem =
                engine::loadArtDirectory(art, platform_->renderer(), atlas_, scale);
            !problem.empty()) {
            return problem;
        }
        renderSystem_.setAtlas(&atlas_);
    }
    const std::filesystem::path anim = options_.contentDir / "anim";
    if (std::filesystem::is_directory(anim)) {
        return animations_.loadDirectory(anim, &atlas_);
    }
    return {};
}

std::string Game::boot() {
    if (!dataDirProblem_.empty()) {
        return dataDirProblem_;
    }
    if (std::string problem = loadArt(); !problem.empty()) {
        return problem;
    }
    const std::filesystem::path file = options_.contentDir / "main_scene.json";
    nlohmann::json doc;
    if (std::string problem = engine::readJsonFile(file, doc); !problem.empty()) {
        return problem;
    }
    auto objects = doc.find("objects");
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        return file.string() + ": /objects: must be an array";
    }
    // Objects are built inactive and activated together, so every manager exists
    // before any of them is enabled.
    std::vector<std::pair<engine::SceneObject*, bool>> built;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const auto& o = (*objects)[i];
        const std::string where = file.string() + ": /objects/" + std::to_string(i);
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
            return where + "/name: must be a string";
        }
        engine::SceneObject* parent = nullptr;
        if (o.contains("parent")) {
            if (!o["parent"].is_string() || !(parent = scene().find(o["parent"]))) {
                return where + "/parent: must name an object defined before it";
            }
        }
        auto& obj = scene().createObject(o["name"].get<std::string>(), parent);
        obj.setActive(false);
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) {
                return where + "/tag: must be a string";
            }
            obj.setTag(o["tag"]);
        }
        if (o.contains("position")) {
            const auto& p = o["position"];
            if (!p.is_array() || p.size() < 2 || p.size() > 3 || !p[0].is_number() ||
                !p[1].is_number() || (p.size() == 3 && !p[2].is_number())) {
                return where + "/position: must be [x, y] or [x, y, z]";
            }
            obj.setLocalPosition(
                {p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f});
        }
        bool active = true;
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) {
                return where + "/active: must be true or false";
            }
            active = o["active"];
        }
        if (o.contains("components")) {
            const auto& comps = o["components"];
            if (!comps.is_array()) {
                return where + "/components: must be an array";
            }
            for (std::size_t c = 0; c < comps.size(); ++c) {
                std::string problem = factory_.build(obj, comps[c]);
                if (!problem.empty()) {
                    return where + "/components/" + std::to_string(c) + ": " + problem;
                }
            }
        }
        built.emplace_back(&obj, active);
    }
    wireGameParts(*this);
    for (auto& [obj, active] : built) {
        obj->setActive(active);
    }
    return {};
}

}  // namespace mr
