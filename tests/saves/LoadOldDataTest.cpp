/*
 * Exercises LoadOldData stage by stage: choosing a file, decrypting it, parsing its sections into
 * LegacySaveData, and copying those values onto profile keys and mission statuses. Stored vectors
 * supply ciphertext, plaintext and a JSON description of the expected outcome, while edited
 * plaintexts are encrypted here to reach further cases. Some tests go through loadData and a
 * temporary directory; others call Decrypt or loadDataFromVersion directly to leave out the file
 * or the cipher. A failed load must leave the data at its defaults, so the tests look at both the
 * state and the data.
 */
#include "game/progression/LoadOldData.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path legacyDir() {
    return test::vectorsDir() / "legacy";
}

Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// AES-128-CFB128 with the default settings, for plaintexts the vectors do not cover.
std::string encrypt(const std::string& plaintext) {
    const LegacyCipherSettings settings;
    const Bytes key = LoadOldData::PadToMultipleOf(toBytes(settings.Key), 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // CFB works as a stream, so the ciphertext is as long as the plaintext and no padding is
    // added: the text "11" gives 2 bytes. The extra 16 bytes are spare room, cut off by the resize
    // below.
    std::string out(plaintext.size() + 16, '\0');
    int n = 0;
    int fin = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cfb128(), nullptr, key.data(), settings.Vector.data());
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plaintext.data()),
                      static_cast<int>(plaintext.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &fin);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + fin));
    return out;
}

template <std::size_t N>
std::vector<int> asVector(const std::array<int, N>& a) {
    return std::vector<int>(a.begin(), a.end());
}

// The sections a vector's description lists, as the loader stores them: mission values
// mapped to statuses, and short sections (megaboost of version 111) padded with zeros.
LegacySaveData expectedData(const nlohmann::json& json) {
    LegacySaveData d;
    const auto& s = json.at("sections");
    // A section missing from the description leaves its array at zero, and a short one leaves the
    // tail at zero. A list may be at most as long as its target, as the copy goes by the list's
    // length.
    auto fill = [&s](const char* name, auto& target) {
        if (!s.contains(name)) {
            return;
        }
        const auto values = s.at(name).get<std::vector<int>>();
        std::copy(values.begin(), values.end(), target.begin());
    };
    fill("playerStats", d._playerStats);
    fill("playerConfig", d._playerConfig);
    fill("missions", d._missionInfo);
    fill("items", d._itemsList);
    fill("hats", d._hatInfo);
    fill("parachutes", d._parachuteInfo);
    fill("megaboost", d._megaBoosts);
    // Legacy 0, 1, 2, 3 turn into 2, 0, 2, 0. This runs over the whole array after the fill, so an
    // entry the description leaves out counts as legacy 0 and ends as 2.
    for (int& m : d._missionInfo) {
        m = (m == 0 || m == 2) ? 2 : 0;
    }
    return d;
}

// Compares against the printed name of each listed enumerator, so a new result must be added to
// the list before a description can use it. An unknown name records a failure, but the test goes
// on with LDS_None.
LoadOldData::LoadedDataResult resultByName(const std::string& name) {
    for (auto r :
         {LoadOldData::LDS_None, LoadOldData::LDS_FileNotFound, LoadOldData::LDS_OpeningFileProblem,
          LoadOldData::LDS_FileCorrupt, LoadOldData::LDS_DataLoadedOK}) {
        if (name == loadedDataResultName(r)) {
            return r;
        }
    }
    ADD_FAILURE() << "unknown result " << name;
    return LoadOldData::LDS_None;
}

// Each name stands for three files: the ciphertext .txt, the .json description, and the decrypted
// text under plaintext/.
const char* const kVectorNames[] = {"v112_full", "v111_shuffled", "v110_wrong_version",
                                    "truncated"};

TEST(LoadOldData, EveryVectorGivesItsExpectedResultAndValues) {
    for (const std::string name : kVectorNames) {
        SCOPED_TRACE(name);
        const auto json = nlohmann::json::parse(test::readFile(legacyDir() / (name + ".json")));
        test::TempDir dir;
        std::filesystem::copy_file(legacyDir() / (name + ".txt"),
                                   dir.path() / LoadOldData::PRIMARY_FILE_NAME);

        LoadOldData loader(dir.path());
        loader.loadData();
        const auto expected = resultByName(json.at("expected").get<std::string>());
        EXPECT_EQ(loader.loadingState(), expected) << loadedDataResultName(loader.loadingState());
        if (expected == LoadOldData::LDS_DataLoadedOK) {
            const LegacySaveData want = expectedData(json);
            EXPECT_EQ(asVector(loader.data()._playerStats), asVector(want._playerStats));
            EXPECT_EQ(asVector(loader.data()._playerConfig), asVector(want._playerConfig));
            EXPECT_EQ(asVector(loader.data()._missionInfo), asVector(want._missionInfo));
            EXPECT_EQ(asVector(loader.data()._itemsList), asVector(want._itemsList));
            EXPECT_EQ(asVector(loader.data()._hatInfo), asVector(want._hatInfo));
            EXPECT_EQ(asVector(loader.data()._parachuteInfo), asVector(want._parachuteInfo));
            EXPECT_EQ(asVector(loader.data()._megaBoosts), asVector(want._megaBoosts));
        } else {
            EXPECT_EQ(loader.data(), LegacySaveData{});  // nothing half-read is kept
        }
    }
}

TEST(LoadOldData, DecryptsEveryVectorToItsPlaintext) {
    const LoadOldData loader(".");
    for (const std::string name : kVectorNames) {
        SCOPED_TRACE(name);
        const auto json = nlohmann::json::parse(test::readFile(legacyDir() / (name + ".json")));
        int version = 0;
        const std::string text =
            loader.Decrypt(toBytes(test::readFile(legacyDir() / (name + ".txt"))), version);
        // Decrypting does not judge the content: the truncated vector, which loading reports as
        // corrupt, must still come out exactly.
        EXPECT_EQ(text, test::readFile(legacyDir() / "plaintext" / (name + ".txt")));
        EXPECT_EQ(version, std::stoi(json.at("version").get<std::string>()));
    }
    // The known answer for the first block.
    const Bytes block = {0x13, 0xa3, 0xa9, 0xc6, 0x58, 0x94, 0xf1, 0x75,
                         0xd1, 0xda, 0xe3, 0x1a, 0xe0, 0x54, 0x3a, 0xfd};
    int version = 0;
    // In CFB the first plaintext block depends only on the key, the IV and the first 16 ciphertext
    // bytes, so it can be decrypted alone. Its 16 characters already contain the whole version.
    EXPECT_EQ(loader.Decrypt(block, version), "112\nplayerStats=");
    EXPECT_EQ(version, 112);
}

// A size already on a multiple stays as it is, so 4 bytes stay 4 and an empty input stays empty.
// The default key must come out at 16 bytes, the AES-128 key size that encrypt above relies on.
TEST(LoadOldData, PadToMultipleOfRoundsUpWithZeros) {
    EXPECT_EQ(LoadOldData::PadToMultipleOf({1, 2, 3}, 4), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(LoadOldData::PadToMultipleOf({1, 2, 3, 4}, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(LoadOldData::PadToMultipleOf({}, 16), Bytes{});
    EXPECT_EQ(LoadOldData::PadToMultipleOf(toBytes(LegacyCipherSettings{}.Key), 16).size(), 16u);
}

TEST(LoadOldData, PicksThePrimaryFileThenTheBackup) {
    const std::string v112 = test::readFile(legacyDir() / "v112_full.txt");
    const std::string v111 = test::readFile(legacyDir() / "v111_shuffled.txt");
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        LoadOldData::LoadedDataResult result;
        int bestDistance;  // _playerStats[1]: 1 in v112_full, -1 in v111_shuffled
    };
    // The backup counts only when the primary is absent. An empty primary is still the one chosen,
    // so the load ends in LDS_OpeningFileProblem although a good backup lies beside it. The name
    // in the last case differs from the primary only in letter case.
    const Case cases[] = {
        {"no file", {}, LoadOldData::LDS_FileNotFound, 0},
        {"backup only", {{"playerDataBackup.txt", v111}}, LoadOldData::LDS_DataLoadedOK, -1},
        {"both",
         {{"playerData.txt", v112}, {"playerDataBackup.txt", v111}},
         LoadOldData::LDS_DataLoadedOK,
         1},
        {"empty primary beside a good backup",
         {{"playerData.txt", ""}, {"playerDataBackup.txt", v111}},
         LoadOldData::LDS_OpeningFileProblem,
         0},
        {"other file names are not read",
         {{"playerdata.txt", v112}},
         LoadOldData::LDS_FileNotFound,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        for (const auto& [name, bytes] : c.files) {
            test::writeFile(dir.path() / name, bytes);
        }
        LoadOldData loader(dir.path());
        loader.loadData();
        EXPECT_EQ(loader.loadingState(), c.result);
        // Checked for failed loads too: 0 is the default, while 1 and -1 tell which of the two
        // files was read.
        EXPECT_EQ(loader.data()._playerStats[1], c.bestDistance);
    }
}

TEST(LoadOldData, UnreadableFileIsAnOpeningProblem) {
    test::TempDir dir;
    // A directory under the primary's name exists but cannot be read as a file, which brings about
    // the failure without touching permissions.
    std::filesystem::create_directory(dir.path() / LoadOldData::PRIMARY_FILE_NAME);
    LoadOldData loader(dir.path());
    loader.loadData();
    EXPECT_EQ(loader.loadingState(), LoadOldData::LDS_OpeningFileProblem);
}

TEST(LoadOldData, CipherSettingsAreConfiguration) {
    const std::string plaintext = test::readFile(legacyDir() / "plaintext" / "v112_full.txt");
    test::TempDir dir;
    std::filesystem::copy_file(legacyDir() / "v112_full.txt",
                               dir.path() / LoadOldData::PRIMARY_FILE_NAME);

    LegacyCipherSettings wrongIv;
    // Under CFB a changed IV garbles only the first block, but that block holds the version and
    // the first section header, which is enough to stop the load. The exact result depends on what
    // the garbled bytes look like, so the test only rules out success.
    wrongIv.Vector[0] ^= 0x01;
    LoadOldData withWrongIv(dir.path(), wrongIv);
    withWrongIv.loadData();
    EXPECT_NE(withWrongIv.loadingState(), LoadOldData::LDS_DataLoadedOK);
    EXPECT_EQ(withWrongIv.data(), LegacySaveData{});

    LegacyCipherSettings longKey;
    longKey.Key = std::string(17, 'k');  // pads to 32 bytes: AES-256, still a valid cipher
    int version = 0;
    // CFB can decrypt bytes of any content, so the plaintext serves as input here and the test
    // asks only for a non-empty output.
    EXPECT_FALSE(LoadOldData(".", longKey).Decrypt(toBytes(plaintext), version).empty());

    LegacyCipherSettings oversizedKey;
    oversizedKey.Key = std::string(33, 'k');  // 48 bytes: no AES key size
    EXPECT_TRUE(LoadOldData(".", oversizedKey).Decrypt(toBytes(plaintext), version).empty());
    // The call before also received this variable, so a failed decryption must leave 0 whatever
    // was stored earlier.
    EXPECT_EQ(version, 0);
}

// Plaintext edits, each run through the cipher and the file path.
TEST(LoadOldData, PlaintextVariants) {
    const std::string v112 = test::readFile(legacyDir() / "plaintext" / "v112_full.txt");
    const std::string v111 = test::readFile(legacyDir() / "plaintext" / "v111_shuffled.txt");
    const auto v112Data =
        expectedData(nlohmann::json::parse(test::readFile(legacyDir() / "v112_full.json")));
    const auto v111Data =
        expectedData(nlohmann::json::parse(test::readFile(legacyDir() / "v111_shuffled.json")));

    // Adds 1 to 16 bytes to reach the next multiple of 16: a 30-byte text gets 2, a 32-byte text a
    // full 16. With pkcs set, each added byte holds the count and the byte argument is ignored.
    auto padded = [](std::string text, char byte, bool pkcs) {
        const std::size_t n = 16 - text.size() % 16;
        text.append(n, pkcs ? static_cast<char>(n) : byte);
        return text;
    };
    // Changes the first match in its own copy of the text. A search text that is not found fails
    // the test, as the case would otherwise run on unedited input.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string crlf;
    for (char c : v112) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }

    struct Case {
        const char* what;
        std::string plaintext;
        LoadOldData::LoadedDataResult result;
        const LegacySaveData* data;  // the values when loaded
    };
    // The edits of "\n3004\n" hit item 4, and the newlines keep the match to a whole line.
    // 2147483648 is one more than the largest int. Cutting at the last "6013" leaves megaboost one
    // value short. Version edits replace the first three characters, hence substr(3). Version 000
    // gives LDS_OpeningFileProblem, while 113 and versions that do not parse give LDS_FileCorrupt.
    const Case cases[] = {
        {"NUL padding after the last line", padded(v112, '\0', false),
         LoadOldData::LDS_DataLoadedOK, &v112Data},
        {"NUL padding right after the last value", padded(v111, '\0', false),
         LoadOldData::LDS_DataLoadedOK, &v111Data},
        {"PKCS#7 style padding", padded(v111, 0, true), LoadOldData::LDS_DataLoadedOK, &v111Data},
        {"a whole block of padding", v112 + std::string(16, '\x10'), LoadOldData::LDS_DataLoadedOK,
         &v112Data},
        {"CRLF line breaks", crlf, LoadOldData::LDS_DataLoadedOK, &v112Data},
        {"a value that is not a number", replaced(v112, "\n3004\n", "\n30x4\n"),
         LoadOldData::LDS_FileCorrupt, nullptr},
        {"a value beyond int", replaced(v112, "\n3004\n", "\n2147483648\n"),
         LoadOldData::LDS_FileCorrupt, nullptr},
        {"an empty value line", replaced(v112, "\n3004\n", "\n\n"), LoadOldData::LDS_FileCorrupt,
         nullptr},
        {"a header inside a section", replaced(v112, "\n3004\n", "\nhats=\n"),
         LoadOldData::LDS_FileCorrupt, nullptr},
        {"the last section ends early", v112.substr(0, v112.rfind("6013")),
         LoadOldData::LDS_FileCorrupt, nullptr},
        {"a version that is not a number", "1x2" + v112.substr(3), LoadOldData::LDS_FileCorrupt,
         nullptr},
        {"a text shorter than a version", "11", LoadOldData::LDS_FileCorrupt, nullptr},
        {"version zero", "000" + v112.substr(3), LoadOldData::LDS_OpeningFileProblem, nullptr},
        {"version 113", "113" + v112.substr(3), LoadOldData::LDS_FileCorrupt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::writeFile(dir.path() / LoadOldData::PRIMARY_FILE_NAME, encrypt(c.plaintext));
        LoadOldData loader(dir.path());
        loader.loadData();
        EXPECT_EQ(loader.loadingState(), c.result) << loadedDataResultName(loader.loadingState());
        if (c.data != nullptr) {
            EXPECT_EQ(loader.data(), *c.data);
        } else if (c.result != LoadOldData::LDS_DataLoadedOK) {
            EXPECT_EQ(loader.data(), LegacySaveData{});
        }
    }
}

TEST(LoadOldData, Version111KeepsTheLastTwoMegaBoostsAtZero) {
    const std::string v112 = test::readFile(legacyDir() / "plaintext" / "v112_full.txt");
    LoadOldData loader(".");
    // The text still carries the megaboost values 6000 to 6013, but version 111 takes only the
    // first 12: index 11 is the last one filled, and the two surplus lines do not make the load
    // fail.
    ASSERT_EQ(loader.loadDataFromVersion("111" + v112.substr(3), 111),
              LoadOldData::LDS_DataLoadedOK);
    EXPECT_EQ(loader.data()._megaBoosts[11], 6011);
    EXPECT_EQ(loader.data()._megaBoosts[12], 0);
    EXPECT_EQ(loader.data()._megaBoosts[13], 0);
}

// Keeps the values exactly as the copy hands them over. Writing a key twice is a failure, because
// the map would keep only the second value and the size check would not notice.
class RecordingSink : public ProfileSink {
  public:
    void setProfileValue(std::string_view key, int value) override {
        EXPECT_EQ(profile.count(std::string(key)), 0u) << "written twice: " << key;
        profile[std::string(key)] = value;
    }
    void setMissionStatus(int mission, int status) override { missions[mission] = status; }

    std::map<std::string, int> profile;
    std::map<int, int> missions;
};

TEST(LoadOldData, CopiesEveryFieldOntoItsProfileKey) {
    LoadOldData loader(".");
    const std::string v112 = test::readFile(legacyDir() / "plaintext" / "v112_full.txt");
    ASSERT_EQ(loader.loadDataFromVersion(v112, 112), LoadOldData::LDS_DataLoadedOK);
    RecordingSink sink;
    engine::Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    LoadOldData::copyAllDataToNewData(loader.data(), sink, &log);
    EXPECT_TRUE(log.contains("LOADING DATA FROM OLD FILE"));

    // v112_full: playerStats[i] = i, playerConfig[i] = 1000 + i, items 3000 + i, hats 4000 + i,
    // parachutes 5000 + i, megaboost 6000 + i.
    const std::map<std::string, int> expected = {
        {"bestDistance", 1},
        {"distanceTotal", 0},
        {"bananaTotal", 2},
        {"bananaBest", 3},
        {"bananaCurrent", 4},
        {"toucanDistanceTotal", 5},
        {"treetopDistanceBest", 12},
        {"ropesRodeTotal", 13},
        {"simpleBoostUsedTotal", 23},
        {"rainbowBananaEatenTotal", 27},
        {"grabbedMagnets", 28},
        {"deathsBySmashingObstacleTotal", 29},
        {"giraffeBouncesTotal", 32},
        {"jumpedFlowersTotal", 33},
        {"deathsByBananaBallTotal", 38},
        {"playingTime", 39},
        {"timesRodeToucan", 40},
        {"timesRodeBoar", 41},
        {"timesPlayed", 42},
        {"underwaterAccess", 44},
        {"distanceWithScuba", 62},
        {"hatsBought", 63},
        {"bananasWithTreasure", 66},
        {"tutorialEnabled", 2},
        {"cloudEnabled", 1014},
        {"isMagnetNew", 1000},
        {"isRainbowNew", 1001},
        {"caveShowMsg", 1},
        {"turtleShowMsg", 1},
        {"alreadyRated", 1010},
        {"showICloudMsg", 1011},
        {"notificationsOn", 1017},
        {"hat1", 4000},
        {"hat38", 4037},
        {"parachute1", 5000},
        {"parachute17", 5016},
        {"bananaRainbowPowerup", 3000},
        {"glidePowerup", 3005},
        {"oneUpUtil", 3006},
        {"doubleBananasUtil", 3011},
        {"turtlePowerup", 3012},
        {"treasurePowerup", 3013},
        {"bananaDashUtil", 3014},
        {"goldenHeartAcquired", 6000 + 6011},
        {"goldenHeartUsed", 0},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_EQ(sink.profile.count(key), 1u) << key;
        EXPECT_EQ(sink.profile.at(key), value) << key;
    }
    // 67 stats less the unused index 43, 12 config fields, 38 hats, 17 parachutes, 15 shop
    // items and the two heart counts.
    EXPECT_EQ(sink.profile.size(), 66u + 12u + 38u + 17u + 15u + 2u);

    // Mission 103 gets no status while mission 106 does, as the profile test shows, so a count of
    // 106 does not mean numbers 0 to 105.
    EXPECT_EQ(sink.missions.size(), 106u);
    EXPECT_EQ(sink.missions.count(103), 0u);
    EXPECT_EQ(sink.missions.at(0), 2);  // legacy 0: finished
    EXPECT_EQ(sink.missions.at(1), 0);  // legacy 1: open
    EXPECT_EQ(sink.missions.at(2), 2);  // legacy 2: finished
    EXPECT_EQ(sink.missions.at(3), 0);  // anything else
}

TEST(LoadOldData, ConfigurationFlagsAndHeartSumEdgeValues) {
    struct Case {
        int tutorialField;
        int hintField;
        int hearts0;
        int hearts11;
        int tutorialEnabled;
        int caveShowMsg;
        int goldenHeartAcquired;
    };
    // tutorialEnabled is 1 for a field of -1 and 2 for the other values; caveShowMsg is 0 for a
    // field of 1 and otherwise 1. The heart sum stops at the limits of int: 3 + 4 gives 7, the
    // largest int plus 1 stays the largest, and the smallest plus -1 stays the smallest. The
    // smallest is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {-1, 1, 3, 4, 1, 0, 7},
        {0, 0, 0, 0, 2, 1, 0},
        {1, -1, 2147483647, 1, 2, 1, 2147483647},
        {-2, 2, -2147483647 - 1, -1, 2, 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        LegacySaveData data;
        data._playerConfig[6] = c.tutorialField;
        data._playerConfig[3] = c.hintField;
        data._megaBoosts[0] = c.hearts0;
        data._megaBoosts[11] = c.hearts11;
        RecordingSink sink;
        LoadOldData::copyAllDataToNewData(data, sink);
        EXPECT_EQ(sink.profile.at("tutorialEnabled"), c.tutorialEnabled);
        EXPECT_EQ(sink.profile.at("caveShowMsg"), c.caveShowMsg);
        EXPECT_EQ(sink.profile.at("goldenHeartAcquired"), c.goldenHeartAcquired);
    }
}

}  // namespace
}  // namespace mr
