#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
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
#include "game/core/ConstantsMR.h"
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
};

// One running game: owns the engine (scene, clock, triggers, input), the log, the random
// generator, the settings store and the registry of single-instance managers. Two games
// never share state; a test builds a fresh one.
class Game {
  public:
    Game(engine::Platform& platform, GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the art and animations of content/, then content/main_scene.json, builds its
    // objects, and lets the scene start.
    // Empty on success; otherwise the problem (file, JSON path, what is wrong).
    std::string boot();
    // Rasterises content/art into the atlas and loads content/anim (boot does this first).
    // Empty on success, else the first problem.
    std::string loadArt();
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
    Globals& globals() { return globals_; }
    const Globals& globals() const { return globals_; }
    QualitySettings& quality() { return quality_; }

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
    mutable engine::Log log_;
    engine::DataDirectory dataDirectory_;  // held (locked) for the game's whole life
    std::string dataDirProblem_;           // why the data directory cannot be used
    engine::Rng rng_;
    engine::SettingsStore settings_;
    engine::ComponentFactory factory_;
    engine::Atlas atlas_;
    engine::AnimatorLibrary animations_;
    engine::RenderSystem renderSystem_;
    Globals globals_;
    QualitySettings quality_;
    std::unordered_map<std::type_index, void*> instances_;
    std::vector<std::shared_ptr<void>> services_;  // outlive the scene
    engine::Engine engine_;  // last: its scene's components are destroyed first
};

}  // namespace mr
