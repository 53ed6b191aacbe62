/*
 * Gives tests a temporary directory that lives as long as its TempDir, whole-file reads and
 * writes, and the project's folders, found from the compiled-in MARIMBO_SOURCE_DIR.
 */
#include "support/TestSupport.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace mr::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            base / ("marimbo-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        // False means the name was already taken, so another is drawn; other failures throw at
        // once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::filesystem::path contentDir() {
    return std::filesystem::path(MARIMBO_SOURCE_DIR) / "content";
}
std::filesystem::path vectorsDir() {
    return std::filesystem::path(MARIMBO_SOURCE_DIR) / "tests" / "vectors";
}

}  // namespace mr::test
