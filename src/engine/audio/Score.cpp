/*
 * Turns a line-based text score into audio samples in two stages. The parser first builds a Score:
 * pattern lines look up voices already declared, and the song line looks up patterns already
 * closed and expands them into one flat list of timed notes. The renderer then plays each voice
 * into a scratch buffer, filters it and adds it to the mix, and finishes with echo, loop folding
 * or a fade-out, and normalising. Text errors travel back as strings, where an empty one means
 * success.
 */
#include "engine/audio/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/audio/Synth.h"

namespace mr::engine::synth {

namespace {

// Bar signs count as spaces, so "c4 | e4" gives two words, and so does a carriage return, which
// lets files with Windows line ends parse. The results are views into the line, valid only while
// the score text lives.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == '\t' || line[i] == '|' || line[i] == '\r')) {
            ++i;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '|' &&
               line[j] != '\r') {
            ++j;
        }
        if (j > i) {
            out.push_back(line.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

// Copies the text because strtod needs a terminated string. The whole word must be used up, so
// "1.5x" is refused, and the finite check refuses the "inf" and "nan" that strtod itself accepts.
std::optional<double> parseNumber(std::string_view text) {
    if (text.empty() || text.size() > 32) {
        return std::nullopt;
    }
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// "c4", "f#5", "bb3": a MIDI note number; nullopt for anything else.
std::optional<float> parseNote(std::string_view t) {
    if (t.size() < 2 || t.size() > 3) {
        return std::nullopt;
    }
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (t[0] < 'a' || t[0] > 'g') {
        return std::nullopt;
    }
    int semi = kSemis[t[0] - 'a'];
    std::size_t i = 1;
    if (t.size() == 3) {
        if (t[1] == '#') {
            ++semi;
        } else if (t[1] == 'b') {
            --semi;
        } else {
            return std::nullopt;
        }
        i = 2;
    }
    if (t[i] < '0' || t[i] > '8') {
        return std::nullopt;
    }
    // Octaves start at c and c4 is 60. "bb3" becomes 12 * (3 + 1) + 11 - 1 = 58, and "f#5" becomes
    // 12 * (5 + 1) + 5 + 1 = 78.
    return static_cast<float>(12 * (t[i] - '0' + 1) + semi);
}

struct Instrument {
    const char* name;
    ScoreVoice::Kind kind;
};
constexpr Instrument kInstruments[] = {
    {"marimba", ScoreVoice::Kind::Marimba}, {"vibes", ScoreVoice::Kind::Vibes},
    {"steel", ScoreVoice::Kind::Steel},     {"wood", ScoreVoice::Kind::Wood},
    {"bass", ScoreVoice::Kind::Bass},       {"pad", ScoreVoice::Kind::Pad},
    {"flute", ScoreVoice::Kind::Flute},     {"kick", ScoreVoice::Kind::Kick},
    {"rim", ScoreVoice::Kind::Rim},         {"shaker", ScoreVoice::Kind::Shaker},
    {"hat", ScoreVoice::Kind::Hat},         {"conga", ScoreVoice::Kind::Conga},
    {"drop", ScoreVoice::Kind::Drop}};

// Compares positions in the enum, so melodic kinds must be declared before Kick and drums from
// Kick on. A new kind put on the wrong side would accept the wrong tokens.
bool isDrum(ScoreVoice::Kind k) {
    return k >= ScoreVoice::Kind::Kick;
}

// voice is an index into the score's voices, and line is kept for error messages. The tokens are
// views into the score text, which must stay alive until the song line has been expanded.
struct PatternLine {
    int voice;
    std::vector<std::string_view> tokens;
    int line;
};
struct Pattern {
    int steps = 0;
    std::vector<PatternLine> lines;
};

// Holds references to the file name and the score, so both must outlive it. Its parsing methods
// return an empty string on success or a finished message, and run stops at the first message. The
// score may then be half filled.
class Parser {
  public:
    Parser(const std::string& file, Score& score) : file_(file), score_(score) {}

    std::string fail(int line, const std::string& what) const {
        return file_ + ":" + std::to_string(line) + ": " + what;
    }

    std::string run(std::string_view text) {
        if (text.size() > ScoreLimits::kMaxBytes) {
            return file_ + ": more than " + std::to_string(ScoreLimits::kMaxBytes) + " bytes";
        }
        int lineNo = 0;
        std::size_t pos = 0;
        std::string currentPattern;
        bool inPattern = false;
        bool haveSong = false;
        // The <= gives a last line without a line break its turn. For "ab\n" the loop reads "ab",
        // then an empty line at position 3, and ends because pos becomes 4.
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (line.size() > ScoreLimits::kMaxLineBytes) {
                return fail(lineNo, "line longer than " +
                                        std::to_string(ScoreLimits::kMaxLineBytes) + " bytes");
            }
            if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
                // "#" after a letter is a sharp (f#4); a comment starts at line start or space.
                for (std::size_t k = hash; k < line.size(); ++k) {
                    // In "f#4 # lead" the first sign follows a letter and stays; the second
                    // follows a space, so the line is cut to "f#4 ".
                    if (line[k] == '#' && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) {
                        line = line.substr(0, k);
                        break;
                    }
                }
            }
            const std::vector<std::string_view> w = words(line);
            if (w.empty()) {
                continue;
            }
            std::string problem;
            // Until a lone "end", each non-empty line is read as a pattern line whose first word
            // is a voice. Directives are therefore not recognised inside a pattern.
            if (inPattern) {
                if (w[0] == "end" && w.size() == 1) {
                    inPattern = false;
                    if (patterns_[currentPattern].lines.empty()) {
                        return fail(lineNo, "pattern \"" + currentPattern + "\" has no lines");
                    }
                    continue;
                }
                problem = patternLine(w, lineNo, patterns_[currentPattern]);
            } else if (w[0] == "pattern") {
                if (w.size() != 2) {
                    return fail(lineNo, "expected: pattern NAME");
                }
                currentPattern = std::string(w[1]);
                if (patterns_.count(currentPattern) != 0) {
                    return fail(lineNo, "pattern \"" + currentPattern + "\" is defined twice");
                }
                if (static_cast<int>(patterns_.size()) >= ScoreLimits::kMaxPatterns) {
                    return fail(lineNo, "more than " + std::to_string(ScoreLimits::kMaxPatterns) +
                                            " patterns");
                }
                patterns_[currentPattern] = Pattern{};
                inPattern = true;
            } else if (w[0] == "song") {
                if (haveSong) {
                    return fail(lineNo, "a second song line");
                }
                haveSong = true;
                problem = song(w, lineNo);
            } else {
                problem = directive(w, lineNo);
            }
            if (!problem.empty()) {
                return problem;
            }
        }
        // Without this check a forgotten "end" would turn the rest of the score into pattern lines
        // with nothing to report when the text stops there.
        if (inPattern) {
            return fail(lineNo, "pattern \"" + currentPattern + "\" has no end");
        }
        if (!haveSong) {
            return fail(lineNo, "no song line (song PATTERN ...)");
        }
        return {};
    }

  private:
    std::string number(const std::vector<std::string_view>& w, std::size_t i, int line, double lo,
                       double hi, float& out) const {
        // A missing word fails in the same way as a bad number. Both bounds are allowed values,
        // and out is left alone on failure, so the default already in the score survives.
        const auto v = i < w.size() ? parseNumber(w[i]) : std::nullopt;
        if (!v || *v < lo || *v > hi) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", lo, hi);
            return fail(line, std::string(w[0]) + ": expected a number from " + range);
        }
        out = static_cast<float>(*v);
        return {};
    }

    std::string directive(const std::vector<std::string_view>& w, int line) {
        const std::string_view d = w[0];
        if (d == "voice") {
            return voice(w, line);
        }
        if (d == "loop") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
                return fail(line, "expected: loop on|off");
            }
            score_.loop = w[1] == "on";
            return {};
        }
        // Counts the directive word itself: echo takes time, feedback and mix, the others a single
        // value. An unknown word with two words on its line gets past this check and is caught by
        // the last return.
        const std::size_t want = d == "echo" ? 4 : 2;
        if (w.size() != want) {
            if (d == "tempo" || d == "steps" || d == "swing" || d == "tail" || d == "peak" ||
                d == "echo") {
                return fail(line, std::string(d) + ": wrong number of values");
            }
            return fail(line, "unknown directive \"" + std::string(d) + "\"");
        }
        if (d == "tempo") {
            return number(w, 1, line, 40, 240, score_.tempo);
        }
        if (d == "steps") {
            float s = 0;
            std::string p = number(w, 1, line, 1, 8, s);
            if (p.empty() && s != std::floor(s)) {
                p = fail(line, "steps: expected a whole number");
            }
            // After a failure this can store 0 or a truncated value. That does no harm, since the
            // returned message ends the run and parseScore then drops the score.
            score_.stepsPerBeat = static_cast<int>(s);
            return p;
        }
        if (d == "swing") {
            return number(w, 1, line, 0, 0.5, score_.swing);
        }
        if (d == "tail") {
            return number(w, 1, line, 0, 8, score_.tail);
        }
        if (d == "peak") {
            return number(w, 1, line, 0.05, 1, score_.peak);
        }
        if (d == "echo") {
            std::string p = number(w, 1, line, 0.01, 2, score_.echoTime);
            if (p.empty()) {
                p = number(w, 2, line, 0, 0.9, score_.echoFeedback);
            }
            if (p.empty()) {
                p = number(w, 3, line, 0, 1, score_.echoMix);
            }
            return p;
        }
        return fail(line, "unknown directive \"" + std::string(d) + "\"");
    }

    std::string voice(const std::vector<std::string_view>& w, int line) {
        // Four fixed words are followed by option and value pairs, so the count must be even:
        // "voice lead flute 0.8 decay 2" has six words.
        if (w.size() < 4 || w.size() % 2 != 0) {
            return fail(line, "expected: voice NAME INSTRUMENT VOLUME [option value]...");
        }
        if (static_cast<int>(score_.voices.size()) >= ScoreLimits::kMaxVoices) {
            return fail(line, "more than " + std::to_string(ScoreLimits::kMaxVoices) + " voices");
        }
        ScoreVoice v;
        v.name = std::string(w[1]);
        // These two words steer the pattern syntax, so a voice by either name would make pattern
        // lines ambiguous.
        if (w[1] == "pattern" || w[1] == "end" || w[1].size() > 32) {
            return fail(line, "a voice cannot be named \"" + v.name + "\"");
        }
        for (const ScoreVoice& other : score_.voices) {
            if (other.name == v.name) {
                return fail(line, "voice \"" + v.name + "\" is defined twice");
            }
        }
        bool known = false;
        for (const Instrument& i : kInstruments) {
            if (w[2] == i.name) {
                v.kind = i.kind;
                known = true;
            }
        }
        if (!known) {
            return fail(line, "unknown instrument \"" + std::string(w[2]) +
                                  "\" (marimba, vibes, steel, wood, bass, pad, flute, kick, "
                                  "rim, shaker, hat, conga, drop)");
        }
        std::string p = number(w, 3, line, 0, 2, v.volume);
        // The empty test on p ends the loop at the first bad option, so a later valid one cannot
        // overwrite its message.
        for (std::size_t i = 4; p.empty() && i + 1 < w.size(); i += 2) {
            if (w[i] == "decay") {
                p = number(w, i + 1, line, 0.02, 8, v.decay);
            } else if (w[i] == "bright") {
                p = number(w, i + 1, line, 0, 1, v.bright);
            } else if (w[i] == "lowpass") {
                p = number(w, i + 1, line, 50, 16000, v.lowpass);
            } else {
                p = fail(line, "unknown voice option \"" + std::string(w[i]) +
                                   "\" (decay, bright, lowpass)");
            }
        }
        if (p.empty()) {
            // The position in this list becomes the voice's index in pattern lines and notes, so
            // voices must not be reordered or removed afterwards.
            score_.voices.push_back(std::move(v));
        }
        return p;
    }

    std::string patternLine(const std::vector<std::string_view>& w, int line, Pattern& pattern) {
        int voice = -1;
        for (std::size_t i = 0; i < score_.voices.size(); ++i) {
            if (score_.voices[i].name == w[0]) {
                voice = static_cast<int>(i);
            }
        }
        if (voice < 0) {
            return fail(line, "unknown voice \"" + std::string(w[0]) + "\"");
        }
        const int steps = static_cast<int>(w.size()) - 1;
        if (steps < 1 || steps > ScoreLimits::kMaxPatternSteps) {
            return fail(line, "a pattern line needs 1 to " +
                                  std::to_string(ScoreLimits::kMaxPatternSteps) + " steps");
        }
        // The first line sets the pattern's length and the others must match it, because song
        // reads exactly that many tokens from each line.
        if (!pattern.lines.empty() && steps != pattern.steps) {
            return fail(line, "this line has " + std::to_string(steps) +
                                  " steps, the pattern's first line " +
                                  std::to_string(pattern.steps));
        }
        pattern.steps = steps;
        // Check every token now, so a bad one is reported on its own line.
        for (std::size_t i = 1; i < w.size(); ++i) {
            // The notes collected here are thrown away; song parses the same tokens again when it
            // places them in time.
            std::vector<std::pair<float, float>> chord;
            const std::string p = token(w[i], voice, line, chord);
            if (!p.empty()) {
                return p;
            }
        }
        pattern.lines.push_back(PatternLine{voice, {w.begin() + 1, w.end()}, line});
        return {};
    }

    // One step's token: its notes as (midi, velocity); "." and "-" give none.
    std::string token(std::string_view t, int voice, int line,
                      std::vector<std::pair<float, float>>& notes) const {
        if (t == "." || t == "-") {
            return {};
        }
        const bool drum = isDrum(score_.voices[static_cast<std::size_t>(voice)].kind);
        std::size_t start = 0;
        // The <= makes a trailing plus sign an error: for "c4+" one more, empty part is read, and
        // it is not a note. "c4:0.5+e4" gives (60, 0.5) and (64, 0.8), the second with the default
        // velocity.
        while (start <= t.size()) {
            std::size_t plus = t.find('+', start);
            if (plus == std::string_view::npos) {
                plus = t.size();
            }
            std::string_view part = t.substr(start, plus - start);
            start = plus + 1;
            float velocity = 0.8f;
            if (const std::size_t colon = part.find(':'); colon != std::string_view::npos) {
                const auto v = parseNumber(part.substr(colon + 1));
                if (!v || *v < 0.0 || *v > 1.0) {
                    return fail(line, "\"" + std::string(t) + "\": a velocity is 0 to 1");
                }
                velocity = static_cast<float>(*v);
                part = part.substr(0, colon);
            }
            if (part == "x" || part == "X") {
                if (!drum) {
                    return fail(line, "\"" + std::string(t) + "\": a hit (x) needs a drum voice");
                }
                // A midi value of -1 marks a hit without a pitch, which renderVoice plays with the
                // drum's default sound. "X" has full velocity even when a velocity is written
                // after it.
                notes.emplace_back(-1.0f, part == "X" ? 1.0f : velocity);
            } else if (const auto n = parseNote(part)) {
                notes.emplace_back(*n, velocity);
            } else {
                return fail(line, "\"" + std::string(t) +
                                      "\" is not a note (c4, f#5, bb3), a hit (x, X), . or -");
            }
            if (static_cast<int>(notes.size()) > ScoreLimits::kMaxChord) {
                return fail(line, "\"" + std::string(t) + "\": more than " +
                                      std::to_string(ScoreLimits::kMaxChord) + " notes at once");
            }
        }
        return {};
    }

    std::string song(const std::vector<std::string_view>& w, int line) {
        if (w.size() < 2 || static_cast<int>(w.size()) - 1 > ScoreLimits::kMaxSongEntries) {
            return fail(line, "a song lists 1 to " + std::to_string(ScoreLimits::kMaxSongEntries) +
                                  " patterns");
        }
        // The first step of the current pattern, counted from the start of the song. A pattern
        // listed twice is expanded twice, at different steps.
        int step = 0;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const auto it = patterns_.find(std::string(w[i]));
            if (it == patterns_.end()) {
                return fail(line, "unknown pattern \"" + std::string(w[i]) +
                                      "\" (patterns come before the song)");
            }
            const Pattern& p = it->second;
            for (const PatternLine& pl : p.lines) {
                for (int s = 0; s < p.steps; ++s) {
                    const std::string_view t = pl.tokens[static_cast<std::size_t>(s)];
                    if (t == "." || t == "-") {
                        continue;
                    }
                    int length = 1;
                    // Dots after a note hold it, while "-" or another note ends it. In "c4 . . -
                    // e4" the c4 has length 3. A note cannot be held past its pattern's last step,
                    // and a dot with no note before it is silent.
                    while (s + length < p.steps &&
                           pl.tokens[static_cast<std::size_t>(s + length)] == ".") {
                        ++length;
                    }
                    std::vector<std::pair<float, float>> notes;
                    // The result can be ignored because patternLine has already accepted this
                    // token for the same voice.
                    token(t, pl.voice, pl.line, notes);
                    for (const auto& [midi, velocity] : notes) {
                        if (score_.notes.size() >= ScoreLimits::kMaxNotes) {
                            return fail(
                                line,
                                "more than " + std::to_string(ScoreLimits::kMaxNotes) + " notes");
                        }
                        score_.notes.push_back(
                            ScoreNote{pl.voice, step + s, length, midi, velocity});
                    }
                }
            }
            // Moves on by the pattern's length even if its last steps are silent, so rests at the
            // end keep their time.
            step += p.steps;
        }
        score_.totalSteps = step;
        if (score_.seconds() > ScoreLimits::kMaxSeconds) {
            return fail(line, "the song lasts longer than " +
                                  std::to_string(static_cast<int>(ScoreLimits::kMaxSeconds)) +
                                  " s");
        }
        return {};
    }

    const std::string& file_;
    Score& score_;
    // Filled as patterns are read and used by the song line; its tokens still point into the text
    // given to run.
    std::map<std::string, Pattern> patterns_;
};

// The one-shot sample of a drum at its own pitch (or at `freq` for the pitched drums).
Sound drumSound(ScoreVoice::Kind kind, float freq) {
    Sound s;
    s.peak = 1.0f;
    Layer l;
    switch (kind) {
        case ScoreVoice::Kind::Kick:
            s.seconds = 0.28f;
            l.wave = Wave::Sine;
            l.freq = 150.0f;
            l.freqEnd = 48.0f;
            l.slideTime = 0.12f;
            l.slideCurve = 0.5f;
            l.env = {0.002f, 0.25f, 0.0f, 0.02f};
            break;
        case ScoreVoice::Kind::Rim:
            s.seconds = 0.07f;
            l.wave = Wave::Noise;
            l.freq = Limits::kMaxFreq;
            l.highpass = {1800.0f, 1800.0f};
            l.lowpass = {6000.0f, 6000.0f};
            l.env = {0.001f, 0.06f, 0.0f, 0.005f};
            s.layers.push_back(l);
            // Starts the second layer from defaults, so that the noise layer's filters do not
            // carry over to the triangle.
            l = Layer{};
            l.wave = Wave::Triangle;
            l.freq = 420.0f;
            l.volume = 0.6f;
            l.env = {0.001f, 0.04f, 0.0f, 0.005f};
            break;
        case ScoreVoice::Kind::Shaker:
            s.seconds = 0.08f;
            l.wave = Wave::Noise;
            l.freq = Limits::kMaxFreq;
            l.highpass = {4500.0f, 4500.0f};
            l.env = {0.012f, 0.06f, 0.0f, 0.005f};
            break;
        case ScoreVoice::Kind::Hat:
            s.seconds = 0.045f;
            l.wave = Wave::Noise;
            l.freq = Limits::kMaxFreq;
            l.highpass = {7000.0f, 7000.0f};
            l.env = {0.001f, 0.04f, 0.0f, 0.003f};
            break;
        case ScoreVoice::Kind::Conga:
            s.seconds = 0.3f;
            l.wave = Wave::Sine;
            l.freq = freq * 1.25f;
            l.freqEnd = freq;
            l.slideTime = 0.03f;
            l.env = {0.002f, 0.28f, 0.0f, 0.02f};
            s.layers.push_back(l);
            // The second layer reuses the first one's wave and slide time. At 196 Hz the first
            // slides from 245 to 196 Hz and this one from 392 to 313.6 Hz.
            l.freq = freq * 1.6f * 1.25f;
            l.freqEnd = freq * 1.6f;
            l.volume = 0.3f;
            l.env = {0.002f, 0.1f, 0.0f, 0.02f};
            break;
        case ScoreVoice::Kind::Drop:
            s.seconds = 0.12f;
            l.wave = Wave::Sine;
            l.freq = freq;
            l.freqEnd = freq * 2.2f;
            l.slideTime = 0.06f;
            l.env = {0.002f, 0.1f, 0.0f, 0.02f};
            break;
        default:
            break;
    }
    // The last layer of every kind is added here, so a case with two layers pushes just its first
    // one itself.
    s.layers.push_back(l);
    return s;
}

float defaultDrumHz(ScoreVoice::Kind kind) {
    // Conga and Drop are the kinds whose sound reads this frequency; for the other drums the value
    // has no effect.
    return kind == ScoreVoice::Kind::Conga ? 196.0f : 700.0f;
}

// Adds the notes of one voice to out without clearing it, so the caller supplies a zeroed buffer.
// Whatever would reach past the end of out is dropped. Mallet kinds share one tone set up before
// the loop, pad and flute are built from layers, and drums are mixed in from rendered samples.
void renderVoice(const Score& score, int voiceIndex, int rate, std::vector<float>& out) {
    const ScoreVoice& voice = score.voices[static_cast<std::size_t>(voiceIndex)];
    const double step = score.stepSeconds();
    MalletTone tone;
    switch (voice.kind) {
        case ScoreVoice::Kind::Vibes:
            tone = vibesTone();
            break;
        case ScoreVoice::Kind::Steel:
            tone = steelTone();
            break;
        case ScoreVoice::Kind::Wood:
            tone = woodTone();
            break;
        case ScoreVoice::Kind::Bass:
            // Only the second and third partials are set by hand; the first keeps the defaults of
            // MalletTone.
            tone.ratios[1] = 2.0f;
            tone.ratios[2] = 3.0f;
            tone.amps[1] = 0.45f;
            tone.amps[2] = 0.12f;
            tone.decays[1] = 0.5f;
            tone.decays[2] = 0.3f;
            tone.partials = 3;
            tone.decay = 1.6f;
            tone.hardness = 0.3f;
            break;
        // Pad, flute and drums also land here, but they never use the tone.
        default:
            tone = marimbaTone();
            break;
    }
    // A decay of 0 or less, or a negative bright, means not set and keeps the instrument's own
    // value. Bright 0 is a real setting, hence the different comparison below.
    if (voice.decay > 0.0f) {
        tone.decay = voice.decay;
    }
    if (voice.bright >= 0.0f) {
        tone.hardness = voice.bright;
    }
    // Drums at their own pitch are rendered once and mixed in at each hit.
    std::vector<float> shot;
    if (isDrum(voice.kind)) {
        shot = render(drumSound(voice.kind, defaultDrumHz(voice.kind)), rate);
    }
    for (const ScoreNote& n : score.notes) {
        if (n.voice != voiceIndex) {
            continue;
        }
        double t = n.step * step;
        // Swing delays the odd steps by a share of a step. With steps of 0.25 s and swing 0.2,
        // step 3 moves from 0.75 s to 0.80 s. Odd and even are counted from the start of the song,
        // so a pattern with an odd number of steps flips the feel of the one after it.
        if (n.step % 2 == 1) {
            t += score.swing * step;
        }
        const auto at = static_cast<std::size_t>(std::llround(t * rate));
        // A note starting past the buffer is skipped, which keeps at a valid index for the mixing
        // below.
        if (at >= out.size()) {
            continue;
        }
        const float gain = n.velocity * voice.volume;
        const float hz = n.midi >= 0.0f ? midiToHz(n.midi) : 0.0f;
        switch (voice.kind) {
            case ScoreVoice::Kind::Marimba:
            case ScoreVoice::Kind::Vibes:
            case ScoreVoice::Kind::Steel:
            case ScoreVoice::Kind::Wood:
            case ScoreVoice::Kind::Bass:
                addMallet(tone, hz, gain, at, rate, out);
                break;
            case ScoreVoice::Kind::Pad:
            case ScoreVoice::Kind::Flute: {
                const float held = static_cast<float>(n.length * step);
                Layer l;
                l.start = static_cast<float>(t);
                l.freq = hz;
                // Half the gain, because the pad adds two layers that together come to about the
                // full gain. The flute sets its own volume below.
                l.volume = gain * 0.5f;
                if (voice.kind == ScoreVoice::Kind::Pad) {
                    l.wave = Wave::Triangle;
                    l.length = held + 0.35f;
                    l.env = {0.12f, 0.2f, 0.7f, 0.35f};
                    l.vibratoRate = 0.0f;
                    addLayer(l, 7, rate, out);
                    // A copy 0.4 % higher makes the pad shimmer: 440 Hz against 441.76 Hz beats a
                    // little under twice a second.
                    l.freq = hz * 1.004f;
                    addLayer(l, 8, rate, out);
                } else {
                    l.wave = Wave::Sine;
                    l.volume = gain;
                    l.length = held + 0.1f;
                    l.env = {0.05f, 0.1f, 0.8f, 0.1f};
                    l.vibratoRate = 5.0f;
                    l.vibratoDepth = 0.12f;
                    addLayer(l, 9, rate, out);
                    // A quiet layer one octave up, at 12 % of the gain, brightens the flute's
                    // plain sine.
                    l.freq = hz * 2.0f;
                    l.volume = gain * 0.12f;
                    addLayer(l, 10, rate, out);
                }
                break;
            }
            default: {
                if (n.midi >= 0.0f) {
                    // A drum at a pitch of its own: rendered for this hit.
                    const std::vector<float> pitched = render(drumSound(voice.kind, hz), rate);
                    // Both bounds are needed: a hit near the end of the buffer is cut short
                    // instead of writing past it.
                    for (std::size_t i = 0; i < pitched.size() && at + i < out.size(); ++i) {
                        out[at + i] += pitched[i] * gain;
                    }
                } else {
                    for (std::size_t i = 0; i < shot.size() && at + i < out.size(); ++i) {
                        out[at + i] += shot[i] * gain;
                    }
                }
                break;
            }
        }
    }
}

}  // namespace

std::string parseScore(std::string_view text, const std::string& fileName, Score& out) {
    // Parsing into a local score means the caller's one changes only when the whole text was
    // accepted.
    Score score;
    Parser parser(fileName, score);
    std::string problem = parser.run(text);
    if (problem.empty()) {
        out = std::move(score);
    }
    return problem;
}

// Renders the score to samples. Each voice is finished in scratch before it joins the mix, so its
// low-pass cannot touch the others. The rate is clamped first, so a caller asking for a rate
// outside the range gets samples made for the nearest limit.
std::vector<float> renderScore(const Score& score, int rate) {
    rate = std::clamp(rate, 8000, 96000);
    const auto loopFrames =
        static_cast<std::size_t>(std::llround(score.seconds() * static_cast<double>(rate)));
    // A loop renders with room for what rings past its end and folds it back onto the start.
    const double tail = score.loop ? 4.0 : score.tail;
    // A one-shot of 10 s with a tail of 2 s at 48000 Hz takes 576000 frames.
    const std::size_t frames = loopFrames + static_cast<std::size_t>(tail * rate);
    std::vector<float> mix(frames, 0.0f);
    std::vector<float> scratch(frames, 0.0f);
    for (std::size_t v = 0; v < score.voices.size(); ++v) {
        std::fill(scratch.begin(), scratch.end(), 0.0f);
        renderVoice(score, static_cast<int>(v), rate, scratch);
        if (score.voices[v].lowpass > 0.0f) {
            // One-pole low-pass: a darker voice.
            const float a =
                1.0f - std::exp(-6.2831853f * score.voices[v].lowpass / static_cast<float>(rate));
            float y = 0.0f;
            for (float& s : scratch) {
                y += a * (s - y);
                s = y;
            }
        }
        for (std::size_t i = 0; i < frames; ++i) {
            mix[i] += scratch[i];
        }
    }
    if (score.echoTime > 0.0f && score.echoMix > 0.0f) {
        const auto delay = static_cast<std::size_t>(score.echoTime * static_cast<float>(rate));
        // The voices are all mixed by now, so scratch is free to hold the echo, once the last
        // voice has been cleared out of it.
        std::vector<float>& wet = scratch;
        std::fill(wet.begin(), wet.end(), 0.0f);
        for (std::size_t i = delay; i < frames; ++i) {
            // Reading wet one delay back makes the echo repeat. With feedback 0.5 a click returns
            // at 1, 0.5 and 0.25 of its level before echoMix is applied. The wet signal joins the
            // mix in a loop of its own, so this one still reads the dry sound.
            wet[i] = mix[i - delay] + score.echoFeedback * wet[i - delay];
        }
        for (std::size_t i = 0; i < frames; ++i) {
            mix[i] += score.echoMix * wet[i];
        }
    }
    // Folding comes after the echo, so echoes that ring past the loop's end are carried to its
    // start as well.
    if (score.loop) {
        foldLoop(mix, loopFrames);
    } else {
        // The last 50 ms fade out, so a one-shot never ends on a step.
        const std::size_t fade = std::min<std::size_t>(mix.size(), rate / 20);
        // Runs backwards from the end: the very last sample is multiplied by 0 and the factor
        // rises towards 1 further in.
        for (std::size_t i = 0; i < fade; ++i) {
            mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    // Comes last because the echo and the folding both change how loud the mix gets.
    normalise(mix, score.peak);
    return mix;
}

}  // namespace mr::engine::synth
