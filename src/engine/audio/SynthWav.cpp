/*
 * Converts between 16-bit samples and the bytes of a WAVE file held in memory. Encoding writes a
 * fixed 44-byte header and then the samples; decoding walks the chunks, remembers the format and
 * returns at the first data chunk. Both go through the small put and get helpers, which build
 * numbers byte by byte, low byte first, so the result doesn't depend on the machine's byte order.
 */
#include "engine/audio/SynthWav.h"

namespace mr::engine::synth {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}
// Does no bounds check: the caller must know that the bytes are there.
std::uint32_t get16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    return get16(p) | (get16(p + 2) << 16);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int channels,
                                    int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size field leaves out the tag and itself, 8 of the 44 header bytes, hence 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, ch);
    put32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the bytes per frame,
    // here 4.
    put32(out, rate * ch * 2);
    put16(out, ch * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

// On failure `mono` keeps its old contents, but `sampleRate` may already hold the value from the
// format chunk.
bool decodeWav(const std::uint8_t* bytes, std::size_t size, std::vector<float>& mono,
               int& sampleRate, std::string& problem) {
    if (size < 12 || get32(bytes) != 0x46464952u || get32(bytes + 8) != 0x45564157u) {
        problem = "not a RIFF/WAVE file";
        return false;
    }
    std::size_t pos = 12;
    int channels = 0;
    int bits = 0;
    bool haveFormat = false;
    while (pos + 8 <= size) {
        const std::uint32_t id = get32(bytes + pos);
        const std::uint32_t length = get32(bytes + pos + 4);
        pos += 8;
        // pos is at most `size` here, so the subtraction can't wrap, as adding `length` to pos
        // might.
        if (length > size - pos) {
            problem = "a chunk runs past the end of the file";
            return false;
        }
        if (id == 0x20746d66u) {  // "fmt "
            // The length test comes first because the fields read below reach up to byte 15 of the
            // chunk.
            if (length < 16 || get16(bytes + pos) != 1) {
                problem = "not PCM";
                return false;
            }
            channels = static_cast<int>(get16(bytes + pos + 2));
            sampleRate = static_cast<int>(get32(bytes + pos + 4));
            bits = static_cast<int>(get16(bytes + pos + 14));
            haveFormat = true;
        } else if (id == 0x61746164u) {  // "data"
            if (!haveFormat || bits != 16 || channels < 1 || channels > 8 || sampleRate <= 0 ||
                sampleRate > 384000) {
                problem = "only 16-bit PCM with 1 to 8 channels is read";
                return false;
            }
            // Rounds down, so an incomplete last frame is dropped: 10 bytes of stereo give 2
            // frames.
            const std::size_t frames = length / (2u * static_cast<unsigned>(channels));
            mono.assign(frames, 0.0f);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const std::uint8_t* p = bytes + pos + (f * channels + c) * 2;
                    // The cast to a signed type restores the sign: 0x8000 becomes -32768 and so
                    // -1.0.
                    sum += static_cast<float>(static_cast<std::int16_t>(get16(p))) / 32768.0f;
                }
                mono[f] = sum / static_cast<float>(channels);
            }
            return true;
        }
        // Chunks start at even offsets, so an odd length is followed by a padding byte that it
        // doesn't count.
        pos += length + (length & 1u);
    }
    problem = "no data chunk";
    return false;
}

}  // namespace mr::engine::synth
