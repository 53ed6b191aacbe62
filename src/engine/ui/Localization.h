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
    // Limits on what a table may hold (a larger one is refused with its file named).
    static constexpr std::size_t kMaxTables = 32;
    static constexpr std::size_t kMaxKeys = 8192;
    static constexpr std::size_t kMaxKeyBytes = 128;
    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Empty on success, else the first problem. Loads every "*.json" of `directory` (in
    // name order); one table must be English. The language asked for before (or none:
    // English) is picked again.
    std::string load(const std::filesystem::path& directory, Log& log);
    // Adds one table from its JSON text; `fileName` names it in problems. Empty on success.
    std::string addTable(std::string_view json, const std::string& fileName);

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
    // Changes whenever the shown texts may have changed (a load, a new language), so a
    // label can look its key up again without listening.
    unsigned revision() const { return revision_; }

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
    std::string wantedLanguage_;
    unsigned revision_ = 0;
    mutable std::vector<std::string> reportedMissing_;
};

}  // namespace mr::engine::ui
