/*
 * Chooses which track plays on the shared music voice and keeps the clip ids that go with the
 * track names. resolveSounds turns the names into ids, and the play calls pass one of those ids to
 * playMusic, which replaces the current track, records it in _currentMusic and fires the library's
 * onPlayed event. The menu loop starts from the GameLogic start event, after the mute switch has
 * been read from the profile.
 */
#include "game/services/MusicManager.h"

#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"
#include "game/services/SoundLibrary.h"
#include "game/services/SoundVoices.h"

namespace mr {

void MusicManager::readFields(engine::FieldReader& fields) {
    fields.optional("menuLoop", menuLoopName)
        .optional("animalLoop", animalLoopName)
        .optional("startSound", startSoundName)
        .optional("deathSound", deathSoundName);
}

engine::AudioDevice& MusicManager::device() const {
    return game().platform().audio();
}

engine::ClipId MusicManager::track(std::string_view name) const {
    const SoundLibrary* sounds = game().find<SoundLibrary>();
    // No library or an empty name gives kNoClip, which playMusic ignores, so a missing track
    // leaves the current one playing.
    return sounds && !name.empty() ? sounds->find(SoundLibrary::MUSIC, name) : engine::kNoClip;
}

void MusicManager::resolveSounds() {
    _menuLoop = track(menuLoopName);
    _animalLoop = track(animalLoopName);
    _startSound = track(startSoundName);
    _deathSound = track(deathSoundName);
    _mainLoop = track(_mainLoopName);
}

void MusicManager::onEnable() {
    // The profile is loaded when the game starts: the switch is read then, and the menu
    // loop begins.
    if (auto* logic = game().find<GameLogic>(); logic && !_gameStart.active()) {
        // The active() test above keeps a second enable from subscribing twice; onDisable resets
        // the subscription, so a later enable can subscribe again.
        _gameStart = logic->onGameStart.subscribe([this] {
            if (const auto* profile = game().find<ProfileManager>()) {
                _mutedMusic = profile->getData(ProfileData::musicMuted) == 1;
            }
            device().setMuted(engine::AudioBus::Music, _mutedMusic);
            playMenuLoop();
        });
    }
}

void MusicManager::onDisable() {
    _gameStart.reset();
}

std::string_view MusicManager::trackName(engine::ClipId clip) const {
    if (clip == _menuLoop) {
        return menuLoopName;
    }
    if (clip == _animalLoop) {
        return animalLoopName;
    }
    if (clip == _startSound) {
        return startSoundName;
    }
    if (clip == _deathSound) {
        return deathSoundName;
    }
    return clip == _mainLoop ? std::string_view(_mainLoopName) : std::string_view("music");
}

void MusicManager::playMusic(engine::ClipId newMusic) {
    if (newMusic == engine::kNoClip || newMusic == _currentMusic) {
        return;
    }
    engine::AudioDevice& out = device();
    // The voice is stopped here only while it still holds the track this manager started.
    if (_currentMusic != engine::kNoClip && out.voiceClip(SoundVoices::MUSIC) == _currentMusic) {
        out.stop(SoundVoices::MUSIC);
    }
    _currentMusic = newMusic;
    engine::PlayOptions options;
    options.voice = SoundVoices::MUSIC;
    options.bus = engine::AudioBus::Music;
    // The jingles play once; every other track loops.
    options.loop = newMusic != _startSound && newMusic != _deathSound;
    options.volume = MAX_MUSIC_VOLUME;
    out.setMuted(engine::AudioBus::Music, _mutedMusic);
    if (out.play(newMusic, options) != engine::kNoVoice) {
        if (const auto* sounds = game().find<SoundLibrary>()) {
            sounds->onPlayed.fire(trackName(newMusic));
        }
    }
}

void MusicManager::playMenuLoop() {
    const auto* logic = game().find<GameLogic>();
    if (logic && logic->isGameRunning()) {
        // Taken before playMusic overwrites _currentMusic; outside a run the remembered track
        // stays as it was.
        _musicAfterPause = _currentMusic;
    }
    playMusic(_menuLoop);
}

void MusicManager::resumeGameMusic() {
    playMusic(_musicAfterPause != engine::kNoClip ? _musicAfterPause : _mainLoop);
}

void MusicManager::setAreaMusic(std::string_view main, std::string_view /*secondary*/) {
    _mainLoopName.assign(main);
    _mainLoop = track(main);
    const auto* logic = game().find<GameLogic>();
    // Outside a run the area's loop is only stored, so the menu loop keeps playing; playMainLoop
    // or resumeGameMusic can start it later.
    if (_mainLoop != engine::kNoClip && logic && logic->isGameRunning()) {
        playMusic(_mainLoop);
    }
}

void MusicManager::stopMusic() {
    engine::AudioDevice& out = device();
    if (_currentMusic != engine::kNoClip && out.voiceClip(SoundVoices::MUSIC) == _currentMusic) {
        out.stop(SoundVoices::MUSIC);
    }
    // Clearing this lets the same track start again, since playMusic ignores a request for the
    // current one.
    _currentMusic = engine::kNoClip;
}

void MusicManager::muteUnmuteMusic() {
    _mutedMusic = !_mutedMusic;
    device().setMuted(engine::AudioBus::Music, _mutedMusic);
}

}  // namespace mr
