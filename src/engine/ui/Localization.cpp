/*
 * Loads the per-language text tables and answers key lookups from them. load() lists and sorts the
 * folder's JSON files, passes each through addTable(), then finds English and applies the language
 * asked for earlier through setLanguage(). tables_ holds the result, with current_ and english_ as
 * indexes into it, so both mean something only while tables_ is not empty; get(), font() and
 * language() test that first. get() tries the current table, then English, then gives back the
 * key. revision_ goes up with each load, added table or switch of language.
 */
#include "engine/ui/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine::ui {

namespace {

constexpr const char* kEnglish = "ENGLISH";

// ASCII only and independent of the C locale: the bytes of a UTF-8 letter pass unchanged, so "É"
// and "é" do not match in equalsIgnoringCase().
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

// A key as one step of a JSON pointer ("~" and "/" escaped).
std::string pointer(std::string_view key) {
    // Escaping goes one character at a time, so the "~" that an escape adds is not escaped again:
    // "a/b~c" gives "/a~1b~0c".
    std::string out = "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// The language names a locale's two-letter code stands for.
struct LocaleName {
    const char* code;
    const char* name;
};
constexpr LocaleName kLocaleNames[] = {
    {"en", "ENGLISH"},  {"es", "SPANISH"},    {"fr", "FRENCH"},    {"de", "GERMAN"},
    {"it", "ITALIAN"},  {"pt", "PORTUGUESE"}, {"nl", "DUTCH"},     {"ru", "RUSSIAN"},
    {"ja", "JAPANESE"}, {"ko", "KOREAN"},     {"zh", "CHINESE"},   {"ca", "CATALAN"},
    {"pl", "POLISH"},   {"tr", "TURKISH"},    {"sv", "SWEDISH"},   {"da", "DANISH"},
    {"fi", "FINNISH"},  {"nb", "NORWEGIAN"},  {"no", "NORWEGIAN"}, {"el", "GREEK"},
    {"cs", "CZECH"},    {"hu", "HUNGARIAN"},  {"ro", "ROMANIAN"},  {"ar", "ARABIC"},
};

// "es_ES.UTF-8", "es-MX", "es" -> "SPANISH"; not a locale: empty.
std::string_view languageOfLocale(std::string_view locale) {
    if (locale.size() < 2) {
        return {};
    }
    // A third character must be a locale separator, which keeps other words from being read as
    // codes: "english" has 'g' there and "C.UTF-8" has 'U', so both give empty, while
    // "es_ES.UTF-8" goes on with "es".
    if (locale.size() > 2 && locale[2] != '_' && locale[2] != '-' && locale[2] != '.' &&
        locale[2] != '@') {
        return {};
    }
    const std::string_view code = locale.substr(0, 2);
    for (const LocaleName& l : kLocaleNames) {
        if (equalsIgnoringCase(code, l.code)) {
            return l.name;
        }
    }
    return {};
}

}  // namespace

std::string Localization::load(const std::filesystem::path& directory, Log& log) {
    log_ = &log;
    ++revision_;
    // The old tables go before anything can fail, so after a failed load get() shows bare keys
    // rather than the previous texts.
    tables_.clear();
    reportedMissing_.clear();
    current_ = 0;
    english_ = 0;
    // A copy, because setLanguage() assigns to wantedLanguage_ and should not be handed a view of
    // that same string.
    const std::string wanted = wantedLanguage_;

    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        return directory.string() + ": not a folder of text tables";
    }
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json") {
            if (files.size() >= kMaxTables) {
                return directory.string() + ": more than " + std::to_string(kMaxTables) +
                       " text tables";
            }
            files.push_back(p);
        }
    }
    if (ec) {
        return directory.string() + ": cannot list: " + ec.message();
    }
    // Listing order is unspecified; sorting makes the order of languages() and the first problem
    // reported the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        return directory.string() + ": no text tables (*.json)";
    }
    for (const std::filesystem::path& file : files) {
        std::string problem;
        const auto text = readRegularTextFile(file, kMaxFileBytes, problem);
        if (!text) {
            tables_.clear();
            return problem;
        }
        problem = addTable(*text, file.string());
        if (!problem.empty()) {
            tables_.clear();
            return problem;
        }
    }
    // The size stands for "not found", since it is no valid index.
    english_ = tables_.size();
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        if (equalsIgnoringCase(tables_[i].name, kEnglish)) {
            english_ = i;
        }
    }
    if (english_ == tables_.size()) {
        const std::string problem = directory.string() + ": no table has \"@language\": \"" +
                                    kEnglish + "\" (the fallback)";
        tables_.clear();
        english_ = 0;
        return problem;
    }
    // English is current before the switch, so during a load setLanguage() fires onLanguageChanged
    // only when the wanted language resolves to another table. By then all tables are in place for
    // the handlers.
    current_ = english_;
    if (!wanted.empty()) {
        setLanguage(wanted);
    }
    return {};
}

std::string Localization::addTable(std::string_view json, const std::string& fileName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        return fileName + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::out_of_range&) {
        return fileName + ": not valid JSON (a number out of range)";
    } catch (const nlohmann::json::exception&) {
        return fileName + ": not valid JSON";
    }
    if (!root.is_object()) {
        return fileName + ": must be an object of key to text";
    }
    // The 2 makes room for @language and @font: up to 8194 entries pass this check.
    if (root.size() > kMaxKeys + 2) {
        return fileName + ": more than " + std::to_string(kMaxKeys) + " keys";
    }
    // The table is built in a local and appended only after the last check, so a refused file
    // changes nothing in the object.
    Table table;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (!it->is_string()) {
            return fileName + ": " + pointer(key) + ": must be a text";
        }
        const std::string& value = it->get_ref<const std::string&>();
        if (key == "@language") {
            if (value.empty() || value.size() > kMaxNameBytes) {
                return fileName + ": /@language: must be a name of 1 to " +
                       std::to_string(kMaxNameBytes) + " characters";
            }
            table.name = value;
        } else if (key == "@font") {
            if (value.size() > kMaxNameBytes * 4) {
                return fileName + ": /@font: longer than " + std::to_string(kMaxNameBytes * 4) +
                       " characters";
            }
            table.font = value;
        } else if (key.empty() || key.size() > kMaxKeyBytes) {
            return fileName + ": " + pointer(key) + ": a key must have 1 to " +
                   std::to_string(kMaxKeyBytes) + " characters";
        } else if (key[0] == '@') {
            // Names starting with '@' are reserved, so a misspelt "@fnt" is refused instead of
            // turning into a text.
            return fileName + ": " + pointer(key) + ": unknown entry (only @language and @font)";
        } else if (value.size() > kMaxTextBytes) {
            return fileName + ": " + pointer(key) + ": longer than " +
                   std::to_string(kMaxTextBytes) + " bytes";
        } else {
            table.texts.emplace(key, value);
        }
    }
    if (table.name.empty()) {
        return fileName + ": /@language: is missing";
    }
    // Names are unique apart from case, so the searches by name can run through all tables without
    // stopping at a match.
    for (const Table& t : tables_) {
        if (equalsIgnoringCase(t.name, table.name)) {
            return fileName + ": /@language: \"" + table.name + "\" has a table already";
        }
    }
    if (tables_.size() >= kMaxTables) {
        return fileName + ": more than " + std::to_string(kMaxTables) + " text tables";
    }
    // This is the index the table is about to get; it gives tables added one by one, without
    // load(), their fallback.
    if (equalsIgnoringCase(table.name, kEnglish)) {
        english_ = tables_.size();
    }
    tables_.push_back(std::move(table));
    ++revision_;
    return {};
}

void Localization::setLanguage(std::string_view nameOrLocale) {
    // The request is kept as given, not the table it resolved to: "fr_FR" shows English while
    // there is no French table, and a later load() that brings one picks it.
    wantedLanguage_.assign(nameOrLocale);
    if (tables_.empty()) {
        return;
    }
    std::size_t pick = tables_.size();
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        if (equalsIgnoringCase(tables_[i].name, nameOrLocale)) {
            pick = i;
        }
    }
    if (pick == tables_.size()) {
        const std::string_view name = languageOfLocale(nameOrLocale);
        for (std::size_t i = 0; i < tables_.size() && !name.empty(); ++i) {
            if (equalsIgnoringCase(tables_[i].name, name)) {
                pick = i;
            }
        }
    }
    if (pick == tables_.size()) {
        pick = english_;
    }
    // Picking the table already shown is no change and fires nothing. Otherwise index and revision
    // are set before the event, so handlers that call get() see the new texts.
    if (pick != current_) {
        current_ = pick;
        ++revision_;
        onLanguageChanged.fire();
    }
}

std::string Localization::desktopLocale() {
    // The usual POSIX precedence, where an empty variable counts as unset: LC_ALL="", no
    // LC_MESSAGES and LANG="es_ES.UTF-8" give the last one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

const std::string& Localization::language() const {
    static const std::string none;
    return tables_.empty() ? none : tables_[current_].name;
}

std::vector<std::string> Localization::languages() const {
    std::vector<std::string> out;
    out.reserve(tables_.size());
    for (const Table& t : tables_) {
        out.push_back(t.name);
    }
    return out;
}

// Searches each table, not just the current and English ones that get() consults.
bool Localization::has(std::string_view key) const {
    for (const Table& t : tables_) {
        if (t.texts.find(key) != t.texts.end()) {
            return true;
        }
    }
    return false;
}

// A hit returns a view into a table; a miss returns `key` itself, so that result lives only as
// long as the caller's buffer.
std::string_view Localization::get(std::string_view key) const {
    if (tables_.empty()) {
        return key;
    }
    const Table& table = tables_[current_];
    if (auto it = table.texts.find(key); it != table.texts.end()) {
        return it->second;
    }
    const Table& english = tables_[english_];
    const auto fallback = english.texts.find(key);
    // Reported keys are remembered across language switches and forgotten by load(), so a key is
    // not logged again in a second language. Once 8192 are held no further key is logged, which
    // bounds the list when keys are made at run time.
    const bool reported =
        std::find(reportedMissing_.begin(), reportedMissing_.end(), key) != reportedMissing_.end();
    if (!reported && reportedMissing_.size() < kMaxKeys) {
        reportedMissing_.emplace_back(key);
        if (log_ != nullptr) {
            if (fallback != english.texts.end()) {
                log_->line("Text \"" + std::string(key) + "\" is missing in " + table.name +
                           "; shown in " + english.name);
            } else {
                log_->line("Text \"" + std::string(key) + "\" is in no table; shown as its key");
            }
        }
    }
    if (fallback != english.texts.end()) {
        return fallback->second;
    }
    return key;
}

const std::string& Localization::font() const {
    static const std::string none;
    if (tables_.empty()) {
        return none;
    }
    const Table& t = tables_[current_];
    // The result is empty when English names no font either.
    return t.font.empty() ? tables_[english_].font : t.font;
}

}  // namespace mr::engine::ui
