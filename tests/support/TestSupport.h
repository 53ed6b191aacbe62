#pragma once

#include <filesystem>
#include <string>

namespace mr::test {

// A fresh directory under the system's temporary folder, removed when the object dies.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The project's content folder, and the reference files the save codecs are tested
// against (tests/vectors, described in its README).
std::filesystem::path contentDir();
std::filesystem::path vectorsDir();

}  // namespace mr::test
