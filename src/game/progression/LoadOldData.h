#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

namespace engine {
class Log;
}

class LegacySaveImport;

// The cipher of the earlier build's save file. Both values are configuration; they are
// secrets of that build and must never be logged.
struct LegacyCipherSettings {
    // The passphrase as UTF-8 text ("803117çqk9021T").
    std::string Key = "803117\xC3\xA7qk9021T";
    // The initialisation vector.
    std::array<std::uint8_t, 16> Vector = {0x57, 0x62, 0x2b, 0xa2, 0x86, 0xf7, 0xca, 0x1b,
                                           0x0c, 0x71, 0x9e, 0xed, 0x05, 0xd6, 0xd3, 0x48};
};

// The sections of a legacy save file, every value 0 until read.
struct LegacySaveData {
    std::array<int, 67> _playerStats{};
    std::array<int, 19> _playerConfig{};
    std::array<int, 107> _missionInfo{};
    std::array<int, 15> _itemsList{};
    std::array<int, 38> _hatInfo{};
    std::array<int, 17> _parachuteInfo{};
    std::array<int, 14> _megaBoosts{};

    bool operator==(const LegacySaveData&) const = default;
};

// Where the import writes. The profile store implements it: profile keys by their storage
// name with the marking write without events, mission statuses by `Missions` number
// straight into the settings store under the mission's name.
class ProfileSink {
  public:
    virtual ~ProfileSink() = default;
    virtual void setProfileValue(std::string_view key, int value) = 0;
    virtual void setMissionStatus(int mission, int status) = 0;
};

// Reads the earlier build's encrypted save file ("playerData.txt", else
// "playerDataBackup.txt") once, for the one-time import into the profile.
//
// The plaintext is a three-digit format version followed by lines; a section header line
// is followed by that section's values, one integer per line, and every other line is
// skipped. Bytes that the old cipher appended as padding (NUL and 0x01 to 0x10) at the end
// of the text are ignored. A version or section value that is not a number, or a section
// that ends before all its values, makes the whole file `LDS_FileCorrupt` and keeps every
// section at 0, so nothing half-read reaches the profile.
class LoadOldData {
  public:
    enum LoadedDataResult : int {
        LDS_None = 0,
        LDS_FileNotFound = 1,
        LDS_OpeningFileProblem = 2,
        LDS_FileCorrupt = 3,
        LDS_DataLoadedOK = 4,
    };

    enum Version : int {
        SV_1 = 100,
        SV_2,
        SV_3,
        SV_4,
        SV_5,
        SV_6,
        SV_7,
        SV_8,
        SV_9,
        SV_10,
        SV_11,
        SV_12,
        SV_13,
    };

    // What `Decrypt` reports as the version when the first three characters are not digits.
    static constexpr int VERSION_NOT_A_NUMBER = -1;

    explicit LoadOldData(std::filesystem::path filesDirectory, LegacyCipherSettings settings = {});

    // `_loadingState` = `loadDataFromFile()`.
    void loadData();
    LoadedDataResult loadDataFromFile();
    // Steps after reading: decrypt, check the version, parse. For a file given by path.
    LoadedDataResult loadDataFromBytes(std::span<const std::uint8_t> fileBytes);
    // The plaintext (empty on any failure) and, through `version`, the number formed by its
    // first three characters: 0 for an empty text, VERSION_NOT_A_NUMBER when not digits.
    std::string Decrypt(std::span<const std::uint8_t> EncryptedValue, int& version) const;
    // Parses a plaintext of the given version into the sections.
    LoadedDataResult loadDataFromVersion(std::string_view fileData, int version);

    static std::vector<std::uint8_t> PadToMultipleOf(std::vector<std::uint8_t> src,
                                                     std::size_t pad);

    // The legacy field mapping onto the profile keys and mission statuses. Logs
    // "LOADING DATA FROM OLD FILE" when a log is given.
    static void copyAllDataToNewData(const LegacySaveData& oldData, ProfileSink& profile,
                                     engine::Log* log = nullptr);

    LoadedDataResult loadingState() const { return _loadingState; }
    const LegacySaveData& data() const { return _data; }

    static constexpr const char* PRIMARY_FILE_NAME = "playerData.txt";
    static constexpr const char* BACKUP_FILE_NAME = "playerDataBackup.txt";
    // The old files are about a kilobyte; anything far larger is not one of them.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

  private:
    std::filesystem::path _filesDirectory;
    LegacyCipherSettings _settings;
    LegacySaveData _data;
    LoadedDataResult _loadingState = LDS_None;
};

// The enumerator's name, e.g. "LDS_DataLoadedOK".
const char* loadedDataResultName(LoadOldData::LoadedDataResult result);

// The profile store's legacy import (`ProfileManager::setLegacyImport`): a LoadOldData on
// the given files directory that copies into the profile with the marking write without
// events, and writes the mission statuses into the settings store.
std::unique_ptr<LegacySaveImport> makeLegacySaveImport(std::filesystem::path filesDirectory,
                                                       LegacyCipherSettings settings = {});

}  // namespace mr
