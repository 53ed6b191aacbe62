/*
 * Reconciles the player's progress on this device with the copy held by the saved-games service. A
 * loaded snapshot is decoded into _profileDataCloud and flagged with shouldMerge; updateInMainMenu
 * later decides whether to merge it, ask the player or wait. The merge works in both directions,
 * writing the winner of a value or block to the side that lost, and then uploads the copy whole.
 * _snapshotLoaded guards this: nothing is merged until a snapshot has been read or the service has
 * reported an empty one.
 */
#include "game/progression/CloudManager.h"

#include <array>
#include <cstdint>

#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/gui/IPopupPresenter.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalSavedGames.h"

namespace mr {

namespace {

using K = ProfileData;

// Lets runs of neighbouring keys be walked as integers. The number is not checked, so a caller
// must stay within the enum's own bounds or below PROFILE_DATA_COUNT.
constexpr ProfileData key(int number) {
    return static_cast<ProfileData>(number);
}

// Hint flags whose first merge of a launch takes the cloud's value.
constexpr std::array<ProfileData, 9> kFirstSyncFlags = {
    K::isMagnetNew,  K::isRainbowNew, K::caveShowMsg,   K::birdShowMsg,  K::hogShowMsg,
    K::alreadyRated, K::pipeShowMsg,  K::turtleShowMsg, K::snakeShowMsg,
};

// Values that only grow: the higher side wins each one.
constexpr std::array<ProfileData, 91> kHighest = {K::bestScore,
                                                  K::missionSkipedDateSeconds,
                                                  K::distanceTotal,
                                                  K::toucanDistanceTotal,
                                                  K::boarDistanceTotal,
                                                  K::caveDistanceTotal,
                                                  K::ropesRodeTotal,
                                                  K::destroyedRocksTotal,
                                                  K::lianaSweetSpotTotal,
                                                  K::timesEnteredTreetopTotal,
                                                  K::timesEnteredCaveTotal,
                                                  K::timesFellLavaPitTotal,
                                                  K::destroyedStalagtitesTotal,
                                                  K::destroyedDinosaurHeadsTotal,
                                                  K::waterBouncesTotal,
                                                  K::powerDashUsedTotal,
                                                  K::reviveUsedTotal,
                                                  K::rainbowBananaEatenTotal,
                                                  K::deathsBySmashingObstacleTotal,
                                                  K::destroyedObstaclesTotal,
                                                  K::destroyedBananaRocksTotal,
                                                  K::giraffeBouncesTotal,
                                                  K::jumpedFlowersTotal,
                                                  K::spiderWebTotal,
                                                  K::waterTotal,
                                                  K::deathsByBananaBallTotal,
                                                  K::timesRodeToucan,
                                                  K::timesRodeBoar,
                                                  K::glidedDistanceTotal,
                                                  K::grabbedMagnets,
                                                  K::batsTotal,
                                                  K::barrelTotal,
                                                  K::playingTime,
                                                  K::timesPlayed,
                                                  K::treetopDistanceTotal,
                                                  K::underwaterAccess,
                                                  K::grabbedTurtles,
                                                  K::treasuresTaken,
                                                  K::streamsTaken,
                                                  K::underwaterBanana,
                                                  K::underwaterDistance,
                                                  K::streamsWithPranha,
                                                  K::underwaterSwipedowns,
                                                  K::electrocutedByEel,
                                                  K::turtleKnocks,
                                                  K::jungleDistance,
                                                  K::crocodileHit,
                                                  K::bananaDash,
                                                  K::underwaterRainbowBanana,
                                                  K::crocodileBite,
                                                  K::piranhaBite,
                                                  K::blowfishHit,
                                                  K::doubleBananaUsed,
                                                  K::distanceWithScuba,
                                                  K::bananasWithDoubleBanana,
                                                  K::bananasWithTreasure,
                                                  K::bestDistance,
                                                  K::bananaBest,
                                                  K::toucanDistanceBest,
                                                  K::boarDistanceBest,
                                                  K::caveDistanceBest,
                                                  K::treetopDistanceBest,
                                                  K::hatsBought,
                                                  K::capesBought,
                                                  K::jumpedFrogsTotal,
                                                  K::swipedDownFrogsTotal,
                                                  K::upPassedCrabsTotal,
                                                  K::downPassedCrabsTotal,
                                                  K::sinkedCastlesTotal,
                                                  K::crabsTotal,
                                                  K::coconutsTotal,
                                                  K::avoidedBalloonsTotal,
                                                  K::distanceSnake,
                                                  K::beachDistanceBest,
                                                  K::beachDistanceTotal,
                                                  K::totalBalloons,
                                                  K::totalFrogJumps,
                                                  K::totalSnakes,
                                                  K::totalRockets,
                                                  K::totalSandCastles,
                                                  K::totalCanopyPlants,
                                                  K::glidedDistanceBest,
                                                  K::coconutDeathsTotal,
                                                  K::beachAccess,
                                                  K::beachBanana,
                                                  K::jungleBanana,
                                                  K::caveBanana,
                                                  K::treetopBanana,
                                                  K::dashedObstacles,
                                                  K::treetopBounces,
                                                  K::scoreMultiplier};

}  // namespace

CloudManager::CloudManager(Game& game) : Singleton<CloudManager>(game) {}

// Looked up afresh on each call and not stored; it can be null, and a caller has to allow for
// that.
ProfileManager* CloudManager::profile() const {
    return game().find<ProfileManager>();
}

ISavedGames* CloudManager::savedGames() const {
    return game().find<ISavedGames>();
}

// Both listeners capture this, which is why onDisable replaces them with empty ones. This class
// requests no load itself; it only handles the results.
void CloudManager::onEnable() {
    if (ISavedGames* services = savedGames()) {
        services->SetSaveGameListeners(
            [this](const std::string& result, const std::vector<std::uint8_t>& data) {
                OnLoadSnapshot(result, data);
            },
            [this](const std::string& res) { OnSaveSnapshot(res); });
    } else {
        game().log().line("CloudManager: no saved-games client; the cloud copy is not loaded");
    }
}

void CloudManager::onDisable() {
    if (ISavedGames* services = savedGames()) {
        services->SetSaveGameListeners({}, {});
    }
}

// The outcome arrives as text, and anything but the exact word "Success" is treated as a failure
// and logged.
void CloudManager::OnLoadSnapshot(const std::string& result,
                                  const std::vector<std::uint8_t>& data) {
    if (result == "Success") {
        loadSnapshotSucceededEvent(data);
    } else {
        loadSnapshotFailedEvent(result);
    }
}

void CloudManager::OnSaveSnapshot(const std::string& res) {
    if (res == "Success") {
        game().log().line("saveSnapshotSucceededEvent");
    } else {
        game().log().line("saveSnapshotFailedEvent: " + res);
    }
}

// There are three outcomes. A readable snapshot becomes the cloud copy and waits for
// updateInMainMenu, an unreadable one is handled as a failed load, and empty data means there is
// no saved game yet, so one is made from the local profile.
void CloudManager::loadSnapshotSucceededEvent(const std::vector<std::uint8_t>& data) {
    game().log().line("loadSnapshotSucceededEvent");
    if (!data.empty()) {
        const NrbfReadResult read = NrbfDictionary::read(data);
        if (!read.ok()) {
            // Damaged content is no snapshot to merge with: nothing of the profile is touched.
            game().log().line("CloudManager: the snapshot does not decode (" + read.error +
                              "); it is not merged");
            // The failure handler reports the load as finished itself, so the return keeps
            // onFinishCloudLoad from being called twice.
            loadSnapshotFailedEvent("DecodeError");
            return;
        }
        _profileDataCloud = NrbfDictionary::fromRead(read);
        _snapshotLoaded = true;
        // Only flagged here; the profile stays as it is until updateInMainMenu runs.
        shouldMerge = true;
    } else if (ProfileManager* p = profile()) {
        // No snapshot yet: this device's profile becomes the player's cloud copy.
        for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
            _profileDataCloud.set(i, p->getData(key(i)));
        }
        // Mission states live in the same dictionary as the profile values, under keys that
        // missionKey derives from the mission's index.
        if (MissionManager* missions = game().find<MissionManager>()) {
            for (int i = 0; i < missions->getMissionsCount(); ++i) {
                const Mission* m = missions->getMission(i);
                _profileDataCloud.set(missionKey(static_cast<int>(m->getMissionIndex())),
                                      static_cast<int>(m->getStatus()));
            }
        }
        // Set although nothing was read: the copy has just been filled from this device, so a
        // later merge has no unseen progress to overwrite. shouldMerge is left alone, as there is
        // nothing to merge.
        _snapshotLoaded = true;
        upload();
        // With this flag at 1, updateInMainMenu merges a later snapshot without asking, unless
        // sync has been turned off.
        p->setData(K::showICloudMsg, 1);
    }
    if (ISavedGames* services = savedGames()) {
        services->onFinishCloudLoad();
    }
}

// The end of the load is reported after a failure too, so the service is not left waiting for it.
// _snapshotLoaded is not touched: if no earlier load succeeded, merging stays blocked.
void CloudManager::loadSnapshotFailedEvent(const std::string& result) {
    game().log().line("loadSnapshotFailedEvent: " + result);
    if (ISavedGames* services = savedGames()) {
        services->onFinishCloudLoad();
    }
}

// Does nothing until a snapshot is waiting. The order of the tests matters: a lost profile is
// restored first, then a sync that is turned off ends the call, then a question already dealt with
// allows a silent merge, and only after that is the player asked.
void CloudManager::updateInMainMenu() {
    ProfileManager* p = profile();
    if (!p || !shouldMerge) {
        return;
    }
    // Checked once, when the first snapshot waits, so a later one takes the normal path. Standing
    // before the TURNED_OFF test, it restores a lost profile whatever the sync setting says.
    if (!_restoreChecked) {
        _restoreChecked = true;
        if (game().settings().lostOnLoad()) {
            // The profile on this device was damaged beyond its backup and started empty:
            // the cloud copy is all that is left of the player's progress, so it is taken
            // back without a question (an empty profile loses nothing in the merge).
            game().log().line(
                "CloudManager: the profile on this device was lost (damaged, no good "
                "backup); it is restored from the cloud copy");
            p->setData(K::cloudEnabled, ProfileManager::TURNED_ON);
            p->setData(K::showICloudMsg, 1);
            showMessageOnlyOnce = false;
            mergeAndSaveInMainMenu();
            return;
        }
    }
    // shouldMerge stays set here, so turning sync on later in the same launch still lets the
    // waiting snapshot merge.
    if (p->getData(K::cloudEnabled) == ProfileManager::TURNED_OFF) {
        return;
    }
    if (p->getData(K::showICloudMsg) == 1) {
        showMessageOnlyOnce = false;
        mergeAndSaveInMainMenu();
        return;
    }
    if (showMessageOnlyOnce) {
        askSyncQuestion();
        return;
    }
    mergeAndSaveInMainMenu();
}

// Puts the question and leaves the merge to its answer. shouldMerge is cleared before the popup
// appears, so the next menu update neither asks again nor merges while the question is open.
// Without a presenter the flags stay as they are, and the next update tries again.
void CloudManager::askSyncQuestion() {
    IPopupPresenter* popups = game().find<IPopupPresenter>();
    if (!popups) {
        // Asked as soon as a popup presenter is there; until then nothing changes.
        if (!_questionWaitLogged) {
            _questionWaitLogged = true;
            game().log().line("No popup presenter on scene: the cloud sync question waits");
        }
        return;
    }
    // Not checked for null: updateInMainMenu has found the profile before it calls this.
    ProfileManager& p = *profile();
    // Until the player answers yes, sync stays off; the question is never asked again.
    p.setData(K::cloudEnabled, ProfileManager::TURNED_OFF);
    p.setData(K::showICloudMsg, 1);
    showMessageOnlyOnce = false;
    shouldMerge = false;
    // Saved before the popup opens, so quitting with the question unanswered leaves sync off.
    saveProfile();
    Game& g = game();
    // The answer may arrive after either manager has gone, so only the game is captured and both
    // are looked up again. The game itself must outlive the popup.
    popups->showYesNo(SYNC_QUESTION, [&g](bool yes) {
        CloudManager* cloud = g.find<CloudManager>();
        ProfileManager* answered = g.find<ProfileManager>();
        if (!cloud || !answered) {
            return;
        }
        if (!yes) {
            answered->setData(K::cloudEnabled, ProfileManager::TURNED_OFF);
            return;
        }
        // Sync has to be on before the merge, since mergeLocalDataWithCloud compares no values
        // while it is off.
        answered->setData(K::cloudEnabled, ProfileManager::TURNED_ON);
        answered->setData(K::tutorialEnabled, ProfileManager::TURNED_OFF);
        cloud->mergeLocalDataWithCloud();
        cloud->applyEquipment();
        cloud->saveProfile();
    });
}

// Each waiting snapshot gets one pass, because shouldMerge is cleared whatever the merge did.
// Saving comes last, after the shop has reacted to the merged values.
void CloudManager::mergeAndSaveInMainMenu() {
    mergeLocalDataWithCloud();
    applyEquipment();
    shouldMerge = false;
    saveProfile();
}

// The merge writes item keys straight into the profile, so the shop has to be told afterwards to
// bring the equipment and the info bar into line.
void CloudManager::applyEquipment() {
    if (ShopManager* shop = game().find<ShopManager>()) {
        shop->updateEquipment();
        shop->onInfoBarDirty.fire();
    }
}

void CloudManager::saveProfile() {
    if (ProfileManager* p = profile()) {
        p->saveData(false);
    }
}

// Sends the whole copy, not just the changes, which is why the merge steps also fill in keys that
// the snapshot lacked.
void CloudManager::upload() {
    ISavedGames* services = savedGames();
    if (!services || !services->isAuthenticated()) {
        return;  // the copy in memory keeps the merged values for the next upload
    }
    services->SaveSnapshot(ConstantsMR::DEFAULT_SAVE_NAME, SAVE_DESCRIPTION,
                           _profileDataCloud.write());
}

void CloudManager::mergeLocalDataWithCloud() {
    if (!_snapshotLoaded) {
        // Merging against an empty copy would upload this device's profile over the
        // player's saved game, which has not been read.
        game().log().line("CloudManager: no snapshot loaded in this launch; nothing merged");
        return;
    }
    game().log().line("MERGING WITH ICLOUD -----------------------------------");
    ProfileManager* p = profile();
    if (!p) {
        return;
    }
    // A setting never touched is taken as on here, and the merge goes ahead.
    if (p->getData(K::cloudEnabled) == ProfileManager::NEVER_SETTED) {
        p->setData(K::cloudEnabled, ProfileManager::TURNED_ON, false);
    }
    if (p->getData(K::cloudEnabled) == ProfileManager::TURNED_ON) {
        mergeFirstSyncFlags(*p);
        mergeRewardProgress(*p);
        mergeHighest(*p, K::bestScore);
        mergeHighest(*p, K::missionSkipedDateSeconds);
        mergeMissions();
        mergeBananasAndItems(*p);
        // Starts at 2 because the first two entries, bestScore and missionSkipedDateSeconds, have
        // been merged above.
        for (std::size_t i = 2; i < kHighest.size(); ++i) {
            mergeHighest(*p, kHighest[i]);
        }
        mergeGoldenHearts(*p);
        mergeHighest(*p, K::timesPlayed);
    }
    // Set only after mergeFirstSyncFlags has read it; from the next merge on, the hint flags go
    // from the device to the copy.
    initialSyncCompleted = true;
    upload();
}

// Empty when the snapshot lacks the key, so a caller can tell a missing value from a stored 0.
std::optional<int> CloudManager::cloudValue(ProfileData k) const {
    const std::optional<int> value = _profileDataCloud.get(static_cast<std::int32_t>(k));
    ProfileManager* p = profile();
    // A snapshot is outside input: its values enter the profile within their keys' ranges.
    return value && p ? std::optional<int>(p->boundToRange(k, *value)) : value;
}

void CloudManager::takeCloud(ProfileManager& p, ProfileData k) {
    if (std::optional<int> v = cloudValue(k)) {
        p.setData(k, *v, false);
    } else {
        takeLocal(p, k);  // the snapshot lacks the key: the local value stays and is added
    }
}

// Changes only the copy in memory; the service sees the value at the next upload that goes
// through.
void CloudManager::takeLocal(ProfileManager& p, ProfileData k) {
    _profileDataCloud.set(static_cast<std::int32_t>(k), p.getData(k));
}

void CloudManager::mergeFirstSyncFlags(ProfileManager& p) {
    for (ProfileData k : kFirstSyncFlags) {
        if (initialSyncCompleted) {
            takeLocal(p, k);
        } else {
            takeCloud(p, k);
        }
    }
}

// Judged once and moved as a block, so the pointer and the counters follow the side whose total
// won. A cloud with 1 mission since the last reward and 4 rewards has 1 + 3 * 4 = 13 and beats a
// device with 2 and 3, which has 11. On a tie, or when either cloud value is missing, the device
// wins.
void CloudManager::mergeRewardProgress(ProfileManager& p) {
    // Resolved missions: three per reward received plus those since the last reward.
    auto resolved = [](std::int64_t sinceReward, std::int64_t rewards) {
        // Worked out in 64 bits, so tripling a large reward count cannot overflow.
        return sinceReward + 3 * rewards;
    };
    const std::optional<int> cloudSince = cloudValue(K::completedMissionsSinceReward);
    const std::optional<int> cloudRewards = cloudValue(K::receivedRewards);
    const bool cloudWins =
        cloudSince && cloudRewards &&
        resolved(*cloudSince, *cloudRewards) >
            resolved(p.getData(K::completedMissionsSinceReward), p.getData(K::receivedRewards));
    std::vector<ProfileData> block = {K::completedMissionsSinceReward, K::currentRewardIndex,
                                      K::cumulativeMissionPointer, K::receivedRewards};
    // Relies on the counter keys being consecutive in ProfileData; a key inserted between them
    // would be merged along with them.
    for (int i = static_cast<int>(K::cumulativeMissionCounter1);
         i <= static_cast<int>(K::cumulativeMissionCounter31); ++i) {
        block.push_back(key(i));
    }
    for (ProfileData k : block) {
        if (cloudWins) {
            takeCloud(p, k);
        } else {
            takeLocal(p, k);
        }
    }
}

// On a tie, or when the snapshot lacks the key, the local value is written to the copy, which
// closes the gap before the upload.
void CloudManager::mergeHighest(ProfileManager& p, ProfileData k) {
    const std::optional<int> cloud = cloudValue(k);
    if (cloud && *cloud > p.getData(k)) {
        p.setData(k, *cloud, false);
    } else {
        takeLocal(p, k);
    }
}

// Statuses are compared as numbers, so the merge can only move a mission forward. This depends on
// the order of MissionStatus: reordering it would change which side wins and what stored snapshots
// mean.
void CloudManager::mergeMissions() {
    MissionManager* missions = game().find<MissionManager>();
    if (!missions) {
        return;
    }
    for (int i = 0; i < missions->getMissionsCount(); ++i) {
        Mission* m = missions->getMission(i);
        const std::int32_t k = missionKey(static_cast<int>(m->getMissionIndex()));
        const int local = static_cast<int>(m->getStatus());
        // Read directly from the copy, because mission keys do not go through cloudValue and its
        // range check; the status bounds are tested here instead.
        const std::optional<std::int32_t> cloud = _profileDataCloud.get(k);
        // A value that is no status at all counts as missing.
        const bool cloudValid = cloud && *cloud >= static_cast<int>(MissionStatus::NotActive) &&
                                *cloud <= static_cast<int>(MissionStatus::Finnished);
        if (cloudValid && *cloud > local) {
            m->setStatus(static_cast<MissionStatus>(*cloud));
        } else {
            _profileDataCloud.set(k, local);
        }
        // Set for each mission, whether its status came from the cloud or stayed as it was.
        m->statusChanged = true;
    }
}

// The winner is decided once, from totals read before anything is written, and applied to bananas,
// power-ups, hats and parachutes alike. Choosing per key could pair one side's purchases with
// bananas the other side had not spent. If both sides earned 500, with 200 left here and 50 in the
// cloud, the cloud has spent 450 against 300 and wins. Without both cloud totals the device wins.
void CloudManager::mergeBananasAndItems(ProfileManager& p) {
    const std::optional<int> cloudTotal = cloudValue(K::bananaTotal);
    const std::optional<int> cloudCurrent = cloudValue(K::bananaCurrent);
    const int localTotal = p.getData(K::bananaTotal);
    const int localCurrent = p.getData(K::bananaCurrent);
    // With equal earnings the side that has spent more (fewer bananas left) bought more.
    const bool localWins = !cloudTotal || !cloudCurrent || localTotal > *cloudTotal ||
                           (localTotal == *cloudTotal && *cloudCurrent >= localCurrent);
    auto merge = [&](ProfileData k) {
        if (localWins) {
            takeLocal(p, k);
        } else {
            takeCloud(p, k);
        }
    };
    // Both ends are included, and the walk relies on the order of ProfileData: an item key added
    // between them is merged with no change here.
    auto mergeRange = [&](ProfileData first, ProfileData last) {
        for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
            merge(key(i));
        }
    };
    mergeRange(K::bananaRainbowPowerup, K::glidePowerup);
    mergeRange(K::oneUpUtil, K::doubleBananasUtil);
    merge(K::turtlePowerup);
    merge(K::treasurePowerup);
    merge(K::bananaDashUtil);
    merge(K::snakePowerup);
    mergeRange(K::hat1, K::hat38);
    mergeRange(K::parachute1, K::parachute17);
    if (ShopManager* shop = game().find<ShopManager>()) {
        shop->equipDefaultParachuteIfNoneEquipped();
        // Putting on the default parachute changes local keys: the copy follows.
        for (int i = static_cast<int>(K::parachute1); i <= static_cast<int>(K::parachute17); ++i) {
            takeLocal(p, key(i));
        }
    }
    merge(K::bananaTotal);
    merge(K::bananaCurrent);
}

// The number acquired decides first. On a tie the side that has used more wins, so spent hearts do
// not come back: with 10 acquired on both sides, 4 used here and 6 in the cloud, the cloud's pair
// is taken and 4 remain. Equal pairs count as a local win.
void CloudManager::mergeGoldenHearts(ProfileManager& p) {
    const int cloudAcquired = cloudValue(K::goldenHeartAcquired).value_or(0);
    const int cloudUsed = cloudValue(K::goldenHeartUsed).value_or(0);
    const int localAcquired = p.getData(K::goldenHeartAcquired);
    const int localUsed = p.getData(K::goldenHeartUsed);
    const bool localWins =
        cloudAcquired < localAcquired || (cloudAcquired == localAcquired && localUsed >= cloudUsed);
    if (localWins) {
        takeLocal(p, K::goldenHeartAcquired);
        takeLocal(p, K::goldenHeartUsed);
    } else {
        // As a pair: a value the snapshot lacks counts as 0.
        p.setData(K::goldenHeartAcquired, cloudAcquired, false);
        p.setData(K::goldenHeartUsed, cloudUsed, false);
        _profileDataCloud.set(static_cast<std::int32_t>(K::goldenHeartAcquired), cloudAcquired);
        _profileDataCloud.set(static_cast<std::int32_t>(K::goldenHeartUsed), cloudUsed);
    }
}

}  // namespace mr
