/*
 * Picks a builder by the "type" string of a component's JSON and returns that builder's message,
 * refusing malformed data or an unknown type before the object is touched.
 */
#include "engine/scene/ComponentFactory.h"

namespace mr::engine {

std::string ComponentFactory::build(SceneObject& object, const nlohmann::json& data) const {
    if (!data.is_object()) {
        return "a component must be an object";
    }
    auto type = data.find("type");
    if (type == data.end() || !type->is_string()) {
        return "\"type\" is missing or not a string";
    }
    auto it = builders_.find(type->get<std::string>());
    if (it == builders_.end()) {
        return "unknown component type \"" + type->get<std::string>() + "\"";
    }
    return it->second(object, data);
}

}  // namespace mr::engine
