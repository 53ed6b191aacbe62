/*
 * Ties component names, as they appear in object data, to the code that builds each component on a
 * scene object. Most names go through addComponentType(); classes that parse their own JSON go
 * through addJsonType(), and MovingObjectTrigger has its own build function. Further sets are
 * added by the register functions called at the end. Registering builds nothing: the builders run
 * later, when an object's data asks for a name, and they use the game they were registered with.
 */
#include "game/assembly/GameComponents.h"

#include "game/assembly/ServicesWiring.h"

#include "engine/core/FieldReader.h"
#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiComponents.h"
#include "game/gui/HudComponents.h"
#include "game/gui/MenuComponents.h"
#include "game/gui/RunScreenComponents.h"
#include "game/objects/AlertFish.h"
#include "game/objects/Animal.h"
#include "game/objects/BackgroundFish.h"
#include "game/objects/Balloon.h"
#include "game/objects/Banana.h"
#include "game/objects/BananaPeel.h"
#include "game/objects/BananaSpawn.h"
#include "game/objects/Bat.h"
#include "game/objects/Blowfish.h"
#include "game/objects/CanopyPlant.h"
#include "game/objects/CrabJump.h"
#include "game/objects/CrabStatic.h"
#include "game/objects/Eel.h"
#include "game/objects/FallingRock.h"
#include "game/objects/Frog.h"
#include "game/objects/Geiser.h"
#include "game/objects/Giraffe.h"
#include "game/objects/Grass.h"
#include "game/objects/Jellyfish.h"
#include "game/objects/Magnet.h"
#include "game/objects/MovingObjectTrigger.h"
#include "game/objects/NakedTurtle.h"
#include "game/objects/PalmTree.h"
#include "game/objects/Piranha.h"
#include "game/objects/PiranhaWater.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/Rocket.h"
#include "game/objects/RocketFall.h"
#include "game/objects/RollingLog.h"
#include "game/objects/Rope.h"
#include "game/objects/RopeTrigger.h"
#include "game/objects/Squid.h"
#include "game/objects/Stream.h"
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
#include "game/player/WornOutfit.h"
#include "game/progression/CloudManager.h"
#include "game/progression/HatManager.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ParachuteManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/AnimationSounds.h"
#include "game/services/FastSoundsManager.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"
#include "game/services/MusicManager.h"
#include "game/services/SoundManager.h"
#include "game/world/Area.h"
#include "game/world/BackgroundManager.h"
#include "game/world/BananaWave.h"
#include "game/world/Beach.h"
#include "game/world/CanopyManager.h"
#include "game/world/CanopyRope.h"
#include "game/world/CaveSign.h"
#include "game/world/CreatePalmTrees.h"
#include "game/world/CustomFrameStart.h"
#include "game/world/CustomFrameStartSpriteSheet.h"
#include "game/world/DeactivateReset.h"
#include "game/world/DestroyOnProduction.h"
#include "game/world/Jungle.h"
#include "game/world/MoveBananaBall.h"
#include "game/world/PalmForest.h"
#include "game/world/RandomKnot.h"
#include "game/world/Rotate.h"
#include "game/world/ScrollingElement.h"
#include "game/world/ScrollingObject.h"
#include "game/world/SpriteAnimator.h"
#include "game/world/Treetop.h"
#include "game/world/UnderWater.h"
#include "game/world/UnscaledParticleAnimator.h"
#include "game/world/WaterCrocodile.h"
#include "game/world/WorldComponents.h"
#include "game/world/WorldView.h"
#include "game/world/animationEvents.h"

namespace mr {

namespace {

// Like addComponentType, for components that read lists: `T::readJson(json)` returns the problem.
template <typename T>
void addJsonType(engine::ComponentFactory& factory, Game& game, const char* name) {
    // The component is attached first and reads its data second, so when readJson() reports a
    // problem the component is already on the object; the report goes back to the factory's
    // caller. The capture refers to the Game itself and not to this function's parameter, so it
    // stays valid after the return, for as long as the game lives. T needs a constructor that
    // takes the game and a readJson() that takes the JSON value.
    factory.add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        return object.addComponent<T>(game).readJson(data);
    });
}

}  // namespace

// Has to run before objects are built from data that uses these names. The string is what the data
// refers to: renaming a class leaves existing data working as long as its string stays, while
// changing a string breaks the data that uses the old one. To add a component, include its header
// and add one line with the helper that fits how it reads its data.
void registerGameComponents(engine::ComponentFactory& factory, Game& game) {
    // Nothing checks that the type and the string agree. A copied line with only one of the two
    // changed still compiles and builds the wrong component for that name.
    addComponentType<GameLogic>(factory, game, "GameLogic");
    addComponentType<InputManager>(factory, game, "InputManager");
    addComponentType<MainCharacter>(factory, game, "MainCharacter");
    addComponentType<WornOutfit>(factory, game, "WornOutfit");
    addComponentType<Animal>(factory, game, "Animal");
    // No include above bears this class's name, so its declaration arrives through another header.
    // Removing an include that looks unused can therefore break this line.
    addComponentType<Snake>(factory, game, "Snake");
    addComponentType<Giraffe>(factory, game, "Giraffe");
    addComponentType<MRCamera>(factory, game, "MRCamera");
    addComponentType<AdjustAspectRatio>(factory, game, "AdjustAspectRatio");
    addComponentType<PowerupManager>(factory, game, "PowerupManager");
    addComponentType<Area>(factory, game, "Area");
    addComponentType<UnderWater>(factory, game, "UnderWater");
    addComponentType<Jungle>(factory, game, "Jungle");
    addComponentType<Beach>(factory, game, "Beach");
    addComponentType<Treetop>(factory, game, "Treetop");
    addComponentType<CaveSign>(factory, game, "CaveSign");
    addComponentType<WorldView>(factory, game, "WorldView");
    // The areas' scenery: tile layers, decoration layers, the beach's palm forest.
    addJsonType<Background>(factory, game, "Background");
    // Which helper to use depends on the class and not on its neighbours: addJsonType() compiles
    // only for a class with a matching readJson(). That is why ScrollingObject and
    // ScrollingElement, close as their names are, are registered differently.
    addJsonType<BackgroundManager>(factory, game, "BackgroundManager");
    addJsonType<ScrollingObject>(factory, game, "ScrollingObject");
    addComponentType<ScrollingElement>(factory, game, "ScrollingElement");
    addJsonType<PalmForest>(factory, game, "PalmForest");
    addJsonType<CreatePalmTrees>(factory, game, "CreatePalmTrees");
    addComponentType<GameStats>(factory, game, "GameStats");
    addComponentType<ProfileManager>(factory, game, "ProfileManager");
    addComponentType<MissionManager>(factory, game, "MissionManager");
    addComponentType<ShopManager>(factory, game, "ShopManager");
    addComponentType<HatManager>(factory, game, "HatManager");
    addComponentType<ParachuteManager>(factory, game, "ParachuteManager");
    addComponentType<RewardManager>(factory, game, "RewardManager");
    addComponentType<MRAchievementManager>(factory, game, "MRAchievementManager");
    addComponentType<LocalSavedGames>(factory, game, "LocalSavedGames");
    addComponentType<MRSocialManager>(factory, game, "MRSocialManager");
    addComponentType<CloudManager>(factory, game, "CloudManager");
    addJsonType<SpriteAnimator>(factory, game, "SpriteAnimator");
    addJsonType<RandomKnot>(factory, game, "RandomKnot");
    // This name and CustomFrameStart below differ only by a suffix but select different classes,
    // so data with the shorter name gets the other component without an error from this code.
    addComponentType<CustomFrameStartSpriteSheet>(factory, game, "CustomFrameStartSpriteSheet");
    addComponentType<CustomFrameStart>(factory, game, "CustomFrameStart");
    addComponentType<DeactivateReset>(factory, game, "DeactivateReset");
    // The small first letter is the class's own spelling, repeated in the string; beachCoco,
    // jungleCroc and scoreBanana are the same. Data has to follow that spelling.
    addComponentType<animationEvents>(factory, game, "animationEvents");
    addComponentType<UnscaledParticleAnimator>(factory, game, "UnscaledParticleAnimator");
    addComponentType<Rotate>(factory, game, "Rotate");
    addComponentType<DestroyOnProduction>(factory, game, "DestroyOnProduction");
    addComponentType<BananaWave>(factory, game, "BananaWave");
    // wireCanopy() looks for a component of this type when it runs and fills its fallFromRope link
    // only if it finds one, so the canopy has to be built before that call for the link to be set.
    addComponentType<CanopyManager>(factory, game, "CanopyManager");
    // A separate class from Rope and RopeTrigger further down; the three names are not
    // interchangeable in data.
    addJsonType<CanopyRope>(factory, game, "CanopyRope");
    addComponentType<MoveBananaBall>(factory, game, "MoveBananaBall");
    addComponentType<WaterCrocodile>(factory, game, "WaterCrocodile");
    addComponentType<Rebirth>(factory, game, "Rebirth");
    addComponentType<AngelDescent>(factory, game, "AngelDescent");
    addComponentType<DebugRevive>(factory, game, "DebugRevive");
    // Land obstacles and the scenery that acts on the ape.
    addComponentType<Bat>(factory, game, "Bat");
    addComponentType<beachCoco>(factory, game, "beachCoco");
    addComponentType<FallingRock>(factory, game, "FallingRock");
    addComponentType<CrabJump>(factory, game, "CrabJump");
    addComponentType<CrabStatic>(factory, game, "CrabStatic");
    addComponentType<Frog>(factory, game, "Frog");
    addComponentType<jungleCroc>(factory, game, "jungleCroc");
    addComponentType<RollingLog>(factory, game, "RollingLog");
    addComponentType<Rope>(factory, game, "Rope");
    addComponentType<RopeTrigger>(factory, game, "RopeTrigger");
    addComponentType<Piranha>(factory, game, "Piranha");
    addComponentType<CanopyPlant>(factory, game, "CanopyPlant");
    addComponentType<TwistedFlower>(factory, game, "TwistedFlower");
    addComponentType<PalmTree>(factory, game, "PalmTree");
    // Registered by hand because neither helper fits: they add one component of a fixed type
    // themselves, while here build() receives the object and the data and does the adding. Its
    // result is returned unchanged, so it must report problems in the same form as the readJson()
    // calls do.
    factory.add("MovingObjectTrigger",
                [&game](engine::SceneObject& object, const nlohmann::json& data) {
                    return MovingObjectTrigger::build(object, data, game);
                });
    // The underwater creatures and currents.
    addComponentType<Blowfish>(factory, game, "Blowfish");
    addComponentType<Eel>(factory, game, "Eel");
    addComponentType<AlertFish>(factory, game, "AlertFish");
    addComponentType<Jellyfish>(factory, game, "Jellyfish");
    addComponentType<Squid>(factory, game, "Squid");
    // Distinct from Piranha in the land group above, so the data's choice of name decides which
    // class is built.
    addComponentType<PiranhaWater>(factory, game, "PiranhaWater");
    addComponentType<Stream>(factory, game, "Stream");
    addComponentType<Geiser>(factory, game, "Geiser");
    addComponentType<BackgroundFish>(factory, game, "BackgroundFish");
    addComponentType<NakedTurtle>(factory, game, "NakedTurtle");
    // Pickups and the banana's flight to the counter.
    addComponentType<Banana>(factory, game, "Banana");
    addComponentType<BananaSpawn>(factory, game, "BananaSpawn");
    // Balloon and scoreBanana are the two pickups here that parse their own JSON; giving either
    // the plain helper would bypass its readJson().
    addJsonType<Balloon>(factory, game, "Balloon");
    addComponentType<Magnet>(factory, game, "Magnet");
    addComponentType<TreasureChest>(factory, game, "TreasureChest");
    addComponentType<Rocket>(factory, game, "Rocket");
    addComponentType<Grass>(factory, game, "Grass");
    addJsonType<scoreBanana>(factory, game, "scoreBanana");
    addComponentType<BananaPeel>(factory, game, "BananaPeel");
    addComponentType<RocketFall>(factory, game, "RocketFall");
    // Sound and music, and the animations' sound hooks.
    addComponentType<SoundManager>(factory, game, "SoundManager");
    addComponentType<FastSoundsManager>(factory, game, "FastSoundsManager");
    addComponentType<MusicManager>(factory, game, "MusicManager");
    addComponentType<CheetaSounds>(factory, game, "CheetaSounds");
    // Singular, while the three names around it end in Sounds. The data must use this exact
    // string.
    addComponentType<CrocodileSound>(factory, game, "CrocodileSound");
    addComponentType<GorillaEatingSounds>(factory, game, "GorillaEatingSounds");
    addComponentType<WaterCrocodileSounds>(factory, game, "WaterCrocodileSounds");
    // Registers more names in the same factory. When adding a name above, check this function and
    // registerServiceComponents() for it too, since a name used twice is not a compile error.
    registerWorldComponents(factory, game);
    // This call and the next three receive the game alone, so what they register can reach
    // `factory` only if the game itself leads to it. Passing a different factory to
    // registerGameComponents() does not redirect them.
    registerHudComponents(game);
    registerGuiComponents(game);
    registerRunScreenComponents(game);
    registerMenuComponents(game);
    registerServiceComponents(factory, game);
}

}  // namespace mr
