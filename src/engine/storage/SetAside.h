#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mr::engine {

// Moves a damaged file out of the way, under the first free name "<path>.<tag>-<n>"
// (n from 1), so it is kept for a look and never overwritten by a later one. Returns the
// new name, or nothing with `problem` set when the file could not be moved (the caller
// must then leave it as it is: writing over it would lose it).
std::optional<std::filesystem::path> setFileAside(const std::filesystem::path& path,
                                                  std::string_view tag, std::string& problem);

}  // namespace mr::engine
