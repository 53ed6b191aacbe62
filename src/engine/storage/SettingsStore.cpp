/*
 * Loads, holds and saves integer settings, treating whatever is on disk as possibly torn or
 * corrupt. On load, readFile() sorts a file into good, missing, damaged or newer, with decode() as
 * the judge, and load() chooses between the main file and its backup from those results. Changes
 * stay in values_ and set dirty_, and flush() turns them into bytes with encode() and swaps files
 * by rename. A file from a newer format blocks flush() through fromNewerVersion_. Problems are
 * reported through note(), and the nodes prepared by reserve() circulate between spare_ and
 * values_.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/storage/SetAside.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

constexpr std::string_view HEADER = "marimbo-settings 1";
constexpr std::string_view HEADER_PREFIX = "marimbo-settings ";
constexpr int FORMAT_VERSION = 1;

// The format version on a file's first line ("marimbo-settings <n>"), or 0 when the first
// line is not such a header.
int formatVersion(std::string_view bytes) {
    if (bytes.substr(0, HEADER_PREFIX.size()) != HEADER_PREFIX) {
        return 0;
    }
    const std::string_view rest = bytes.substr(HEADER_PREFIX.size());
    // Without a line break, find() returns npos and the whole remainder counts as digits.
    const std::string_view digits = rest.substr(0, rest.find('\n'));
    int version = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), version);
    // The number must fill the rest of the line: "marimbo-settings 2" gives 2, while "2x" or a
    // number too large for int gives 0 and is left for decode() to reject.
    return error == std::errc() && end == digits.data() + digits.size() ? version : 0;
}
constexpr std::string_view CHECKSUM_PREFIX = "checksum ";

// Works out, for each possible byte, the effect of its eight shift steps, so that checksum() needs
// one lookup per byte instead of a loop over bits. It is constexpr, so CRC_TABLE costs nothing at
// start-up.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CRC_TABLE = makeCrcTable();

// Appends to the whole name instead of replacing the extension, so "a.txt" becomes "a.txt.bak".
// The result stays in the same folder, which keeps the renames in flush() within one directory.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

// A key as it may safely appear in a log line.
std::string printable(std::string_view key) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < key.size() && i < 64; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // The backslash is escaped too, as \x5c, so a key that contains the text "\x0a" cannot be
        // confused with one that contains a real line break.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    if (key.size() > 64) {
        out += "...";
    }
    return out;
}

// Nine digits at most, so the result stays below 1,000,000,000 and cannot overflow a 32-bit size.
// A sign or trailing text makes it fail, since from_chars must consume the whole field.
bool parseCount(std::string_view text, std::size_t& out) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseHex32(std::string_view text, std::uint32_t& out) {
    if (text.size() != 8) {
        return false;
    }
    // from_chars would also take upper-case digits. Checking here accepts only the spelling that
    // hex32() writes.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string hex32(std::uint32_t v) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out(8, '0');
    // Fills from the right, lowest four bits first, so leading zeros remain: 0x1f becomes
    // "0000001f". parseHex32() depends on the fixed width of eight.
    for (int i = 7; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = HEX[v & 0xf];
        v >>= 4;
    }
    return out;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Log* log)
    : file_(std::move(file)), log_(log) {}

// Table-driven CRC-32. Empty input gives 0, because the start value and the final inversion cancel
// out, and "123456789" gives cbf43926. Changing any constant here or in makeCrcTable() would make
// existing files fail as mismatched.
std::uint32_t SettingsStore::checksum(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c = CRC_TABLE[(c ^ static_cast<unsigned char>(ch)) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// These limits keep the file format unambiguous: '=' would move the split between key and value,
// and a line break would start another line. Both set() and decode() apply them, so a key accepted
// in memory can be read back.
bool SettingsStore::validKey(std::string_view key) {
    if (key.empty() || key.size() > MAX_KEY_LENGTH) {
        return false;
    }
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || c == '=') {
            return false;
        }
    }
    return true;
}

// Does not check the keys, so callers must pass only ones that satisfy validKey(). Map order makes
// equal values give identical bytes. The longest possible line is 200 + 1 + 11 + 1 = 213 bytes, so
// 4096 keys need 872,448 bytes plus header and checksum line, which stays under MAX_FILE_BYTES.
std::string SettingsStore::encode(const Values& values) {
    std::string out;
    out.reserve(32 + values.size() * 32);
    out += HEADER;
    out += '\n';
    for (const auto& [key, value] : values) {
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    // Taken before the checksum line is appended, because decode() computes it over the body
    // alone.
    const std::uint32_t crc = checksum(out);
    out += CHECKSUM_PREFIX;
    out += std::to_string(values.size());
    out += ' ';
    out += hex32(crc);
    out += '\n';
    return out;
}

// Checks from the outside in: size, final line break, checksum, then the lines one by one. The
// lines are parsed only once the checksum matches, so an error reported after that concerns what
// was written and not a torn file.
std::string SettingsStore::decode(std::string_view bytes, Values& out) {
    out.clear();
    if (bytes.size() > MAX_FILE_BYTES) {
        return "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    }
    if (bytes.empty()) {
        return "empty";
    }
    if (bytes.back() != '\n') {
        return "the last line is cut off";
    }
    // The checksum line is the last line; everything before it is the body.
    const std::size_t lastBreak =
        bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
    // For "H\n" followed by "checksum 0 00000000\n" there are 22 bytes. The search starts at 20,
    // skipping the final break, and finds the one at 1, so the last line starts at 2 and is 19
    // long. A lone "\n" has no earlier break and yields an empty last line.
    const std::size_t lastStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    const std::string_view last = bytes.substr(lastStart, bytes.size() - 1 - lastStart);
    const std::string_view body = bytes.substr(0, lastStart);
    if (last.substr(0, CHECKSUM_PREFIX.size()) != CHECKSUM_PREFIX) {
        return "no checksum line at the end";
    }
    const std::string_view fields = last.substr(CHECKSUM_PREFIX.size());
    const std::size_t space = fields.find(' ');
    std::size_t expectedLines = 0;
    std::uint32_t expectedCrc = 0;
    if (space == std::string_view::npos || !parseCount(fields.substr(0, space), expectedLines) ||
        !parseHex32(fields.substr(space + 1), expectedCrc)) {
        return "malformed checksum line";
    }
    if (checksum(body) != expectedCrc) {
        return "checksum mismatch";
    }

    // Collected in a local map and moved to out only at the end, so a failure halfway leaves out
    // empty.
    Values values;
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);  // the body ends with '\n'
        const std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.size() > MAX_LINE_LENGTH) {
            return where + "longer than " + std::to_string(MAX_LINE_LENGTH) + " characters";
        }
        if (lineNumber == 1) {
            if (line == HEADER) {
                continue;
            }
            if (line.substr(0, HEADER_PREFIX.size()) == HEADER_PREFIX) {
                return where + "unsupported format version";
            }
            return where + "not a settings file";
        }
        // The first '=' splits the line. In "a=1=2" the value text is "1=2", which fails below
        // because parsing stops at the second '='.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return where + "no '='";
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view text = line.substr(eq + 1);
        if (!validKey(key)) {
            return where + "invalid key";
        }
        int value = 0;
        auto [valueEnd, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || valueEnd != text.data() + text.size()) {
            return where + "the value is not a 32-bit integer";
        }
        if (values.size() >= MAX_KEYS) {
            return where + "more than " + std::to_string(MAX_KEYS) + " keys";
        }
        if (!values.emplace(std::string(key), value).second) {
            return where + "duplicate key";
        }
    }
    // Reached with an empty body: "checksum 0 00000000\n" passes the checksum test, since the CRC
    // of nothing is 0, but it has no header.
    if (lineNumber == 0) {
        return "no header line";
    }
    if (values.size() != expectedLines) {
        return "the checksum line counts " + std::to_string(expectedLines) + " keys, found " +
               std::to_string(values.size());
    }
    out = std::move(values);
    return {};
}

void SettingsStore::note(const std::string& line) const {
    if (log_) {
        log_->problem(line);  // every note is about a file that is not as it should be
    }
}

// Turns the outcome of reading one file into a ReadResult. out is filled only for Good. why
// carries the reason for Newer and Damaged, and should not be relied on for Missing.
SettingsStore::ReadResult SettingsStore::readFile(const std::filesystem::path& path, Values& out,
                                                  std::string& why) const {
    out.clear();
    bool missing = false;
    const std::optional<std::string> bytes =
        readRegularTextFile(path, MAX_FILE_BYTES, why, &missing);
    if (missing) {
        return ReadResult::Missing;
    }
    if (!bytes) {
        return ReadResult::Damaged;
    }
    // Must come before decode(), which would call a newer header an error. The file would then
    // count as damaged and load() would move it away.
    if (const int version = formatVersion(*bytes); version > FORMAT_VERSION) {
        why = "written by a newer version of the game (settings format " + std::to_string(version) +
              ", this one reads " + std::to_string(FORMAT_VERSION) + ")";
        return ReadResult::Newer;
    }
    why = decode(*bytes, out);
    return why.empty() ? ReadResult::Good : ReadResult::Damaged;
}

bool SettingsStore::fileIsGood(const std::filesystem::path& path) const {
    Values ignored;
    std::string why;
    return readFile(path, ignored, why) == ReadResult::Good;
}

// Failure to move is only logged. The damaged file then stays in place, and the next save replaces
// it because fileIsGood() rejects it.
void SettingsStore::setAside(const std::filesystem::path& path, const std::string& why) {
    std::string problem;
    if (auto target = setFileAside(path, "corrupt", problem)) {
        note("Settings file " + path.string() + " is damaged (" + why + "); moved it to " +
             target->string());
        return;
    }
    note("Settings file " + path.string() + " is damaged (" + why +
         ") and could not be moved aside: " + problem);
}

// Tries the main file, then the backup. The result is true for a good main file, a first start, or
// a missing main file with a good backup, and false when something was damaged or newer.
bool SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    lostOnLoad_ = false;
    if (file_.empty()) {
        return true;
    }
    std::error_code ec;
    const auto tmp = withSuffix(file_, ".tmp");
    // symlink_status looks at the name itself, so even a link that points nowhere counts as a
    // leftover.
    if (std::filesystem::exists(std::filesystem::symlink_status(tmp, ec))) {
        // A save that did not finish; the current file or the backup is still whole.
        std::filesystem::remove(tmp, ec);
        note("Removed the unfinished settings file " + tmp.string());
    }
    const auto bak = withSuffix(file_, ".bak");
    Values values;
    std::string why;
    const ReadResult main = readFile(file_, values, why);
    if (main == ReadResult::Good) {
        values_ = std::move(values);
        return true;
    }
    if (main == ReadResult::Newer) {
        // Not ours to judge or to replace: kept as it is, and never saved over.
        fromNewerVersion_ = true;
        note("Settings file " + file_.string() + " was " + why +
             "; it is kept as it is and nothing is saved over it");
        return false;
    }
    if (main == ReadResult::Damaged) {
        setAside(file_, why);
    }
    switch (readFile(bak, values, why)) {
        case ReadResult::Good:
            values_ = std::move(values);
            note("Loaded the settings from the backup " + bak.string());
            // A missing main file beside a good backup is what a save interrupted between its two
            // renames leaves behind, so this counts as a normal load. After a damaged main file
            // the result is false, although the backup's values are in use.
            return main == ReadResult::Missing;
        case ReadResult::Missing:
            if (main == ReadResult::Missing) {
                return true;  // a first start
            }
            note("There is no backup of " + file_.string() + "; the settings start empty");
            lostOnLoad_ = true;
            return false;
        case ReadResult::Newer:
            fromNewerVersion_ = true;
            note("Settings backup " + bak.string() + " was " + why +
                 "; it is kept as it is and nothing is saved over it");
            return false;
        case ReadResult::Damaged:
            setAside(bak, why);
            break;
    }
    note("No good copy of " + file_.string() + " is left; the settings start empty");
    lostOnLoad_ = true;
    return false;
}

bool SettingsStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// A stored value equal to defaultValue looks the same as an absent key; has() tells them apart.
int SettingsStore::get(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

// A key already present can still be changed when the store is full, since the limit is tested
// only for new keys. Setting the value a key already has leaves dirty_ alone and so causes no
// write.
bool SettingsStore::set(std::string_view key, int value) {
    if (!validKey(key)) {
        note("Refused the settings key \"" + printable(key) + "\": a key is 1 to " +
             std::to_string(MAX_KEY_LENGTH) + " printable characters without '='");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (values_.size() >= MAX_KEYS) {
            note("Refused the settings key \"" + printable(key) + "\": the store already holds " +
                 std::to_string(MAX_KEYS) + " keys");
            return false;
        }
        // A spare node is used only when the key fits the length it was made for. A longer key
        // would make assign() allocate, so it takes the ordinary path and the spare is kept.
        if (!spare_.empty() && key.size() <= spareKeyLength_) {
            Values::node_type node = std::move(spare_.back());
            spare_.pop_back();
            node.key().assign(key);  // within the capacity reserved for it
            node.mapped() = value;
            values_.insert(std::move(node));
        } else {
            values_.emplace(std::string(key), value);
        }
    } else if (it->second != value) {
        it->second = value;
    } else {
        return true;
    }
    dirty_ = true;
    return true;
}

void SettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The node is kept for a later set() only if spare_ has room without growing and the key's
        // string is at least as roomy as reserve() promised. Otherwise a recycled node could break
        // that promise.
        if (spare_.size() < spare_.capacity() && it->first.capacity() >= spareKeyLength_) {
            spare_.push_back(values_.extract(it));
        } else {
            values_.erase(it);
        }
        dirty_ = true;
    }
}

void SettingsStore::reserve(std::size_t keys, std::size_t keyLength) {
    keys = std::min(keys, MAX_KEYS);
    keyLength = std::min(keyLength, MAX_KEY_LENGTH);
    if (keyLength > spareKeyLength_) {
        spare_.clear();  // made for shorter keys
        spareKeyLength_ = keyLength;
    }
    // Counts only what is still to come: reserve(10, n) with 4 keys stored prepares 6 nodes.
    const std::size_t wanted = keys > values_.size() ? keys - values_.size() : 0;
    spare_.reserve(std::max(wanted, spare_.capacity()));
    // A map node can only be made by a map, so each one is inserted here and extracted at once.
    // The empty placeholder keys therefore never meet as duplicates.
    Values maker;
    while (spare_.size() < wanted) {
        std::string place;
        place.reserve(keyLength);
        maker.emplace(std::move(place), 0);
        spare_.push_back(maker.extract(maker.begin()));
    }
}

// An already empty store is not marked as changed. The nodes are freed here, not returned to
// spare_ as remove() does.
void SettingsStore::deleteAll() {
    if (!values_.empty()) {
        dirty_ = true;
    }
    values_.clear();
}

bool SettingsStore::writeTemp(const std::filesystem::path& tmp, const std::string& bytes) {
    std::size_t toWrite = bytes.size();
    // An unset crashAfter_ compares unequal to any step, so in normal use the whole text is
    // written.
    if (crashAfter_ == SaveStep::TempPartlyWritten) {
        toWrite /= 2;
    }
    const std::span<const std::uint8_t> part(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             toWrite);
    if (std::string problem = writeFileDurably(tmp, part); !problem.empty()) {
        note("Cannot save the settings: " + problem);
        return false;
    }
    return crashAfter_ != SaveStep::TempPartlyWritten;
}

bool SettingsStore::syncDirectory() {
    if (std::string problem = syncFolder(file_.parent_path()); !problem.empty()) {
        note("Cannot save the settings: " + problem);
        return false;
    }
    return true;
}

// dirty_ is cleared only after the last step, so a failure at any earlier point leaves the next
// call to try the whole save again. A store from a newer format gets false even when nothing
// changed.
bool SettingsStore::flush() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (fromNewerVersion_) {
        return false;  // load() said why
    }
    if (!dirty_) {
        return true;
    }
    const auto tmp = withSuffix(file_, ".tmp");
    const auto bak = withSuffix(file_, ".bak");
    if (!writeTemp(tmp, encode(values_))) {
        return false;
    }
    if (crashAfter_ == SaveStep::TempWritten) {
        return false;
    }
    // The current file becomes the backup only when it is whole; a damaged one that could
    // not be set aside is simply replaced, so it never takes the place of a good backup.
    std::error_code ec;
    if (fileIsGood(file_)) {
        std::filesystem::rename(file_, bak, ec);
        if (ec) {
            note("Cannot save the settings: cannot rename " + file_.string() + " to " +
                 bak.string() + ": " + ec.message());
            std::filesystem::remove(tmp, ec);
            return false;
        }
        // Syncs the folder between the renames, so that the backup's new name is put on disk
        // before the temporary file takes the old one.
        syncDirectory();
    }
    if (crashAfter_ == SaveStep::BackupKept) {
        return false;
    }
    // From the rename to the backup until this one succeeds there is no main file, and load()
    // relies on the backup.
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        note("Cannot save the settings: cannot rename " + tmp.string() + " to " + file_.string() +
             ": " + ec.message());
        return false;
    }
    if (crashAfter_ == SaveStep::Replaced) {
        return false;
    }
    if (!syncDirectory()) {
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace mr::engine
