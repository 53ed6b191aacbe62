/*
 * Fills a map of animation controllers from a folder of JSON files and lets scene content attach
 * animation components that refer to them by name. The map has to be filled before an "Animator"
 * entry is built, because the factory callback looks the name up at that moment and returns an
 * error text when it finds nothing. Controllers are held as shared pointers to const data, so
 * several objects can play one.
 */
#include "engine/anim/AnimatorLibrary.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimatedSprite.h"
#include "engine/anim/Animator.h"
#include "engine/core/FieldReader.h"
#include "engine/scene/ComponentFactory.h"

namespace mr::engine {

std::string AnimatorLibrary::loadDirectory(const std::filesystem::path& directory,
                                           const Atlas* atlas) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        return directory.string() + ": no such animation folder";
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no guaranteed order; sorting makes the first problem reported the
    // same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        AnimatorControllerLoad loaded = AnimatorController::load(path);
        if (!loaded.controller) {
            return loaded.error;
        }
        if (atlas != nullptr) {
            const std::string missing = loaded.controller->checkSprites(*atlas);
            if (!missing.empty()) {
                return path.filename().string() + ": " + missing;
            }
        }
        // Files stored before a later one fails stay registered, and a stem already present is
        // replaced.
        controllers_[path.stem().string()] = std::move(loaded.controller);
    }
    return {};
}

std::shared_ptr<const AnimatorController> AnimatorLibrary::find(const std::string& name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

void registerAnimComponents(ComponentFactory& factory, const AnimatorLibrary& library) {
    // The callback captures the library by reference, so the library must outlive every use of the
    // factory.
    factory.add("Animator", [&library](SceneObject& object, const nlohmann::json& data) {
        std::string name;
        FieldReader fields(data);
        fields.required("controller", name);
        if (!fields.ok()) {
            return fields.error();
        }
        auto controller = library.find(name);
        if (!controller) {
            return "controller: no animator controller \"" + name + "\"";
        }
        object.addComponent<Animator>(std::move(controller));
        return std::string();
    });
    factory.add("AnimatedSprite", [](SceneObject& object, const nlohmann::json&) {
        object.addComponent<AnimatedSprite>();
        return std::string();
    });
}

}  // namespace mr::engine
