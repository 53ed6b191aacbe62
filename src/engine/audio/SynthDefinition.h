#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Synth.h"

namespace mr::engine::synth {

// One file of sound definitions: a JSON object whose members are the folders the game
// knows ("FastSounds", "Clips", "Loops"), each an object from sound name to definition:
//
//   {"FastSounds": {"Balloon_01": {"seconds": 0.3, "peak": 0.7, "seed": 3,
//       "layers": [{"wave": "square", "freq": 400, "to": 900, "duty": 0.3,
//                   "env": {"attack": 0.002, "decay": 0.1, "sustain": 0.4, "release": 0.1},
//                   "vibrato": {"rate": 8, "depth": 0.3}, "arp": {"steps": [0, 7], "step": 0.05},
//                   "tremolo": {"rate": 12, "depth": 0.5}, "lowpass": [4000, 800],
//                   "highpass": 200, "resonance": 1.2,
//                   "repeat": {"count": 3, "interval": 0.08, "pitch": 2, "gain": 0.8}}]}}}
//
// Waves: sine, square, triangle, saw, noise (sample and hold at "freq"), pink, brown,
// mallet (uses "freq", "decay" and "hardness"). Every number is range-checked and an
// unknown member is refused, so a typo never passes as a default.
struct NamedSound {
    std::string name;  // with its folder: "FastSounds/Balloon_01"
    Sound sound;
};

// The folders a definition file may hold.
inline constexpr std::string_view kSoundFolders[] = {"FastSounds", "Clips", "Loops"};
inline constexpr std::size_t kMaxDefinitionBytes = 1u << 20;
inline constexpr std::size_t kMaxSoundsPerFile = 256;
inline constexpr std::size_t kMaxNameBytes = 128;
// The sum over a sound's layers of repeats x length (what rendering it costs).
inline constexpr double kMaxLayerSeconds = 120.0;

// Parses `text` (the contents of `fileName`) into `out` (appended). On a problem returns
// "<fileName>: <JSON path>: <what is wrong>" and appends nothing.
std::string parseSoundDefinitions(std::string_view text, const std::string& fileName,
                                  std::vector<NamedSound>& out);

// A JSON pointer token with "~" and "/" escaped.
std::string jsonPointerToken(std::string_view key);

}  // namespace mr::engine::synth
