#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mr::engine::synth {

// A RIFF/WAVE file of signed 16-bit PCM samples (interleaved when stereo).
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int channels,
                                    int sampleRate);

// Reads a 16-bit PCM WAVE file held in memory as mono samples in -1..1 (channels averaged).
// False with the reason in `problem` for anything else; every chunk size is bounds-checked.
bool decodeWav(const std::uint8_t* bytes, std::size_t size, std::vector<float>& mono,
               int& sampleRate, std::string& problem);

}  // namespace mr::engine::synth
