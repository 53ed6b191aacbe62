/*
 * Fills a component factory with one maker for each game type that content can name. When a maker
 * runs, it attaches a new component to the given object, passes that component its JSON data
 * through a field reader, and returns the reader's error to whoever asked for the component. The
 * registered names and the classes are tied together here and nowhere else in this code.
 */
#include "game/core/GameComponents.h"

#include "engine/core/FieldReader.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/InputManager.h"
#include "game/progression/HatManager.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/world/Area.h"
#include "game/world/PlaceholderView.h"

namespace mr {

namespace {

// Adds a component of type T built from the game, then lets it read its fields
// through `T::readFields(FieldReader&)`.
template <typename T>
void addType(engine::ComponentFactory& factory, Game& game, const char* name) {
    // The maker keeps a reference to the game, so the game must outlive the factory's use of it.
    // The component is already on the object when its fields are read, so an error leaves it
    // attached.
    factory.add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        T& component = object.addComponent<T>(game);
        engine::FieldReader fields(data);
        component.readFields(fields);
        return fields.error();
    });
}

}  // namespace

void registerGameComponents(engine::ComponentFactory& factory, Game& game) {
    addType<GameLogic>(factory, game, "GameLogic");
    addType<InputManager>(factory, game, "InputManager");
    addType<Area>(factory, game, "Area");
    addType<PlaceholderView>(factory, game, "PlaceholderView");
    addType<GameStats>(factory, game, "GameStats");
    addType<ProfileManager>(factory, game, "ProfileManager");
    addType<MissionManager>(factory, game, "MissionManager");
    addType<ShopManager>(factory, game, "ShopManager");
    addType<HatManager>(factory, game, "HatManager");
    addType<ParachuteManager>(factory, game, "ParachuteManager");
    addType<RewardManager>(factory, game, "RewardManager");
    addType<MRAchievementManager>(factory, game, "MRAchievementManager");
}

}  // namespace mr
