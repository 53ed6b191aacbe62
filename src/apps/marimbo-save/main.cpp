// marimbo-save: inspects and writes the game's save formats.
//
//   marimbo-save decode FILE             cloud snapshot -> {"pairs": [[k, v], ...]} sorted by key
//   marimbo-save encode JSON_FILE OUT    {"pairs": [[k, v], ...]} -> cloud snapshot (inserted in
//                                        the listed order, as the game builds it)
//   marimbo-save legacy FILE [--key K] [--iv HEX]
//                                        legacy save file (or a directory holding one) -> the
//                                        import result and, when loaded, every section
//
// Exit status: 0 success, 1 failure (message on stderr), 2 usage error.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Hex.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "engine/storage/WriteTarget.h"
#include "game/progression/LoadOldData.h"
#include "game/progression/NrbfDictionary.h"
#include "game/services/LocalSavedGames.h"

namespace {

// Each command handler returns one of these codes, or zero, up through run() to main(), which
// makes it the process status. Since usage() and failure() print and then return the code, a
// handler can stop with a single return statement.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// A pairs file encodes to one snapshot, and a snapshot of the largest size the game takes
// holds fewer than 400,000 pairs, each written in under 40 characters.
constexpr std::size_t MAX_PAIRS_JSON_BYTES = 16u << 20;

constexpr const char* kUsage =
    "usage: marimbo-save decode FILE\n"
    "       marimbo-save encode JSON_FILE OUT\n"
    "       marimbo-save legacy FILE [--key PASSPHRASE] [--iv HEX32]\n";

int usage(std::string_view problem) {
    std::cerr << "marimbo-save: " << problem << "\n" << kUsage;
    return EXIT_USAGE;
}

int failure(const std::string& message) {
    std::cerr << "marimbo-save: " << message << "\n";
    return EXIT_FAILED;
}

// Reads a regular file of at most `maxBytes`; `problem` names the file and says what is wrong.
bool readFile(const std::filesystem::path& path, std::size_t maxBytes,
              std::vector<std::uint8_t>& bytes, std::string& problem, bool* missing = nullptr) {
    // The result is empty both when the file is absent and when reading it fails; `problem` and
    // `missing` tell the two apart.
    auto read = mr::engine::readRegularFile(path, maxBytes, problem, missing);
    if (!read) {
        // A failure without a message is taken to mean an absent file. This relies on callers
        // passing in an empty string, as they all do here.
        if (problem.empty()) {
            problem = path.string() + ": no such file";
        }
        return false;
    }
    bytes = std::move(*read);
    return true;
}

// Replaces the target atomically, so a reader never sees half a snapshot.
bool writeAtomically(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    // The writer reports success as an empty string, so `error` is overwritten either way.
    error = mr::engine::writeFileAtomically(target, bytes);
    return error.empty();
}

// Takes the pairs by value so that sorting leaves the caller's list in its own order. Pairs (7, 1)
// and (2, 5) give {"pairs": [[2, 5], [7, 1]]}, a form parsePairs() accepts; no pairs give an empty
// array.
std::string pairsJson(std::vector<mr::NrbfPair> pairs) {
    std::sort(pairs.begin(), pairs.end());
    std::string out = "{\"pairs\": [";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += "[" + std::to_string(pairs[i].first) + ", " + std::to_string(pairs[i].second) + "]";
    }
    return out + "]}";
}

// Accepts integers in the signed 32-bit range and leaves `v` untouched when it returns false.
bool toInt32(const nlohmann::json& j, std::int32_t& v) {
    // Unsigned values must be tested first: the parser stores non-negative integers as unsigned,
    // and reading 18446744073709551615 as a signed 64-bit number would turn it into -1, which
    // passes the range check below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        v = static_cast<std::int32_t>(u);
        return true;
    }
    // Fractions, strings and booleans stop here, and so does 1.0, which the parser holds as a
    // floating-point number.
    if (!j.is_number_integer()) {
        return false;
    }
    const auto s = j.get<std::int64_t>();
    // For parsed text only negative numbers get this far: -2147483648 is accepted and -2147483649
    // is refused.
    if (s < std::numeric_limits<std::int32_t>::min() ||
        s > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    v = static_cast<std::int32_t>(s);
    return true;
}

// {"pairs": [[k, v], ...]} with 32-bit integers and distinct keys.
bool parsePairs(const std::string& text, std::vector<mr::NrbfPair>& pairs, std::string& error) {
    // The false argument turns exceptions off, so malformed text comes back as a discarded value
    // and gets the short message below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    // The order matters: at() throws on a value that is not an object or lacks the key, so both
    // are ruled out before it is called.
    if (!json.is_object() || !json.contains("pairs") || !json.at("pairs").is_array()) {
        error = "expected an object with a \"pairs\" array";
        return false;
    }
    std::set<std::int32_t> keys;
    const auto& list = json.at("pairs");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list.at(i);
        std::int32_t key = 0;
        std::int32_t value = 0;
        // The size is checked before the elements are read, so a short entry is refused with its
        // index and at() does not throw.
        if (!p.is_array() || p.size() != 2 || !toInt32(p.at(0), key) || !toInt32(p.at(1), value)) {
            error = "pairs[" + std::to_string(i) + "] is not a pair of 32-bit integers";
            return false;
        }
        // insert() reports false for a key already in the set. With [[1, 2], [1, 3]] the message
        // is "pairs[1] repeats key 1", counting from zero.
        if (!keys.insert(key).second) {
            error = "pairs[" + std::to_string(i) + "] repeats key " + std::to_string(key);
            return false;
        }
        // Appends in the listed order, which encode() passes on. After a later error `pairs` still
        // holds the earlier entries, so callers must ignore it on failure.
        pairs.emplace_back(key, value);
    }
    return true;
}

int decode(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!readFile(file, mr::LocalSavedGames::MAX_SNAPSHOT_BYTES, bytes, problem)) {
        return failure(problem);
    }
    const auto result = mr::NrbfDictionary::read(bytes);
    if (!result.ok()) {
        return failure(file + ": " + result.error);
    }
    // Reached only once the whole snapshot has been read, so a refused file prints nothing on
    // standard output.
    std::cout << pairsJson(result.pairs) << "\n";
    return 0;
}

int encode(const std::string& jsonFile, const std::string& out) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFile(jsonFile, MAX_PAIRS_JSON_BYTES, bytes, error)) {
        return failure(error);
    }
    std::vector<mr::NrbfPair> pairs;
    if (!parsePairs(std::string(bytes.begin(), bytes.end()), pairs, error)) {
        return failure(jsonFile + ": " + error);
    }
    // The target is looked at only after the input has parsed, so bad JSON is reported first and
    // leaves an existing output file as it was.
    if (std::string problem = mr::engine::checkWriteTarget(out); !problem.empty()) {
        return failure(problem);
    }
    if (!writeAtomically(out, mr::NrbfDictionary::fromPairs(pairs).write(), error)) {
        return failure(error);
    }
    return 0;
}

// Turns 32 hexadecimal digits into 16 bytes, high digit first. On a bad digit `out` may already be
// partly overwritten, so the caller has to give up.
bool parseHex16(std::string_view hex, std::array<std::uint8_t, 16>& out) {
    if (hex.size() != 32) {
        return false;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = mr::engine::hexDigit(hex[2 * i]);
        const int lo = mr::engine::hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // The digits "3f" give 3 * 16 + 15 = 63.
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

// The length is a template parameter because the sections are arrays of different sizes.
template <std::size_t N>
nlohmann::json values(const std::array<int, N>& a) {
    return nlohmann::json(std::vector<int>(a.begin(), a.end()));
}

int legacy(const std::string& file, const mr::LegacyCipherSettings& settings) {
    std::error_code ec;
    mr::LoadOldData::LoadedDataResult result = mr::LoadOldData::LDS_None;
    std::filesystem::path directory = ".";
    // The error code overload does not throw. A path that does not exist counts as no directory
    // and goes to the single-file branch, which reports it as not found.
    if (std::filesystem::is_directory(file, ec)) {
        directory = file;
    }
    mr::LoadOldData loader(directory, settings);
    if (std::filesystem::is_directory(file, ec)) {
        loader.loadData();
        result = loader.loadingState();
    } else {
        std::vector<std::uint8_t> bytes;
        std::string problem;
        bool missing = false;
        if (readFile(file, mr::LoadOldData::MAX_FILE_BYTES, bytes, problem, &missing)) {
            // A single file is handed over as bytes, whatever its name; only the directory branch
            // lets the loader look for the file itself.
            result = loader.loadDataFromBytes(bytes);
        } else if (missing) {
            result = mr::LoadOldData::LDS_FileNotFound;
        } else {
            result = mr::LoadOldData::LDS_OpeningFileProblem;
            std::cerr << "marimbo-save: " << problem << "\n";
        }
    }
    // The result name goes to standard output on failure too, so a script can read the outcome
    // from the first line; the sections follow on a second line only after a successful load.
    std::cout << mr::loadedDataResultName(result) << "\n";
    if (result != mr::LoadOldData::LDS_DataLoadedOK) {
        std::cerr << "marimbo-save: " << file << ": not loaded\n";
        return EXIT_FAILED;
    }
    const auto& d = loader.data();
    // The ordered type keeps the sections as listed here; the plain JSON type would sort them by
    // name.
    const nlohmann::ordered_json sections = {
        {"playerStats", values(d._playerStats)},
        {"playerConfig", values(d._playerConfig)},
        {"missions", values(d._missionInfo)},
        {"items", values(d._itemsList)},
        {"hats", values(d._hatInfo)},
        {"parachutes", values(d._parachuteInfo)},
        {"megaboost", values(d._megaBoosts)},
    };
    std::cout << sections.dump() << "\n";
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return usage("no command");
    }
    const std::string& command = args[0];
    if (command == "decode") {
        if (args.size() != 2) {
            return usage("decode takes one file");
        }
        return decode(args[1]);
    }
    if (command == "encode") {
        if (args.size() != 3) {
            return usage("encode takes a JSON file and an output file");
        }
        return encode(args[1], args[2]);
    }
    if (command == "legacy") {
        mr::LegacyCipherSettings settings;
        std::string file;
        // Starts after the command name. Options may stand before or after the file, and a
        // repeated option takes its last value.
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--key" || a == "--iv") {
                if (i + 1 >= args.size()) {
                    return usage(a + " needs a value");
                }
                // Advancing `i` consumes the value, so it is not examined as an argument itself
                // and may begin with a dash.
                const std::string& value = args[++i];
                if (a == "--key") {
                    settings.Key = value;
                } else if (!parseHex16(value, settings.Vector)) {
                    return usage("--iv takes 32 hexadecimal digits");  // the value is not echoed
                }
            } else if (!a.empty() && a[0] == '-') {
                return usage("unknown option " + a);
            } else if (file.empty()) {
                file = a;
            } else {
                return usage("legacy takes one file");
            }
        }
        // An empty argument leaves `file` empty, so it ends here just like a missing one.
        if (file.empty()) {
            return usage("legacy takes one file");
        }
        return legacy(file, settings);
    }
    return usage("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong (out of memory, a library's exception) ends with a message and the
    // failure status, never an abort.
    try {
        // Drops the program name: for "marimbo-save decode a.bin" the list is "decode", "a.bin",
        // so the sizes tested in run() include the command.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return failure(e.what());
    } catch (...) {
        return failure("unexpected error");
    }
}
