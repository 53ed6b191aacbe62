#include "game/assembly/SocialWiring.h"

#include <utility>

#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiOptions.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"
#include "game/services/MRSocialProfiles.h"

namespace mr {

void wireSocial(Game& game) {
    auto* services = dynamic_cast<LocalGameServices*>(game.find<IGameServices>());
    auto* saved = dynamic_cast<LocalSavedGames*>(game.find<ISavedGames>());
    if (services) {
        services->setPlayerName(profiles::playerName(game.profileOptions().profileName));
        // Every player who shares the cloud folder is on the leaderboards.
        if (saved && !saved->folder().empty()) {
            services->setSharedFolder(saved->folder());
        }
    }
    // A saved game's cover is the game's picture when it was saved, where one is drawn.
    if (saved) {
        saved->captureCover = [&game](LocalSavedGames::CoverCallback done) {
            return game.platform().renderer().requestFrameImage(LocalSavedGames::COVER_MAX_WIDTH,
                                                                LocalSavedGames::COVER_MAX_HEIGHT,
                                                                std::move(done));
        };
    }
    // The screens are built when the screen controller wakes: connected at game start.
    if (auto* logic = game.find<GameLogic>()) {
        logic->onGameStart.add([&game] {
            const auto* gui = game.find<GuiController>();
            auto* options = gui ? gui->menuAs<GuiOptions>(MenuType::Options) : nullptr;
            if (options && !options->links.setShowIngameScoreTabs) {
                options->links.setShowIngameScoreTabs = [&game](bool value) {
                    if (auto* social = game.find<MRSocialManager>()) {
                        social->setShowIngameScoreTabs(value);
                    }
                };
            }
        });
    }
}

}  // namespace mr
