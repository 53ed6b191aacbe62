#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace mr::engine {

// Voice bookkeeping shared by the audio backends: what each voice plays, its volume and
// pause flags, the two bus mutes, the global pause, and which voice a new sound takes.
class AudioVoices {
  public:
    struct Voice {
        ClipId clip = kNoClip;
        AudioBus bus = AudioBus::Effects;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;      // paused on its own
        double elapsed = 0.0;     // seconds played (kept by backends that cannot ask a mixer)
        std::uint64_t order = 0;  // start order, oldest first when a voice must be taken
    };

    explicit AudioVoices(int count);

    int count() const { return static_cast<int>(voices_.size()); }
    bool valid(VoiceId v) const { return v >= 0 && v < count(); }
    // Only for valid ids.
    const Voice& at(VoiceId v) const { return voices_[static_cast<std::size_t>(v)]; }

    // The voice a new sound goes to: the requested one when given (and valid), else the
    // first free voice, else the oldest one-shot; kNoVoice when every voice loops.
    VoiceId choose(VoiceId requested) const;
    void start(VoiceId v, ClipId clip, const PlayOptions& options);
    void release(VoiceId v);
    void setPaused(VoiceId v, bool paused);
    void setVolume(VoiceId v, float volume);
    void addElapsed(VoiceId v, double seconds);

    VoiceState state(VoiceId v) const;
    // What the mixer should use: the voice's volume times its bus volume, or 0 when its
    // bus is muted.
    float effectiveVolume(VoiceId v) const;

    void setMuted(AudioBus bus, bool muted) { muted_[index(bus)] = muted; }
    bool muted(AudioBus bus) const { return muted_[index(bus)]; }
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return busVolume_[index(bus)]; }
    void setAllPaused(bool paused) { allPaused_ = paused; }
    bool allPaused() const { return allPaused_; }

  private:
    static int index(AudioBus bus) { return bus == AudioBus::Music ? 1 : 0; }

    std::vector<Voice> voices_;
    std::uint64_t nextOrder_ = 1;
    bool muted_[2] = {false, false};
    float busVolume_[2] = {1.0f, 1.0f};
    bool allPaused_ = false;
};

float clampVolume(float volume);

}  // namespace mr::engine
