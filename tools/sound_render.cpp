// Renders every sound of the sound bank to WAV files, one per sound, named as the game
// finds them: <out>/FastSounds/<file name>.wav, <out>/Clips/<name>.wav, <out>/Loops/...,
// <out>/Music/.... Prints each sound's length and peak, and the time the whole render took.
//
//   sound_render [--sounds content/sounds] [--out sounds_out] [--only NAME]
//
// Exits 1 when a definition is refused (the message names the file and the JSON path or
// line), 2 on a bad command line.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthWav.h"
#include "engine/storage/AtomicFile.h"

int main(int argc, char** argv) {
    std::filesystem::path sounds = "content/sounds";
    std::filesystem::path out = "sounds_out";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: sound_render [--sounds DIR] [--out DIR] [--only NAME]\n");
            return 2;
        }
        if (key == "--sounds") {
            sounds = argv[++i];
        } else if (key == "--out") {
            out = argv[++i];
        } else if (key == "--only") {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    struct Item {
        std::string name;
        std::vector<float> samples;
        int rate;
    };
    std::vector<Item> items;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    const bool ok = mr::engine::SoundBank::renderAll(
        sounds,
        [&](const std::string& name, const std::vector<float>& samples, int rate) {
            if (only.empty() || name == only) {
                items.push_back({name, samples, rate});
            }
        },
        error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double audio = 0.0;
    int failures = 0;
    for (const Item& item : items) {
        const std::filesystem::path file = out / (item.name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const auto bytes =
            mr::engine::synth::encodeWav(mr::engine::synth::toPcm16(item.samples), 1, item.rate);
        const std::string problem = mr::engine::writeFileAtomically(file, bytes);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            ++failures;
            continue;
        }
        float peak = 0.0f;
        for (float v : item.samples) {
            peak = std::max(peak, std::fabs(v));
        }
        const double length = static_cast<double>(item.samples.size()) / item.rate;
        audio += length;
        std::printf("%-72s %7.3f s  %5d Hz  peak %.2f\n", item.name.c_str(), length, item.rate,
                    peak);
    }
    std::printf("%zu sounds, %.1f s of sound rendered in %.3f s\n", items.size(), audio, seconds);
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
