/*
 * Links missions, statistics, achievements, the saved profile and the run loop to the shop, the
 * rewards and the character. wireProgression visits each holder that exists and sets a link only
 * if the part behind it is present at that time. Otherwise the link stays empty, and
 * checkProgressionLinks can name it later. The stored lambdas look the part up again on each call
 * and fall back to a neutral value if it has gone. They hold a reference to the Game, so the Game
 * must outlive them.
 */
#include "game/assembly/ProgressionWiring.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/LinkCheck.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MainCharacter.h"
#include "game/progression/Hat.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/Parachute.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// The run loop's links to the shop, listed like a link bag.
struct RunLoopShopLinks {
    // A reference, so the visit reads the run loop's real links. The struct must not outlive the
    // GameLogic it wraps.
    GameLogic& logic;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        // The names given here are the ones that appear in the report, after the owner's
        // "GameLogic." prefix.
        visit("wornHatIndex", logic.wornHatIndex);
        visit("equippedParachuteIndex", logic.equippedParachuteIndex);
    }
};

// The ape is on the scene: the object that the run loop names as its main character
// carries one (objects are still inactive while the wiring runs).
bool apeOnScene(Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* player =
        logic && !logic->mainCharName.empty() ? game.scene().find(logic->mainCharName) : nullptr;
    // Tests the scene object by name, because findCharacter would still give null at wiring time
    // and the character's links would then be skipped.
    return player && player->getComponent<MainCharacter>();
}

// The ape as the run loop holds it (nullptr until the run loop has found it).
const IMainCharacter* findApe(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    return logic ? logic->mainCharacter() : nullptr;
}

// The movement readings that the interface does not give.
const MainCharacter* findCharacter(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

// The movement state itself: the grace time after a dash ends is no longer a dash.
bool apeTackling(const Game& game) {
    const MainCharacter* c = findCharacter(game);
    // The controller is tested before the state is read, so a character that has no controller yet
    // counts as not tackling.
    return c && c->moveController() && c->getMoveState() == PlayerStates::Tackle;
}

bool apeOnGround(const Game& game) {
    const MainCharacter* c = findCharacter(game);
    // Without a character or controller the answer is false, the same as being in the air.
    return c && c->moveController() && c->moveController()->isOnGround();
}

int wornHat(const Game& game) {
    const auto* shop = game.find<ShopManager>();
    const Hat* hat = shop ? shop->equippedHat() : nullptr;
    // -1 means no hat and covers both a missing shop and a bare head. The run loop and the
    // missions both read this function, so they agree on what is worn.
    return hat ? static_cast<int>(hat->hatIndex) : -1;
}

int wornParachute(const Game& game) {
    const auto* shop = game.find<ShopManager>();
    const Parachute* parachute = shop ? shop->equippedParachute() : nullptr;
    // Follows the same rule as the hat: -1 when nothing is equipped or there is no shop.
    return parachute ? static_cast<int>(parachute->parachuteIndex) : -1;
}

void wireMissions(Game& game, MissionManager& missions) {
    MissionLinks& links = missions.links();
    // The manager is checked twice on purpose: here to decide whether the link is set at all, and
    // inside the lambda because the manager may be gone by the time of the call.
    if (game.find<RewardManager>()) {
        links.addCompletedMission = [&game](int amount) {
            if (auto* rewards = game.find<RewardManager>()) {
                rewards->addCompletedMission(amount);
            }
        };
        // Every third resolution pays: the reward popup opens and the track moves on.
        links.onMissionResolved = [&game] {
            auto* rewards = game.find<RewardManager>();
            // A count of 0 is taken to mean that a round of missions has just been completed; 1 or
            // 2 does nothing. The count must therefore be up to date before this link is called.
            if (rewards && rewards->getCompletedMissionsSinceReward() == 0) {
                // The popup opens before the track advances; the other way round, the manager
                // would already stand at the following reward when the popup is shown.
                rewards->showRewardPopup();
                rewards->setNextReward();
            }
        };
    }
    if (apeOnScene(game)) {
        links.isTackling = [&game] { return apeTackling(game); };
        links.isOnGround = [&game] { return apeOnGround(game); };
        links.isRidingSnake = [&game] {
            const IMainCharacter* ape = findApe(game);
            // The snake ride is part of the player state that the IMainCharacter interface offers,
            // so the concrete character is not needed here.
            return ape && ape->getPlayerState() == PlayerState::Snake;
        };
    }
    if (game.find<ShopManager>()) {
        links.wornHat = [&game] { return wornHat(game); };
        links.wornParachute = [&game] { return wornParachute(game); };
    }
    if (game.find<GameLogic>()) {
        links.currentArea = [&game] {
            const auto* logic = game.find<GameLogic>();
            // Read at each call, so missions follow the run from area to area. JUNGLE is only the
            // answer for a run loop that has gone.
            return logic ? logic->currentAreaType : eArea::JUNGLE;
        };
    }
}

void wireStats(Game& game, GameStats& stats) {
    GameStats::Links& links = stats.links();
    // Each count falls back to 0 and the multiplier to 1, so a part that disappears later leaves
    // sums and products unchanged.
    if (game.find<MissionManager>()) {
        links.countObjectives = [&game] {
            const auto* missions = game.find<MissionManager>();
            return missions ? missions->countFinishedMissions() : 0;
        };
    }
    if (game.find<ShopManager>()) {
        links.countHatsBought = [&game] {
            const auto* shop = game.find<ShopManager>();
            return shop ? shop->countBoughtHats() : 0;
        };
        links.countParachutesBought = [&game] {
            const auto* shop = game.find<ShopManager>();
            return shop ? shop->countBoughtParachutes() : 0;
        };
        // The statistics pay bananas out through the shop; with no shop left, the amount is
        // dropped.
        links.addBananas = [&game](int amount) {
            if (auto* shop = game.find<ShopManager>()) {
                shop->addBananas(amount);
            }
        };
    }
    if (game.find<RewardManager>()) {
        links.getMultiplier = [&game] {
            const auto* rewards = game.find<RewardManager>();
            return rewards ? rewards->getMultiplier() : 1;
        };
    }
}

void wireAchievements(Game& game, MRAchievementManager& achievements) {
    // Without a character on the scene both links stay empty rather than being bound to functions
    // that could only answer 0 and false.
    if (!apeOnScene(game)) {
        return;
    }
    MRAchievementManager::Links& links = achievements.links();
    links.desiredHorizontalVelocity = [&game] {
        const MainCharacter* c = findCharacter(game);
        return c ? c->getDesiredVelocity() : 0.0f;
    };
    links.isOnGround = [&game] { return apeOnGround(game); };
}

void wireProfile(Game& game, ProfileManager& profile) {
    if (game.find<MissionManager>()) {
        // The two hooks are given in order, load first and then save. Loading takes a const store
        // and saving a writable one, so the mission statuses travel in the same store that the
        // profile hands over.
        profile.setMissionStatusHooks({
            [&game](const engine::SettingsStore& store) {
                if (auto* missions = game.find<MissionManager>()) {
                    missions->loadMissionStatuses(store);
                }
            },
            [&game](engine::SettingsStore& store) {
                if (auto* missions = game.find<MissionManager>()) {
                    missions->saveMissionStatuses(store);
                }
            },
        });
    }
    // With a data directory the game wiring imports the earlier build's files from it; a
    // profile kept in memory has no files beside it to import.
    if (game.options().dataDir.empty()) {
        // The hook is still set, to one that returns a null import, so the link does not count as
        // unbound. wireGameParts sets the real import only when the data directory is not empty,
        // so the two never overwrite each other.
        profile.setLegacyImport([] { return std::unique_ptr<LegacySaveImport>(); });
    }
}

void wireRunLoop(Game& game, GameLogic& logic) {
    // With no shop the two index links stay as they are, and checkProgressionLinks lists them if
    // they are empty.
    if (!game.find<ShopManager>()) {
        return;
    }
    logic.wornHatIndex = [&game] { return wornHat(game); };
    logic.equippedParachuteIndex = [&game] { return wornParachute(game); };
}

}  // namespace

// The five steps do not depend on each other's order: each tests for parts on the game, not for
// links set by an earlier step.
void wireProgression(Game& game) {
    if (auto* missions = game.find<MissionManager>()) {
        wireMissions(game, *missions);
    }
    if (auto* stats = game.find<GameStats>()) {
        wireStats(game, *stats);
    }
    if (auto* achievements = game.find<MRAchievementManager>()) {
        wireAchievements(game, *achievements);
    }
    if (auto* profile = game.find<ProfileManager>()) {
        wireProfile(game, *profile);
    }
    if (auto* logic = game.find<GameLogic>()) {
        wireRunLoop(game, *logic);
    }
}

void checkProgressionLinks(Game& game, UnboundLinks& unbound) {
    // Takes a pointer so that one call covers both cases: null is recorded as a missing owner,
    // anything else has its entries visited.
    auto check = [&unbound](const char* owner, auto* bag) {
        if (bag) {
            unbound.check(owner, *bag);
        } else {
            unbound.missing(owner);
        }
    };
    auto* missions = game.find<MissionManager>();
    check("MissionLinks", missions ? &missions->links() : nullptr);
    auto* stats = game.find<GameStats>();
    check("GameStats::Links", stats ? &stats->links() : nullptr);
    auto* achievements = game.find<MRAchievementManager>();
    check("MRAchievementManager::Links", achievements ? &achievements->links() : nullptr);
    check("ProfileManager", game.find<ProfileManager>());
    auto* shop = game.find<ShopManager>();
    // The shop's offer links are only checked here, not set by wireProgression.
    check("ShopManager::OfferLinks", shop ? &shop->offerLinks() : nullptr);
    if (auto* logic = game.find<GameLogic>()) {
        // A local wrapper is enough, because the check copies the names of empty entries into
        // strings and keeps no pointer to the bag.
        RunLoopShopLinks runLoop{*logic};
        check("GameLogic", &runLoop);
    } else {
        unbound.missing("GameLogic");
    }
}

}  // namespace mr
