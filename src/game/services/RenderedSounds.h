#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr {

// The game's sounds rendered from content/sounds as 16-bit samples, one entry per name of
// the catalogue ("Clips/buySound"). Rendering takes a good part of a second; the result
// depends only on the definitions, so it is kept per content directory (and the files'
// sizes and times) for the life of the process: a second game in the same process (the
// tests, the tools) hands the same samples to its own device. Entries never change once
// made.
struct RenderedSound {
    std::string name;
    std::vector<std::int16_t> pcm;  // mono
    int rate = 0;
};

struct RenderedSounds {
    std::vector<RenderedSound> sounds;
    std::string error;  // the first problem of the definitions; empty when all rendered
};

// Renders `directory` (or returns what an earlier call rendered from the same files).
// `progress` hears the share done (0..1) when it renders.
std::shared_ptr<const RenderedSounds> renderedSounds(
    const std::filesystem::path& directory, const std::function<void(float)>& progress = {});

}  // namespace mr
