#include "game/core/Game.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTextComponents.h"
#include "game/services/RenderedSounds.h"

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

Game::Game(engine::Platform& platform, GameOptions options, GameAssembly assembly)
    : platform_(&platform),
      options_(std::move(options)),
      assembly_(assembly),
      rng_(options_.seed),
      glyphs_(platform.renderer()),
      engine_(platform) {
    renderSoundsAtBoot_ = !platform.isHeadless();
    log_.setEchoToStderr(options_.echoLog);
    if (!options_.dataDir.empty()) {
        // Nothing is read or saved unless the folder is ours alone and takes files: a
        // session whose saves would all fail, or race another copy's, does not start.
        dataDirProblem_ = dataDirectory_.open(options_.dataDir);
        if (dataDirProblem_.empty()) {  // else boot() fails with it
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
    // A touch over an interface control never becomes a gesture of the game.
    engine_.input().setOverUIQuery(
        [this](engine::Vec2 pixel) { return uiRoot_.isOverControl(pixel); });
    engine::registerRenderComponents(factory_, renderSystem_, rng_);
    engine::registerAnimComponents(factory_, animations_);
    engine::ui::registerUiComponents(factory_, renderSystem_, uiRoot_);
    engine::ui::registerUiTextComponents(factory_, renderSystem_, uiRoot_, glyphs_, localization_);
    if (assembly_.registerComponents) {
        assembly_.registerComponents(*this);
    }
}

Game::~Game() {
    uiFrame_.reset();
    engine_.scene().clear();
}

void Game::logMissingInstance(const char* mangledName) const {
    log_.line("Singleton not on scene " + shortTypeName(mangledName));
}

std::string Game::loadArt(const std::function<void(float)>& progress) {
    const std::filesystem::path art = options_.contentDir / "art";
    if (std::filesystem::is_directory(art)) {
        // Art is authored at 100 pixels per unit; rasterise at the screen's scale so
        // sprites stay sharp on large windows.
        const float scale = std::max(1.0f, static_cast<float>(platform_->screenHeight()) / 720.0f);
        if (std::string problem =
                engine::loadArtDirectory(art, platform_->renderer(), atlas_, scale, progress);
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

void Game::setLanguage(const std::string& nameOrLocale) {
    localization_.setLanguage(nameOrLocale);
    const std::string& font = localization_.font();
    glyphs_.setDefaultFont(font.empty() ? kInterfaceFont : font);
}

std::string Game::loadTexts() {
    const std::filesystem::path folder = options_.contentDir / "localization";
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        if (std::string problem = localization_.load(folder, log_); !problem.empty()) {
            return problem;
        }
    }
    localization_.setLanguage(interfaceOptions_.language.empty()
                                  ? engine::ui::Localization::desktopLocale()
                                  : interfaceOptions_.language);
    // The table's font for every label that names none.
    glyphs_.setFontFolders(options_.contentDir, engine::ui::GlyphCache::systemFontFolders(), &log_);
    const std::string& font = localization_.font();
    glyphs_.setDefaultFont(font.empty() ? kInterfaceFont : font);
    return {};
}

std::string Game::loadSounds(const std::function<void(float)>& progress) {
    const std::filesystem::path folder = options_.contentDir / "sounds";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return {};
    }
    if (!renderSoundsAtBoot_) {
        return {};
    }
    // Rendered once for the process; the sound wiring hands the same samples to the device.
    const std::shared_ptr<const RenderedSounds> rendered = renderedSounds(folder, progress);
    return rendered->error;
}

std::string Game::boot(const BootProgress& progress) {
    if (!dataDirProblem_.empty()) {
        return dataDirProblem_;
    }
    // The shares of the whole: rasterising the art and rendering the sounds take most of it.
    constexpr float kArt = 0.45f;
    constexpr float kTexts = 0.5f;
    constexpr float kSounds = 0.85f;
    auto report = [&progress](std::string_view step, float from, float to) {
        return [&progress, step, from, to](float share) {
            if (progress) {
                progress(step, from + (to - from) * std::clamp(share, 0.0f, 1.0f));
            }
        };
    };
    if (std::string problem = loadArt(report("art", 0.0f, kArt)); !problem.empty()) {
        return problem;
    }
    if (std::string problem = loadTexts(); !problem.empty()) {
        return problem;
    }
    report("texts", kArt, kTexts)(1.0f);
    if (std::string problem = loadSounds(report("sounds", kTexts, kSounds)); !problem.empty()) {
        return problem;
    }
    report("sounds", kTexts, kSounds)(1.0f);
    // The interface's root object, and its step: after input is polled and before the
    // run loop hands the touches to the game's gestures (the run loop subscribes later).
    if (!uiRoot_.rootObject()) {
        uiRoot_.setRootObject(&scene().createObject("Interface"));
    }
    uiFrame_ = engine_.onFrame.subscribe(
        [this] { uiRoot_.update(engine_.input(), engine_.clock().unscaledDeltaTime()); });
    // Objects are built inactive and activated together, so every manager exists
    // before any of them is enabled.
    engine::BuiltObjects built;
    if (std::string problem = engine::buildSceneFile(options_.contentDir / "main_scene.json",
                                                     scene(), factory_, built);
        !problem.empty()) {
        return problem;
    }
    if (assembly_.wireParts) {
        assembly_.wireParts(*this);
    }
    report("scene", kSounds, 1.0f)(0.5f);
    built.activate();
    report("scene", kSounds, 1.0f)(1.0f);
    return startRefusal_;
}

}  // namespace mr
