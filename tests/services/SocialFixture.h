#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRLocalSocialManager.h"
#include "game/services/MRSocialManager.h"
#include "game/services/MRSocialProfiles.h"
#include "support/TestSupport.h"

namespace mr::test {

// One player's game on a machine: booted from content/ as the executable boots it, as the
// profile `profile` (empty: the default one) of the machine folder `machine`, with the
// quality switches given. The log is captured.
struct PlayerGame {
    PlayerGame(const std::filesystem::path& machine, const std::string& profile,
               QualitySettings quality = {}, std::uint64_t seed = 1)
        : game(platform,
               GameOptions{seed, profiles::profileDataDir(machine, profile), contentDir(), false,
                           false},
               marimboAssembly()) {
        game.log().setCapture(true);
        game.profileOptions().profileName = profile;
        game.profileOptions().machineDataDir = machine;
        game.quality() = quality;
        problem = game.boot();
        game.frame();
        logic = game.find<GameLogic>();
        profileStore = game.find<ProfileManager>();
        social = game.find<MRSocialManager>();
        saved = dynamic_cast<LocalSavedGames*>(game.find<ISavedGames>());
        services = dynamic_cast<LocalGameServices*>(game.find<IGameServices>());
    }
    // The main menu's intro ends: the late start (the automatic sign-in) and its result.
    void lateStart() {
        logic->OnMainMenuIntroFinished();
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : game.log().captured()) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::HeadlessPlatform platform;
    Game game;
    std::string problem;
    GameLogic* logic = nullptr;
    ProfileManager* profileStore = nullptr;
    MRSocialManager* social = nullptr;
    LocalSavedGames* saved = nullptr;
    LocalGameServices* services = nullptr;
};

}  // namespace mr::test
