// Draws the spectrogram of a sound as a PNG picture: time to the right, frequency upwards
// (linear, or with --log from 40 Hz up on a log scale), loudness as colour from black through blue,
// red and yellow to white (-90..0 dB). Faint lines mark every kHz, ticks along the bottom every
// second (longer every 5 s).
//
//   spectrogram IN OUT.png [--start S] [--seconds S] [--max-hz F] [--height PX]
//               [--columns-per-second N] [--raw-s16 RATE CHANNELS] [--log]
//
// IN is a 16-bit PCM WAV file, or with --raw-s16 headerless signed 16-bit little-endian
// samples as SDL's disk audio driver writes them (channels are averaged).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/SynthSpectrum.h"
#include "engine/audio/SynthWav.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "lib/PngFile.h"

namespace {

void colour(float x, std::uint8_t* px) {
    // Black -> blue -> red -> yellow -> white.
    static const float kStops[5][3] = {
        {0, 0, 0}, {20, 30, 140}, {200, 30, 60}, {250, 200, 40}, {255, 255, 255}};
    x = std::clamp(x, 0.0f, 1.0f) * 4.0f;
    // At x = 1 the scaled value is 4. Capping the index at 3 gives f = 1, which is pure white, and
    // keeps i + 1 inside the table.
    const int i = std::min(3, static_cast<int>(x));
    const float f = x - static_cast<float>(i);
    for (int c = 0; c < 3; ++c) {
        px[c] = static_cast<std::uint8_t>(kStops[i][c] + (kStops[i + 1][c] - kStops[i][c]) * f);
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: spectrogram IN OUT.png [--start S] [--seconds S] [--max-hz F] "
                 "[--height PX] [--columns-per-second N] [--raw-s16 RATE CHANNELS] [--log]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    // seconds stays 0 unless the option is given, and 0 means up to the end of the sound.
    double start = 0.0, seconds = 0.0;
    float maxHz = 11025.0f;
    int height = 256, columnsPerSecond = 50, rawRate = 0, rawChannels = 0;
    bool logScale = false;
    for (int i = 3; i < argc; ++i) {
        const std::string key = argv[i];
        // Consumes the next argument by moving i, and fails when there is none or it lies outside
        // lo..hi. It stands after && in the chain below, so it runs only once the key has matched;
        // called earlier it would swallow arguments of other options.
        auto value = [&](double lo, double hi, double& v) {
            if (i + 1 >= argc) {
                return false;
            }
            v = std::atof(argv[++i]);
            return v >= lo && v <= hi;
        };
        double v = 0.0;
        if (key == "--log") {
            logScale = true;
        } else if (key == "--start" && value(0, 36000, v)) {
            start = v;
        } else if (key == "--seconds" && value(0.01, 3600, v)) {
            seconds = v;
        } else if (key == "--max-hz" && value(100, 48000, v)) {
            maxHz = static_cast<float>(v);
        } else if (key == "--height" && value(16, 2048, v)) {
            height = static_cast<int>(v);
        } else if (key == "--columns-per-second" && value(1, 1000, v)) {
            columnsPerSecond = static_cast<int>(v);
        } else if (key == "--raw-s16" && value(1000, 384000, v)) {
            rawRate = static_cast<int>(v);
            // This option takes two values, so value is called a second time for the channel
            // count. A rawRate above 0 is later the sign that the input has no header.
            if (!value(1, 8, v)) {
                return usage();
            }
            rawChannels = static_cast<int>(v);
        } else {
            return usage();
        }
    }
    std::string problem;
    const auto bytes = mr::engine::readRegularFile(in, mr::engine::ReadCaps::MEDIA * 4, problem);
    if (!bytes) {
        std::fprintf(stderr, "%s\n",
                     problem.empty() ? (in + ": missing").c_str() : problem.c_str());
        return 1;
    }
    std::vector<float> mono;
    int rate = rawRate;
    if (rawRate > 0) {
        // Integer division drops an incomplete last frame: 10 bytes of stereo hold 2 frames of 4
        // bytes.
        const std::size_t frames = bytes->size() / (2u * static_cast<unsigned>(rawChannels));
        mono.resize(frames);
        for (std::size_t f = 0; f < frames; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < rawChannels; ++c) {
                // Channels are interleaved, two bytes a sample: frame 3, channel 1 of stereo
                // starts at byte (3 * 2 + 1) * 2 = 14.
                const std::size_t at = (f * rawChannels + c) * 2;
                // Low byte first. The cast to int16_t restores the sign: the bytes 0x00 0x80
                // become -32768, which scales to -1.
                const auto s = static_cast<std::int16_t>((*bytes)[at] | ((*bytes)[at + 1] << 8));
                sum += static_cast<float>(s) / 32768.0f;
            }
            mono[f] = sum / static_cast<float>(rawChannels);
        }
    } else if (!mr::engine::synth::decodeWav(bytes->data(), bytes->size(), mono, rate, problem)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), problem.c_str());
        return 1;
    }
    // A start beyond the end is pulled back to the end, leaving an empty part instead of a range
    // outside the samples.
    const auto first = std::min(mono.size(), static_cast<std::size_t>(start * rate));
    std::size_t last = mono.size();
    if (seconds > 0.0) {
        last = std::min(last, first + static_cast<std::size_t>(seconds * rate));
    }
    const std::vector<float> part(mono.begin() + static_cast<std::ptrdiff_t>(first),
                                  mono.begin() + static_cast<std::ptrdiff_t>(last));
    // Samples between two columns: 44100 Hz at 50 columns a second gives 882. At least 1, because
    // a rate below the column count would divide to 0.
    const std::size_t hop =
        std::max<std::size_t>(1, static_cast<std::size_t>(rate / columnsPerSecond));
    const auto spec = mr::engine::synth::spectrogram(part, rate, 1024, hop);
    // encodePng refuses a width of 0, so a sound without any frames still gets one column, which
    // the loop below leaves black.
    const int width = std::max<int>(1, static_cast<int>(spec.frames));
    // Sampled sound holds nothing above half its rate, so the picture ends there even if --max-hz
    // asks for more.
    const float topHz = std::min(maxHz, rate / 2.0f);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0);
    for (int x = 0; x < static_cast<int>(spec.frames); ++x) {
        for (int y = 0; y < height; ++y) {
            // Row 0 is the top of the picture, so the share is flipped: the bottom row is 0 and
            // the top row just under 1.
            const float share = static_cast<float>(height - 1 - y) / static_cast<float>(height);
            // On the log scale equal steps in height multiply the frequency. With topHz 4000, half
            // the height is 40 * 100^0.5 = 400 Hz; on the linear scale it would be 2000 Hz.
            const float hz = logScale ? 40.0f * std::pow(topHz / 40.0f, share) : topHz * share;
            const auto bin = std::min(spec.bins - 1, static_cast<std::size_t>(hz / spec.hzPerBin));
            std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Maps -90..0 dB to 0..1, and colour clamps what falls outside. -45 dB gives 0.5, the
            // red stop.
            colour((spec.at(static_cast<std::size_t>(x), bin) + 90.0f) / 90.0f, px);
        }
    }
    // Lines every kHz, or on the log scale at 100 Hz, 1 kHz and 10 kHz.
    for (float khz = logScale ? 100.0f : 1000.0f; khz < topHz;
         khz = logScale ? khz * 10.0f : khz + 1000.0f) {
        // The inverse of the row-to-frequency formula above; the two must change together or the
        // lines no longer match the picture. With height 256 and topHz 11025, 1000 Hz has share
        // 0.0907 and falls on row 255 - 23 = 232.
        const float share =
            logScale ? std::log(khz / 40.0f) / std::log(topHz / 40.0f) : khz / topHz;
        const int y = height - 1 - static_cast<int>(share * height);
        // Only every fourth pixel is set, so the spectrum stays visible through the line.
        for (int x = 0; x < width; x += 4) {
            std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            px[0] = px[1] = px[2] = 110;
        }
    }
    // Second s starts at column s * columnsPerSecond. The ticks are drawn last and so lie over the
    // dotted lines.
    for (int s = 0; s * columnsPerSecond < width; ++s) {
        // The smallest height allowed is 16, so even the long tick of 12 starts inside the
        // picture.
        const int length = s % 5 == 0 ? 12 : 6;
        for (int y = height - length; y < height; ++y) {
            std::uint8_t* px =
                &rgb[(static_cast<std::size_t>(y) * width + s * columnsPerSecond) * 3];
            px[0] = px[1] = px[2] = 255;
        }
    }
    std::string written;
    // Three channels here, matching the three bytes per pixel of rgb. written stays empty on
    // success, and only then is the file written.
    const std::vector<std::uint8_t> png = mr::tools::encodePng(rgb, width, height, 3, written);
    if (written.empty()) {
        written = mr::engine::writeFileAtomically(out, png);
    }
    if (!written.empty()) {
        std::fprintf(stderr, "%s\n", written.c_str());
        return 1;
    }
    std::printf("%s: %.2f s at %d Hz, %d x %d px, 0..%.0f Hz\n", out.c_str(),
                static_cast<double>(part.size()) / rate, rate, width, height, topHz);
    return 0;
}
