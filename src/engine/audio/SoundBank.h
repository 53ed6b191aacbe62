#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace mr::engine {

// Every sound of the game, rendered from its definition when the game loads and handed to
// the audio device as a clip. A sound is found by its name with its folder:
// "FastSounds/<file name>", "Clips/<name>", "Loops/<name>" or "Music/<name>"
// (the names of content/sounds/catalogue.json).
class SoundBank {
  public:
    // Renders every definition under `directory` (content/sounds). On a bad definition it
    // returns false and `error` names the file and the JSON path; sounds already rendered
    // stay usable. `progress` (optional) hears the share done, 0..1.
    bool load(const std::filesystem::path& directory, AudioDevice& device, std::string& error,
              const std::function<void(float)>& progress = {});

    // The clip of a sound, kNoClip when there is none by that name.
    ClipId find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != kNoClip; }
    std::vector<std::string> names() const;

    // Sample rates of the rendered sounds: effects at the device's own rate, music at half
    // of it (the mallets have little above 8 kHz, and it halves the time to render).
    static constexpr int kEffectsRate = 44100;
    static constexpr int kMusicRate = 22050;

    // What load() renders, one sound at a time: its name (with folder), mono samples in
    // -1..1 and their rate. Goes through every definition it can read even after a problem;
    // false with the first problem in `error`. For tools and tests that need the signal.
    using Sink =
        std::function<void(const std::string& name, const std::vector<float>& samples, int rate)>;
    static bool renderAll(const std::filesystem::path& directory, const Sink& sink,
                          std::string& error, const std::function<void(float)>& progress = {});

  private:
    std::unordered_map<std::string, ClipId> clips_;
};

}  // namespace mr::engine
