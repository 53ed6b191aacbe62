/*
 * Renames a file to the first unused numbered name beside it, giving up after a fixed number of
 * tries.
 */
#include "engine/storage/SetAside.h"

#include <system_error>

namespace mr::engine {

std::optional<std::filesystem::path> setFileAside(const std::filesystem::path& path,
                                                  std::string_view tag, std::string& problem) {
    constexpr int MAX_ASIDE = 10000;
    std::error_code ec;
    for (int n = 1; n <= MAX_ASIDE; ++n) {
        std::filesystem::path target = path;
        target += "." + std::string(tag) + "-" + std::to_string(n);
        // symlink_status looks at the link itself, so a dangling link also counts as taken. The
        // check matters because rename would silently replace an existing file.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            continue;
        }
        std::filesystem::rename(path, target, ec);
        if (ec) {
            problem =
                "cannot move " + path.string() + " to " + target.string() + ": " + ec.message();
            return std::nullopt;
        }
        return target;
    }
    problem = "cannot move " + path.string() + " aside: " + std::to_string(MAX_ASIDE) +
              " damaged copies are already kept beside it";
    return std::nullopt;
}

}  // namespace mr::engine
