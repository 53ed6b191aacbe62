#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Scene.h"

namespace mr::engine {

// The objects one load built, each inactive until activate() gives it the activity its
// data asks for.
class BuiltObjects {
  public:
    struct Entry {
        SceneObject* object = nullptr;
        bool active = true;    // as the data says
        bool topLevel = true;  // its parent was not built by this load
    };

    // Gives every object its activity: first those whose parent was built here (no
    // component wakes yet), then the top-level ones in the order they were built, so each
    // tree wakes as a whole when its top object does.
    void activate();
    // Destroys every top-level object built (and with it the rest, at the end of the frame
    // as Scene::destroy does) and forgets them; used after a problem.
    void destroy(Scene& scene);

    const std::vector<Entry>& entries() const { return entries_; }
    // The first object built under this name, or nullptr.
    SceneObject* find(const std::string& name) const;
    void add(SceneObject& object, bool active, bool topLevel) {
        entries_.push_back({&object, active, topLevel});
    }

  private:
    std::vector<Entry> entries_;
};

// A template (prefab): the data of an object tree, instantiated as often as needed.
//
//   {"name": "Bat", "tag": "Obstacle", "active": true, "position": [x, y(, z)],
//    "scale": [sx, sy], "rotation": deg,
//    "components": [{"type": "...", ...}], "children": [ <template>, ... ]}
//
// Instantiating builds the whole tree inactive, adds every component, and then activates
// the objects that are active in the data, so components see their siblings when they
// wake up. Any other key is a problem.
class Template {
  public:
    Template() = default;
    Template(std::string key, nlohmann::json data) : key_(std::move(key)), data_(std::move(data)) {}

    const std::string& key() const { return key_; }
    const nlohmann::json& data() const { return data_; }

    // Checks the structure (names, transforms, children); components are checked when
    // built. Empty when fine, else "JSON path: problem".
    std::string validate() const;

    // Builds one copy under `parent` (or at the root). On a problem the partly built tree
    // is destroyed, `error` says "JSON path: problem", and nullptr is returned.
    SceneObject* instantiate(Scene& scene, const ComponentFactory& factory, SceneObject* parent,
                             std::string& error) const;
    // The same, with the tree left inactive in `built` until built.activate() (on a
    // problem `built` is left as it was).
    SceneObject* build(Scene& scene, const ComponentFactory& factory, SceneObject* parent,
                       BuiltObjects& built, std::string& error) const;

  private:
    std::string key_;
    nlohmann::json data_;
};

// A scene: the objects a game starts with, in order.
//
//   {"objects": [ <object>, ... ]}
//
// Each object is written as a template is (children included) and may also name its
// "parent", an object listed before it. Every object is built inactive into `built`, to be
// activated with built.activate() once the game's parts are connected. Empty on success,
// else "JSON path: problem" (buildSceneFile: "file: JSON path: problem"); after a problem
// every object this call built is destroyed and `built` is left as it was.
std::string buildScene(const nlohmann::json& doc, Scene& scene, const ComponentFactory& factory,
                       BuiltObjects& built);
std::string buildSceneFile(const std::filesystem::path& file, Scene& scene,
                           const ComponentFactory& factory, BuiltObjects& built);

// Templates by key (for example "Others/Particle_LavaBubble"), loaded from a folder of
// JSON files: the key is the file's path below the folder without ".json".
class TemplateLibrary {
  public:
    // Loads every *.json below `folder`. Empty on success, else "file: JSON path: problem"
    // for the first bad file.
    std::string loadFolder(const std::filesystem::path& folder);
    void add(Template t) {
        std::string key = t.key();  // before t is moved from
        templates_[std::move(key)] = std::make_shared<const Template>(std::move(t));
    }

    const Template* find(const std::string& key) const;
    std::size_t size() const { return templates_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const Template>> templates_;
};

// Reads and parses a JSON file; empty on success, else the problem.
std::string readJsonFile(const std::filesystem::path& file, nlohmann::json& out);

}  // namespace mr::engine
