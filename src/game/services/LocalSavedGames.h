#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

// The saved-games client of the game services: one named snapshot of bytes per name,
// reached while the player is signed in. Results come back through the two listeners, on
// the main thread and never inside the call that asked, as the platform SDK delivers them.
// Status names: "Success", "AuthenticationError" (signed out), "BadInputError" (a name
// that cannot be a snapshot), "InternalError" (the storage failed; the log says why).
class ISavedGames {
  public:
    using LoadSnapshotCallback =
        std::function<void(const std::string& result, const std::vector<std::uint8_t>& data)>;
    using SaveSnapshotCallback = std::function<void(const std::string& result)>;

    virtual ~ISavedGames() = default;

    virtual bool isAuthenticated() const = 0;
    // Replaces both listeners; empty functions stop the deliveries.
    virtual void SetSaveGameListeners(LoadSnapshotCallback loadSnapshotCallback,
                                      SaveSnapshotCallback saveSnapshotCallback) = 0;
    // Opens the snapshot, creating it when it does not exist (then its data is empty), and
    // hands its bytes to the load listener.
    virtual void LoadSnapshot(const std::string& fileName) = 0;
    virtual void SaveSnapshot(const std::string& fileName, const std::string& description,
                              std::vector<std::uint8_t> savedata) = 0;
    // The cloud manager has finished with a load, well or badly.
    virtual void onFinishCloudLoad() = 0;
    // Signs the player in (the result arrives later), and out.
    virtual void login() = 0;
    virtual void logout() = 0;
};

// Saved games for the local player. Signing in always succeeds, on the next frame. A
// snapshot is the file "<name>.snapshot" in the cloud folder, with "<name>.json" beside it
// holding its description; both are written atomically. The cloud folder is "cloud" in the
// data directory unless "<dataDir>/config.json" names another one with "cloudFolder" (a
// path, relative to the data directory unless absolute), so that a synced folder can carry
// the snapshot to another machine. Without a data directory snapshots live in memory.
//
// The sign-in at the late start of the game (the main menu's intro has ended) happens only
// when the player has not refused or left it before (avoidStartSignIn 0) and the device is
// not short of memory. A successful sign-in opens the main snapshot unless cloud sync is
// switched off, and saves the profile.
class LocalSavedGames final : public GameComponent, public ISavedGames {
  public:
    static constexpr const char* SNAPSHOT_EXTENSION = ".snapshot";
    static constexpr const char* DESCRIPTION_EXTENSION = ".json";
    static constexpr const char* CONFIG_FILE_NAME = "config.json";
    static constexpr const char* DEFAULT_FOLDER_NAME = "cloud";
    // The platform's limit for the data of one snapshot.
    static constexpr std::size_t MAX_SNAPSHOT_BYTES = 3u * 1024u * 1024u;

    explicit LocalSavedGames(Game& game);
    ~LocalSavedGames() override;

    // No scene fields.
    void readFields(engine::FieldReader&) {}

    bool isAuthenticated() const override { return _signedIn; }
    void SetSaveGameListeners(LoadSnapshotCallback loadSnapshotCallback,
                              SaveSnapshotCallback saveSnapshotCallback) override;
    void LoadSnapshot(const std::string& fileName) override;
    void SaveSnapshot(const std::string& fileName, const std::string& description,
                      std::vector<std::uint8_t> savedata) override;
    void onFinishCloudLoad() override;

    // Signs the local player in; the result arrives on the next frame.
    void login() override;
    // Signs out: no automatic sign-in at later starts until the next successful sign-in.
    void logout() override;

    // Empty when snapshots live in memory.
    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path snapshotPath(const std::string& fileName) const;
    // Loads that have been reported finished.
    int finishedCloudLoads() const { return _finishedCloudLoads; }
    // Results waiting for the next frame.
    std::size_t pendingResults() const { return _pending.size(); }

    // Whether a name can be a snapshot: 1 to 100 letters, digits, '_', '-' or '.', not
    // starting with '.'.
    static bool validSnapshotName(const std::string& fileName);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void chooseFolder();
    void deliver();
    void later(std::function<void()> result);
    void lateGameStart();
    void loginSucceedEvent();
    void reportLoad(std::string result, std::vector<std::uint8_t> data);
    void reportSave(std::string result);
    // Empty on success, otherwise the problem.
    std::string writeSnapshot(const std::string& fileName, const std::string& description,
                              const std::vector<std::uint8_t>& savedata);
    void saveProfile();

    std::filesystem::path _folder;
    std::map<std::string, std::vector<std::uint8_t>> _memory;
    LoadSnapshotCallback _loadSnapshotCallback;
    SaveSnapshotCallback _saveSnapshotCallback;
    std::vector<std::function<void()>> _pending;
    bool _signedIn = false;
    int _finishedCloudLoads = 0;
    engine::Subscription _frameToken;
    engine::Subscription _lateStartToken;
};

}  // namespace mr
