/*
 * Plays clips through SDL_mixer, with each voice id used directly as a mixer channel number. Clips
 * are decoded whole into chunks and kept until the device is destroyed. voices_ holds what the
 * mixer does not know, such as the bus, the wanted volume and the pause state, and each change is
 * made there first and then passed on to the channel. The mixer ends clips by itself, so
 * finished() compares the two before a voice's state is believed.
 */
#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

// Written byte by byte so the order is little-endian on any processor: 44100 (0xAC44) becomes 44
// AC 00 00.
void putLe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

void putLe16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Samples in memory are wrapped in a WAVE header so SDL_mixer converts them to the
// device's rate and format like any file.
std::vector<unsigned char> wavFile(const std::int16_t* samples, std::size_t frames, int channels,
                                   int sampleRate) {
    // Two bytes per sample, after a header of 44 bytes.
    const std::size_t dataBytes = frames * static_cast<std::size_t>(channels) * 2;
    std::vector<unsigned char> wav(44 + dataBytes);
    unsigned char* p = wav.data();
    std::memcpy(p, "RIFF", 4);
    // This field counts everything after its own end at byte 8. For 100 stereo frames there are
    // 400 data bytes, 436 goes here and the whole buffer is 444 bytes.
    putLe32(p + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    putLe32(p + 16, 16);
    putLe16(p + 20, 1);  // PCM
    putLe16(p + 22, static_cast<std::uint16_t>(channels));
    putLe32(p + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    putLe32(p + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    putLe16(p + 32, static_cast<std::uint16_t>(channels * 2));
    putLe16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    putLe32(p + 40, static_cast<std::uint32_t>(dataBytes));
    unsigned char* out = p + 44;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        putLe16(out + i * 2, static_cast<std::uint16_t>(samples[i]));
    }
    return wav;
}

// Counted at 48000 Hz; a higher rate gets less time. In stereo the limit is 115,200,000 bytes,
// which fits the header's 32-bit fields and the int size handed to SDL.
constexpr std::size_t kMaxPcmFrames = 48000u * 60u * 10u;  // ten minutes

}  // namespace

// Starts the SDL subsystem, then the mixer, then the channels. A failure undoes the steps already
// taken, logs the cause and returns null, so the caller can go on without sound.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(int voices, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.line(std::string("No sound: SDL audio cannot start: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; a missing OGG one fails per file
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.line(std::string("No sound: cannot open an audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Chunks are converted to the mixer's output format, so clip lengths must be worked out from
    // what it reports. 16-bit stereo, for example, is 4 bytes per frame.
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // The voice table gets the number of channels the mixer really allocated, since the two share
    // their indices.
    const int allocated = Mix_AllocateChannels(voices > 0 ? voices : kDefaultVoices);
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(allocated, log, frequency, bytesPerFrame));
}

SdlAudioDevice::SdlAudioDevice(int voices, Log& log, int frequency, int bytesPerFrame)
    : voices_(voices), log_(&log), frequency_(frequency), bytesPerFrame_(bytesPerFrame) {
    clips_.reserve(64);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops first, so no channel is still reading a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : clips_) {
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes ownership of the chunk. clips_ only grows while the device lives, so an id stays a valid
// index.
ClipId SdlAudioDevice::addChunk(Mix_Chunk* chunk) {
    clips_.push_back(chunk);
    return static_cast<ClipId>(clips_.size() - 1);
}

ClipId SdlAudioDevice::loadClip(const std::string& path) {
    std::string problem;
    const auto bytes = readRegularFile(path, ReadCaps::MEDIA, problem);
    if (!bytes) {
        log_->line("Cannot load sound " + problem);
        return kNoClip;
    }
    // The final 1 makes the mixer close the stream, also on failure. The chunk has its own decoded
    // samples, so the file's bytes can go when this method returns.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (chunk == nullptr) {
        log_->line("Cannot load sound " + path + ": " + Mix_GetError());
        return kNoClip;
    }
    return addChunk(chunk);
}

ClipId SdlAudioDevice::createClip(const std::int16_t* samples, std::size_t frames, int channels,
                                  int sampleRate) {
    // These limits also protect the header's arithmetic: the channel count and rate must fit their
    // fields, and the byte count must not overflow.
    if (samples == nullptr || frames == 0 || frames > kMaxPcmFrames || channels < 1 ||
        channels > 2 || sampleRate <= 0 || sampleRate > 192000) {
        log_->line("Cannot create sound: bad sample data");
        return kNoClip;
    }
    const std::vector<unsigned char> wav = wavFile(samples, frames, channels, sampleRate);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        log_->line(std::string("Cannot create sound: ") + Mix_GetError());
        return kNoClip;
    }
    return addChunk(chunk);
}

double SdlAudioDevice::clipSeconds(ClipId clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size() || frequency_ <= 0 ||
        bytesPerFrame_ <= 0) {
        return 0.0;
    }
    const Mix_Chunk* c = clips_[static_cast<std::size_t>(clip)];
    // alen is the length in bytes after conversion: 176400 bytes at 4 bytes per frame and 44100 Hz
    // last 1 second.
    return static_cast<double>(c->alen) / bytesPerFrame_ / frequency_;
}

// True when the table still shows a clip but its channel has run out. A paused channel counts as
// playing for the mixer, so a paused voice is not taken for a finished one.
bool SdlAudioDevice::finished(VoiceId voice) const {
    return voices_.valid(voice) && voices_.at(voice).clip != kNoClip && Mix_Playing(voice) == 0;
}

void SdlAudioDevice::applyVolume(VoiceId voice) {
    // Adding 0.5 rounds to the nearest of the mixer's steps up to 128: a volume of 0.7 gives 89.6
    // and becomes 90.
    Mix_Volume(voice, static_cast<int>(voices_.effectiveVolume(voice) * MIX_MAX_VOLUME + 0.5f));
}

VoiceId SdlAudioDevice::play(ClipId clip, const PlayOptions& options) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) {
        return kNoVoice;
    }
    // Ended clips are cleared from the table first, or choose() would see their voices as busy.
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        if (finished(v)) {
            voices_.release(v);
        }
    }
    const VoiceId voice = voices_.choose(options.voice);
    if (voice == kNoVoice) {
        return kNoVoice;
    }
    // The chosen voice can still be playing, in which case its old clip is cut off.
    if (voices_.at(voice).clip != kNoClip) {
        Mix_HaltChannel(voice);
    }
    // The effective volume comes from the table, so the entry is filled before applyVolume(), and
    // both precede playback so that the first samples are not heard at the previous clip's volume.
    voices_.start(voice, clip, options);
    applyVolume(voice);
    // -1 repeats without end and 0 plays once. On failure the entry made above is taken back.
    if (Mix_PlayChannel(voice, clips_[static_cast<std::size_t>(clip)], options.loop ? -1 : 0) < 0) {
        voices_.release(voice);
        return kNoVoice;
    }
    // A clip started while everything is paused is held at once and waits for resumeAll().
    if (voices_.allPaused()) {
        Mix_Pause(voice);
    }
    return voice;
}

void SdlAudioDevice::stop(VoiceId voice) {
    if (!voices_.valid(voice)) {
        return;
    }
    Mix_HaltChannel(voice);
    voices_.release(voice);
}

void SdlAudioDevice::stopAll() {
    Mix_HaltChannel(-1);
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        voices_.release(v);
    }
}

void SdlAudioDevice::pause(VoiceId voice) {
    // Asks voiceState(), not the table, so a clip that has just ended is not marked as paused.
    if (voiceState(voice) == VoiceState::Free) {
        return;
    }
    voices_.setPaused(voice, true);
    Mix_Pause(voice);
}

void SdlAudioDevice::resume(VoiceId voice) {
    if (voiceState(voice) == VoiceState::Free) {
        return;
    }
    voices_.setPaused(voice, false);
    // During a general pause only the voice's own mark is cleared; resumeAll() then wakes it with
    // the others.
    if (!voices_.allPaused()) {
        Mix_Resume(voice);
    }
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
    if (voiceState(voice) == VoiceState::Free) {
        return;
    }
    voices_.setVolume(voice, volume);
    applyVolume(voice);
}

VoiceState SdlAudioDevice::voiceState(VoiceId voice) const {
    return finished(voice) ? VoiceState::Free : voices_.state(voice);
}

ClipId SdlAudioDevice::voiceClip(VoiceId voice) const {
    if (!voices_.valid(voice) || finished(voice)) {
        return kNoClip;
    }
    return voices_.at(voice).clip;
}

void SdlAudioDevice::setMuted(AudioBus bus, bool muted) {
    if (voices_.muted(bus) == muted) {
        return;
    }
    voices_.setMuted(bus, muted);
    // Every voice is recomputed, whatever its bus, and a muted voice keeps running, so unmuting
    // picks it up further along.
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        applyVolume(v);
    }
}

void SdlAudioDevice::setBusVolume(AudioBus bus, float volume) {
    voices_.setBusVolume(bus, volume);
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        applyVolume(v);
    }
}

void SdlAudioDevice::pauseAll() {
    // The general pause is kept apart from each voice's own mark, which stays as it was.
    voices_.setAllPaused(true);
    Mix_Pause(-1);
}

void SdlAudioDevice::resumeAll() {
    voices_.setAllPaused(false);
    for (VoiceId v = 0; v < voices_.count(); ++v) {
        // Voices paused one by one before or during the general pause stay silent until their own
        // resume().
        if (voices_.at(v).clip != kNoClip && !voices_.at(v).paused) {
            Mix_Resume(v);
        }
    }
}

}  // namespace mr::engine
