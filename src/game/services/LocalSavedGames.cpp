#include "game/services/LocalSavedGames.h"

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {

constexpr const char* SUCCESS = "Success";
constexpr const char* AUTHENTICATION_ERROR = "AuthenticationError";
constexpr const char* BAD_INPUT_ERROR = "BadInputError";
constexpr const char* INTERNAL_ERROR = "InternalError";

// The configuration file is a few lines written by hand.
constexpr std::size_t MAX_CONFIG_BYTES = 64 * 1024;

}  // namespace

LocalSavedGames::LocalSavedGames(Game& game) : GameComponent(game) {
    game.registerInstance<ISavedGames>(this);
    chooseFolder();
}

LocalSavedGames::~LocalSavedGames() {
    game().unregisterInstance<ISavedGames>(this);
}

void LocalSavedGames::chooseFolder() {
    const std::filesystem::path dataDir = game().options().dataDir;
    if (dataDir.empty()) {
        return;  // snapshots in memory
    }
    _folder = dataDir / DEFAULT_FOLDER_NAME;
    const std::filesystem::path config = dataDir / CONFIG_FILE_NAME;
    std::string problem;
    bool missing = false;
    auto bytes = engine::readRegularFile(config, MAX_CONFIG_BYTES, problem, &missing);
    if (missing) {
        return;
    }
    if (bytes) {
        const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "not a JSON object";
        } else if (auto it = doc.find("cloudFolder"); it != doc.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                problem = "/cloudFolder: must be a folder's path";
            } else {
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

void LocalSavedGames::onEnable() {
    _frameToken = game().engine().onFrame.subscribe([this] { deliver(); });
    if (auto* logic = game().find<GameLogic>()) {
        _lateStartToken = logic->onLateGameStart.subscribe([this] { lateGameStart(); });
    }
}

void LocalSavedGames::onDisable() {
    _frameToken.reset();
    _lateStartToken.reset();
}

void LocalSavedGames::later(std::function<void()> result) {
    _pending.push_back(std::move(result));
}

void LocalSavedGames::deliver() {
    // What a result asks for in turn waits for the frame after.
    std::vector<std::function<void()>> due;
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

std::filesystem::path LocalSavedGames::snapshotPath(const std::string& fileName) const {
    return _folder.empty() ? std::filesystem::path() : _folder / (fileName + SNAPSHOT_EXTENSION);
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

void LocalSavedGames::LoadSnapshot(const std::string& fileName) {
    if (!validSnapshotName(fileName)) {
        reportLoad(BAD_INPUT_ERROR, {});
        return;
    }
    if (!_signedIn) {
        reportLoad(AUTHENTICATION_ERROR, {});
        return;
    }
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

std::string LocalSavedGames::writeSnapshot(const std::string& fileName,
                                           const std::string& description,
                                           const std::vector<std::uint8_t>& savedata) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) {
        return "cannot create " + _folder.string() + ": " + ec.message();
    }
    if (std::string problem = engine::writeFileAtomically(snapshotPath(fileName), savedata);
        !problem.empty()) {
        return problem;
    }
    const nlohmann::json meta = {{"name", fileName}, {"description", description}};
    const std::string text = meta.dump(2) + "\n";
    const std::span<const std::uint8_t> textBytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return engine::writeFileAtomically(_folder / (fileName + DESCRIPTION_EXTENSION), textBytes);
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
    if (_folder.empty()) {
        _memory[fileName] = std::move(savedata);
        reportSave(SUCCESS);
        return;
    }
    // Written now, so the bytes are safe even if the game ends before the next frame.
    if (std::string problem = writeSnapshot(fileName, description, savedata); !problem.empty()) {
        game().log().line("LocalSavedGames: cannot save the snapshot " + fileName + ": " + problem);
        reportSave(INTERNAL_ERROR);
        return;
    }
    reportSave(SUCCESS);
}

void LocalSavedGames::onFinishCloudLoad() {
    game().log().line("onFinishCloudLoad");
    ++_finishedCloudLoads;
}

void LocalSavedGames::saveProfile() {
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(false);
    }
}

void LocalSavedGames::lateGameStart() {
    auto* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    const int avoid = profile->getData(ProfileData::avoidStartSignIn);
    if (avoid != 0 && avoid != 1) {
        profile->setData(ProfileData::avoidStartSignIn, 0);
        saveProfile();
    }
    if (profile->getData(ProfileData::avoidStartSignIn) != 0 || game().quality().hasLowMemory) {
        return;  // no automatic sign-in
    }
    login();
}

void LocalSavedGames::login() {
    // The local player is always there to sign in.
    later([this] { loginSucceedEvent(); });
}

void LocalSavedGames::loginSucceedEvent() {
    game().log().line("loginSucceedEvent");
    _signedIn = true;
    auto* profile = game().find<ProfileManager>();
    if (!profile) {
        return;
    }
    profile->setData(ProfileData::avoidStartSignIn, 0);
    if (profile->getData(ProfileData::cloudEnabled) != ProfileManager::TURNED_OFF) {
        profile->setData(ProfileData::cloudEnabled, ProfileManager::TURNED_ON);
        LoadSnapshot(ConstantsMR::DEFAULT_SAVE_NAME);
    }
    saveProfile();
}

void LocalSavedGames::logout() {
    game().log().line("logoutEvent");
    _signedIn = false;
    if (auto* profile = game().find<ProfileManager>()) {
        profile->setData(ProfileData::avoidStartSignIn, 1);
        saveProfile();
    }
}

}  // namespace mr
