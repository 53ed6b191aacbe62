#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoices.h"

namespace mr::engine {

class Log;

// Length in seconds of a RIFF/WAVE file held in memory; nullopt when the bytes are not a
// well-formed PCM WAVE header with a data chunk.
std::optional<double> wavDurationSeconds(const unsigned char* bytes, std::size_t size);

// Plays nothing but keeps the whole state of a mixer: what each voice plays, volumes,
// pauses and mutes. Time is whatever advance() is given, so one-shots end after their
// length in the same virtual time the headless platform runs on.
class NullAudioDevice final : public AudioDevice {
  public:
    explicit NullAudioDevice(int voices = kDefaultVoices, Log* log = nullptr);

    ClipId loadClip(const std::string& path) override;
    ClipId createClip(const std::int16_t* samples, std::size_t frames, int channels,
                      int sampleRate) override;
    double clipSeconds(ClipId clip) const override;

    VoiceId play(ClipId clip, const PlayOptions& options = {}) override;
    void stop(VoiceId voice) override { voices_.release(voice); }
    void stopAll() override;
    void pause(VoiceId voice) override { voices_.setPaused(voice, true); }
    void resume(VoiceId voice) override { voices_.setPaused(voice, false); }
    void setVolume(VoiceId voice, float volume) override { voices_.setVolume(voice, volume); }

    VoiceState voiceState(VoiceId voice) const override { return voices_.state(voice); }
    ClipId voiceClip(VoiceId voice) const override;
    int voiceCount() const override { return voices_.count(); }

    void setMuted(AudioBus bus, bool muted) override { voices_.setMuted(bus, muted); }
    bool isMuted(AudioBus bus) const override { return voices_.muted(bus); }
    void setBusVolume(AudioBus bus, float volume) override { voices_.setBusVolume(bus, volume); }
    float busVolume(AudioBus bus) const override { return voices_.busVolume(bus); }

    void pauseAll() override { voices_.setAllPaused(true); }
    void resumeAll() override { voices_.setAllPaused(false); }
    bool allPaused() const override { return voices_.allPaused(); }

    bool isAudible() const override { return false; }

    // Moves virtual time on: playing one-shots whose length has passed end. A one-shot of
    // unknown length (an OGG file) ends at the first advance after it started.
    void advance(double seconds);

    // For tests: the volume the mixer would use now (0 on a muted bus), how often a clip
    // was started, and the path a clip came from ("" for clips made from samples).
    float effectiveVolume(VoiceId voice) const { return voices_.effectiveVolume(voice); }
    int timesPlayed(ClipId clip) const;
    const std::string& clipPath(ClipId clip) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

  private:
    struct Clip {
        std::string path;
        double seconds = 0.0;
        int timesPlayed = 0;
    };
    bool validClip(ClipId clip) const {
        return clip >= 0 && static_cast<std::size_t>(clip) < clips_.size();
    }

    AudioVoices voices_;
    std::vector<Clip> clips_;
    Log* log_;
};

}  // namespace mr::engine
