#include "game/core/GameComponents.h"

#include "engine/core/FieldReader.h"
#include "game/core/Game.h"

namespace mr {

namespace {

// Adds a component of type T built from the game, then lets it read its fields
// through `T::readFields(FieldReader&)`.
template <typename T>
void addType(engine::ComponentFactory& factory, Game& game, const char* name) {
    factory.add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        T& component = object.addComponent<T>(game);
        engine::FieldReader fields(data);
        component.readFields(fields);
        return fields.error();
    });
}

}  // namespace

void registerGameComponents(engine::ComponentFactory& factory, Game& game) {
    (void)factory;
    (void)game;
    // Each manager registers here as it lands: addType<GameLogic>(factory, game, "GameLogic");
}

}  // namespace mr
