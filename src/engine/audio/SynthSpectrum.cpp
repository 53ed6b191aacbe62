/*
 * Measures how strong the frequencies in float samples are, for one block or for a series of
 * blocks `hop` samples apart. spectrogram hands the signal from each block's start to magnitudes,
 * which windows it, transforms it in place with fft and scales the lower half of the result.
 * Nothing is kept between calls.
 */
#include "engine/audio/SynthSpectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace mr::engine::synth {

namespace {

// The size of `a` must be a power of two, since both the reordering and the doubling of `len` rely
// on it.
void fft(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // j counts in bit-reversed order, carrying from the top bit down: for n = 8 it runs 4, 2,
        // 6, 1, 5, 3, 7.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Without this test a pair would be swapped twice and end up where it began.
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<float> w(static_cast<float>(std::cos(angle)),
                                    static_cast<float>(std::sin(angle)));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> wn(1.0f, 0.0f);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

}  // namespace

std::vector<float> magnitudes(const float* x, std::size_t count, std::size_t window) {
    std::size_t n = 16;
    while (n < window && n < 65536) {
        n <<= 1;
    }
    std::vector<std::complex<float>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float hann =
            0.5f - 0.5f * std::cos(6.2831853f * static_cast<float>(i) / static_cast<float>(n));
        a[i] = {i < count ? x[i] * hann : 0.0f, 0.0f};
    }
    fft(a);
    std::vector<float> out(n / 2);
    // A full-scale sine gives n/4 at its bin after the Hann window.
    const float scale = 4.0f / static_cast<float>(n);
    for (std::size_t i = 0; i < n / 2; ++i) {
        out[i] = std::abs(a[i]) * scale;
    }
    return out;
}

Spectrogram spectrogram(const std::vector<float>& samples, int rate, std::size_t window,
                        std::size_t hop) {
    Spectrogram s;
    hop = std::max<std::size_t>(hop, 1);
    std::size_t n = 16;
    while (n < window && n < 65536) {
        n <<= 1;
    }
    s.bins = n / 2;
    s.hzPerBin = static_cast<float>(rate) / static_cast<float>(n);
    s.secondsPerFrame = static_cast<double>(hop) / rate;
    // Rounded up so a short tail gets a frame: 10 samples at hop 4 give frames at 0, 4 and 8.
    s.frames = samples.empty() ? 0 : (samples.size() + hop - 1) / hop;
    s.db.reserve(s.frames * s.bins);
    for (std::size_t f = 0; f < s.frames; ++f) {
        const std::size_t start = f * hop;
        const std::vector<float> m = magnitudes(samples.data() + start, samples.size() - start, n);
        for (float v : m) {
            // The floor of 1e-6 turns silence into -120 dB instead of minus infinity.
            s.db.push_back(20.0f * std::log10(std::max(v, 1e-6f)));
        }
    }
    return s;
}

}  // namespace mr::engine::synth
