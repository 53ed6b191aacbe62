/*
 * Renders the sounds of a directory once for each state of its files and shares the result from a
 * map that lives as long as the process. The key is built from the path and the files' stamps, so
 * a changed file leads to a new rendering, while holders of the earlier result keep theirs.
 */
#include "game/services/RenderedSounds.h"

#include <map>
#include <mutex>
#include <system_error>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace mr {

namespace {

// What identifies the definitions: the directory and every file's size and time.
std::string fingerprint(const std::filesystem::path& directory) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(directory, ec).string();
    // Directory iteration has no fixed order; the sorted map gives the same files the same key.
    std::map<std::string, std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const auto size = it->file_size(ec);
        const auto time = it->last_write_time(ec).time_since_epoch().count();
        files[it->path().string()] = std::to_string(size) + ":" + std::to_string(time);
    }
    for (const auto& [path, stamp] : files) {
        key += "\n" + path + "=" + stamp;
    }
    return key;
}

}  // namespace

std::shared_ptr<const RenderedSounds> renderedSounds(const std::filesystem::path& directory,
                                                     const std::function<void(float)>& progress) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const RenderedSounds>> rendered;
    const std::string key = fingerprint(directory);
    // Held through the rendering, so a second caller with the same key waits and then finds the
    // entry. The progress callback runs under this lock and must not call renderedSounds itself.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = rendered.find(key); it != rendered.end()) {
        if (progress) {
            progress(1.0f);
        }
        return it->second;
    }
    auto result = std::make_shared<RenderedSounds>();
    std::string error;
    engine::SoundBank::renderAll(
        directory,
        [&result](const std::string& name, const std::vector<float>& samples, int rate) {
            result->sounds.push_back({name, engine::synth::toPcm16(samples), rate});
        },
        error, progress);
    // A result with an error is kept too: unchanged files return it without another try.
    result->error = error;
    rendered[key] = result;
    return result;
}

}  // namespace mr
