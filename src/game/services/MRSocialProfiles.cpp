/*
 * Turns profile names into data folders and display names, with checkProfileName as the rule that
 * listProfiles and playerName apply to names read from the disk and the environment.
 * profileDataDir does no check of its own, so a name must pass the check before it gets there.
 * Nothing is stored between calls.
 */
#include "game/services/MRSocialProfiles.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace mr::profiles {

std::string checkProfileName(std::string_view name) {
    if (name.empty()) {
        return "a profile name cannot be empty";
    }
    if (name.size() > MAX_PROFILE_NAME) {
        return "a profile name has at most " + std::to_string(MAX_PROFILE_NAME) + " characters";
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return "a profile name has only letters, digits, '-' and '_'";
        }
    }
    return {};
}

std::filesystem::path profileDataDir(const std::filesystem::path& machineDataDir,
                                     const std::string& name) {
    if (name.empty()) {
        return machineDataDir;
    }
    // An absolute name would replace the whole left side of this join, so only a checked name may
    // reach it.
    return machineDataDir / PROFILES_FOLDER / name;
}

std::vector<std::string> listProfiles(const std::filesystem::path& machineDataDir,
                                      std::size_t limit) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path folder = machineDataDir / PROFILES_FOLDER;
    if (!std::filesystem::is_directory(folder, ec)) {
        return names;
    }
    std::filesystem::directory_iterator it(folder, ec);
    // Bounded: a folder with very many entries is not walked to its end.
    for (std::size_t seen = 0;
         !ec && it != std::filesystem::directory_iterator() && seen < 4096 && names.size() < limit;
         it.increment(ec), ++seen) {
        const std::string name = it->path().filename().string();
        // is_directory follows links, so the second test is what leaves out a link to a folder.
        if (validProfileName(name) && it->is_directory(ec) && !it->is_symlink(ec)) {
            names.push_back(name);
        }
    }
    // The limit has already cut the list in directory order, so sorting orders the names kept
    // without choosing them.
    std::sort(names.begin(), names.end());
    return names;
}

std::string playerName(const std::string& profileName) {
    if (!profileName.empty()) {
        return profileName;
    }
    const char* user = std::getenv("USER");
    // A login such as "a.b" fails on the dot and shows as "Player".
    if (user && validProfileName(user)) {
        return user;
    }
    return "Player";
}

}  // namespace mr::profiles
