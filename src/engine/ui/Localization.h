#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace mr::engine {
class Log;
}

namespace mr::engine::ui {

// The tables of shown texts, one JSON file per language in a directory
// ("english.json", "spanish.json": an object of key to text, plus a "@font" entry naming
// the table's font file and a "@language" entry with its name, e.g. "ENGLISH"). The table
// whose name matches the wanted language (case-insensitive) is used, English otherwise;
// a key the table lacks falls back to English with one log line per key, and a key no
// table has is shown as the key itself (logged once). Files are read as regular files
// with a size cap, and every problem names the file and the JSON path.
class Localization {
  public:
    // Empty on success, else the first problem. Loads every "*.json" of `directory`.
    std::string load(const std::filesystem::path& directory, Log& log);

    // Picks the table by name ("ENGLISH", "Spanish", ...) or by a locale string
    // ("es_ES.UTF-8"); unknown names pick English. Fires onLanguageChanged when it changes.
    void setLanguage(std::string_view nameOrLocale);
    // The language from the environment (LC_ALL, LC_MESSAGES, LANG), e.g. "es_ES.UTF-8".
    static std::string desktopLocale();

    const std::string& language() const;
    std::vector<std::string> languages() const;
    // The text for `key` in the current language (see above for fallbacks). The view
    // stays valid until the tables are loaded again.
    std::string_view get(std::string_view key) const;
    bool has(std::string_view key) const;
    // The font file of the current table (relative to the content directory).
    const std::string& font() const;

    Event<> onLanguageChanged;

  private:
    struct Table {
        std::string name;
        std::string font;
        std::map<std::string, std::string, std::less<>> texts;
    };
    std::vector<Table> tables_;
    std::size_t current_ = 0;
    std::size_t english_ = 0;
    Log* log_ = nullptr;
    mutable std::vector<std::string> reportedMissing_;
};

}  // namespace mr::engine::ui
