#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/SceneObject.h"

namespace mr {

class Game;

// Registers `name` for content: the factory adds a component of type T built from the
// game, then lets it read its fields through `T::readFields(FieldReader&)`.
template <typename T>
void addComponentType(engine::ComponentFactory& factory, Game& game, const char* name) {
    factory.add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        T& component = object.addComponent<T>(game);
        engine::FieldReader fields(data);
        component.readFields(fields);
        return fields.error();
    });
}

}  // namespace mr
