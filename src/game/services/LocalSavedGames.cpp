/*
 * Keeps named byte snapshots, either as files in a cloud folder or in maps in memory, and answers
 * load and save requests through two listeners. The storage work happens inside the call that
 * asks, but its result is queued and handed out on a later frame. The name check and the sign-in
 * check come before any storage is touched. One snapshot at a time counts as open, and its
 * metadata carries the played time from load to save and from one save to the next. Covers arrive
 * separately through a callback after the bytes are stored, and then the description file is
 * written again to name them.
 */
#include "game/services/LocalSavedGames.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"
#include "game/services/MRSocialProfiles.h"

namespace mr {

namespace {

constexpr const char* SUCCESS = "Success";
constexpr const char* AUTHENTICATION_ERROR = "AuthenticationError";
constexpr const char* BAD_INPUT_ERROR = "BadInputError";
constexpr const char* INTERNAL_ERROR = "InternalError";

// The configuration file is a few lines written by hand.
constexpr std::size_t MAX_CONFIG_BYTES = 64 * 1024;

}  // namespace

// The folders are chosen once, here, so the game's data directory and profile options must be
// settled before this is constructed. Later changes to them have no effect on where snapshots go.
LocalSavedGames::LocalSavedGames(Game& game) : GameComponent(game) {
    game.registerInstance<ISavedGames>(this);
    chooseFolder();
}

LocalSavedGames::~LocalSavedGames() {
    game().unregisterInstance<ISavedGames>(this);
}

// Each early return leaves both folder paths empty, and an empty path is what the other methods
// test to pick the maps in memory over files. The machine's data directory wins over the game's
// own when both are set.
void LocalSavedGames::chooseFolder() {
    const ProfileOptions& options = game().profileOptions();
    const std::filesystem::path dataDir =
        options.machineDataDir.empty() ? game().options().dataDir : options.machineDataDir;
    if (dataDir.empty()) {
        return;  // snapshots in memory
    }
    // The name becomes a directory below, so one that fails the check must not reach the path. An
    // empty name is the default profile and skips the check.
    if (!options.profileName.empty() && !profiles::validProfileName(options.profileName)) {
        game().log().line("LocalSavedGames: the profile name is not one (" +
                          profiles::checkProfileName(options.profileName) +
                          "); snapshots stay in memory");
        return;
    }
    _folder = dataDir / DEFAULT_FOLDER_NAME;
    // This may replace _folder, so it has to run before the snapshot folder is derived. With data
    // directory "/data", a configured "sync" and the profile "ann", the snapshots go to
    // "/data/sync/profiles/ann".
    readCloudFolderConfig(dataDir);
    // Every profile shares the folder; a named one keeps its snapshots apart in it.
    _snapshotFolder =
        options.profileName.empty() ? _folder : _folder / "profiles" / options.profileName;
}

// Changes _folder only when the file holds a non-empty string under "cloudFolder". In every other
// case the default set by the caller stays, and all but a missing file or a missing key are
// logged.
void LocalSavedGames::readCloudFolderConfig(const std::filesystem::path& dataDir) {
    const std::filesystem::path config = dataDir / CONFIG_FILE_NAME;
    std::string problem;
    bool missing = false;
    auto bytes = engine::readRegularFile(config, MAX_CONFIG_BYTES, problem, &missing);
    if (missing) {
        return;
    }
    if (bytes) {
        // The last argument turns parse exceptions off, so malformed text gives a discarded value
        // that must be tested before anything is looked up in it.
        const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "not a JSON object";
        } else if (auto it = doc.find("cloudFolder"); it != doc.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                problem = "/cloudFolder: must be a folder's path";
            } else {
                // Joining with an absolute path discards the left side, so "/mnt/sync" is used as
                // it stands while "sync" lands under the data directory.
                _folder = dataDir / std::filesystem::path(it->get<std::string>());
            }
        }
    }
    if (!problem.empty()) {
        // A read problem names the file itself.
        game().log().line("LocalSavedGames: " + (bytes ? config.string() + ": " : "") + problem +
                          "; the cloud folder stays " + _folder.string());
    }
}

// Results are handed out only while this subscription is held. Those queued while the component is
// disabled stay in _pending until it is enabled again.
void LocalSavedGames::onEnable() {
    _frameToken = game().engine().onFrame.subscribe([this] { deliver(); });
}

void LocalSavedGames::onDisable() {
    _frameToken.reset();
}

void LocalSavedGames::later(std::function<void()> result) {
    _pending.push_back(std::move(result));
}

void LocalSavedGames::deliver() {
    // What a result asks for in turn waits for the frame after.
    std::vector<std::function<void()>> due;
    // The swap empties the queue before any result runs. A listener may call LoadSnapshot or
    // SaveSnapshot, which append to _pending, and appending to the vector being walked could
    // invalidate the loop's iterators.
    due.swap(_pending);
    for (auto& result : due) {
        result();
    }
}

void LocalSavedGames::SetSaveGameListeners(LoadSnapshotCallback loadSnapshotCallback,
                                           SaveSnapshotCallback saveSnapshotCallback) {
    _loadSnapshotCallback = std::move(loadSnapshotCallback);
    _saveSnapshotCallback = std::move(saveSnapshotCallback);
}

// The name is used directly as a file name, so path separators are refused, and the ban on a
// leading dot also rules out "." and "..". The ranges are spelled out so that the answer does not
// depend on the locale. The length is counted without the extension.
bool LocalSavedGames::validSnapshotName(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > 100 || fileName.front() == '.') {
        return false;
    }
    for (char c : fileName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Does not check the name, so callers validate it first. The result is empty when snapshots live
// in memory.
std::filesystem::path LocalSavedGames::snapshotPath(const std::string& fileName) const {
    return _snapshotFolder.empty() ? std::filesystem::path()
                                   : _snapshotFolder / (fileName + SNAPSHOT_EXTENSION);
}

// The continuation runs before this returns. SaveSnapshot and DeleteSnapshot rely on that: they
// pass a lambda that writes to a local variable by reference and read the variable on the next
// line.
void LocalSavedGames::checkCloudPermission(
    const std::function<void(const std::string& result)>& continuation) {
    ++_permissionChecks;
    if (continuation) {
        continuation(SUCCESS);
    }
}

// Each field is read on its own, so one that is missing or of the wrong type keeps its default
// while the others are still used. Only an unreadable file or one that is not a JSON object gives
// no metadata at all.
std::optional<LocalSavedGames::StoredMetadata> LocalSavedGames::storedMetadata(
    const std::string& fileName) const {
    if (_snapshotFolder.empty() || !validSnapshotName(fileName)) {
        return std::nullopt;
    }
    std::string problem;
    const auto bytes = engine::readRegularFile(_snapshotFolder / (fileName + DESCRIPTION_EXTENSION),
                                               MAX_CONFIG_BYTES, problem);
    if (!bytes) {
        return std::nullopt;
    }
    const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    StoredMetadata meta;
    if (auto it = doc.find("description"); it != doc.end() && it->is_string()) {
        meta.description = it->get<std::string>();
    }
    // A played time that is not a sane number of seconds (up to a century) counts as 0.
    if (auto it = doc.find("playedTimeSeconds"); it != doc.end() && it->is_number() &&
                                                 it->get<double>() >= 0.0 &&
                                                 it->get<double>() < 3.2e9) {
        meta.playedSeconds = it->get<double>();
    }
    if (auto it = doc.find("coverImage"); it != doc.end() && it->is_string()) {
        // A cover counts only when the description names exactly this snapshot's own file: for
        // "main" that is "main.png", and any other name is ignored.
        meta.hasCover = it->get<std::string>() == fileName + ".png";
    }
    return meta;
}

// Replaces whatever snapshot was open. The stored played time and the current clock are taken
// together, as writeSnapshot later adds the time passed since openTime to playedSeconds.
void LocalSavedGames::openSnapshot(const std::string& fileName) {
    SnapshotMetadata meta;
    meta.name = fileName;
    meta.openTime = game().clock().unscaledTime();
    if (auto stored = storedMetadata(fileName)) {
        meta.playedSeconds = stored->playedSeconds;
    }
    _sgMeta = meta;
}

void LocalSavedGames::reportLoad(std::string result, std::vector<std::uint8_t> data) {
    // The listener is looked up on delivery: one removed in between hears nothing.
    later([this, result = std::move(result), data = std::move(data)] {
        if (_loadSnapshotCallback) {
            _loadSnapshotCallback(result, data);
        }
    });
}

void LocalSavedGames::reportSave(std::string result) {
    later([this, result = std::move(result)] {
        if (_saveSnapshotCallback) {
            _saveSnapshotCallback(result);
        }
    });
}

// The name is checked before the sign-in, so a bad name gives "BadInputError" even when signed
// out. Each path queues exactly one result.
void LocalSavedGames::LoadSnapshot(const std::string& fileName) {
    if (!validSnapshotName(fileName)) {
        reportLoad(BAD_INPUT_ERROR, {});
        return;
    }
    if (!_signedIn) {
        reportLoad(AUTHENTICATION_ERROR, {});
        return;
    }
    checkCloudPermission({});
    // Opened before the bytes are read, so the snapshot counts as open even when it is new or its
    // read fails, and a following save under the same name continues from this metadata.
    openSnapshot(fileName);
    if (_folder.empty()) {
        auto it = _memory.find(fileName);
        reportLoad(SUCCESS, it == _memory.end() ? std::vector<std::uint8_t>() : it->second);
        return;
    }
    std::string problem;
    bool missing = false;
    auto bytes =
        engine::readRegularFile(snapshotPath(fileName), MAX_SNAPSHOT_BYTES, problem, &missing);
    if (missing) {
        reportLoad(SUCCESS, {});  // a new snapshot: no data yet
        return;
    }
    if (!bytes) {
        game().log().line("LocalSavedGames: cannot load the snapshot " + fileName + ": " + problem);
        reportLoad(INTERNAL_ERROR, {});
        return;
    }
    reportLoad(SUCCESS, std::move(*bytes));
}

// The bytes are written first and the description after them, so a failed write of the bytes
// leaves the earlier description as it was. Needs a snapshot folder; SaveSnapshot handles the
// memory case before calling this.
std::string LocalSavedGames::writeSnapshot(const std::string& fileName,
                                           const std::string& description,
                                           const std::vector<std::uint8_t>& savedata) {
    std::error_code ec;
    std::filesystem::create_directories(_snapshotFolder, ec);
    if (ec) {
        return "cannot create " + _snapshotFolder.string() + ": " + ec.message();
    }
    if (std::string problem = engine::writeFileAtomically(snapshotPath(fileName), savedata);
        !problem.empty()) {
        return problem;
    }
    // The played time: what the snapshot had when it was opened and the time since.
    const double now = game().clock().unscaledTime();
    // Opened at clock 50 with 120 seconds stored and saved at clock 80, the total is 120 + 30 =
    // 150. The max keeps a clock reading before openTime from lowering the total.
    const double played =
        _sgMeta ? _sgMeta->playedSeconds + std::max(0.0, now - _sgMeta->openTime) : 0.0;
    // The earlier cover stays named until this save's own arrives.
    const bool earlierCover =
        std::filesystem::is_regular_file(_snapshotFolder / (fileName + COVER_EXTENSION), ec);
    if (std::string problem = writeDescription(fileName, description, played, earlierCover);
        !problem.empty()) {
        return problem;
    }
    // Saved: the played time counts on from now.
    _sgMeta = SnapshotMetadata{fileName, now, played};
    return {};
}

// Rewrites the whole file, so the caller must pass each value again, and leaving withCover false
// drops the cover's name from it.
std::string LocalSavedGames::writeDescription(const std::string& fileName,
                                              const std::string& description, double playedSeconds,
                                              bool withCover) {
    nlohmann::json meta = {
        {"name", fileName}, {"description", description}, {"playedTimeSeconds", playedSeconds}};
    if (withCover) {
        meta["coverImage"] = fileName + COVER_EXTENSION;
    }
    const std::string text = meta.dump(2) + "\n";
    const std::span<const std::uint8_t> textBytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return engine::writeFileAtomically(_snapshotFolder / (fileName + DESCRIPTION_EXTENSION),
                                       textBytes);
}

// The answer may come long after this returns, so the callback holds copies of the strings. The
// weak pointer expires with the component, which keeps a late answer from using a destroyed
// object.
void LocalSavedGames::requestCover(const std::string& fileName, const std::string& description,
                                   double playedSeconds) {
    std::weak_ptr<int> alive = _alive;
    CoverCallback done = [this, alive, fileName, description,
                          playedSeconds](std::vector<std::uint8_t> png) {
        if (!alive.expired()) {
            storeCover(fileName, description, playedSeconds, std::move(png));
        }
    };
    // An unbound captureCover and one that returns false both fall through to the message below,
    // which the flag limits to once per component.
    if (captureCover && captureCover(std::move(done))) {
        return;
    }
    if (!_saidNoCover) {
        _saidNoCover = true;
        game().log().line(
            "LocalSavedGames: snapshots are saved without a cover image: there is no picture "
            "to capture");
    }
}

// Runs when the picture arrives, after the save itself. Nothing here reaches the save listener: a
// cover that fails is only logged, and the snapshot stays saved.
void LocalSavedGames::storeCover(const std::string& fileName, const std::string& description,
                                 double playedSeconds, std::vector<std::uint8_t> png) {
    if (png.empty()) {
        game().log().line("LocalSavedGames: the snapshot " + fileName + " keeps no cover image");
        return;
    }
    if (png.size() > MAX_COVER_BYTES) {
        game().log().line("LocalSavedGames: the cover image of " + fileName + " is too large (" +
                          std::to_string(png.size()) + " bytes); it is not kept");
        return;
    }
    if (_folder.empty()) {
        // Without this test, a cover arriving after DeleteSnapshot would leave an entry in
        // _memoryCovers for a snapshot that is gone.
        if (_memory.count(fileName) != 0) {
            _memoryCovers[fileName] = std::move(png);
        }
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(snapshotPath(fileName), ec)) {
        return;  // deleted in between
    }
    std::string problem =
        engine::writeFileAtomically(_snapshotFolder / (fileName + COVER_EXTENSION), png);
    if (problem.empty()) {
        // Named only once the image file is in place, so a failed image write does not add a name
        // to the description. The played time is the one passed along from the save, so waiting
        // for the picture adds nothing to it.
        problem = writeDescription(fileName, description, playedSeconds, true);
    }
    if (!problem.empty()) {
        game().log().line("LocalSavedGames: no cover image for " + fileName + ": " + problem);
    }
}

std::vector<std::uint8_t> LocalSavedGames::coverImage(const std::string& fileName) const {
    static constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!validSnapshotName(fileName)) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (_folder.empty()) {
        if (auto it = _memoryCovers.find(fileName); it != _memoryCovers.end()) {
            bytes = it->second;
        }
    } else {
        std::string problem;
        if (auto read = engine::readRegularFile(_snapshotFolder / (fileName + COVER_EXTENSION),
                                                MAX_COVER_BYTES, problem)) {
            bytes = std::move(*read);
        }
    }
    // The size test comes first because std::equal reads as many bytes as the signature has. It
    // also turns a missing cover, which is an empty vector here, into an empty result.
    if (bytes.size() < sizeof(PNG_SIGNATURE) ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin())) {
        return {};
    }
    return bytes;
}

void LocalSavedGames::SaveSnapshot(const std::string& fileName, const std::string& description,
                                   std::vector<std::uint8_t> savedata) {
    if (!validSnapshotName(fileName)) {
        reportSave(BAD_INPUT_ERROR);
        return;
    }
    if (!_signedIn) {
        reportSave(AUTHENTICATION_ERROR);
        return;
    }
    // Make sure the snapshot is open: the one open already, else a permission check and
    // an open now.
    if (!_sgMeta || _sgMeta->name != fileName) {
        std::string permission;
        checkCloudPermission([&permission](const std::string& result) { permission = result; });
        if (permission != SUCCESS) {
            game().log().line("DRIVE PERMISSION ERROR: " + permission);
            reportSave(permission);
            return;
        }
        openSnapshot(fileName);
    }
    if (_folder.empty()) {
        // Stored before the cover is requested, since storeCover keeps a cover in memory only when
        // the snapshot has an entry. The played time passed on is 0 because the memory path has no
        // description to put it in.
        _memory[fileName] = std::move(savedata);
        requestCover(fileName, description, 0.0);
        reportSave(SUCCESS);
        return;
    }
    // Written now, so the bytes are safe even if the game ends before the next frame.
    if (std::string problem = writeSnapshot(fileName, description, savedata); !problem.empty()) {
        game().log().line("LocalSavedGames: cannot save the snapshot " + fileName + ": " + problem);
        reportSave(INTERNAL_ERROR);
        return;
    }
    requestCover(fileName, description, _sgMeta ? _sgMeta->playedSeconds : 0.0);
    reportSave(SUCCESS);
}

// A bad name or a signed-out player ends this silently, as no listener is told about deletions.
void LocalSavedGames::DeleteSnapshot(const std::string& fileName) {
    if (!validSnapshotName(fileName) || !_signedIn) {
        return;
    }
    std::string permission;
    checkCloudPermission([&permission](const std::string& result) { permission = result; });
    if (permission != SUCCESS) {
        game().log().line("DRIVE PERMISSION ERROR: " + permission);
        return;
    }
    if (_snapshotFolder.empty()) {
        _memory.erase(fileName);
        _memoryCovers.erase(fileName);
    } else {
        for (const char* extension : {SNAPSHOT_EXTENSION, DESCRIPTION_EXTENSION, COVER_EXTENSION}) {
            std::error_code ec;
            const std::filesystem::path path = _snapshotFolder / (fileName + extension);
            // Removing a file that does not exist is not an error, so a snapshot without a cover
            // logs nothing. A failure on one file does not stop the others from being removed.
            std::filesystem::remove(path, ec);
            if (ec) {
                game().log().line("LocalSavedGames: cannot delete " + path.string() + ": " +
                                  ec.message());
            }
        }
    }
    // With nothing open, the next save has to pass the permission check and read the stored
    // metadata again, so the deleted snapshot's played time is not carried on from memory.
    _sgMeta.reset();
}

void LocalSavedGames::onFinishCloudLoad() {
    game().log().line("onFinishCloudLoad");
    ++_finishedCloudLoads;
    onCloudLoadFinished.fire();
}

void LocalSavedGames::saveProfile() {
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(false);
    }
}

void LocalSavedGames::login() {
    // The local player is always there to sign in.
    later([this] { loginSucceedEvent(); });
}

// Runs from deliver, one frame after login. The load it starts is queued in turn, so the main
// snapshot's data reaches the listener a frame later still.
void LocalSavedGames::loginSucceedEvent() {
    game().log().line("loginSucceedEvent");
    // Must come before LoadSnapshot below, which would otherwise answer "AuthenticationError".
    _signedIn = true;
    onLoginSucceeded.fire();
    auto* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    profile->setData(ProfileData::avoidStartSignIn, 0);
    // Any setting other than switched off becomes switched on, so a player who turned cloud sync
    // off keeps that choice through a sign-in and no snapshot is opened.
    if (profile->getData(ProfileData::cloudEnabled) != ProfileManager::TURNED_OFF) {
        profile->setData(ProfileData::cloudEnabled, ProfileManager::TURNED_ON);
        LoadSnapshot(ConstantsMR::DEFAULT_SAVE_NAME);
    }
    saveProfile();
}

// Takes effect inside the call, unlike login. The flag is cleared before the event fires, so its
// subscribers already see isAuthenticated return false.
void LocalSavedGames::logout() {
    game().log().line("logoutEvent");
    _signedIn = false;
    onLoggedOut.fire();
    if (auto* profile = game().find<ProfileManager>()) {
        profile->setData(ProfileData::avoidStartSignIn, 1);
        saveProfile();
    }
}

}  // namespace mr
