#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/platform/Platform.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"
#include "game/core/ConstantsMR.h"
#include "game/core/GameAssembly.h"
#include "game/core/Globals.h"

namespace mr {

template <typename T>
class Singleton;

struct GameOptions {
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;     // empty: the settings store lives in memory only
    std::filesystem::path contentDir;  // where main_scene.json and the rest of content live
    bool logToFile = true;
    bool echoLog = true;
    bool analyticsFile = false;  // append every analytics report to <dataDir>/analytics.jsonl
};

// Whose game this is (set before boot): empty for the machine's default profile (its files
// in the data directory itself), else a valid profile name whose files are in the data
// directory (the profile's folder) while machineDataDir holds what the machine's profiles
// share (the cloud folder and its configuration). machineDataDir empty: the data directory.
struct ProfileOptions {
    std::string profileName;
    std::filesystem::path machineDataDir;
    // Starts the game again as another profile (empty: the default one); set by the
    // executable where it can (a window session), empty elsewhere.
    std::function<void(const std::string& profileName)> switchProfile;
};

// What the player chose for the interface on the command line (set before boot).
struct InterfaceOptions {
    std::string language;  // the texts' language; empty: the desktop locale's
    bool showFps = false;  // the frame-rate readout, whatever the scene says
    // Comfort switches: no camera shake, no blinking or flashing of the screen.
    bool reducedShake = false;
    bool reducedFlashing = false;
};

// One running game: owns the engine (scene, clock, triggers, input), the log, the random
// generator, the settings store and the registry of single-instance managers. Two games
// never share state; a test builds a fresh one.
class Game {
  public:
    // `assembly` registers the component types and wires the parts (see GameAssembly).
    Game(engine::Platform& platform, GameOptions options, GameAssembly assembly = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the art and animations of content/, then builds the objects of
    // content/main_scene.json inactive (engine::buildSceneFile, the loader templates use
    // too), wires the parts (the assembly's wireParts), and activates the objects.
    // Empty on success; otherwise the problem (file, JSON path, what is wrong).
    //
    // `progress` (optional) hears each step of the work and the share of the whole done,
    // 0..1, as the loading screen shows it: "art" (rasterised), "texts", "sounds"
    // (rendered), "scene" (built and wired), then 1.
    using BootProgress = std::function<void(std::string_view step, float done)>;
    std::string boot(const BootProgress& progress = {});
    // Rasterises content/art into the atlas and loads content/anim (boot does this first).
    // Empty on success, else the first problem.
    std::string loadArt(const std::function<void(float)>& progress = {});
    // Renders the sounds of content/sounds for the process (boot does this after the texts,
    // so the loading bar follows it; the sound wiring hands the samples to the device).
    std::string loadSounds(const std::function<void(float)>& progress = {});
    // Whether boot renders the sounds: by default where they can be heard (not headless);
    // a headless session that wants the signal (a recording) switches it on before boot.
    void setRenderSoundsAtBoot(bool value) { renderSoundsAtBoot_ = value; }
    bool rendersSoundsAtBoot() const { return renderSoundsAtBoot_; }
    // Loads content/localization (when there) and picks the language (boot does this).
    std::string loadTexts();
    // Switches the shown texts (and their font) to another language's table.
    void setLanguage(const std::string& nameOrLocale);
    // A part that finds, while the scene is built and woken, that the game cannot be
    // played (content it cannot do without is unusable) says why here; boot() then fails
    // with the first reason instead of starting a game that would break mid-run.
    void refuseStart(std::string problem) {
        if (startRefusal_.empty()) {
            startRefusal_ = std::move(problem);
        }
    }
    // Runs one frame; false when the platform asked to quit.
    bool frame() { return engine_.frame(); }

    engine::Engine& engine() { return engine_; }
    engine::Platform& platform() { return *platform_; }
    engine::Scene& scene() { return engine_.scene(); }
    engine::Clock& clock() { return engine_.clock(); }
    const engine::Clock& clock() const { return engine_.clock(); }
    engine::Input& input() { return engine_.input(); }
    engine::Log& log() const { return log_; }
    engine::Rng& rng() { return rng_; }
    engine::SettingsStore& settings() { return settings_; }
    engine::ComponentFactory& factory() { return factory_; }
    engine::RenderSystem& renderSystem() { return renderSystem_; }
    const engine::Atlas& atlas() const { return atlas_; }
    const engine::AnimatorLibrary& animations() const { return animations_; }
    const GameOptions& options() const { return options_; }
    ProfileOptions& profileOptions() { return profileOptions_; }
    const ProfileOptions& profileOptions() const { return profileOptions_; }
    InterfaceOptions& interfaceOptions() { return interfaceOptions_; }
    const InterfaceOptions& interfaceOptions() const { return interfaceOptions_; }
    Globals& globals() { return globals_; }
    const Globals& globals() const { return globals_; }
    QualitySettings& quality() { return quality_; }
    // The interface: its root (widgets, touches, the interface camera) and the tables of
    // shown texts, loaded from content/localization at boot.
    engine::ui::UiRoot& uiRoot() { return uiRoot_; }
    const engine::ui::UiRoot& uiRoot() const { return uiRoot_; }
    engine::ui::Localization& localization() { return localization_; }
    const engine::ui::Localization& localization() const { return localization_; }
    engine::ui::GlyphCache& glyphCache() { return glyphs_; }
    // The interface font when the text table names none.
    static constexpr const char* kInterfaceFont = "fonts/Quicksand-Bold.ttf";
    // The scene object every interface object hangs under (made at boot).
    engine::SceneObject* interfaceObject() const { return uiRoot_.rootObject(); }

    // Single-instance managers (see Singleton) and interfaces registered by their
    // implementers. A manager is stored as its Singleton base, which exists before and
    // after the manager itself, and cast down only when looked up.
    template <typename T>
    T* instance() const {
        T* found = find<T>();
        if (!found) {
            logMissingInstance(typeid(T).name());
        }
        return found;
    }
    // Like instance(), without the log line: for parts that may not be in this build.
    template <typename T>
    T* find() const {
        auto it = instances_.find(std::type_index(typeid(T)));
        if (it == instances_.end()) {
            return nullptr;
        }
        if constexpr (requires { typename T::SingletonBase; }) {
            return static_cast<T*>(static_cast<typename T::SingletonBase*>(it->second));
        } else {
            return static_cast<T*>(it->second);
        }
    }
    template <typename T>
    bool hasInstance() const {
        return instances_.count(std::type_index(typeid(T))) != 0;
    }
    // Interfaces: an implementer registers itself as T (the pointer converts to T*).
    template <typename T>
    void registerInstance(T* object) {
        instances_[std::type_index(typeid(T))] = static_cast<void*>(object);
    }
    template <typename T>
    void unregisterInstance(T* object) {
        erase(std::type_index(typeid(T)), static_cast<void*>(object));
    }
    // Platform services that are not scene components (game services, ads, ...): the game
    // owns the implementation and registers it under its interface.
    template <typename Interface, typename Impl>
    Impl& addService(std::unique_ptr<Impl> service) {
        Impl& ref = *service;
        registerInstance<Interface>(static_cast<Interface*>(&ref));
        services_.push_back(std::shared_ptr<void>(std::move(service)));
        return ref;
    }

    // Parts not built yet whose links a stand-in binds ("Sound", "HUD", ...), each named
    // once, in the order the assembly put them in. Every stand-in says so in the log once,
    // when it is put in (a part may have several, one per side of the game it serves).
    void addStandIn(std::string part, const std::string& logLine) {
        log_.line(logLine);
        if (!hasStandIn(part)) {
            standIns_.push_back(std::move(part));
        }
    }
    const std::vector<std::string>& standIns() const { return standIns_; }
    bool hasStandIn(std::string_view part) const {
        return std::find(standIns_.begin(), standIns_.end(), part) != standIns_.end();
    }

    // Managers: Singleton<T> registers its own base subobject.
    template <typename T>
    void registerManager(Singleton<T>* base) {
        instances_[std::type_index(typeid(T))] = static_cast<void*>(base);
    }
    template <typename T>
    void unregisterManager(Singleton<T>* base) {
        erase(std::type_index(typeid(T)), static_cast<void*>(base));
    }

  private:
    void logMissingInstance(const char* mangledName) const;
    void erase(std::type_index type, void* object) {
        auto it = instances_.find(type);
        if (it != instances_.end() && it->second == object) {
            instances_.erase(it);
        }
    }

    engine::Platform* platform_;
    GameOptions options_;
    InterfaceOptions interfaceOptions_;
    ProfileOptions profileOptions_;
    GameAssembly assembly_;
    mutable engine::Log log_;
    engine::DataDirectory dataDirectory_;  // held (locked) for the game's whole life
    std::string dataDirProblem_;           // why the data directory cannot be used
    std::string startRefusal_;             // see refuseStart()
    engine::Rng rng_;
    engine::SettingsStore settings_;
    engine::ComponentFactory factory_;
    engine::Atlas atlas_;
    engine::AnimatorLibrary animations_;
    bool renderSoundsAtBoot_ = false;
    engine::RenderSystem renderSystem_;
    Globals globals_;
    QualitySettings quality_;
    std::unordered_map<std::type_index, void*> instances_;
    std::vector<std::shared_ptr<void>> services_;  // outlive the scene
    std::vector<std::string> standIns_;
    engine::ui::UiRoot uiRoot_;
    engine::ui::Localization localization_;
    engine::ui::GlyphCache glyphs_;
    engine::Engine engine_;  // last: its scene's components are destroyed first
    engine::Subscription uiFrame_;
};

}  // namespace mr
