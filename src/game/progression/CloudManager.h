#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/progression/NrbfDictionary.h"
#include "game/progression/ProfileData.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

class ISavedGames;
class ProfileManager;

// The player's progress mirrored in the game services' saved game "MRSave": a table of
// integer keys to integer values (keys 0 to 255 are the profile keys, 1000 + n the status
// of mission n), merged value by value with the local profile and uploaded again.
//
// A snapshot loaded after sign-in waits for the main menu; the first time (showICloudMsg
// 0) the player is asked whether to sync. Later, every save of the profile that allows a
// merge merges against the copy in memory and uploads it while the player is signed in.
class CloudManager : public Singleton<CloudManager> {
  public:
    static constexpr int MISSIONS_START_NUMBER = 1000;
    static constexpr const char* SAVE_DESCRIPTION = "Marimbo main save";
    static constexpr const char* SYNC_QUESTION = "icloud_sync_alert";

    explicit CloudManager(Game& game);

    // No scene fields.
    void readFields(engine::FieldReader&) {}

    // Results of the game services' snapshot client.
    void OnLoadSnapshot(const std::string& result, const std::vector<std::uint8_t>& data);
    void OnSaveSnapshot(const std::string& res);
    void loadSnapshotSucceededEvent(const std::vector<std::uint8_t>& data);
    void loadSnapshotFailedEvent(const std::string& result);

    // Once per frame while the main menu is shown.
    void updateInMainMenu();
    // Merges the profile with the snapshot in memory (when cloud sync is on) and uploads it;
    // does nothing until a snapshot has been loaded in this launch.
    void mergeLocalDataWithCloud();

    // A snapshot with content has been loaded and waits to be merged.
    bool shouldMerge = false;
    // A merge has run in this launch.
    bool initialSyncCompleted = false;
    // The sync question may still be asked in this launch.
    bool showMessageOnlyOnce = true;

    const NrbfDictionary& profileDataCloud() const { return _profileDataCloud; }
    bool snapshotLoaded() const { return _snapshotLoaded; }
    // The key of a mission's status in the snapshot.
    static std::int32_t missionKey(int missionNumber) {
        return MISSIONS_START_NUMBER + missionNumber;
    }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    ProfileManager* profile() const;
    ISavedGames* savedGames() const;
    void mergeAndSaveInMainMenu();
    void askSyncQuestion();
    void applyEquipment();
    void saveProfile();
    void upload();

    // The merge rules, each leaving both sides equal for its keys.
    void mergeFirstSyncFlags(ProfileManager& p);
    void mergeRewardProgress(ProfileManager& p);
    void mergeHighest(ProfileManager& p, ProfileData key);
    void mergeMissions();
    void mergeBananasAndItems(ProfileManager& p);
    void mergeGoldenHearts(ProfileManager& p);
    void takeCloud(ProfileManager& p, ProfileData key);
    void takeLocal(ProfileManager& p, ProfileData key);
    std::optional<int> cloudValue(ProfileData key) const;

    NrbfDictionary _profileDataCloud;  // also the snapshot's serialiser
    // A snapshot has been read (or created) in this launch: only then is there a copy to
    // merge with and to upload.
    bool _snapshotLoaded = false;
    bool _questionWaitLogged = false;
    bool _restoreChecked = false;  // whether a profile lost on load was looked at
};

}  // namespace mr
