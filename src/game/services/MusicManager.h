#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"

namespace mr {

// One music track at a time, at MAX_MUSIC_VOLUME, on the music voice: the menu loop, the
// current area's main loop, the animal-ride loop, the start and the death jingles. A
// pause from the run (the menu loop while running) remembers the track it interrupts, and
// resumeGameMusic plays that one again. The music switch (profile key musicMuted) mutes
// the track that plays at once and every track started after.
//
// Scene fields: "menuLoop", "animalLoop", "startSound", "deathSound" (names under Music/).
class MusicManager : public Singleton<MusicManager> {
  public:
    static constexpr float MAX_MUSIC_VOLUME = 0.5f;

    explicit MusicManager(Game& game) : Singleton<MusicManager>(game) { _mainLoopName.reserve(64); }
    void readFields(engine::FieldReader& fields);

    std::string menuLoopName = "music_menu";
    std::string animalLoopName = "music_animal";
    std::string startSoundName = "jingle_start";
    std::string deathSoundName = "jingle_death";

    void playMenuLoop();
    void playMainLoop() { playMusic(_mainLoop); }
    void resumeGameMusic();
    // The area's tracks by name (under Music/); the secondary one is not used.
    void setAreaMusic(std::string_view main, std::string_view secondary);
    void playAnimalLoop() { playMusic(_animalLoop); }
    void playStartSound() { playMusic(_startSound); }
    void playDeathSound() { playMusic(_deathSound); }
    void stopMusic();
    bool isMusicMuted() const { return _mutedMusic; }
    void muteUnmuteMusic();

    engine::ClipId currentMusic() const { return _currentMusic; }
    engine::ClipId musicAfterPause() const { return _musicAfterPause; }
    engine::ClipId mainLoop() const { return _mainLoop; }
    // A track by its name under Music/ (kNoClip when the bank has none).
    engine::ClipId track(std::string_view name) const;
    // Reads the tracks from the library again (at start and after the library changed).
    void resolveSounds();

  protected:
    void onAwake() override { resolveSounds(); }
    void onEnable() override;
    void onDisable() override;

  private:
    void playMusic(engine::ClipId newMusic);
    std::string_view trackName(engine::ClipId clip) const;
    engine::AudioDevice& device() const;

    engine::ClipId _menuLoop = engine::kNoClip;
    engine::ClipId _animalLoop = engine::kNoClip;
    engine::ClipId _startSound = engine::kNoClip;
    engine::ClipId _deathSound = engine::kNoClip;
    engine::ClipId _mainLoop = engine::kNoClip;
    std::string _mainLoopName;  // kept to resolve again (capacity reserved: no allocation)
    engine::ClipId _currentMusic = engine::kNoClip;
    engine::ClipId _musicAfterPause = engine::kNoClip;
    bool _mutedMusic = false;
    engine::Subscription _gameStart;
};

}  // namespace mr
