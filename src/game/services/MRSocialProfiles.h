#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

// The players of one machine: each has a profile (the default one, or one named with
// --profile), kept in a folder of its own, and a name it shows on the shared leaderboards.
// A profile name comes from the command line or from a folder name in the shared cloud
// folder, so it is checked before it names a folder or a file: 1 to MAX_PROFILE_NAME
// letters, digits, '-' or '_' (never a path, never "." or "..").
namespace profiles {

constexpr std::size_t MAX_PROFILE_NAME = 32;
// Where the named profiles live inside the machine's data directory.
constexpr const char* PROFILES_FOLDER = "profiles";
// The name the default profile lists under in the chooser.
constexpr const char* DEFAULT_PROFILE_LABEL = "default";

// Empty when `name` can name a profile; otherwise why not (for the player to read).
std::string checkProfileName(std::string_view name);
inline bool validProfileName(std::string_view name) {
    return checkProfileName(name).empty();
}

// The data directory of a profile: the machine's for the default profile (empty name),
// else "<machine>/profiles/<name>". The name must be valid.
std::filesystem::path profileDataDir(const std::filesystem::path& machineDataDir,
                                     const std::string& name);

// The named profiles that have a folder, sorted, at most `limit` of them; folders whose
// names are not profile names are left out.
std::vector<std::string> listProfiles(const std::filesystem::path& machineDataDir,
                                      std::size_t limit = 64);

// The name a player shows on the leaderboards: the profile's name, or for the default
// profile the desktop user's when that is a valid name, else "Player".
std::string playerName(const std::string& profileName);

}  // namespace profiles
}  // namespace mr
