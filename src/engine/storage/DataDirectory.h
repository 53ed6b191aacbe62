#pragma once

#include <filesystem>
#include <string>

namespace mr::engine {

// The folder a game keeps its files in, held for one process at a time.
//
// open() makes the folder when it is missing, checks that it is a folder the process can
// write in (a file is written and removed), and takes an exclusive lock on "<dir>/.lock"
// that lasts as long as the object. A second process on the same folder is refused
// instead of both saving over each other's progress. The lock is an advisory flock():
// the kernel releases it when the process ends, however it ends, so a crash never
// leaves a stale lock behind.
class DataDirectory {
  public:
    static constexpr const char* LOCK_FILE = ".lock";

    DataDirectory() = default;
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // Empty on success; otherwise why nothing could be saved in `dir`, naming it.
    std::string open(const std::filesystem::path& dir);
    // Lets the folder go (the destructor does it too).
    void close();

    bool isOpen() const { return lockFd_ >= 0; }
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
    int lockFd_ = -1;
};

}  // namespace mr::engine
