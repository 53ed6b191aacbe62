#include "game/assembly/GameWiring.h"

#include "game/assembly/CanopyWiring.h"
#include "game/assembly/GuiWiring.h"
#include "game/assembly/HudWiring.h"
#include "game/assembly/PickupWiring.h"
#include "game/assembly/PlayWiring.h"
#include "game/assembly/ProgressionWiring.h"
#include "game/assembly/RunScreenWiring.h"
#include "game/assembly/ServicesWiring.h"
#include "game/assembly/SocialWiring.h"
#include "game/assembly/SoundWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/CloudManager.h"
#include "game/progression/LoadOldData.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/ProfileManager.h"
#include "game/services/LocalGameServices.h"
#include "game/world/Area.h"

namespace mr {

void wireGameParts(Game& game) {
    if (auto* profile = game.find<ProfileManager>()) {
        // The earlier build kept its save in the app's private files: our data directory.
        const std::filesystem::path files = game.options().dataDir;
        if (!files.empty()) {
            profile->setLegacyImport([files] { return makeLegacySaveImport(files); });
        }
        // Looked up at each save, so a cloud manager that is gone is simply not called.
        profile->setCloudMerge([&game] {
            if (auto* cloud = game.find<CloudManager>()) {
                cloud->mergeLocalDataWithCloud();
            }
        });
    }
    // Game services: on a desktop the local player, signed in, with a local store.
    IGameServices* services = game.find<IGameServices>();
    if (!services) {
        const std::filesystem::path dir = game.options().dataDir;
        services = &game.addService<IGameServices>(std::make_unique<LocalGameServices>(
            MRAchievementManager::serviceRecords(),
            dir.empty() ? std::filesystem::path() : dir / "achievements.json", &game.log()));
    }
    wireSocial(game);
    // The banana bookkeeping and the rocket landing of the object manager.
    wirePickups(game);
    // The movement controller, the main character and the world parts they reach.
    wirePlayLinks(game);
    // The beach's rope line for the snake ride.
    wireCanopy(game);
    // Every sound and music call, and the game's sounds.
    wireSound(game);
    auto* achievements = game.find<MRAchievementManager>();
    auto* logic = game.find<GameLogic>();
    if (achievements && logic) {
        // The achievements follow the loaded profile, so they are built at game start.
        logic->onGameStart.add(
            [achievements, services] { achievements->initAchievements(*services); });
    }
    wireProgression(game);
    wireServices(game);
    wireHudParts(game);
    wireGui(game);
    wireRunScreens(game);
    // Each area's scrolling layers, by the names its scene fields give.
    if (auto* logic = game.find<GameLogic>()) {
        for (const std::string& name : logic->areaNames) {
            engine::SceneObject* o = game.scene().find(name);
            if (auto* area = o ? o->getComponent<Area>() : nullptr) {
                area->resolveLayers();
            }
        }
    }
}

}  // namespace mr
