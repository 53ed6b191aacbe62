#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoices.h"

struct Mix_Chunk;

namespace mr::engine {

class Log;

// SDL_mixer output: one mixer channel per voice, clips decoded to the device's format when
// loaded. Voices that finished are noticed through Mix_Playing, so nothing runs on the
// mixer's thread.
class SdlAudioDevice final : public AudioDevice {
  public:
    // nullptr when there is no audio device (one log line says why).
    static std::unique_ptr<SdlAudioDevice> open(int voices, Log& log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    ClipId loadClip(const std::string& path) override;
    ClipId createClip(const std::int16_t* samples, std::size_t frames, int channels,
                      int sampleRate) override;
    double clipSeconds(ClipId clip) const override;

    VoiceId play(ClipId clip, const PlayOptions& options = {}) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;

    VoiceState voiceState(VoiceId voice) const override;
    ClipId voiceClip(VoiceId voice) const override;
    int voiceCount() const override { return voices_.count(); }

    void setMuted(AudioBus bus, bool muted) override;
    bool isMuted(AudioBus bus) const override { return voices_.muted(bus); }
    void setBusVolume(AudioBus bus, float volume) override;
    float busVolume(AudioBus bus) const override { return voices_.busVolume(bus); }

    void pauseAll() override;
    void resumeAll() override;
    bool allPaused() const override { return voices_.allPaused(); }

    bool isAudible() const override { return true; }

  private:
    SdlAudioDevice(int voices, Log& log, int frequency, int bytesPerFrame);
    bool finished(VoiceId voice) const;
    void applyVolume(VoiceId voice);
    ClipId addChunk(Mix_Chunk* chunk);

    AudioVoices voices_;
    std::vector<Mix_Chunk*> clips_;
    Log* log_;
    int frequency_;
    int bytesPerFrame_;
};

}  // namespace mr::engine
