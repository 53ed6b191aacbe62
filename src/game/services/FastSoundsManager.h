#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"
#include "game/services/FastSounds.h"
#include "game/services/SoundVoices.h"

namespace mr {

// The frequent short effects on a pool of VOICES preloaded voices: a sound takes a free
// voice of the pool or the one that started longest ago; nothing is allocated per play.
// The same sound again within COOLDOWN seconds of real time is dropped; two different
// sounds in the same frame both play. Obeys the sound switch of the SoundManager.
class FastSoundsManager : public Singleton<FastSoundsManager> {
  public:
    static constexpr int VOICES = SoundVoices::FAST_COUNT;
    static constexpr float COOLDOWN = 0.08f;

    explicit FastSoundsManager(Game& game) : Singleton<FastSoundsManager>(game) {}
    void readFields(engine::FieldReader&) {}

    void playFastSound(FastSounds fastSound);
    // By the value's name ("Jump"); an unknown name is the None sound.
    void playFastSound(std::string_view name) { playFastSound(fastSoundByName(name)); }

    // The pool's clip of a sound (kNoClip when not loaded or not in the bank).
    engine::ClipId soundId(FastSounds sound) const;
    bool loaded() const { return _loaded; }
    FastSounds lastSound() const { return _lastSound; }
    // Loads every sound of the table from the library (done when enabled).
    void loadSounds();

  protected:
    void onEnable() override { loadSounds(); }
    void onDisable() override;

  private:
    engine::VoiceId poolVoice();

    std::array<engine::ClipId, FAST_SOUNDS_COUNT> soundIds{};
    std::array<std::uint64_t, VOICES> _voiceOrder{};
    std::uint64_t _playCounter = 0;
    FastSounds _lastSound = FastSounds::None;
    double _lastSoundTime = 0.0;
    bool _loaded = false;
};

}  // namespace mr
