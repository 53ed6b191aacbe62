/*
 * Turns a recorded session into text and back, records it, feeds it to a running game and
 * condenses its outcome into a checksum. While a game runs, ReplayRecorder appends each frame's
 * input to a ReplayData; formatReplay writes that data out, and parseReplay reads it back with
 * limits on sizes, ranges and order. For playback, ReplayPlayer queues the events on the headless
 * platform and ReplayScript puts them straight into an Input. Both walk the same frame-ordered
 * event list with cursors that only move forward, so events must stay sorted and frames must be
 * asked for in rising order. StateChecksum hashes the game state frame by frame, so two sessions
 * can be compared by one number.
 */
#include "game/bot/Replay.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MainCharacter.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// The error text in parseReplay spells this limit out as 256, so change both together. The longest
// profile line fits: 8 characters of "profile ", a key of 200, a space and an 11-character number
// make 220.
constexpr std::size_t MAX_LINE = 256;
// The longest valid line, a touch, has six words. The spare room lets a line with one or two words
// too many reach the check for its own kind, which gives a more exact message.
constexpr std::size_t MAX_FIELDS = 8;

// Splits a line into at most MAX_FIELDS words; false when there are more.
bool splitWords(std::string_view line, std::vector<std::string_view>& out) {
    // The words are views into the caller's text, so they are valid only as long as that text is.
    // Clearing keeps the vector's capacity, which lets one vector serve every line.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        // Trailing blanks end up here. Without this exit an empty word would be appended after
        // them, and the field counts would be off by one.
        if (i >= line.size()) {
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Tested only once another word has been found, so exactly eight words pass and the ninth
        // fails.
        if (out.size() == MAX_FIELDS) {
            return false;
        }
        out.push_back(line.substr(start, i - start));
    }
    return true;
}

// Accepts a plain decimal number in [lo, hi] and leaves `out` untouched on failure. The word is a
// slice of a larger text with no terminator, so it is copied into a buffer that strtoll can stop
// in; 20 characters are enough for the smallest 64-bit value, sign included.
bool parseLong(std::string_view word, long long lo, long long hi, long long& out) {
    if (word.empty() || word.size() > 20) {
        return false;
    }
    char buf[24];
    std::memcpy(buf, word.data(), word.size());
    buf[word.size()] = '\0';
    // strtoll would skip leading white space and accept a '+'; this check refuses both.
    if (!(buf[0] == '-' || (buf[0] >= '0' && buf[0] <= '9'))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(buf, &end, 10);
    // errno catches overflow, and a leftover character catches "12x". A lone "-" fails here too:
    // nothing is converted, so `end` still points at the sign.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// Every character is checked first because strtoull takes a minus sign and wraps, so "-1" would
// come back as the largest value. The check also refuses a "0x" prefix in base 16. Twenty
// characters hold the largest unsigned 64-bit number in decimal.
bool parseU64(std::string_view word, int base, std::uint64_t& out) {
    if (word.empty() || word.size() > 20) {
        return false;
    }
    char buf[24];
    std::memcpy(buf, word.data(), word.size());
    buf[word.size()] = '\0';
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = buf[i];
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hex)) {
            return false;
        }
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(buf, &end, base);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

bool parseDouble(std::string_view word, double lo, double hi, double& out) {
    if (word.empty() || word.size() > 40) {
        return false;
    }
    char buf[48];
    std::memcpy(buf, word.data(), word.size());
    buf[word.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(buf, &end);
    // strtod also reads "nan" and "inf". The finite check is needed for NaN in particular, since
    // it compares false with both bounds and would slip through the range test.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// Converts directly with strtof instead of narrowing a double, so the value is rounded once and
// the nine digits written by formatReplay give back the same float. `limit` bounds the magnitude,
// so negative values pass; a caller that wants none must check the sign itself.
bool parseFloat(std::string_view word, float limit, float& out) {
    if (word.empty() || word.size() > 40) {
        return false;
    }
    char buf[48];
    std::memcpy(buf, word.data(), word.size());
    buf[word.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(buf, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) {
        return false;
    }
    out = v;
    return true;
}

std::string lineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Stops at the first problem and returns its message with `data` empty; `data` is filled in only
// after the whole text has passed. Optional settings that are absent keep the defaults of
// ReplayData.
ReplayParseResult parseReplay(std::string_view text) {
    ReplayParseResult result;
    if (text.size() > ReplayData::MAX_TEXT) {
        result.error = "replay larger than " + std::to_string(ReplayData::MAX_TEXT) + " bytes";
        return result;
    }
    ReplayData data;
    std::vector<std::string_view> w;
    w.reserve(MAX_FIELDS);
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    bool header = false;
    bool ended = false;
    bool haveFrames = false;
    bool haveSeed = false;
    int formatVersion = 0;
    long lastFrame = 0;
    // Holds views into `text`, not into `w`, so the entries survive when `w` is refilled for the
    // next line.
    std::vector<std::string_view> seen;  // the setting lines read so far
    seen.reserve(8);
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        const bool terminated = eol != std::string_view::npos;
        if (!terminated) {
            eol = text.size();
        }
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a line break this lands one past the end of the text, which
        // still ends the loop.
        pos = eol + 1;
        ++lineNo;
        // Lets files with CRLF line ends through. It has to come before the control-character
        // check, which would refuse the '\r'.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A cut can leave a line that still looks valid: "frames 3600" cut to "frames 36" would
        // parse as a shorter session. Only the bare word "end" is complete without its line break.
        if (!terminated && line != "end") {
            result.error = lineError(lineNo, "cut short (the line has no end)");
            return result;
        }
        if (line.size() > MAX_LINE) {
            result.error = lineError(lineNo, "line longer than 256 characters");
            return result;
        }
        for (char c : line) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // non-ASCII text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                result.error = lineError(lineNo, "control character");
                return result;
            }
        }
        if (!splitWords(line, w)) {
            result.error = lineError(lineNo, "too many fields");
            return result;
        }
        // Blank lines and '#' lines are dropped before the header and "end" checks, so they may
        // stand before the first and after the last real line. Reading w[0][0] is valid because
        // splitWords yields no empty words.
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        if (ended) {
            result.error = lineError(lineNo, "text after \"end\"");
            return result;
        }
        if (!header) {
            long long v = 0;
            // The number is read with a wide range so that, say, format 3 gets the "unsupported"
            // message below and is not called something other than a replay.
            if (w.size() != 2 || w[0] != "marimbo-replay" || !parseLong(w[1], 0, 1000000, v)) {
                result.error = lineError(lineNo, "not a replay (expected \"marimbo-replay 1\")");
                return result;
            }
            if (v != 1 && v != ReplayData::FORMAT_VERSION) {
                result.error = lineError(lineNo, "unsupported replay format " + std::to_string(v));
                return result;
            }
            header = true;
            formatVersion = static_cast<int>(v);
            continue;
        }
        const std::string_view key = w[0];
        // `n` counts the key as well, so need(3) on "screen 1280" reports that "screen" needs 2
        // values. It writes the error itself, which is why the branches below set their own
        // message only while `result.error` is still empty. It must come first in each condition,
        // since it guarantees that w[1] and w[2] exist.
        auto need = [&](std::size_t n) {
            if (w.size() != n) {
                result.error = lineError(lineNo, "\"" + std::string(key) + "\" needs " +
                                                     std::to_string(n - 1) + " value(s)");
                return false;
            }
            return true;
        };
        long long n = 0;
        // Keys that may appear once. "profile" is left out because it has one line per stored
        // value; a new single-value setting has to be added here as well as to the chain below.
        if (key == "version" || key == "seed" || key == "frame-seconds" || key == "screen" ||
            key == "dpi" || key == "frames" || key == "run-limit" || key == "checksum" ||
            key == "score") {
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                result.error = lineError(lineNo, "a second \"" + std::string(key) + "\" line");
                return result;
            }
            seen.push_back(key);
        }
        if (key == "version") {
            if (!need(2)) {
                return result;
            }
            data.version = std::string(w[1]);
        } else if (key == "seed") {
            if (!need(2) || !parseU64(w[1], 10, data.seed)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "seed is not a whole number");
                }
                return result;
            }
            haveSeed = true;
        } else if (key == "frame-seconds") {
            if (!need(2) || !parseDouble(w[1], 1e-4, 1.0, data.frameSeconds)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "frame-seconds must be in [0.0001, 1]");
                }
                return result;
            }
        } else if (key == "screen") {
            long long wd = 0;
            long long ht = 0;
            if (!need(3) || !parseLong(w[1], 1, 16384, wd) || !parseLong(w[2], 1, 16384, ht)) {
                if (result.error.empty()) {
                    result.error =
                        lineError(lineNo, "screen needs a width and a height in 1..16384");
                }
                return result;
            }
            data.width = static_cast<int>(wd);
            data.height = static_cast<int>(ht);
        } else if (key == "dpi") {
            // parseFloat limits only the magnitude, so the sign is checked separately.
            if (!need(2) || !parseFloat(w[1], 100000.0f, data.dpi) || data.dpi < 0.0f) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "dpi must be a number >= 0");
                }
                return result;
            }
        } else if (key == "frames") {
            if (!need(2) || !parseLong(w[1], 0, ReplayData::MAX_FRAMES, n)) {
                if (result.error.empty()) {
                    result.error =
                        lineError(lineNo, "frames must be a whole number in 0..100000000");
                }
                return result;
            }
            data.frames = static_cast<long>(n);
            haveFrames = true;
        } else if (key == "run-limit") {
            if (!need(2) || !parseDouble(w[1], 0.0, 1.0e7, data.runLimitSeconds)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "run-limit must be seconds in 0..10000000");
                }
                return result;
            }
        } else if (key == "checksum") {
            std::uint64_t c = 0;
            // parseU64 would take fewer or more digits, so the length is checked here.
            // formatReplay pads with zeros to the same 16 digits, which makes a lost digit show up
            // as an error.
            if (!need(2) || w[1].size() != 16 || !parseU64(w[1], 16, c)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "checksum must be 16 hex digits");
                }
                return result;
            }
            data.checksum = c;
        } else if (key == "score") {
            if (!need(2) || !parseLong(w[1], 0, 2147483647, n)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "score must be a whole number >= 0");
                }
                return result;
            }
            data.score = static_cast<int>(n);
        } else if (key == "profile") {
            // The format number comes from the header line, which is required to be read before
            // any setting.
            if (formatVersion < 2) {
                result.error = lineError(lineNo, "\"profile\" needs format 2");
                return result;
            }
            if (!need(3) || !parseLong(w[2], -2147483648LL, 2147483647LL, n)) {
                if (result.error.empty()) {
                    result.error = lineError(lineNo, "profile needs a key and a whole number");
                }
                return result;
            }
            if (data.profile.size() >= ReplayData::MAX_PROFILE_KEYS) {
                result.error = lineError(lineNo, "too many profile lines");
                return result;
            }
            // The length limit keeps the line within MAX_LINE. A key given twice is not refused:
            // both entries are kept, and applyReplayProfile sets them in file order.
            if (w[1].size() > 200 || w[1].find('=') != std::string_view::npos) {
                result.error = lineError(lineNo, "profile key longer than 200 or with '='");
                return result;
            }
            data.profile.emplace_back(std::string(w[1]), static_cast<int>(n));
        } else if (key == "end") {
            if (!need(1)) {
                return result;
            }
            // Only marks the end; the loop goes on, so any real line after this one is reported as
            // an error.
            ended = true;
        } else if (!key.empty() && key[0] >= '0' && key[0] <= '9') {
            // Event frames are checked against the frame count, so the "frames" line has to come
            // first.
            if (!haveFrames) {
                result.error = lineError(lineNo, "an event before \"frames\"");
                return result;
            }
            // With "frames 3600" the valid event frames are 0 to 3599; with "frames 0" no event is
            // valid.
            if (!parseLong(key, 0, ReplayData::MAX_FRAMES, n) || n >= data.frames) {
                result.error =
                    lineError(lineNo, "frame number outside 0.." + std::to_string(data.frames - 1));
                return result;
            }
            // Equal frame numbers are fine, and events of one frame keep their file order. Going
            // backwards is refused because the playback cursors never return to an earlier event.
            if (n < lastFrame) {
                result.error = lineError(lineNo, "events out of frame order");
                return result;
            }
            if (data.events.size() >= ReplayData::MAX_EVENTS) {
                result.error = lineError(lineNo, "too many events");
                return result;
            }
            lastFrame = static_cast<long>(n);
            ReplayEvent e;
            e.frame = lastFrame;
            // A line with only a frame number gets an empty kind, matches nothing below and ends
            // as an unknown event.
            const std::string_view kind = w.size() > 1 ? w[1] : std::string_view();
            long long a = 0;
            long long b = 0;
            if (kind == "touch") {
                float x = 0.0f;
                float y = 0.0f;
                // The phase is range-checked before it is cast to engine::TouchPhase, so playback
                // can cast and pass on event values without checking them again. Keys and swipes
                // are checked for the same reason.
                if (w.size() != 6 || !parseLong(w[2], 0, ReplayData::MAX_FINGER_ID, a) ||
                    !parseLong(w[3], 0, 4, b) || !parseFloat(w[4], ReplayData::MAX_COORDINATE, x) ||
                    !parseFloat(w[5], ReplayData::MAX_COORDINATE, y)) {
                    result.error = lineError(
                        lineNo, "touch needs a finger id (0..1000), a phase (0..4) and x y");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Touch;
                e.touch.fingerId = static_cast<int>(a);
                e.touch.phase = static_cast<engine::TouchPhase>(b);
                e.touch.position = {x, y};
            } else if (kind == "back") {
                if (w.size() != 2) {
                    result.error = lineError(lineNo, "back takes no value");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Back;
            } else if (kind == "focus") {
                if (w.size() != 3 || !parseLong(w[2], 0, 1, a)) {
                    result.error = lineError(lineNo, "focus needs 0 or 1");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Focus;
                e.value = static_cast<int>(a);
            } else if (kind == "key") {
                if (w.size() != 3 ||
                    !parseLong(w[2], 0, static_cast<int>(engine::Key::Count) - 1, a)) {
                    result.error = lineError(lineNo, "key needs a key number");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Key;
                e.value = static_cast<int>(a);
            } else if (kind == "swipe") {
                if (w.size() != 3 || !parseLong(w[2], 0, 3, a)) {
                    result.error = lineError(lineNo, "swipe needs a direction (0..3)");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Swipe;
                // In a format 1 file, "dt" and "screen" events fall through to the unknown-event
                // error.
                e.value = static_cast<int>(a);
            } else if (kind == "dt" && formatVersion >= 2) {
                // The range is wider than that of frame-seconds: a single frame may take no time
                // at all or several seconds.
                if (w.size() != 3 || !parseDouble(w[2], 0.0, 10.0, e.seconds)) {
                    result.error = lineError(lineNo, "dt needs seconds in 0..10");
                    return result;
                }
                e.kind = ReplayEvent::Kind::FrameTime;
            } else if (kind == "screen" && formatVersion >= 2) {
                if (w.size() != 4 || !parseLong(w[2], 1, 16384, a) ||
                    !parseLong(w[3], 1, 16384, b)) {
                    result.error =
                        lineError(lineNo, "screen needs a width and a height in 1..16384");
                    return result;
                }
                e.kind = ReplayEvent::Kind::Screen;
                e.value = static_cast<int>(a);
                e.value2 = static_cast<int>(b);
            } else {
                result.error = lineError(lineNo, "unknown event \"" + std::string(kind) + "\"");
                return result;
            }
            data.events.push_back(e);
        } else {
            result.error = lineError(lineNo, "unknown line \"" + std::string(key) + "\"");
            return result;
        }
    }
    // Reached with an empty text or one that holds only blank and '#' lines.
    if (!header) {
        result.error = "empty replay";
        return result;
    }
    // Both have defaults in ReplayData, but falling back to them would quietly replay a different
    // session, so their absence is an error.
    if (!haveSeed || !haveFrames) {
        result.error = "replay lacks its seed or frame count";
        return result;
    }
    // A file cut exactly at a line break passes the check for unfinished lines; the missing "end"
    // is what gives it away.
    if (!ended) {
        result.error =
            "replay is cut short after line " + std::to_string(lineNo) + " (no \"end\" line)";
        return result;
    }
    result.data = std::move(data);
    return result;
}

// Writes the current format number even for data read from a format 1 file. The order matters to
// parseReplay: the header comes first and "frames" before any event. Doubles get 17 significant
// digits and floats 9, enough for each value to read back bit for bit, which an exact playback
// depends on.
std::string formatReplay(const ReplayData& data) {
    std::string out;
    out.reserve(128 + data.events.size() * 32);
    // Holds only lines made of numbers, whose length is bounded. Lines with free text, the version
    // and the profile keys, are appended directly to `out`.
    char buf[160];
    // snprintf runs while the argument is evaluated, so `buf` is filled before the body copies
    // from it. A negative result, its error sign, appends nothing.
    auto put = [&](int n) { out.append(buf, static_cast<std::size_t>(std::max(n, 0))); };
    put(std::snprintf(buf, sizeof buf, "marimbo-replay %d\n", ReplayData::FORMAT_VERSION));
    // An empty version would give a line without a value, which parseReplay refuses.
    if (!data.version.empty()) {
        out += "version " + data.version + "\n";
    }
    put(std::snprintf(buf, sizeof buf, "seed %" PRIu64 "\n", data.seed));
    put(std::snprintf(buf, sizeof buf, "frame-seconds %.17g\n", data.frameSeconds));
    put(std::snprintf(buf, sizeof buf, "screen %d %d\n", data.width, data.height));
    put(std::snprintf(buf, sizeof buf, "dpi %.9g\n", static_cast<double>(data.dpi)));
    put(std::snprintf(buf, sizeof buf, "frames %ld\n", data.frames));
    // Zero or less means no limit; leaving the line out makes the parser keep its default of 0.
    if (data.runLimitSeconds > 0.0) {
        put(std::snprintf(buf, sizeof buf, "run-limit %.17g\n", data.runLimitSeconds));
    }
    if (data.score) {
        put(std::snprintf(buf, sizeof buf, "score %d\n", *data.score));
    }
    for (const auto& [key, value] : data.profile) {
        out += "profile " + key + " " + std::to_string(value) + "\n";
    }
    for (const ReplayEvent& e : data.events) {
        switch (e.kind) {
            case ReplayEvent::Kind::Touch:
                put(std::snprintf(buf, sizeof buf, "%ld touch %d %d %.9g %.9g\n", e.frame,
                                  e.touch.fingerId, static_cast<int>(e.touch.phase),
                                  static_cast<double>(e.touch.position.x),
                                  static_cast<double>(e.touch.position.y)));
                break;
            case ReplayEvent::Kind::Back:
                put(std::snprintf(buf, sizeof buf, "%ld back\n", e.frame));
                break;
            case ReplayEvent::Kind::Focus:
                put(std::snprintf(buf, sizeof buf, "%ld focus %d\n", e.frame, e.value));
                break;
            case ReplayEvent::Kind::Key:
                put(std::snprintf(buf, sizeof buf, "%ld key %d\n", e.frame, e.value));
                break;
            case ReplayEvent::Kind::Swipe:
                put(std::snprintf(buf, sizeof buf, "%ld swipe %d\n", e.frame, e.value));
                break;
            case ReplayEvent::Kind::FrameTime:
                put(std::snprintf(buf, sizeof buf, "%ld dt %.17g\n", e.frame, e.seconds));
                break;
            case ReplayEvent::Kind::Screen:
                put(std::snprintf(buf, sizeof buf, "%ld screen %d %d\n", e.frame, e.value,
                                  e.value2));
                break;
        }
    }
    if (data.checksum) {
        put(std::snprintf(buf, sizeof buf, "checksum %016" PRIx64 "\n", *data.checksum));
    }
    out += "end\n";
    return out;
}

// The capture methods all add their events through here, so the limit of a bounded recorder is
// enforced in one place. Once full, it ignores everything that follows.
void ReplayRecorder::push(const ReplayEvent& e) {
    if (_full) {
        return;
    }
    // The first event of a new frame notes where that frame begins in the list, so the frame can
    // be taken back as a whole.
    if (e.frame != _frameOf) {
        _frameOf = e.frame;
        _frameStart = _data.events.size();
    }
    // Say the room is 4, frame 9 ended with 3 events stored and frame 10 has two. The first takes
    // the last place; the second finds the list full, so the list shrinks back to 3 and `frames`
    // stays at 10, making frame 9 the last one kept. Unbounded recorders skip this and let the
    // vector grow.
    if (_bounded && _data.events.size() == _data.events.capacity()) {
        // No room for this frame: it and every later one are left out, whole.
        _data.events.resize(_frameStart);
        _data.frames = std::min(_data.frames, e.frame);
        _full = true;
        return;
    }
    _data.events.push_back(e);
}

// Call it for every frame, also those without input, because it is what advances the frame count.
// The order in which the events are stored here is the order in which playback hands them over
// within the frame.
void ReplayRecorder::capture(long frame, const engine::Input& input) {
    for (const engine::Touch& t : input.touches()) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = ReplayEvent::Kind::Touch;
        e.touch = t;
        push(e);
    }
    if (input.backKeyPressed()) {
        push({frame, ReplayEvent::Kind::Back, {}, 0});
    }
    // Focus is a lasting state, so only changes are stored. The comparison starts from "focused";
    // a session that begins without focus therefore stores an event in its first frame.
    if (input.hasFocus() != _focus) {
        _focus = input.hasFocus();
        push({frame, ReplayEvent::Kind::Focus, {}, _focus ? 1 : 0});
    }
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        if (input.keyPressed(static_cast<engine::Key>(k))) {
            push({frame, ReplayEvent::Kind::Key, {}, k});
        }
    }
    for (engine::Swipe s : input.swipes()) {
        push({frame, ReplayEvent::Kind::Swipe, {}, static_cast<int>(s)});
    }
    // Once the recorder is full, the count must stay where push() cut it, or the replay would
    // claim frames whose input was dropped.
    if (!_full) {
        _data.frames = frame + 1;
    }
}

void ReplayRecorder::captureFrameTime(long frame, double seconds) {
    // An exact comparison on purpose: frames that match frame-seconds need no event, since
    // frameTimeOf falls back to that value, and even the smallest difference is kept.
    if (seconds != _data.frameSeconds) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = ReplayEvent::Kind::FrameTime;
        e.seconds = seconds;
        push(e);
    }
}

void ReplayRecorder::captureScreen(long frame, int width, int height) {
    // The starting size is copied from the data when the recorder is constructed, so the data's
    // width and height must be set before that.
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        ReplayEvent e;
        e.frame = frame;
        e.kind = ReplayEvent::Kind::Screen;
        e.value = width;
        e.value2 = height;
        push(e);
    }
}

namespace {

// The real time `frame` starts with: its dt event, else the data's frame-seconds. `cursor`
// only moves forward (frames are asked for in order).
double frameTimeOf(const ReplayData& data, long frame, std::size_t& cursor) {
    const std::vector<ReplayEvent>& events = data.events;
    // Stops at the frame's own dt event or at the first event of a later frame. With a touch and
    // "dt 0.02" in frame 5 and a back key in frame 8, frame 5 gives 0.02; for frame 6 the cursor
    // moves on to the back key and the default is returned. The cursor does not step past a dt it
    // returns, so asking again for the same frame gives the same answer.
    while (cursor < events.size() && (events[cursor].frame < frame ||
                                      (events[cursor].frame == frame &&
                                       events[cursor].kind != ReplayEvent::Kind::FrameTime))) {
        ++cursor;
    }
    if (cursor < events.size() && events[cursor].frame == frame) {
        return events[cursor].seconds;
    }
    return data.frameSeconds;
}

}  // namespace

// Must be called exactly once per frame, since it counts the frames itself. A frame without events
// leaves `input` as it was.
void ReplayScript::fill(engine::Input& input) {
    const std::vector<ReplayEvent>& events = _data.events;
    while (_next < events.size() && events[_next].frame < _frame) {
        ++_next;
    }
    while (_next < events.size() && events[_next].frame == _frame) {
        const ReplayEvent& e = events[_next++];
        switch (e.kind) {
            case ReplayEvent::Kind::Touch:
                input.addTouch(e.touch);
                break;
            case ReplayEvent::Kind::Back:
                input.pressBack();
                break;
            case ReplayEvent::Kind::Focus:
                input.setFocus(e.value != 0);
                break;
            case ReplayEvent::Kind::Key:
                input.pressKey(static_cast<engine::Key>(e.value));
                break;
            case ReplayEvent::Kind::Swipe:
                input.addSwipe(static_cast<engine::Swipe>(e.value));
                break;
            // Neither is input: the time is returned by frameSeconds(), and a recorded screen size
            // is not applied here.
            case ReplayEvent::Kind::FrameTime:
            case ReplayEvent::Kind::Screen:
                break;
        }
    }
    // From here on frameSeconds() answers for the following frame, and finished() turns true once
    // the last frame has been filled: with 3600 frames, after the 3600th call.
    ++_frame;
}

// Uses its own cursor because it looks one frame ahead of the input; sharing `_next` would skip
// input events that fill() has yet to deliver.
double ReplayScript::frameSeconds() {
    // Called when the frame fill() last filled ends: the time the next one starts with.
    return frameTimeOf(_data, _frame, _nextTime);
}

void applyReplayProfile(const ReplayData& data, Game& game) {
    // Touches only the keys named in the profile; other values already in the store are left
    // alone.
    for (const auto& [key, value] : data.profile) {
        game.settings().set(key, value);
    }
}

// Unlike ReplayScript, this is told the frame number by the caller, which must not go backwards.
// It looks up the time of `frame + 1` through a separate cursor, so that search cannot pass over
// input still to be queued.
void ReplayPlayer::queue(long frame) {
    const std::vector<ReplayEvent>& events = _data.events;
    while (_next < events.size() && events[_next].frame < frame) {
        ++_next;  // frames skipped by the caller
    }
    while (_next < events.size() && events[_next].frame == frame) {
        const ReplayEvent& e = events[_next++];
        switch (e.kind) {
            case ReplayEvent::Kind::Touch:
                _platform.queueTouch(e.touch);
                break;
            case ReplayEvent::Kind::Back:
                _platform.queueBackKey();
                break;
            case ReplayEvent::Kind::Focus:
                _platform.queueFocus(e.value != 0);
                break;
            case ReplayEvent::Kind::Key:
                _platform.queueKey(static_cast<engine::Key>(e.value));
                break;
            case ReplayEvent::Kind::Swipe:
                _platform.gestures().keySwipe(static_cast<engine::Swipe>(e.value));
                break;
            // Passed over because frame times are looked up once, after the loop, for the next
            // frame.
            case ReplayEvent::Kind::FrameTime:
                break;
            case ReplayEvent::Kind::Screen:
                _platform.setScreenSize(e.value, e.value2);
                break;
        }
    }
    // The headless platform hands this out when the frame ends: the next frame's time.
    _platform.setFrameSeconds(frameTimeOf(_data, frame + 1, _nextTime));
}

// Works like FNV-1a, one byte at a time: xor first, then multiply. Taking the bytes by shifting,
// lowest first, gives the same hash on machines of either byte order. All eight bytes count, so
// mixing 0x0102 feeds 2, then 1, then six zeros.
void StateChecksum::mix(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        _hash ^= (v >> (i * 8)) & 0xffu;
        _hash *= 1099511628211ull;
    }
}

// The hash depends on what is mixed and in which order, so any change here makes checksums stored
// in existing replays stop matching. A frame without a GameLogic leaves the hash unchanged.
void StateChecksum::add(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    if (!logic) {
        return;
    }
    mix(static_cast<std::uint64_t>(logic->gameState()));
    // The exact bits of the float are hashed, not a rounded value, so even the smallest drift
    // between recording and playback changes the checksum.
    mix(std::bit_cast<std::uint32_t>(logic->meters));
    if (const engine::SceneObject* o = logic->mainCharacterObject()) {
        const engine::Vec3 p = o->position();
        // Packs two 32-bit patterns into one value, x in the low half and y in the high half. The
        // z coordinate takes no part.
        mix(std::bit_cast<std::uint32_t>(p.x) |
            (std::uint64_t{std::bit_cast<std::uint32_t>(p.y)} << 32));
        if (const auto* ape = o->getComponent<MainCharacter>()) {
            mix(static_cast<std::uint64_t>(ape->getPlayerState()));
            // Without a move controller a zero velocity is mixed in, so the number of mixed values
            // does not depend on it.
            const engine::Vec2 v =
                ape->moveController() ? ape->moveController()->getVelocity() : engine::Vec2{};
            mix(std::bit_cast<std::uint32_t>(v.x) |
                (std::uint64_t{std::bit_cast<std::uint32_t>(v.y)} << 32));
        }
    }
    if (const auto* stats = game.find<GameStats>()) {
        mix(static_cast<std::uint64_t>(stats->getBananas()));
    }
    if (const auto* spawner = game.find<SpawnManager>()) {
        // Only the number of active objects counts, not which ones they are or where they stand.
        mix(spawner->activeList().size());
    }
}

}  // namespace mr
