#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mr::engine {

using ClipId = std::int32_t;
constexpr ClipId kNoClip = -1;
using VoiceId = int;
constexpr VoiceId kNoVoice = -1;

// Which of the two player switches silences a voice.
enum class AudioBus { Effects, Music };

enum class VoiceState { Free, Playing, Paused };

struct PlayOptions {
    float volume = 1.0f;  // 0..1, clamped
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    // kNoVoice: any free voice (stealing the oldest one-shot when none is free);
    // otherwise this voice, stopping whatever it played.
    VoiceId voice = kNoVoice;
};

// The sound output: preloaded clips played on a fixed number of mixer voices.
// A muted bus keeps its voices running at volume 0, so unmuting resumes them where they
// are. pauseAll/resumeAll are for the app going to the background: resumeAll resumes only
// what pauseAll paused, a voice paused on its own stays paused.
class AudioDevice {
  public:
    static constexpr int kDefaultVoices = 8;

    virtual ~AudioDevice() = default;

    // Loads a WAV or OGG file; kNoClip when it cannot (the reason goes to the log).
    virtual ClipId loadClip(const std::string& path) = 0;
    // A clip from interleaved signed 16-bit samples (`frames` samples per channel).
    virtual ClipId createClip(const std::int16_t* samples, std::size_t frames, int channels,
                              int sampleRate) = 0;
    // Length of a clip in seconds; 0 when unknown.
    virtual double clipSeconds(ClipId clip) const = 0;

    // Starts a clip; the voice it plays on, or kNoVoice (unknown clip, no voice to take).
    virtual VoiceId play(ClipId clip, const PlayOptions& options = {}) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void stopAll() = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;

    virtual VoiceState voiceState(VoiceId voice) const = 0;
    // The clip a voice plays (or holds paused); kNoClip when free.
    virtual ClipId voiceClip(VoiceId voice) const = 0;
    virtual int voiceCount() const = 0;
    bool isPlaying(VoiceId voice) const { return voiceState(voice) == VoiceState::Playing; }

    virtual void setMuted(AudioBus bus, bool muted) = 0;
    virtual bool isMuted(AudioBus bus) const = 0;
    // The player's volume of a whole bus (0..1, clamped; 1 at start): every voice of the
    // bus plays at its own volume times this. A mute still wins.
    virtual void setBusVolume(AudioBus bus, float volume) = 0;
    virtual float busVolume(AudioBus bus) const = 0;

    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual bool allPaused() const = 0;

    // Whether sound actually reaches a speaker (false for the null device).
    virtual bool isAudible() const = 0;
};

}  // namespace mr::engine
