#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr::engine {

class Log;

// Integers under string keys, kept in a small text file.
//
// The file is written atomically: a temporary file beside it is written and flushed to
// disk, the current file is kept as the backup, and the temporary file is renamed over
// the current one. A missing file is an empty store. An unreadable or corrupt file is set
// aside under a new name with one log line, and the backup is used when it is good, so a
// crash at any instant leaves the old or the new state loadable.
//
// The file, "<file>":
//   marimbo-settings 1
//   <key>=<value>            one line per key, in key order
//   checksum <lines> <crc>   the number of key lines and the CRC-32 (8 lower-case hex
//                            digits) of every byte before this line
// Beside it: "<file>.tmp" (a save in progress), "<file>.bak" (the previous good file) and
// "<file>.corrupt-<n>" (damaged files set aside).
class SettingsStore {
  public:
    using Values = std::map<std::string, int, std::less<>>;

    // Bounds of what a store holds and what a file may contain.
    static constexpr std::size_t MAX_KEY_LENGTH = 200;
    static constexpr std::size_t MAX_KEYS = 4096;
    static constexpr std::size_t MAX_LINE_LENGTH = 256;
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

    // The steps of a save, in order; see simulateCrashAfter().
    enum class SaveStep {
        TempPartlyWritten,  // half of the new contents are in "<file>.tmp"
        TempWritten,        // "<file>.tmp" holds the new contents, flushed to disk
        BackupKept,         // the current file has become "<file>.bak"
        Replaced,           // "<file>.tmp" has become the current file
    };

    // An in-memory store that never touches the disk (flush succeeds and writes nothing).
    SettingsStore() = default;
    // A store kept in `file`; call load() to read it.
    SettingsStore(std::filesystem::path file, Log* log);

    // Reads the file (see above); a left-over "<file>.tmp" is removed. Returns false when
    // a damaged file was set aside; the store then holds the backup's values, or nothing
    // when there is no good backup (the log says which).
    bool load();

    bool has(std::string_view key) const;
    int get(std::string_view key, int defaultValue = 0) const;
    // False (and a log line) when the key is not valid (see validKey) or the store is full.
    bool set(std::string_view key, int value);
    void remove(std::string_view key);
    void deleteAll();
    // Makes room for `keys` keys in all, each of up to `keyLength` characters: a key set
    // for the first time then takes a place made here, so that a save in the middle of a
    // run (a mission won) allocates nothing. Keys beyond that room are stored as usual.
    void reserve(std::size_t keys, std::size_t keyLength);
    // How many more new keys fit in the room made by reserve().
    std::size_t reservedRoom() const { return spare_.size(); }
    // Writes the store to disk if anything changed since the last flush. False on failure
    // (the reason is logged); the values in memory are kept and the next flush retries.
    bool flush();

    bool dirty() const { return dirty_; }
    // The file was written by a newer version of the format: load() left it untouched and
    // the store holds nothing; flush() refuses, so it is never saved over.
    bool isFromNewerVersion() const { return fromNewerVersion_; }
    // The last load() found a file but no good copy of it (damaged, and no good backup):
    // the store started empty though the player had values. Another copy, such as a cloud
    // save, is then the only place they are left.
    bool lostOnLoad() const { return lostOnLoad_; }
    std::size_t size() const { return values_.size(); }
    const Values& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // A key is 1 to MAX_KEY_LENGTH printable ASCII characters other than '='.
    static bool validKey(std::string_view key);
    // The file contents for `values`, and the reverse: an empty string on success,
    // otherwise what is wrong with `bytes` (then `out` is left empty).
    static std::string encode(const Values& values);
    static std::string decode(std::string_view bytes, Values& out);
    static std::uint32_t checksum(std::string_view bytes);

    // Testing aid: makes every later flush() stop right after `step`, leaving the files
    // exactly as a process killed at that moment would, and return false. The store must
    // not be used after such a flush; load a new one from the same file instead.
    void simulateCrashAfter(std::optional<SaveStep> step) { crashAfter_ = step; }

  private:
    enum class ReadResult { Good, Missing, Damaged, Newer };
    ReadResult readFile(const std::filesystem::path& path, Values& out, std::string& why) const;
    void setAside(const std::filesystem::path& path, const std::string& why);
    bool writeTemp(const std::filesystem::path& tmp, const std::string& bytes);
    bool syncDirectory();
    bool fileIsGood(const std::filesystem::path& path) const;
    void note(const std::string& line) const;

    std::filesystem::path file_;
    Log* log_ = nullptr;
    Values values_;
    // Places for new keys, made by reserve(); a copy of the store makes its own.
    struct SpareNodes : std::vector<Values::node_type> {
        SpareNodes() = default;
        SpareNodes(const SpareNodes&) : std::vector<Values::node_type>() {}
        SpareNodes& operator=(const SpareNodes&) { return *this; }
        SpareNodes(SpareNodes&&) = default;
        SpareNodes& operator=(SpareNodes&&) = default;
        ~SpareNodes() = default;
    };
    SpareNodes spare_;
    std::size_t spareKeyLength_ = 0;
    bool dirty_ = false;
    bool fromNewerVersion_ = false;
    bool lostOnLoad_ = false;
    std::optional<SaveStep> crashAfter_;
};

}  // namespace mr::engine
