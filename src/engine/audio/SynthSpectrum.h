#pragma once

#include <cstddef>
#include <vector>

namespace mr::engine::synth {

// Magnitudes of the first window/2 frequency bins of `window` samples from `x` (a power of
// two, 16..65536), after a Hann window; samples past `count` count as silence.
std::vector<float> magnitudes(const float* x, std::size_t count, std::size_t window);

// A short-time spectrum: `frames` columns of `bins` levels in dB (0 dB = a full-scale sine),
// one column every `hop` samples.
struct Spectrogram {
    std::size_t frames = 0;
    std::size_t bins = 0;
    float hzPerBin = 0.0f;
    double secondsPerFrame = 0.0;
    std::vector<float> db;  // frames x bins, column after column
    float at(std::size_t frame, std::size_t bin) const { return db[frame * bins + bin]; }
};
Spectrogram spectrogram(const std::vector<float>& samples, int sampleRate, std::size_t window,
                        std::size_t hop);

}  // namespace mr::engine::synth
