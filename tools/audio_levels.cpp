// Prints how loud a recording is over time: headerless signed 16-bit little-endian
// samples, as SDL's disk audio driver writes them. The first line is
// "seconds S peak P" (P the largest sample, 0..1); then one line "T RMS" per window of
// --window seconds (default 0.05), T its start in seconds, RMS 0..1 over every channel.
//
//   audio_levels FILE [--rate HZ] [--channels N] [--window S]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage/SafeRead.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: audio_levels FILE [--rate HZ] [--channels N] [--window S]\n");
        return 2;
    }
    int rate = 44100;
    int channels = 2;
    double window = 0.05;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const double v = std::strtod(argv[i + 1], nullptr);
        if (a == "--rate" && v >= 1000 && v <= 192000) {
            rate = static_cast<int>(v);
        } else if (a == "--channels" && v >= 1 && v <= 8) {
            channels = static_cast<int>(v);
        } else if (a == "--window" && v >= 0.001 && v <= 60) {
            window = v;
        } else {
            std::fprintf(stderr, "audio_levels: bad option %s %s\n", argv[i], argv[i + 1]);
            return 2;
        }
    }
    std::string problem;
    const auto bytes =
        mr::engine::readRegularFile(argv[1], mr::engine::ReadCaps::MEDIA * 4, problem);
    if (!bytes) {
        std::fprintf(stderr, "audio_levels: %s\n", problem.c_str());
        return 1;
    }
    const std::size_t samples = bytes->size() / 2;
    const std::size_t frames = samples / static_cast<std::size_t>(channels);
    const auto sampleAt = [&bytes](std::size_t i) {
        const auto lo = static_cast<std::uint16_t>((*bytes)[2 * i]);
        const auto hi = static_cast<std::uint16_t>((*bytes)[2 * i + 1]);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))) / 32768.0;
    };
    double peak = 0.0;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        peak = std::max(peak, std::fabs(sampleAt(i)));
    }
    std::printf("seconds %.3f peak %.6f\n", static_cast<double>(frames) / rate, peak);
    const auto perWindow = static_cast<std::size_t>(std::max(1.0, window * rate));
    for (std::size_t start = 0; start < frames; start += perWindow) {
        const std::size_t end = std::min(frames, start + perWindow);
        double sum = 0.0;
        for (std::size_t f = start; f < end; ++f) {
            for (int c = 0; c < channels; ++c) {
                const double s =
                    sampleAt(f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c));
                sum += s * s;
            }
        }
        const double n = static_cast<double>((end - start) * static_cast<std::size_t>(channels));
        std::printf("%.3f %.6f\n", static_cast<double>(start) / rate, std::sqrt(sum / n));
    }
    return 0;
}
