#include "game/assembly/GameComponents.h"

#include "engine/core/FieldReader.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/QuickPlay.h"
#include "game/objects/Animal.h"
#include "game/objects/Balloon.h"
#include "game/objects/Banana.h"
#include "game/objects/BananaPeel.h"
#include "game/objects/BananaSpawn.h"
#include "game/objects/Bat.h"
#include "game/objects/CanopyPlant.h"
#include "game/objects/CrabJump.h"
#include "game/objects/CrabStatic.h"
#include "game/objects/FallingRock.h"
#include "game/objects/Frog.h"
#include "game/objects/Giraffe.h"
#include "game/objects/Grass.h"
#include "game/objects/Magnet.h"
#include "game/objects/MovingObjectTrigger.h"
#include "game/objects/PalmTree.h"
#include "game/objects/Piranha.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/Rocket.h"
#include "game/objects/RocketFall.h"
#include "game/objects/RollingLog.h"
#include "game/objects/Rope.h"
#include "game/objects/RopeTrigger.h"
#include "game/objects/TreasureChest.h"
#include "game/objects/TwistedFlower.h"
#include "game/objects/beachCoco.h"
#include "game/objects/jungleCroc.h"
#include "game/objects/scoreBanana.h"
#include "game/player/AdjustAspectRatio.h"
#include "game/player/AngelDescent.h"
#include "game/player/DebugRevive.h"
#include "game/player/InputManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/Rebirth.h"
#include "game/progression/CloudManager.h"
#include "game/progression/HatManager.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalSavedGames.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"
#include "game/world/CustomFrameStart.h"
#include "game/world/CustomFrameStartSpriteSheet.h"
#include "game/world/DeactivateReset.h"
#include "game/world/DestroyOnProduction.h"
#include "game/world/MoveBananaBall.h"
#include "game/world/RandomKnot.h"
#include "game/world/Rotate.h"
#include "game/world/SpriteAnimator.h"
#include "game/world/UnscaledParticleAnimator.h"
#include "game/world/WaterCrocodile.h"
#include "game/world/WorldComponents.h"
#include "game/world/WorldView.h"
#include "game/world/animationEvents.h"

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

// Like addType, for components that read lists: `T::readJson(json)` returns the problem.
template <typename T>
void addJsonType(engine::ComponentFactory& factory, Game& game, const char* name) {
    factory.add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        return object.addComponent<T>(game).readJson(data);
    });
}

}  // namespace

void registerGameComponents(engine::ComponentFactory& factory, Game& game) {
    addType<GameLogic>(factory, game, "GameLogic");
    addType<InputManager>(factory, game, "InputManager");
    addType<MainCharacter>(factory, game, "MainCharacter");
    addType<Animal>(factory, game, "Animal");
    addType<Snake>(factory, game, "Snake");
    addType<Giraffe>(factory, game, "Giraffe");
    addType<MRCamera>(factory, game, "MRCamera");
    addType<AdjustAspectRatio>(factory, game, "AdjustAspectRatio");
    addType<PowerupManager>(factory, game, "PowerupManager");
    addType<Area>(factory, game, "Area");
    addType<WorldView>(factory, game, "WorldView");
    addType<QuickPlay>(factory, game, "QuickPlay");
    addType<GameStats>(factory, game, "GameStats");
    addType<ProfileManager>(factory, game, "ProfileManager");
    addType<MissionManager>(factory, game, "MissionManager");
    addType<ShopManager>(factory, game, "ShopManager");
    addType<HatManager>(factory, game, "HatManager");
    addType<ParachuteManager>(factory, game, "ParachuteManager");
    addType<RewardManager>(factory, game, "RewardManager");
    addType<MRAchievementManager>(factory, game, "MRAchievementManager");
    addType<LocalSavedGames>(factory, game, "LocalSavedGames");
    addType<CloudManager>(factory, game, "CloudManager");
    addJsonType<SpriteAnimator>(factory, game, "SpriteAnimator");
    addJsonType<RandomKnot>(factory, game, "RandomKnot");
    addType<CustomFrameStartSpriteSheet>(factory, game, "CustomFrameStartSpriteSheet");
    addType<CustomFrameStart>(factory, game, "CustomFrameStart");
    addType<DeactivateReset>(factory, game, "DeactivateReset");
    addType<animationEvents>(factory, game, "animationEvents");
    addType<UnscaledParticleAnimator>(factory, game, "UnscaledParticleAnimator");
    addType<Rotate>(factory, game, "Rotate");
    addType<DestroyOnProduction>(factory, game, "DestroyOnProduction");
    addType<BananaWave>(factory, game, "BananaWave");
    addType<MoveBananaBall>(factory, game, "MoveBananaBall");
    addType<WaterCrocodile>(factory, game, "WaterCrocodile");
    addType<Rebirth>(factory, game, "Rebirth");
    addType<AngelDescent>(factory, game, "AngelDescent");
    addType<DebugRevive>(factory, game, "DebugRevive");
    // Land obstacles and the scenery that acts on the ape.
    addType<Bat>(factory, game, "Bat");
    addType<beachCoco>(factory, game, "beachCoco");
    addType<FallingRock>(factory, game, "FallingRock");
    addType<CrabJump>(factory, game, "CrabJump");
    addType<CrabStatic>(factory, game, "CrabStatic");
    addType<Frog>(factory, game, "Frog");
    addType<jungleCroc>(factory, game, "jungleCroc");
    addType<RollingLog>(factory, game, "RollingLog");
    addType<Rope>(factory, game, "Rope");
    addType<RopeTrigger>(factory, game, "RopeTrigger");
    addType<Piranha>(factory, game, "Piranha");
    addType<CanopyPlant>(factory, game, "CanopyPlant");
    addType<TwistedFlower>(factory, game, "TwistedFlower");
    addType<PalmTree>(factory, game, "PalmTree");
    factory.add("MovingObjectTrigger",
                [&game](engine::SceneObject& object, const nlohmann::json& data) {
                    return MovingObjectTrigger::build(object, data, game);
                });
    // Pickups and the banana's flight to the counter.
    addType<Banana>(factory, game, "Banana");
    addType<BananaSpawn>(factory, game, "BananaSpawn");
    addJsonType<Balloon>(factory, game, "Balloon");
    addType<Magnet>(factory, game, "Magnet");
    addType<TreasureChest>(factory, game, "TreasureChest");
    addType<Rocket>(factory, game, "Rocket");
    addType<Grass>(factory, game, "Grass");
    addJsonType<scoreBanana>(factory, game, "scoreBanana");
    addType<BananaPeel>(factory, game, "BananaPeel");
    addType<RocketFall>(factory, game, "RocketFall");
    registerWorldComponents(factory, game);
}

}  // namespace mr
