#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace mr::engine {

class Log;

// Integers under string keys, kept in a small text file.
//
// The file is written atomically: a temporary file beside it is written and flushed to
// disk, the current file is kept as the backup, and the temporary file is renamed over
// the current one. A missing file is an empty store. An unreadable or corrupt file is set
// aside under a new name with one log line, and the backup is used when it is good, so a
// crash at any instant leaves the old or the new state loadable.
class SettingsStore {
  public:
    // An in-memory store that never touches the disk (flush succeeds and writes nothing).
    SettingsStore() = default;
    // A store kept in `file`; call load() to read it.
    SettingsStore(std::filesystem::path file, Log* log);

    // Reads the file (see above). Returns false only when nothing could be loaded and a
    // damaged file was set aside; the store is then empty or holds the backup's values.
    bool load();

    bool has(std::string_view key) const;
    int get(std::string_view key, int defaultValue = 0) const;
    void set(std::string_view key, int value);
    void remove(std::string_view key);
    void deleteAll();
    // Writes the store to disk if anything changed since the last flush. False on failure
    // (the reason is logged); the values in memory are kept.
    bool flush();

    bool dirty() const { return dirty_; }
    std::size_t size() const { return values_.size(); }
    const std::map<std::string, int, std::less<>>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    Log* log_ = nullptr;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace mr::engine
