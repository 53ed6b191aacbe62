#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace mr::engine {

class ComponentFactory;

// Every animator controller of the content, by file stem ("ape" for content/anim/ape.json).
class AnimatorLibrary {
  public:
    // Loads every *.json of `directory`; when `atlas` is given, also checks that every frame
    // names one of its sprites. Empty on success, else the first problem.
    std::string loadDirectory(const std::filesystem::path& directory, const Atlas* atlas);
    void add(const std::string& name, std::shared_ptr<const AnimatorController> controller) {
        controllers_[name] = std::move(controller);
    }
    std::shared_ptr<const AnimatorController> find(const std::string& name) const;
    std::size_t size() const { return controllers_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

// Registers "Animator" ({"controller": "ape"}) and "AnimatedSprite" ({}) for content.
void registerAnimComponents(ComponentFactory& factory, const AnimatorLibrary& library);

}  // namespace mr::engine
