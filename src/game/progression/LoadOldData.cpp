/*
 * Imports a save file in the legacy encrypted format into the current profile. The path is file,
 * bytes, decrypted text, then fixed-size integer arrays in LegacySaveData; a separate step maps
 * those array positions to named profile keys through a ProfileSink. The first three characters of
 * the decrypted text carry the version, which decides whether and how the rest is parsed.
 * LoadOldDataImport wraps this for the game: loadData() has to run first, and dataLoadedOK() tells
 * whether there is data to copy.
 */
#include "game/progression/LoadOldData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/SafeRead.h"
#include "game/core/Game.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {

// Ties a header line to the array its numbers go into; count is how many number lines must follow
// the header.
struct Section {
    std::string_view header;
    int* values;
    std::size_t count;
};

// Accepts the text only if all of it is one decimal int. "-1" passes, while "12a", " 5", "+5", an
// empty string or a number too large for int fail.
bool parseInt(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A legacy mission value: 0 and 2 are finished (2), 1 is open (0), anything else 0.
int missionStatusFromLegacy(int value) {
    return (value == 0 || value == 2) ? 2 : 0;
}

}  // namespace

const char* loadedDataResultName(LoadOldData::LoadedDataResult result) {
    switch (result) {
        case LoadOldData::LDS_None:
            return "LDS_None";
        case LoadOldData::LDS_FileNotFound:
            return "LDS_FileNotFound";
        case LoadOldData::LDS_OpeningFileProblem:
            return "LDS_OpeningFileProblem";
        case LoadOldData::LDS_FileCorrupt:
            return "LDS_FileCorrupt";
        case LoadOldData::LDS_DataLoadedOK:
            return "LDS_DataLoadedOK";
    }
    // Reached only when the value matches none of the enumerators above.
    return "LDS_None";
}

LoadOldData::LoadOldData(std::filesystem::path filesDirectory, LegacyCipherSettings settings)
    : _filesDirectory(std::move(filesDirectory)), _settings(std::move(settings)) {}

// Keeps just the outcome. A failed load leaves _data as it was, so the state has to be checked
// before the data is used.
void LoadOldData::loadData() {
    _loadingState = loadDataFromFile();
}

LoadOldData::LoadedDataResult LoadOldData::loadDataFromFile() {
    std::filesystem::path path = _filesDirectory / PRIMARY_FILE_NAME;
    std::error_code ec;
    // The backup is consulted only when the primary file is absent. A primary that exists but
    // cannot be read or parsed ends the import with its own error. With the error_code overload, a
    // failed lookup counts as absent instead of throwing.
    if (!std::filesystem::exists(path, ec)) {
        path = _filesDirectory / BACKUP_FILE_NAME;
        if (!std::filesystem::exists(path, ec)) {
            return LDS_FileNotFound;
        }
    }
    std::string problem;
    const auto bytes = engine::readRegularFile(path, MAX_FILE_BYTES, problem);
    if (!bytes) {
        return LDS_OpeningFileProblem;
    }
    return loadDataFromBytes(*bytes);
}

LoadOldData::LoadedDataResult LoadOldData::loadDataFromBytes(
    std::span<const std::uint8_t> fileBytes) {
    int version = 0;
    const std::string text = Decrypt(fileBytes, version);
    // Decrypt() leaves the version at 0 when it could not produce text, so 0 means a decryption
    // failure here. Text that begins with "000" ends up in the same branch.
    if (version == 0) {
        return LDS_OpeningFileProblem;
    }
    if (version != SV_12 && version != SV_13) {
        return LDS_FileCorrupt;
    }
    return loadDataFromVersion(text, version);
}

std::vector<std::uint8_t> LoadOldData::PadToMultipleOf(std::vector<std::uint8_t> src,
                                                       std::size_t pad) {
    if (pad == 0) {
        return src;
    }
    // Only the missing part is added: 17 bytes with a pad of 16 have remainder 1 and gain 15 zeros
    // to reach 32. A length that already fits, including 0, is unchanged.
    const std::size_t remainder = src.size() % pad;
    if (remainder != 0) {
        src.resize(src.size() + (pad - remainder), 0);
    }
    return src;
}

std::string LoadOldData::Decrypt(std::span<const std::uint8_t> EncryptedValue, int& version) const {
    // Cleared first so that each early return below reports failure through the version.
    version = 0;
    // The padded length selects the cipher: a 20-byte key grows to 32 bytes and gets AES-256. An
    // empty key, or one longer than 32 bytes, matches no cipher and ends in the empty result
    // below.
    const std::vector<std::uint8_t> key =
        PadToMultipleOf(std::vector<std::uint8_t>(_settings.Key.begin(), _settings.Key.end()), 16);
    // The old cipher picks its strength from the key length, as Rijndael does.
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cfb128()
                               : key.size() == 24 ? EVP_aes_192_cfb128()
                               : key.size() == 32 ? EVP_aes_256_cfb128()
                                                  : nullptr;
    // OpenSSL takes lengths as int. The margin of 32 keeps both the input size and the slightly
    // larger output buffer within that range.
    if (cipher == nullptr || EncryptedValue.empty() ||
        EncryptedValue.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32)) {
        return {};
    }
    // The smart pointer frees the context on each of the return paths below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // AES in this mode reads a 16-byte initialisation vector from Vector. Padding is switched off,
    // so any padding bytes stay at the end of the text and are stripped in loadDataFromVersion().
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.data(), _settings.Vector.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return {};
    }
    // Allocates one 16-byte block more than the input as room for the cipher's output; the resize
    // below cuts it to the bytes really written.
    std::string text(EncryptedValue.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(text.data());
    int produced = 0;
    int finalBytes = 0;
    if (EVP_DecryptUpdate(ctx.get(), out, &produced, EncryptedValue.data(),
                          static_cast<int>(EncryptedValue.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + produced, &finalBytes) != 1) {
        return {};
    }
    text.resize(static_cast<std::size_t>(produced + finalBytes));
    if (text.empty()) {
        return text;
    }
    int parsed = 0;
    // CFB decryption reports no error for a wrong key, it just yields other bytes, so this test
    // for three digits is the first check on the content. "013" becomes version 13. Testing the
    // characters first also rules out a minus sign, which parseInt() would accept.
    const bool digits = text.size() >= 3 && std::all_of(text.begin(), text.begin() + 3, [](char c) {
                            return c >= '0' && c <= '9';
                        });
    version = digits && parseInt(std::string_view(text).substr(0, 3), parsed)
                  ? parsed
                  : VERSION_NOT_A_NUMBER;
    return text;
}

LoadOldData::LoadedDataResult LoadOldData::loadDataFromVersion(std::string_view fileData,
                                                               int version) {
    // Repeats the check of loadDataFromBytes(), so a direct call with another version is refused
    // as well.
    if (version != SV_12 && version != SV_13) {
        return LDS_FileCorrupt;
    }
    // Everything is read into a fresh copy and kept only when the whole file parses.
    LegacySaveData data;
    // The entries point into the local data, which therefore has to stay in place while the lines
    // are read. The megaboost section has 14 numbers in SV_13 and 12 in SV_12; with the shorter
    // one the last two slots are not filled from the file.
    const Section sections[] = {
        {"playerStats=", data._playerStats.data(), data._playerStats.size()},
        {"playerConfig=", data._playerConfig.data(), data._playerConfig.size()},
        {"missions=", data._missionInfo.data(), data._missionInfo.size()},
        {"items=", data._itemsList.data(), data._itemsList.size()},
        {"hats=", data._hatInfo.data(), data._hatInfo.size()},
        {"parachutes=", data._parachuteInfo.data(), data._parachuteInfo.size()},
        {"megaboost=", data._megaBoosts.data(), version == SV_13 ? std::size_t{14} : 12},
    };

    // Skips the three version digits. The min() keeps substr() from throwing when the text is
    // shorter than that.
    std::string_view rest = fileData.substr(std::min<std::size_t>(3, fileData.size()));
    // The cast matters: where char is signed, bytes from 0x80 up would compare as negative and be
    // stripped too.
    while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= 0x10) {
        rest.remove_suffix(1);  // cipher padding, and the final line breaks with it
    }
    // Takes one line off the front of rest and drops its line ending. "5\r\n7" yields "5" and then
    // "7", so a last line without a break still counts. A blank line returns true with an empty
    // view; false means the text is used up.
    auto nextLine = [&rest](std::string_view& line) {
        if (rest.empty()) {
            return false;
        }
        const auto end = rest.find('\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    };

    std::string_view line;
    while (nextLine(line)) {
        // Lines that are no known header are passed over: the remainder of the version line, blank
        // lines, or extra numbers after a section. Sections may come in any order, and a missing
        // one is not an error.
        const auto section = std::find_if(std::begin(sections), std::end(sections),
                                          [&](const Section& s) { return s.header == line; });
        if (section == std::end(sections)) {
            continue;
        }
        // The numbers must follow the header on consecutive lines. A blank line, a header that
        // comes too early or the end of the text fails the whole file.
        for (std::size_t i = 0; i < section->count; ++i) {
            int value = 0;
            if (!nextLine(line) || !parseInt(line, value)) {
                return LDS_FileCorrupt;
            }
            section->values[i] = value;
        }
    }
    // Converted here exactly once, so _data already holds the new statuses. A second pass would be
    // wrong: an open mission goes from 1 to 0, and converting that 0 again would make it 2,
    // finished.
    for (int& status : data._missionInfo) {
        status = missionStatusFromLegacy(status);
    }
    _data = data;
    return LDS_DataLoadedOK;
}

// The legacy arrays carry no names, so the index is the only link between a number and its profile
// key. Values go to the sink in legacy form unless a line below converts them; limiting them to a
// key's range is left to the sink.
void LoadOldData::copyAllDataToNewData(const LegacySaveData& oldData, ProfileSink& profile,
                                       engine::Log* log) {
    if (log != nullptr) {
        log->line("LOADING DATA FROM OLD FILE");
    }
    const auto& stats = oldData._playerStats;
    const auto& config = oldData._playerConfig;
    auto set = [&profile](std::string_view key, int value) { profile.setProfileValue(key, value); };
    // Assigns consecutive stats to the listed keys. The eight keys starting at 5 take stats[5] to
    // stats[12], and the next list starts at 13; adding or dropping a key in a list shifts the
    // ones after it onto wrong numbers.
    auto setRange = [&](std::initializer_list<std::string_view> keys, std::size_t first) {
        std::size_t i = first;
        for (std::string_view key : keys) {
            set(key, stats[i++]);
        }
    };

    set("bestDistance", stats[1]);
    set("distanceTotal", stats[0]);
    set("bananaTotal", stats[2]);
    set("bananaBest", stats[3]);
    set("bananaCurrent", stats[4]);
    setRange(
        {"toucanDistanceTotal", "toucanDistanceBest", "boarDistanceTotal", "boarDistanceBest",
         "caveDistanceTotal", "caveDistanceBest", "treetopDistanceTotal", "treetopDistanceBest"},
        5);
    setRange({"ropesRodeTotal", "destroyedRocksTotal", "glidedDistanceTotal", "lianaSweetSpotTotal",
              "timesEnteredTreetopTotal", "timesEnteredCaveTotal", "timesFellLavaPitTotal",
              "destroyedStalagtitesTotal", "destroyedDinosaurHeadsTotal", "waterBouncesTotal",
              "simpleBoostUsedTotal", "doubleBoostUsedTotal", "powerDashUsedTotal",
              "reviveUsedTotal", "rainbowBananaEatenTotal"},
             13);
    set("grabbedMagnets", stats[28]);
    setRange({"deathsBySmashingObstacleTotal", "destroyedObstaclesTotal",
              "destroyedBananaRocksTotal", "giraffeBouncesTotal"},
             29);
    setRange({"jumpedFlowersTotal", "spiderWebTotal", "batsTotal", "barrelTotal", "waterTotal",
              "deathsByBananaBallTotal"},
             33);
    set("playingTime", stats[39]);
    setRange({"timesRodeToucan", "timesRodeBoar"}, 40);
    set("timesPlayed", stats[42]);
    // Begins at 44 because stats[43] is not carried over. The nineteen keys end at 62, just before
    // the next range.
    setRange(
        {"underwaterAccess", "grabbedTurtles", "treasuresTaken", "streamsTaken", "underwaterBanana",
         "underwaterDistance", "streamsWithPranha", "underwaterSwipedowns", "electrocutedByEel",
         "turtleKnocks", "jungleDistance", "crocodileHit", "bananaDash", "underwaterRainbowBanana",
         "crocodileBite", "piranhaBite", "blowfishHit", "doubleBananaUsed", "distanceWithScuba"},
        44);
    setRange({"hatsBought", "capesBought", "bananasWithDoubleBanana", "bananasWithTreasure"}, 63);

    // The tutorial flag uses 1 and 2: a legacy -1 becomes 1 and any other value 2. The cave, bird,
    // hog, pipe and turtle message flags are inverted instead: a legacy 1 becomes 0, anything else
    // 1.
    constexpr int TURNED_OFF = 1;
    constexpr int TURNED_ON = 2;
    set("tutorialEnabled", config[6] == -1 ? TURNED_OFF : TURNED_ON);
    set("cloudEnabled", config[14]);
    set("isMagnetNew", config[0]);
    set("isRainbowNew", config[1]);
    set("caveShowMsg", config[3] != 1 ? 1 : 0);
    set("birdShowMsg", config[4] != 1 ? 1 : 0);
    set("hogShowMsg", config[5] != 1 ? 1 : 0);
    set("pipeShowMsg", config[15] != 1 ? 1 : 0);
    set("turtleShowMsg", config[16] != 1 ? 1 : 0);
    set("alreadyRated", config[10]);
    set("showICloudMsg", config[11]);
    set("notificationsOn", config[17]);

    // Keys are numbered from 1, so element 0 goes to "hat1"; the parachutes below follow the same
    // rule.
    for (std::size_t i = 0; i < oldData._hatInfo.size(); ++i) {
        set("hat" + std::to_string(i + 1), oldData._hatInfo[i]);
    }
    for (std::size_t i = 0; i < oldData._parachuteInfo.size(); ++i) {
        set("parachute" + std::to_string(i + 1), oldData._parachuteInfo[i]);
    }
    // This is the order of the legacy item list, which differs from ShopItems: turtle and treasure
    // come after the first utilities. It has no snakePowerup, so that key is not written. There
    // must be a key here for each element of _itemsList.
    const std::string_view itemKeys[] = {
        "bananaRainbowPowerup", "toucanPowerup",    "magnetPowerup",   "boarPowerup",
        "giraffePowerup",       "glidePowerup",     "oneUpUtil",       "simpleBoostUtil",
        "doubleBoostUtil",      "fullPowerBarUtil", "waterBounceUtil", "doubleBananasUtil",
        "turtlePowerup",        "treasurePowerup",  "bananaDashUtil"};
    for (std::size_t i = 0; i < oldData._itemsList.size(); ++i) {
        set(itemKeys[i], oldData._itemsList[i]);
    }

    // Two counts of hearts bought; their sum is clamped rather than left to overflow.
    const std::int64_t hearts =
        static_cast<std::int64_t>(oldData._megaBoosts[0]) + oldData._megaBoosts[11];
    set("goldenHeartAcquired",
        static_cast<int>(std::clamp<std::int64_t>(hearts, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max())));
    set("goldenHeartUsed", 0);

    constexpr int kMissionWithoutEntry = 103;
    for (int k = 0; k < static_cast<int>(oldData._missionInfo.size()); ++k) {
        // Skips number 103 without renumbering: mission 104 still takes its status from element
        // 104.
        if (k != kMissionWithoutEntry) {
            profile.setMissionStatus(k, oldData._missionInfo[static_cast<std::size_t>(k)]);
        }
    }
}

namespace {

// Writes imported values into the live profile. It keeps a reference, so the ProfileManager must
// outlive it.
class ProfileManagerSink : public ProfileSink {
  public:
    explicit ProfileManagerSink(ProfileManager& profile) : _profile(profile) {}

    void setProfileValue(std::string_view key, int value) override {
        const auto index = profileDataFromName(key);
        // An unknown key is logged and dropped, so one bad name does not stop the rest of the
        // import.
        if (!index) {
            _profile.game().log().line("LoadOldData: no profile key " + std::string(key));
            return;
        }
        // The value is fitted to the key's range before it is stored, since numbers from the file
        // were checked only for being ints.
        _profile.setData(*index, _profile.boundToRange(*index, value), false);
    }
    void setMissionStatus(int mission, int status) override {
        // The legacy number is cast directly, so Missions has to keep the legacy numbering.
        _profile.writeMissionStatus(static_cast<Missions>(mission), status);
    }

  private:
    ProfileManager& _profile;
};

class LoadOldDataImport : public LegacySaveImport {
  public:
    LoadOldDataImport(std::filesystem::path filesDirectory, LegacyCipherSettings settings)
        : _loader(std::move(filesDirectory), std::move(settings)) {}

    std::string loadData() override {
        _loader.loadData();
        return loadedDataResultName(_loader.loadingState());
    }
    bool dataLoadedOK() const override {
        return _loader.loadingState() == LoadOldData::LDS_DataLoadedOK;
    }
    // Copies whatever the loader holds without looking at the loading state; the caller must have
    // seen dataLoadedOK() return true.
    void copyAllDataToNewData(ProfileManager& profile) override {
        ProfileManagerSink sink(profile);
        LoadOldData::copyAllDataToNewData(_loader.data(), sink, &profile.game().log());
    }

  private:
    LoadOldData _loader;
};

}  // namespace

// Callers get only the LegacySaveImport interface, as the implementing class is local to this
// source. Nothing is read until loadData() is called.
std::unique_ptr<LegacySaveImport> makeLegacySaveImport(std::filesystem::path filesDirectory,
                                                       LegacyCipherSettings settings) {
    return std::make_unique<LoadOldDataImport>(std::move(filesDirectory), std::move(settings));
}

}  // namespace mr
