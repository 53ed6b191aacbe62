#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"
#include "game/services/SoundVoices.h"

namespace mr {

class SoundLibrary;

// The clip effects and the five continuous loops. Every clip name gets one record (its
// "source") the first time it plays; a repeat within COOLDOWN_VALUE seconds of real time
// is dropped. A record whose first play bound the clip restarts it on its own voice and
// takes part in pause and stop; the others play once on top of whatever plays.
//
// Scene fields: the loops' sounds "rollingLogSound", "bananaWaveMovingSound",
// "jungleBackgroundLoop", "treetopBackgroundLoop", "feetLoop" (names under Loops/), and
// "loopsVolume" (0..1).
// The sound switch (profile key soundMuted) only stops new sounds: loops already playing
// go on.
class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr float COOLDOWN_VALUE = 0.08f;

    // The five loops, in the order of their voices.
    enum Loop : int {
        ROLLING_LOG = 0,
        BANANA_WAVE_MOVING,
        JUNGLE_BACKGROUND,
        TREETOP_BACKGROUND,
        FEET,
        LOOP_COUNT
    };
    static_assert(LOOP_COUNT == SoundVoices::LOOP_COUNT);

    // One record per clip name (kept for the app's life).
    struct SoundObject {
        bool exists = false;                        // created by a first play
        double _lastTimePlayed = 0.0;               // real seconds since start
        engine::VoiceId _voice = engine::kNoVoice;  // the voice it last played on
        bool _usingAudioClip = false;               // the clip is bound to its source
        bool _paused = false;                       // paused by a game pause
        bool isKeepingAudioClip() const { return _usingAudioClip; }
    };

    explicit SoundManager(Game& game);
    void readFields(engine::FieldReader& fields);

    std::string rollingLogSound;
    std::string bananaWaveMovingSound;
    std::string jungleBackgroundLoop;
    std::string treetopBackgroundLoop;
    std::string feetLoop;
    // How loud the loops play under the effects (a loop's own volume is multiplied by it).
    float loopsVolume = 1.0f;

    // Plays a clip (a name under Clips/); an unknown name plays nothing.
    void playSound(std::string_view sound, bool keepAudioClip = false);
    bool isSoundMuted() const { return _mutedSound; }
    void muteUnmuteSound() { _mutedSound = !_mutedSound; }
    void pauseUnpauseCurrentSounds(bool pause);
    void stopCurrentSounds();

    void ToggleRollingLogSound(bool play) { toggleLoop(ROLLING_LOG, play); }
    void ToggleBananaWaveMovingSound(bool play) { toggleLoop(BANANA_WAVE_MOVING, play); }
    void setVolumeBananaWaveMovingSound(float volume);
    void ToggleJungleBackgroundLoop(bool play);
    void ToggleTreetopBackgroundLoop(bool play);
    void ToggleFeetLoop(bool play) { toggleLoop(FEET, play); }
    // A loop's flag (whether it was last switched on).
    bool loopEnabled(Loop loop) const { return _loops[loop].enabled; }
    engine::VoiceId loopVoice(Loop loop) const { return SoundVoices::LOOP_FIRST + loop; }

    // The record of a clip name; null before its first play.
    const SoundObject* record(std::string_view sound) const;
    // Reads the sounds from the library again (at start and after the library changed).
    void resolveSounds();

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct LoopSource {
        engine::ClipId clip = engine::kNoClip;
        bool enabled = false;
        float volume = 1.0f;
    };

    void toggleLoop(Loop loop, bool play);
    engine::AudioDevice& device() const;
    const SoundLibrary* library() const;
    engine::VoiceId clipVoice();
    double now() const;

    bool _mutedSound = false;
    std::vector<SoundObject> _coolDown;  // by the clip's place in Clips/
    std::array<LoopSource, LOOP_COUNT> _loops{};
    std::array<std::uint64_t, SoundVoices::CLIP_COUNT> _clipVoiceOrder{};
    std::uint64_t _playCounter = 0;
    engine::Subscription _gameStart;
};

}  // namespace mr
