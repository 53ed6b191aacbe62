#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"

namespace mr::engine {

// Builds components from data: `{"type": "Obstacle", ...}` finds the builder registered
// under "Obstacle", which adds the component and reads its own fields. A builder returns
// an empty string on success or says what is wrong with the data.
class ComponentFactory {
  public:
    using Builder = std::function<std::string(SceneObject& object, const nlohmann::json& data)>;

    void add(const std::string& type, Builder builder) { builders_[type] = std::move(builder); }
    bool has(const std::string& type) const { return builders_.count(type) != 0; }

    // Empty on success; otherwise the problem (unknown type, or the builder's message).
    std::string build(SceneObject& object, const nlohmann::json& data) const;

  private:
    std::map<std::string, Builder> builders_;
};

}  // namespace mr::engine
