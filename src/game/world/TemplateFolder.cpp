/*
 * Reads a folder tree of JSON files into validated templates, which it owns and hands out by key
 * as plain pointers.
 */
#include "game/world/TemplateFolder.h"

#include <algorithm>

namespace mr {

std::string TemplateFolder::load(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return folder.string() + ": not a folder";
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the key order and the first reported
    // problem repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        nlohmann::json data;
        if (std::string problem = engine::readJsonFile(file, data); !problem.empty()) {
            return problem;
        }
        // The generic form uses forward slashes on every platform, so keys match across systems.
        std::string key = fs::relative(file, folder).replace_extension().generic_string();
        auto t = std::make_unique<const engine::Template>(key, std::move(data));
        if (std::string problem = t->validate(); !problem.empty()) {
            return file.string() + ": " + problem;
        }
        // A key already present keeps its first template and is not listed twice.
        if (_templates.emplace(key, std::move(t)).second) {
            _keys.push_back(std::move(key));
        }
    }
    return {};
}

// Destroys the template, so pointers that find returned for this key become invalid.
void TemplateFolder::remove(const std::string& key) {
    _templates.erase(key);
    _keys.erase(std::remove(_keys.begin(), _keys.end(), key), _keys.end());
}

const engine::Template* TemplateFolder::find(const std::string& key) const {
    auto it = _templates.find(key);
    return it == _templates.end() ? nullptr : it->second.get();
}

}  // namespace mr
