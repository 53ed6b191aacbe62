#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace mr {

// The templates of one content folder by key: the file's path below the folder without
// ".json" (for example "jungle/LOG"). Loaded once at start-up; lookups never allocate.
class TemplateFolder {
  public:
    // Loads every *.json below `folder`, in path order. Empty on success, else
    // "file: JSON path: problem" for the first bad file (the files before it stay loaded).
    std::string load(const std::filesystem::path& folder);

    const engine::Template* find(const std::string& key) const;
    std::size_t size() const { return _templates.size(); }
    // Forgets a template (one that turned out unusable).
    void remove(const std::string& key);
    // The keys in path order.
    const std::vector<std::string>& keys() const { return _keys; }

  private:
    std::map<std::string, std::unique_ptr<const engine::Template>> _templates;
    std::vector<std::string> _keys;
};

}  // namespace mr
