#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileData.h"

namespace mr {

namespace engine {
class FieldReader;
class SettingsStore;
}  // namespace engine

class ProfileManager;

// The one-time import of the earlier build's save file. The profile store creates one
// while loading a profile that has never attempted the import, and drops it afterwards.
class LegacySaveImport {
  public:
    virtual ~LegacySaveImport() = default;
    // Reads the legacy file; returns the name of the result ("LDS_DataLoadedOK", ...).
    virtual std::string loadData() = 0;
    // Whether loadData() read the file, so that its values are to be copied.
    virtual bool dataLoadedOK() const = 0;
    // Copies the values read into the profile: keys with setData(key, value, false),
    // mission statuses with writeMissionStatus().
    virtual void copyAllDataToNewData(ProfileManager& profile) = 0;
};

// The player's persistent profile: one integer per ProfileData key, held in memory,
// loaded from the game's settings store once at start (initProfileData) and written back
// only at save points (saveData), and then only the keys that were changed since. Every
// key has its own change event. The mission statuses are kept in the same store under the
// missions' names; the mission store reads and writes them through the hooks below.
//
// The cloud merge, the legacy import and the mission statuses belong to other managers;
// each is reached through a hook that does nothing while unset.
class ProfileManager : public Singleton<ProfileManager> {
  public:
    enum Configuration : int {
        NEVER_SETTED = 0,
        TURNED_OFF = 1,
        TURNED_ON = 2,
    };

    // Called with the key, its value after the change, and the amount added or the value set.
    using ProfileEvent =
        std::function<void(ProfileData profileType, int totalValue, int increaseOrSetValue)>;

    // How the mission store keeps its statuses in the settings store: `load` builds the
    // mission list and takes each stored status without marking it; `save` writes every
    // marked status under the mission's name and clears the mark.
    struct MissionStatusHooks {
        std::function<void(const engine::SettingsStore&)> load;
        std::function<void(engine::SettingsStore&)> save;
    };

    explicit ProfileManager(Game& game);

    // No scene fields.
    void readFields(engine::FieldReader&) {}

    // Start-up: clears every dirty flag, then loadData(). Once, before anything reads the
    // profile.
    void initProfileData();

    int getData(ProfileData index) const;
    // Marks the key, stores the value, then (if triggerEvent) calls the key's handlers
    // with (key, value, value).
    void setData(ProfileData index, int value, bool triggerEvent = true);
    // Marks the key, adds `value` (which may be negative; the sum saturates at the limits
    // of a 32-bit integer), then (if triggerEvent) calls the key's handlers with
    // (key, new total, value).
    void addData(ProfileData index, int value, bool triggerEvent = true);

    // A value from outside the game (the settings file, a cloud snapshot, a legacy save)
    // brought into its key's range (profileDataRange), with one log line per key the first
    // time one is out. The game's own writes are not bounded: they come from its rules.
    int boundToRange(ProfileData index, int value);

    engine::EventToken registerEvent(ProfileData index, ProfileEvent evt);
    // Unknown tokens are ignored.
    void unregisterEvent(ProfileData index, engine::EventToken token);
    // Like registerEvent; the handler lives as long as the returned subscription.
    [[nodiscard]] engine::Subscription subscribeEvent(ProfileData index, ProfileEvent evt);
    void resetEvents();

    // A save point: writes the marked keys, merges with the cloud when allowed (merge
    // requested, showICloudMsg set, cloudEnabled TURNED_ON), writes the marked mission
    // statuses, and flushes the settings store to disk.
    void saveData(bool shouldMergeWithCloud = false);
    // Reads every key (its default when absent), runs the legacy import once, then
    // loadMissionsData(). Marks nothing but what the import writes.
    void loadData();
    void loadMissionsData();
    void saveMissionsData();

    static int getDefaultValue(ProfileData index) { return profileDataDefault(index); }
    // Maintenance: deletes everything in the settings store, profile keys and mission
    // statuses alike; the values in memory are kept.
    void resetData();

    // The dirty flag of a key: changed since it was last written to the settings store.
    bool isChanged(ProfileData index) const;
    // The key's storage name in the settings store.
    static std::string_view getStorageName(ProfileData index) { return profileDataName(index); }

    // A mission's status straight in the settings store, under the mission's name (the
    // legacy import writes these before the mission store reads them).
    std::optional<int> readMissionStatus(Missions mission) const;
    void writeMissionStatus(Missions mission, int status);

    void setMissionStatusHooks(MissionStatusHooks hooks) { _missionHooks = std::move(hooks); }
    // The cloud manager's mergeLocalDataWithCloud.
    void setCloudMerge(std::function<void()> mergeLocalDataWithCloud) {
        _cloudMerge = std::move(mergeLocalDataWithCloud);
    }
    // Creates the legacy loader; while unset no import is attempted and
    // readDataFromOldFileOnlyOnce stays as loaded.
    void setLegacyImport(std::function<std::unique_ptr<LegacySaveImport>()> createLoader) {
        _createLegacyLoader = std::move(createLoader);
    }

    // The hooks above, by name, for the start-up check of the wiring.
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("missionStatusLoad", _missionHooks.load);
        visit("missionStatusSave", _missionHooks.save);
        visit("cloudMerge", _cloudMerge);
        visit("legacyImport", _createLegacyLoader);
    }

  private:
    using KeyEvent = engine::Event<ProfileData, int, int>;

    bool checkKey(ProfileData index, const char* operation) const;
    static std::size_t slot(ProfileData index) { return static_cast<std::size_t>(index); }
    void importLegacySave();

    std::array<int, PROFILE_DATA_COUNT> _profileData{};
    std::array<bool, PROFILE_DATA_COUNT> _outOfRangeLogged{};  // one log line per key
    std::array<KeyEvent, PROFILE_DATA_COUNT> _profileDataEvents;
    std::array<bool, PROFILE_DATA_COUNT> _profileDataChanged{};

    MissionStatusHooks _missionHooks;
    std::function<void()> _cloudMerge;
    std::function<std::unique_ptr<LegacySaveImport>()> _createLegacyLoader;
};

}  // namespace mr
