/*
 * Reads JSON text into named sounds, checking numbers against their ranges before anything is
 * rendered from them. parseSoundDefinitions() walks the folders and their entries and hands each
 * entry to one shared Reader, which writes the given fields over the defaults of Sound and Layer,
 * so an absent optional field keeps its default. The Reader holds the first problem it meets:
 * later checks may still run but cannot replace it, and the loops over folders, sounds and layers
 * stop once it is set. Parsed sounds are collected apart and reach the caller's list only if the
 * whole text was good.
 */
#include "engine/audio/SynthDefinition.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace mr::engine::synth {

namespace {

using nlohmann::json;

// std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 0.05 from
// "0.050000", 30 from "30.000000". The point stops the cut, so the zeros of 20000 survive.
std::string numberText(double x) {
    std::string text = std::to_string(x);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Reads one definition, remembering the first problem with its JSON path.
class Reader {
  public:
    // An empty message stands for success. fail() puts at least ": " into it, so a recorded
    // problem cannot look like success.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(const std::string& path, const std::string& what) {
        // The first problem wins. Checks that run after it may fail as a consequence, and their
        // messages would hide the cause.
        if (error_.empty()) {
            error_ = path + ": " + what;
        }
    }

    bool object(const json& v, const std::string& path) {
        if (!v.is_object()) {
            fail(path, "must be an object");
            return false;
        }
        return true;
    }

    // Refuses members not in `known`.
    void only(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
        // A misspelt optional field would otherwise pass unnoticed and leave its default in force.
        // The key is escaped for the path, since it can hold any characters.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known) {
                found = found || it.key() == k;
            }
            if (!found) {
                fail(path + "/" + jsonPointerToken(it.key()), "is not a known field");
                return;
            }
        }
    }

    bool number(const json& v, const std::string& path, float& out, double lo, double hi) {
        // The type is tested first because get<double>() throws on a value that is not a number.
        // The range is checked in double before narrowing to float, and `out` keeps its old value
        // on failure.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
            v.get<double>() > hi) {
            fail(path, "must be a number from " + numberText(lo) + " to " + numberText(hi));
            return false;
        }
        out = static_cast<float>(v.get<double>());
        return true;
    }

    // Looks up an optional member: when absent, `out` keeps what the caller put there. The
    // overload above takes the value itself and is also used for list elements, which have no key.
    void number(const json& obj, const std::string& path, const char* key, float& out, double lo,
                double hi) {
        const auto it = obj.find(key);
        if (it != obj.end()) {
            number(*it, path + "/" + key, out, lo, hi);
        }
    }

    void whole(const json& obj, const std::string& path, const char* key, int& out, int lo,
               int hi) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            return;
        }
        // Accepts 3 but refuses 3.0, which JSON parsing stores as a float. Comparing as double
        // before get<int>() keeps a huge number from wrapping into the range.
        if (!it->is_number_integer() || it->get<double>() < lo || it->get<double>() > hi) {
            fail(path + "/" + key,
                 "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = it->get<int>();
    }

    void boolean(const json& obj, const std::string& path, const char* key, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            return;
        }
        if (!it->is_boolean()) {
            fail(path + "/" + key, "must be true or false");
            return;
        }
        out = it->get<bool>();
    }

    // A cutoff: a number, or [from, to] for a sweep over the layer.
    void sweep(const json& obj, const std::string& path, const char* key, Sweep& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            return;
        }
        const std::string p = path + "/" + key;
        // [400, 1600] moves the cutoff over the layer. Both ends must be at least kMinFreq, so a
        // written cutoff is above 0 and switches the filter on; leaving the field out is how it
        // stays off.
        if (it->is_array()) {
            if (it->size() != 2) {
                fail(p, "must be a cutoff or [from, to]");
                return;
            }
            number((*it)[0], p + "/0", out.from, Limits::kMinFreq, Limits::kMaxFreq);
            number((*it)[1], p + "/1", out.to, Limits::kMinFreq, Limits::kMaxFreq);
            return;
        }
        if (number(*it, p, out.from, Limits::kMinFreq, Limits::kMaxFreq)) {
            // Equal ends make a steady cutoff, for which the renderer's sweep returns `from`
            // unchanged.
            out.to = out.from;
        }
    }

    // Expects `l` to hold its defaults. The wave comes first because it is required and because it
    // decides the default frequency; the other fields are optional.
    void layer(const json& v, const std::string& path, Layer& l) {
        if (!object(v, path)) {
            return;
        }
        only(v, path,
             {"wave",       "start",    "length",    "volume",  "freq",  "to",      "slideTime",
              "slideCurve", "duty",     "dutyEnd",   "vibrato", "arp",   "tremolo", "env",
              "lowpass",    "highpass", "resonance", "repeat",  "decay", "hardness"});
        const auto wave = v.find("wave");
        if (wave == v.end()) {
            fail(path + "/wave", "is missing");
            return;
        }
        static const std::pair<const char*, Wave> kWaves[] = {
            {"sine", Wave::Sine},   {"square", Wave::Square}, {"triangle", Wave::Triangle},
            {"saw", Wave::Saw},     {"noise", Wave::Noise},   {"pink", Wave::Pink},
            {"brown", Wave::Brown}, {"mallet", Wave::Mallet}};
        // A wave that is not a string skips the search and ends in the same message as an unknown
        // name.
        bool known = false;
        if (wave->is_string()) {
            for (const auto& [name, w] : kWaves) {
                if (*wave == name) {
                    l.wave = w;
                    known = true;
                }
            }
        }
        if (!known) {
            fail(path + "/wave",
                 "must be one of sine, square, triangle, saw, noise, pink, brown, mallet");
            return;
        }
        // Has to come before "freq" is read, so that a frequency in the file replaces this default
        // and not the other way round.
        if (l.wave == Wave::Noise) {
            l.freq = Limits::kMaxFreq;  // plain white noise unless a hold rate is given
        }
        number(v, path, "start", l.start, 0.0, Limits::kMaxSeconds);
        // The default of -1, meaning up to the sound's end, lies outside the accepted range. A
        // file gets it by leaving the field out, not by writing -1; "to", "slideTime" and
        // "dutyEnd" work the same way.
        number(v, path, "length", l.length, 0.001, Limits::kMaxSeconds);
        number(v, path, "volume", l.volume, 0.0, 4.0);
        number(v, path, "freq", l.freq, Limits::kMinFreq, Limits::kMaxFreq);
        number(v, path, "to", l.freqEnd, Limits::kMinFreq, Limits::kMaxFreq);
        number(v, path, "slideTime", l.slideTime, 0.001, Limits::kMaxSeconds);
        number(v, path, "slideCurve", l.slideCurve, 0.1, 10.0);
        number(v, path, "duty", l.duty, 0.05, 0.95);
        number(v, path, "dutyEnd", l.dutyEnd, 0.05, 0.95);
        number(v, path, "resonance", l.resonance, 0.5, 12.0);
        number(v, path, "decay", l.decay, 0.02, 8.0);
        number(v, path, "hardness", l.hardness, 0.0, 1.0);
        sweep(v, path, "lowpass", l.lowpass);
        sweep(v, path, "highpass", l.highpass);
        // The nested groups share one pattern: an absent group changes nothing, and a present one
        // may give some of its fields. A vibrato with a rate but no depth keeps depth 0 and so
        // bends nothing.
        if (const auto it = v.find("vibrato"); it != v.end()) {
            const std::string p = path + "/vibrato";
            if (object(*it, p)) {
                only(*it, p, {"rate", "depth"});
                number(*it, p, "rate", l.vibratoRate, 0.0, 50.0);
                number(*it, p, "depth", l.vibratoDepth, 0.0, 24.0);
            }
        }
        if (const auto it = v.find("tremolo"); it != v.end()) {
            const std::string p = path + "/tremolo";
            if (object(*it, p)) {
                only(*it, p, {"rate", "depth"});
                number(*it, p, "rate", l.tremoloRate, 0.0, 100.0);
                number(*it, p, "depth", l.tremoloDepth, 0.0, 1.0);
            }
        }
        if (const auto it = v.find("env"); it != v.end()) {
            const std::string p = path + "/env";
            if (object(*it, p)) {
                only(*it, p, {"attack", "decay", "sustain", "release"});
                // The times are not compared with the layer's length here; the renderer scales
                // them down when their sum is too long.
                number(*it, p, "attack", l.env.attack, 0.0, Limits::kMaxSeconds);
                number(*it, p, "decay", l.env.decay, 0.0, Limits::kMaxSeconds);
                number(*it, p, "sustain", l.env.sustain, 0.0, 1.0);
                number(*it, p, "release", l.env.release, 0.0, Limits::kMaxSeconds);
            }
        }
        if (const auto it = v.find("arp"); it != v.end()) {
            const std::string p = path + "/arp";
            if (object(*it, p)) {
                only(*it, p, {"steps", "step", "cycle"});
                const auto steps = it->find("steps");
                // Once "arp" is present its "steps" are required, unlike the fields of the other
                // groups. The order of the tests matters: the list is looked at only after it is
                // known to exist, and its size is bounded before `l.arp` is sized from it.
                if (steps == it->end() || !steps->is_array() || steps->empty() ||
                    steps->size() > static_cast<std::size_t>(Limits::kMaxArp)) {
                    fail(p + "/steps", "must be a list of 1 to " + std::to_string(Limits::kMaxArp) +
                                           " semitone offsets");
                    return;
                }
                l.arp.assign(steps->size(), 0.0f);
                for (std::size_t i = 0; i < steps->size(); ++i) {
                    // The limit of 48 semitones is four octaves: from 440 Hz an offset of 48
                    // reaches 7040 Hz.
                    number((*steps)[i], p + "/steps/" + std::to_string(i), l.arp[i], -48.0, 48.0);
                }
                number(*it, p, "step", l.arpStep, 0.005, 5.0);
                boolean(*it, p, "cycle", l.arpCycle);
            }
        }
        if (const auto it = v.find("repeat"); it != v.end()) {
            const std::string p = path + "/repeat";
            if (object(*it, p)) {
                only(*it, p, {"count", "interval", "pitch", "gain", "jitter"});
                // The count is limited here and clamped again by addLayer(), which also serves
                // layers that were not read from a file.
                whole(*it, p, "count", l.repeat, 1, Limits::kMaxRepeat);
                number(*it, p, "interval", l.interval, 0.001, Limits::kMaxSeconds);
                number(*it, p, "pitch", l.repeatPitch, -24.0, 24.0);
                number(*it, p, "gain", l.repeatGain, 0.0, 2.0);
                number(*it, p, "jitter", l.jitter, 0.0, 12.0);
            }
        }
    }

    void sound(const json& v, const std::string& path, bool isLoop, Sound& s) {
        if (!object(v, path)) {
            return;
        }
        only(v, path, {"seconds", "peak", "loop", "crossfade", "seed", "layers", "about"});
        // "seconds" and "layers" are the two required fields of a sound. The length is read early
        // because the cost sum below uses it for layers that give no length.
        if (!v.contains("seconds")) {
            fail(path + "/seconds", "is missing");
            return;
        }
        number(v, path, "seconds", s.seconds, 0.01, Limits::kMaxSeconds);
        number(v, path, "peak", s.peak, 0.01, 1.0);
        // The folder sets the default and the file may override it, so this has to precede the
        // read of "loop": an entry in Loops with "loop": false is rendered without a joint.
        s.loop = isLoop;
        boolean(v, path, "loop", s.loop);
        number(v, path, "crossfade", s.crossfade, 0.0, 5.0);
        if (const auto it = v.find("seed"); it != v.end()) {
            // Negative numbers and 1.0 are refused by the type test. The limit is checked in 64
            // bits, so 4294967296 is reported instead of being cut to 0.
            if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xFFFFFFFFull) {
                fail(path + "/seed", "must be a whole number from 0 to 4294967295");
            } else {
                s.seed = static_cast<std::uint32_t>(it->get<std::uint64_t>());
            }
        }
        // A note for people: its type is checked and its text is not kept.
        if (const auto it = v.find("about"); it != v.end() && !it->is_string()) {
            fail(path + "/about", "must be a string");
        }
        const auto layers = v.find("layers");
        // The size is checked before the resize, so a definition cannot ask for more than
        // kMaxLayers layers.
        if (layers == v.end() || !layers->is_array() || layers->empty() ||
            layers->size() > static_cast<std::size_t>(Limits::kMaxLayers)) {
            fail(path + "/layers",
                 "must be a list of 1 to " + std::to_string(Limits::kMaxLayers) + " layers");
            return;
        }
        s.layers.resize(layers->size());
        double layerSeconds = 0.0;
        // Stops at the first bad layer, whose index is in the reported path.
        for (std::size_t i = 0; i < layers->size() && ok(); ++i) {
            Layer& l = s.layers[i];
            layer((*layers)[i], path + "/layers/" + std::to_string(i), l);
            // A layer without a length counts as the whole sound, and repeats count in full even
            // where the sound's end would cut them: three repeats in a sound of 2 s add 6 s.
            layerSeconds += static_cast<double>(l.repeat) *
                            (l.length >= 0.0f ? l.length : static_cast<double>(s.seconds));
        }
        // What a definition may cost to render stays bounded whatever its numbers are.
        if (ok() && layerSeconds > kMaxLayerSeconds) {
            fail(path + "/layers", "the layers and their repeats add up to more than " +
                                       numberText(kMaxLayerSeconds) + " s of sound");
        }
    }

  private:
    std::string error_;
};

}  // namespace

// Escapes a key for a JSON Pointer path, in which "/" separates levels: "a/b~c" becomes "a~1b~0c".
// Working character by character keeps the "~" of an inserted escape from being escaped again.
std::string jsonPointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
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

// Returns an empty string on success, otherwise a message that starts with `fileName`. On failure
// `out` is left as it was; on success the new sounds are appended after what it already holds.
std::string parseSoundDefinitions(std::string_view text, const std::string& fileName,
                                  std::vector<NamedSound>& out) {
    // Tested before parsing, so an oversized text costs no parsing time or memory.
    if (text.size() > kMaxDefinitionBytes) {
        return fileName + ": more than " + std::to_string(kMaxDefinitionBytes) + " bytes";
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions to learn where the syntax breaks.
        try {
            doc = json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
            return fileName + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
        }
        return fileName + ": not valid JSON";
    }
    if (!doc.is_object()) {
        return fileName + ": (top level): must be an object of folders";
    }
    std::vector<NamedSound> parsed;
    Reader reader;
    // The default nlohmann object keeps its keys sorted, so folders and sounds come in key order,
    // not in the order of the text. That order also decides which of several problems is reported.
    for (auto folder = doc.begin(); folder != doc.end() && reader.ok(); ++folder) {
        const std::string folderPath = "/" + jsonPointerToken(folder.key());
        bool known = false;
        for (std::string_view f : kSoundFolders) {
            known = known || folder.key() == f;
        }
        // A top-level "about" is skipped whatever its value is. This has to come before the folder
        // test, which would refuse it.
        if (folder.key() == "about") {
            continue;
        }
        if (!known) {
            reader.fail(folderPath, "is not a sound folder (FastSounds, Clips or Loops)");
            break;
        }
        if (!reader.object(*folder, folderPath)) {
            break;
        }
        for (auto it = folder->begin(); it != folder->end() && reader.ok(); ++it) {
            const std::string path = folderPath + "/" + jsonPointerToken(it.key());
            // The length is in bytes, so a name with accented letters reaches the limit with fewer
            // characters. The folder prefix is not counted.
            if (it.key().empty() || it.key().size() > kMaxNameBytes) {
                reader.fail(path, "a sound name must have 1 to " + std::to_string(kMaxNameBytes) +
                                      " bytes");
                break;
            }
            // `parsed` spans the folders, so the limit is for the file as a whole. Testing before
            // the addition lets exactly kMaxSoundsPerFile through.
            if (parsed.size() >= kMaxSoundsPerFile) {
                reader.fail(
                    path, "more than " + std::to_string(kMaxSoundsPerFile) + " sounds in one file");
                break;
            }
            NamedSound named;
            // The folder is part of the name, so the same entry name in Clips and in Loops gives
            // two distinct sounds.
            named.name = folder.key() + "/" + it.key();
            reader.sound(*it, path, folder.key() == "Loops", named.sound);
            // Added even if reading it failed; the loops then end and the check below drops the
            // whole list.
            parsed.push_back(std::move(named));
        }
    }
    if (!reader.ok()) {
        return fileName + ": " + reader.error();
    }
    // Reached only when no problem was recorded, so the caller gets the file's sounds together or
    // none of them.
    for (NamedSound& s : parsed) {
        out.push_back(std::move(s));
    }
    return {};
}

}  // namespace mr::engine::synth
