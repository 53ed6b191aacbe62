/*
 * Stands in for a sound output by doing all the bookkeeping and no playback. Loading a file keeps
 * just its path and its length, which for WAV comes from the header and for OGG stays 0. play
 * picks and claims a voice through AudioVoices, and advance moves time on and frees one-shots that
 * have run out. Nothing ends by itself between calls to advance.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

std::uint32_t readLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t readLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Walks the RIFF chunks that follow the 12-byte header until it meets the data chunk, then divides
// its bytes by the byte rate read from the format chunk. 88200 data bytes at 176400 bytes per
// second give 0.5 s.
std::optional<double> wavDurationSeconds(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    // pos never passes size, so this unsigned subtraction cannot wrap; the check on advance below
    // keeps it that way.
    while (size - pos >= 8) {
        const unsigned char* chunk = bytes + pos;
        const std::uint32_t chunkSize = readLe32(chunk + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || size - body < 16) {
                return std::nullopt;
            }
            byteRate = readLe32(bytes + body + 8);
            if (readLe16(bytes + body + 12) == 0) {
                return std::nullopt;  // block align 0
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) {
                return std::nullopt;  // no format before the data
            }
            // A truncated file plays what it holds.
            const std::size_t available = size - body;
            const std::size_t dataBytes = chunkSize < available ? chunkSize : available;
            return static_cast<double>(dataBytes) / static_cast<double>(byteRate);
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
        // takes 8 + 5 + 1 = 14 bytes.
        const std::size_t advance = 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
        if (advance > size - pos) {
            return std::nullopt;
        }
        pos += advance;
    }
    return std::nullopt;
}

NullAudioDevice::NullAudioDevice(int voices, Log* log) : voices_(voices), log_(log) {
    clips_.reserve(64);
}

ClipId NullAudioDevice::loadClip(const std::string& path) {
    std::string problem;
    const std::optional<std::vector<std::uint8_t>> read =
        readRegularFile(path, ReadCaps::MEDIA, problem);
    if (!read) {
        if (log_ != nullptr) {
            log_->line("Cannot load sound " + problem);
        }
        return kNoClip;
    }
    const std::vector<std::uint8_t>& bytes = *read;
    Clip clip;
    clip.path = path;
    const std::optional<double> seconds = wavDurationSeconds(bytes.data(), bytes.size());
    if (seconds) {
        // An OGG file is recognised by its first four bytes alone and keeps a length of 0.
        clip.seconds = *seconds;
    } else if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        if (log_ != nullptr) {
            log_->line("Cannot load sound " + path + ": not a WAV or OGG file");
        }
        return kNoClip;
    }
    // Ids are positions in clips_, and clips are never removed, so an id stays valid for the life
    // of the device.
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size() - 1);
}

ClipId NullAudioDevice::createClip(const std::int16_t* samples, std::size_t frames, int channels,
                                   int sampleRate) {
    if (samples == nullptr || frames == 0 || channels < 1 || channels > 2 || sampleRate <= 0) {
        if (log_ != nullptr) {
            log_->line("Cannot create sound: bad sample data");
        }
        return kNoClip;
    }
    Clip clip;
    // frames counts samples per channel, so the channel count plays no part: 22050 frames at 44100
    // Hz last 0.5 s in mono and stereo alike.
    clip.seconds = static_cast<double>(frames) / sampleRate;
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size() - 1);
}

double NullAudioDevice::clipSeconds(ClipId clip) const {
    return validClip(clip) ? clips_[static_cast<std::size_t>(clip)].seconds : 0.0;
}

VoiceId NullAudioDevice::play(ClipId clip, const PlayOptions& options) {
    if (!validClip(clip)) {
        return kNoVoice;
    }
    const VoiceId voice = voices_.choose(options.voice);
    if (voice == kNoVoice) {
        return kNoVoice;
    }
    // The chosen voice may still be busy; start overwrites its whole record, which is what ends
    // the earlier sound.
    voices_.start(voice, clip, options);
    ++clips_[static_cast<std::size_t>(clip)].timesPlayed;
    return voice;
}

void NullAudioDevice::stopAll() {
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        voices_.release(v);
    }
}

ClipId NullAudioDevice::voiceClip(VoiceId voice) const {
    return voices_.valid(voice) ? voices_.at(voice).clip : kNoClip;
}

void NullAudioDevice::advance(double seconds) {
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        // Voices paused singly or by pauseAll gain no time, so they continue where they were.
        if (voices_.state(v) != VoiceState::Playing) {
            continue;
        }
        voices_.addElapsed(v, seconds);
        const AudioVoices::Voice& voice = voices_.at(v);
        // Using >= lets a clip of length 0 end even when advance is given 0 seconds. Loops keep
        // counting and are freed only by a stop or a new sound on their voice.
        if (!voice.loop && voice.elapsed >= clipSeconds(voice.clip)) {
            voices_.release(v);
        }
    }
}

int NullAudioDevice::timesPlayed(ClipId clip) const {
    return validClip(clip) ? clips_[static_cast<std::size_t>(clip)].timesPlayed : 0;
}

const std::string& NullAudioDevice::clipPath(ClipId clip) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return validClip(clip) ? clips_[static_cast<std::size_t>(clip)].path : kNone;
}

}  // namespace mr::engine
