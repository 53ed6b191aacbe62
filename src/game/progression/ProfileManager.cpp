#include "game/progression/ProfileManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/storage/SettingsStore.h"
#include "game/core/Game.h"

namespace mr {

ProfileManager::ProfileManager(Game& game) : Singleton<ProfileManager>(game) {
    // Usable before initProfileData: every key starts at its default.
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        _profileData[static_cast<std::size_t>(i)] = getDefaultValue(static_cast<ProfileData>(i));
    }
}

bool ProfileManager::checkKey(ProfileData index, const char* operation) const {
    if (isProfileDataKey(index)) {
        return true;
    }
    game().log().line(std::string("ProfileManager: ") + operation + " of unknown key " +
                      std::to_string(static_cast<int>(index)) + " ignored");
    return false;
}

int ProfileManager::boundToRange(ProfileData index, int value) {
    const ProfileRange range = profileDataRange(index);
    if (value >= range.min && value <= range.max) {
        return value;
    }
    const int within = value < range.min ? range.min : range.max;
    if (!_outOfRangeLogged[slot(index)]) {
        _outOfRangeLogged[slot(index)] = true;
        game().log().line("ProfileManager: " + std::string(profileDataName(index)) + " = " +
                          std::to_string(value) + " is outside " + std::to_string(range.min) +
                          ".." + std::to_string(range.max) + "; taken as " +
                          std::to_string(within));
    }
    return within;
}

void ProfileManager::initProfileData() {
    _profileDataChanged.fill(false);
    loadData();
    // Room in the store for every key a save may write, so that the first save of a key
    // (a mission won in the middle of a run) allocates nothing.
    std::size_t longest = 0;
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        longest = std::max(longest, profileDataName(static_cast<ProfileData>(i)).size());
    }
    for (int i = 0; i < MISSIONS_COUNT; ++i) {
        longest = std::max(longest, missionName(static_cast<Missions>(i)).size());
    }
    game().settings().reserve(
        game().settings().size() + static_cast<std::size_t>(PROFILE_DATA_COUNT + MISSIONS_COUNT),
        longest);
}

int ProfileManager::getData(ProfileData index) const {
    if (!checkKey(index, "getData")) {
        return 0;
    }
    return _profileData[slot(index)];
}

void ProfileManager::setData(ProfileData index, int value, bool triggerEvent) {
    if (!checkKey(index, "setData")) {
        return;
    }
    _profileDataChanged[slot(index)] = true;
    _profileData[slot(index)] = value;
    if (triggerEvent) {
        _profileDataEvents[slot(index)].fire(index, value, value);
    }
}

void ProfileManager::addData(ProfileData index, int value, bool triggerEvent) {
    if (!checkKey(index, "addData")) {
        return;
    }
    const std::int64_t sum = std::int64_t{_profileData[slot(index)]} + value;
    const int total = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    _profileDataChanged[slot(index)] = true;
    _profileData[slot(index)] = total;
    if (triggerEvent) {
        _profileDataEvents[slot(index)].fire(index, total, value);
    }
}

engine::EventToken ProfileManager::registerEvent(ProfileData index, ProfileEvent evt) {
    if (!checkKey(index, "registerEvent") || !evt) {
        return 0;
    }
    return _profileDataEvents[slot(index)].add(std::move(evt));
}

engine::Subscription ProfileManager::subscribeEvent(ProfileData index, ProfileEvent evt) {
    if (!checkKey(index, "subscribeEvent") || !evt) {
        return {};
    }
    return _profileDataEvents[slot(index)].subscribe(std::move(evt));
}

void ProfileManager::unregisterEvent(ProfileData index, engine::EventToken token) {
    if (!isProfileDataKey(index)) {
        return;
    }
    _profileDataEvents[slot(index)].remove(token);
}

void ProfileManager::resetEvents() {
    for (KeyEvent& e : _profileDataEvents) {
        e.clear();
    }
}

bool ProfileManager::isChanged(ProfileData index) const {
    return isProfileDataKey(index) && _profileDataChanged[slot(index)];
}

void ProfileManager::loadData() {
    const engine::SettingsStore& store = game().settings();
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        const auto key = static_cast<ProfileData>(i);
        _profileData[slot(key)] =
            boundToRange(key, store.get(profileDataName(key), getDefaultValue(key)));
    }
    if (getData(ProfileData::readDataFromOldFileOnlyOnce) == 0) {
        importLegacySave();
    }
    loadMissionsData();
}

void ProfileManager::importLegacySave() {
    if (!_createLegacyLoader) {
        return;
    }
    std::unique_ptr<LegacySaveImport> loader = _createLegacyLoader();
    if (!loader) {
        return;
    }
    const std::string state = loader->loadData();
    game().log().line("ATTEMPTING TO DATA FROM OLD FILE: " + state);
    if (loader->dataLoadedOK()) {
        loader->copyAllDataToNewData(*this);
    }
    // Whatever the result, the import is never tried again. The flag and what was copied
    // reach the disk now rather than at the first save point, which a player who quits at
    // once never reaches: the next start would import again. The keys stay marked, so the
    // next save writes them as well.
    setData(ProfileData::readDataFromOldFileOnlyOnce, 1, false);
    engine::SettingsStore& store = game().settings();
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        const auto key = static_cast<ProfileData>(i);
        if (_profileDataChanged[slot(key)]) {
            store.set(profileDataName(key), _profileData[slot(key)]);
        }
    }
    store.flush();  // a failure is logged by the store, which retries at the next flush
}

void ProfileManager::loadMissionsData() {
    if (_missionHooks.load) {
        _missionHooks.load(game().settings());
    }
}

void ProfileManager::saveMissionsData() {
    if (_missionHooks.save) {
        _missionHooks.save(game().settings());
    }
}

void ProfileManager::saveData(bool shouldMergeWithCloud) {
    engine::SettingsStore& store = game().settings();
    for (int i = 0; i < PROFILE_DATA_COUNT; ++i) {
        const auto key = static_cast<ProfileData>(i);
        if (!_profileDataChanged[slot(key)]) {
            continue;
        }
        store.set(profileDataName(key), _profileData[slot(key)]);
        _profileDataChanged[slot(key)] = false;
    }
    // Keys the merge changes are marked again and reach the store at the next save.
    if (shouldMergeWithCloud && getData(ProfileData::showICloudMsg) != 0 &&
        getData(ProfileData::cloudEnabled) == TURNED_ON && _cloudMerge) {
        _cloudMerge();
    }
    saveMissionsData();
    store.flush();  // a failure is logged by the store, which retries at the next flush
}

void ProfileManager::resetData() {
    game().settings().deleteAll();
}

std::optional<int> ProfileManager::readMissionStatus(Missions mission) const {
    const std::string_view name = missionName(mission);
    const engine::SettingsStore& store = game().settings();
    if (name.empty() || !store.has(name)) {
        return std::nullopt;
    }
    return store.get(name);
}

void ProfileManager::writeMissionStatus(Missions mission, int status) {
    const std::string_view name = missionName(mission);
    if (name.empty()) {
        game().log().line("ProfileManager: status of unknown mission " +
                          std::to_string(static_cast<int>(mission)) + " ignored");
        return;
    }
    game().settings().set(name, status);
}

}  // namespace mr
