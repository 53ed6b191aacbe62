#include "game/core/GameWiring.h"

#include "game/core/Game.h"
#include "game/progression/LoadOldData.h"
#include "game/progression/ProfileManager.h"

namespace mr {

void wireGameParts(Game& game) {
    if (auto* profile = game.find<ProfileManager>()) {
        // The earlier build kept its save in the app's private files: our data directory.
        const std::filesystem::path files = game.options().dataDir;
        if (!files.empty()) {
            profile->setLegacyImport([files] { return makeLegacySaveImport(files); });
        }
    }
}

}  // namespace mr
