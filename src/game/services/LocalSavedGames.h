#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    // Deletes a snapshot (its bytes, description and cover); the save listener is not told.
    virtual void DeleteSnapshot(const std::string& fileName) { (void)fileName; }
    // The cloud manager has finished with a load, well or badly.
    virtual void onFinishCloudLoad() = 0;
    // Signs the player in (the result arrives later), and out.
    virtual void login() = 0;
    virtual void logout() = 0;
};

// Saved games for the local player. Signing in always succeeds, on the next frame. A
// snapshot is the file "<name>.snapshot" in the player's snapshot folder, with "<name>.json"
// beside it holding its description and total played time, and "<name>.png" its cover (the
// game's picture when it was saved, where there is one); all are written atomically. The
// cloud folder is "cloud" in the machine's data directory unless its "config.json" names
// another one with "cloudFolder" (a path, relative to the data directory unless absolute),
// so that a synced folder can carry the snapshot to another machine. Every profile of the
// machine shares it: the default profile's snapshots are in the folder itself, a named
// profile's in "profiles/<name>" inside it. Without a data directory snapshots live in
// memory.
//
// The cloud folder needs no permission on a desktop: the check answers granted. The sign-in
// at the late start of the game is the social manager's (MRLocalSocialManager::init). A
// successful sign-in opens the main snapshot unless cloud sync is switched off, and saves
// the profile.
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
    void DeleteSnapshot(const std::string& fileName) override;
    void onFinishCloudLoad() override;

    // The cloud permission check: the desktop's folder is the player's own, so the answer
    // is granted and `continuation` runs at once with "Success".
    void checkCloudPermission(const std::function<void(const std::string& result)>& continuation);
    int permissionChecks() const { return _permissionChecks; }

    // The open snapshot (the last one loaded or saved): its name, when it was opened (game
    // clock, unscaled seconds) and the played time it had then.
    struct SnapshotMetadata {
        std::string name;
        double openTime = 0.0;
        double playedSeconds = 0.0;
    };
    const std::optional<SnapshotMetadata>& sgMeta() const { return _sgMeta; }
    // What the description file of a snapshot says (nothing when there is none or it is
    // damaged): its description and played time.
    struct StoredMetadata {
        std::string description;
        double playedSeconds = 0.0;
        bool hasCover = false;
    };
    std::optional<StoredMetadata> storedMetadata(const std::string& fileName) const;
    // A snapshot's cover: the game's picture when it was saved, small.
    static constexpr int COVER_MAX_WIDTH = 320;
    static constexpr int COVER_MAX_HEIGHT = 180;
    static constexpr std::size_t MAX_COVER_BYTES = 1024u * 1024u;
    static constexpr const char* COVER_EXTENSION = ".png";
    using CoverCallback = std::function<void(std::vector<std::uint8_t> png)>;
    // Asks for the game's picture as the cover of the snapshot just written: `done` gets the
    // PNG bytes later, on the main thread, once the frame has been drawn (empty bytes when it
    // could not be read). False when there is no picture to capture (no window): the
    // snapshot then keeps no cover, which the log says once. A cover that arrives is written
    // beside the snapshot (or kept in memory with it) and named in its description file;
    // one for a snapshot deleted in between is dropped. Unbound: no covers.
    std::function<bool(CoverCallback done)> captureCover;
    // The stored cover of a snapshot (PNG bytes); empty when it has none or it is not a
    // PNG file of at most MAX_COVER_BYTES.
    std::vector<std::uint8_t> coverImage(const std::string& fileName) const;

    // Sign-in results for the social manager (on the frame after login()).
    engine::Event<> onLoginSucceeded;
    engine::Event<> onCloudLoadFinished;
    engine::Event<> onLoggedOut;

    // Signs the local player in; the result arrives on the next frame.
    void login() override;
    // Signs out: no automatic sign-in at later starts until the next successful sign-in.
    void logout() override;

    // Empty when snapshots live in memory. The cloud folder, shared by every profile, and
    // this profile's snapshot folder inside it.
    const std::filesystem::path& folder() const { return _folder; }
    const std::filesystem::path& snapshotFolder() const { return _snapshotFolder; }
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
    void readCloudFolderConfig(const std::filesystem::path& dataDir);
    void deliver();
    void later(std::function<void()> result);
    void loginSucceedEvent();
    void openSnapshot(const std::string& fileName);
    void reportLoad(std::string result, std::vector<std::uint8_t> data);
    void reportSave(std::string result);
    // Empty on success, otherwise the problem.
    std::string writeSnapshot(const std::string& fileName, const std::string& description,
                              const std::vector<std::uint8_t>& savedata);
    std::string writeDescription(const std::string& fileName, const std::string& description,
                                 double playedSeconds, bool withCover);
    void requestCover(const std::string& fileName, const std::string& description,
                      double playedSeconds);
    void storeCover(const std::string& fileName, const std::string& description,
                    double playedSeconds, std::vector<std::uint8_t> png);
    void saveProfile();

    std::filesystem::path _folder;
    std::filesystem::path _snapshotFolder;
    std::optional<SnapshotMetadata> _sgMeta;
    int _permissionChecks = 0;
    std::map<std::string, std::vector<std::uint8_t>> _memory;
    std::map<std::string, std::vector<std::uint8_t>> _memoryCovers;
    // Answers of the cover capture check it: none reaches a destroyed component.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _saidNoCover = false;
    LoadSnapshotCallback _loadSnapshotCallback;
    SaveSnapshotCallback _saveSnapshotCallback;
    std::vector<std::function<void()>> _pending;
    bool _signedIn = false;
    int _finishedCloudLoads = 0;
    engine::Subscription _frameToken;
};

}  // namespace mr
