/*
 * Turns a folder of sound definitions into rendered samples and registers them as clips that can
 * be looked up by name. renderAll reads the catalogue, then the effect and music definitions,
 * compares the two sets of names, and hands each rendered sound to a sink. load is renderAll with
 * a sink that converts the samples and creates device clips, filling the map that find and names
 * read. Problems do not stop the work: the first one is kept as the error text and whatever parsed
 * is still rendered, so a false result can come with usable sounds.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDefinition.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Applies to each listFiles call, so effects and scores have separate allowances.
constexpr std::size_t kMaxFiles = 64;

struct Catalogue {
    // Name with folder -> where the catalogue names it ("/fast/3", "/music/music_menu").
    std::map<std::string, std::string> names;
};

// Returns an empty string on success. A failure part way leaves the names read so far in `out`,
// and renderAll still compares against them.
std::string readCatalogue(const fs::path& file, Catalogue& out) {
    std::string problem;
    const auto text = readRegularTextFile(file, ReadCaps::CONTENT_JSON, problem);
    if (!text) {
        return problem.empty() ? file.string() + ": missing" : problem;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return file.string() + ": not a JSON object";
    }
    const auto fast = doc.find("fast");
    if (fast == doc.end() || !fast->is_array()) {
        return file.string() + ": /fast: must be a list of names";
    }
    for (std::size_t i = 0; i < fast->size(); ++i) {
        const json& name = (*fast)[i];
        // The type test must come first, because get_ref throws when the value is not a string.
        if (!name.is_string() || name.get_ref<const std::string&>().empty() ||
            name.get_ref<const std::string&>().size() > synth::kMaxNameBytes) {
            return file.string() + ": /fast/" + std::to_string(i) + ": must be a name";
        }
        out.names["FastSounds/" + name.get<std::string>()] = "/fast/" + std::to_string(i);
    }
    static const std::pair<const char*, const char*> kSections[] = {
        {"clips", "Clips/"}, {"loops", "Loops/"}, {"music", "Music/"}};
    for (const auto& [section, folder] : kSections) {
        const auto it = doc.find(section);
        if (it == doc.end() || !it->is_object()) {
            return file.string() + ": /" + section + ": must be an object of names";
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            // Used only in messages; the map key below takes the name unescaped.
            const std::string path =
                std::string("/") + section + "/" + synth::jsonPointerToken(e.key());
            if (e.key().empty() || e.key().size() > synth::kMaxNameBytes) {
                return file.string() + ": " + path + ": a name must have 1 to " +
                       std::to_string(synth::kMaxNameBytes) + " bytes";
            }
            out.names[folder + e.key()] = path;
        }
    }
    return {};
}

// The regular files of `dir` ending in `extension`, sorted; a missing folder has none.
std::string listFiles(const fs::path& dir, const std::string& extension,
                      std::vector<fs::path>& out) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return {};
    }
    // The error_code forms do not throw. A failed open or increment ends the loop, and `ec` is
    // examined after it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == extension) {
            // Tested before adding, so 64 matching files pass and the 65th gives the error. The
            // first 64 stay in `out`, unsorted, and the caller still reads them.
            if (out.size() >= kMaxFiles) {
                return dir.string() + ": more than " + std::to_string(kMaxFiles) + " " + extension +
                       " files";
            }
            out.push_back(it->path());
        }
    }
    if (ec) {
        return dir.string() + ": cannot list: " + ec.message();
    }
    // Directory order is unspecified; sorting fixes which problem is met first and the order of
    // rendering.
    std::sort(out.begin(), out.end());
    return {};
}

}  // namespace

bool SoundBank::renderAll(const fs::path& directory, const Sink& sink, std::string& error,
                          const std::function<void(float)>& progress) {
    error.clear();
    // Keeps the first problem only and ignores empty strings, so results of the readers can be
    // passed in directly.
    auto note = [&error](const std::string& problem) {
        if (error.empty() && !problem.empty()) {
            error = problem;
        }
    };
    Catalogue catalogue;
    const fs::path catalogueFile = directory / "catalogue.json";
    note(readCatalogue(catalogueFile, catalogue));

    // Every definition: effects from the JSON files, music from the score files.
    std::vector<synth::NamedSound> effects;
    std::map<std::string, std::string> definedIn;  // name -> "file: path"
    std::vector<fs::path> files;
    note(listFiles(directory / "effects", ".json", files));
    for (const fs::path& file : files) {
        std::string problem;
        const auto text = readRegularTextFile(file, synth::kMaxDefinitionBytes, problem);
        if (!text) {
            note(problem);
            continue;
        }
        // The parser appends to the shared list, so this index marks where the current file's
        // sounds begin.
        const std::size_t before = effects.size();
        note(synth::parseSoundDefinitions(*text, file.string(), effects));
        for (std::size_t i = before; i < effects.size(); ++i) {
            const std::string& name = effects[i].name;
            // Splits the name at its first slash: "Clips/door" is reported as "/Clips/door" after
            // the file name.
            const std::size_t slash = name.find('/');
            const std::string where = file.string() + ": /" + name.substr(0, slash) + "/" +
                                      synth::jsonPointerToken(name.substr(slash + 1));
            // The message needs the earlier place, so it is built before the entry is replaced.
            // Both sounds remain in `effects` and both reach the sink.
            if (definedIn.count(name) != 0) {
                note(where + ": defined again (first in " + definedIn[name] + ")");
            }
            definedIn[name] = where;
        }
    }
    std::vector<std::pair<std::string, synth::Score>> music;
    std::vector<fs::path> scores;
    note(listFiles(directory / "music", ".score", scores));
    for (const fs::path& file : scores) {
        std::string problem;
        const auto text = readRegularTextFile(file, synth::ScoreLimits::kMaxBytes, problem);
        if (!text) {
            note(problem);
            continue;
        }
        synth::Score score;
        problem = synth::parseScore(*text, file.string(), score);
        if (!problem.empty()) {
            note(problem);
            continue;
        }
        const std::string name = "Music/" + file.stem().string();
        definedIn[name] = file.string();
        music.emplace_back(name, std::move(score));
    }

    // The catalogue and the definitions name the same sounds.
    if (!catalogue.names.empty()) {
        for (const auto& [name, path] : catalogue.names) {
            if (definedIn.count(name) == 0) {
                note(catalogueFile.string() + ": " + path + ": no definition for \"" + name +
                     "\" under " + directory.string());
            }
        }
        for (const auto& [name, where] : definedIn) {
            if (catalogue.names.count(name) == 0) {
                note(where + ": \"" + name + "\" is not in " + catalogueFile.string());
            }
        }
    }

    // Render, with the progress weighted by seconds of sound.
    double total = 0.0;
    for (const synth::NamedSound& s : effects) {
        total += s.sound.seconds;
    }
    for (const auto& [name, score] : music) {
        // At tempo 120 with 4 steps per beat a step lasts 0.125 s, so 64 steps take 8 s; a
        // one-shot with a 1.5 s tail counts as 9.5 s. The same sum must be used in the advance
        // call below, or progress drifts from the total.
        total += score.seconds() + (score.loop ? 0.0 : score.tail);
    }
    double done = 0.0;
    auto advance = [&](double seconds) {
        done += seconds;
        if (progress) {
            // The cap absorbs rounding in the running sum, and a zero total reports 1 instead of
            // dividing by zero.
            progress(total > 0.0 ? static_cast<float>(std::min(1.0, done / total)) : 1.0f);
        }
    };
    for (const synth::NamedSound& s : effects) {
        sink(s.name, synth::render(s.sound, kEffectsRate), kEffectsRate);
        advance(s.sound.seconds);
    }
    for (const auto& [name, score] : music) {
        sink(name, synth::renderScore(score, kMusicRate), kMusicRate);
        advance(score.seconds() + (score.loop ? 0.0 : score.tail));
    }
    // With no sounds at all, this is the only progress call.
    if (progress) {
        progress(1.0f);
    }
    return error.empty();
}

// Returns true only if renderAll found no problem and every sound became a clip. Accepted clips
// stay registered even when the result is false.
bool SoundBank::load(const fs::path& directory, AudioDevice& device, std::string& error,
                     const std::function<void(float)>& progress) {
    std::string refused;
    const bool ok = renderAll(
        directory,
        [&](const std::string& name, const std::vector<float>& samples, int rate) {
            const std::vector<std::int16_t> pcm = synth::toPcm16(samples);
            // An empty render is not passed to the device and counts as refused. The 1 is the
            // channel count, as the samples are mono.
            const ClipId clip =
                pcm.empty() ? kNoClip : device.createClip(pcm.data(), pcm.size(), 1, rate);
            if (clip == kNoClip) {
                if (refused.empty()) {
                    refused = name + ": the audio device refused the rendered sound";
                }
                return;
            }
            clips_[name] = clip;
        },
        error, progress);
    // A problem from renderAll takes precedence over a refusal by the device.
    if (error.empty()) {
        error = refused;
    }
    return ok && refused.empty();
}

// An unknown name gives kNoClip.
ClipId SoundBank::find(std::string_view name) const {
    const auto it = clips_.find(std::string(name));
    return it == clips_.end() ? kNoClip : it->second;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) {
        out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace mr::engine
