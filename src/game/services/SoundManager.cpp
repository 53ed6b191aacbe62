/*
 * Plays the game's short clips and its background loops on the audio device. Clips share a range
 * of voices, with a cooldown record per clip, while each loop has a voice of its own. Since a clip
 * voice can be handed to another sound, the code compares the voice's clip with its own before it
 * restarts, pauses or stops it. resolveSounds must run after the library is filled, because the
 * records are matched to clips by index.
 */
#include "game/services/SoundManager.h"

#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"
#include "game/services/SoundLibrary.h"

namespace mr {

SoundManager::SoundManager(Game& game) : Singleton<SoundManager>(game) {}

void SoundManager::readFields(engine::FieldReader& fields) {
    fields.optional("rollingLogSound", rollingLogSound)
        .optional("bananaWaveMovingSound", bananaWaveMovingSound)
        .optional("jungleBackgroundLoop", jungleBackgroundLoop)
        .optional("treetopBackgroundLoop", treetopBackgroundLoop)
        .optional("feetLoop", feetLoop)
        .optional("loopsVolume", loopsVolume, 0.0f, 1.0f);
}

void SoundManager::onAwake() {
    resolveSounds();
}

// The active check keeps a repeated enable from subscribing twice. The handler captures this, and
// onDisable drops the subscription so it is not called after that.
void SoundManager::onEnable() {
    // The profile is loaded when the game starts: the switch is read then.
    if (auto* logic = game().find<GameLogic>(); logic && !_gameStart.active()) {
        _gameStart = logic->onGameStart.subscribe([this] {
            if (const auto* profile = game().find<ProfileManager>()) {
                _mutedSound = profile->getData(ProfileData::soundMuted) == 1;
            }
        });
    }
}

void SoundManager::onDisable() {
    _gameStart.reset();
}

engine::AudioDevice& SoundManager::device() const {
    return game().platform().audio();
}

const SoundLibrary* SoundManager::library() const {
    return game().find<SoundLibrary>();
}

double SoundManager::now() const {
    return game().platform().realtimeSeconds();
}

// Sizes the cooldown table to the Clips folder, so a clip's library index is also its record's
// index, and clears all earlier records. The loop names are listed in the order of the Loop
// values, which index _loops. Without a library the table is empty and the loops have no clip, so
// nothing plays.
void SoundManager::resolveSounds() {
    const SoundLibrary* sounds = library();
    _coolDown.assign(sounds ? static_cast<std::size_t>(sounds->count(SoundLibrary::CLIPS)) : 0,
                     SoundObject{});
    const std::string* names[LOOP_COUNT] = {&rollingLogSound, &bananaWaveMovingSound,
                                            &jungleBackgroundLoop, &treetopBackgroundLoop,
                                            &feetLoop};
    for (int i = 0; i < LOOP_COUNT; ++i) {
        _loops[i].clip = sounds ? sounds->find(SoundLibrary::LOOPS, *names[i]) : engine::kNoClip;
    }
}

const SoundManager::SoundObject* SoundManager::record(std::string_view sound) const {
    const SoundLibrary* sounds = library();
    const int index = sounds ? sounds->indexOf(SoundLibrary::CLIPS, sound) : -1;
    // The index comes from the library and the table was sized earlier, so both bounds are
    // checked.
    if (index < 0 || index >= static_cast<int>(_coolDown.size()) ||
        !_coolDown[static_cast<std::size_t>(index)].exists) {
        return nullptr;
    }
    return &_coolDown[static_cast<std::size_t>(index)];
}

// A free clip voice, else the one that started longest ago; a voice a game pause holds
// is never taken (its sound resumes after the pause).
engine::VoiceId SoundManager::clipVoice() {
    engine::AudioDevice& out = device();
    engine::VoiceId oldest = engine::kNoVoice;
    for (int i = 0; i < SoundVoices::CLIP_COUNT; ++i) {
        const engine::VoiceId v = SoundVoices::CLIP_FIRST + i;
        if (v >= out.voiceCount()) {
            break;
        }
        const engine::VoiceState state = out.voiceState(v);
        if (state == engine::VoiceState::Free) {
            return v;
        }
        // The order numbers come from _playCounter, so the lowest is the oldest: of voices with 7,
        // 3 and 9, the one with 3 is taken. If every voice is paused, the result is kNoVoice.
        if (state == engine::VoiceState::Playing &&
            (oldest == engine::kNoVoice ||
             _clipVoiceOrder[static_cast<std::size_t>(i)] <
                 _clipVoiceOrder[static_cast<std::size_t>(oldest - SoundVoices::CLIP_FIRST)])) {
            oldest = v;
        }
    }
    return oldest;
}

// Starts a clip unless it is unknown, muted or still cooling down. keepAudioClip counts only on a
// clip's first play; later calls follow what that one recorded.
void SoundManager::playSound(std::string_view sound, bool keepAudioClip) {
    const SoundLibrary* sounds = library();
    const int index = sounds ? sounds->indexOf(SoundLibrary::CLIPS, sound) : -1;
    if (index < 0 || index >= static_cast<int>(_coolDown.size()) || _mutedSound) {
        return;
    }
    const engine::ClipId clip = sounds->clipAt(SoundLibrary::CLIPS, index);
    SoundObject& record = _coolDown[static_cast<std::size_t>(index)];
    const double time = now();
    if (record.exists) {
        // A repeat within COOLDOWN_VALUE seconds is dropped without moving the recorded time, so a
        // stream of calls still plays once per cooldown.
        if (time - record._lastTimePlayed <= COOLDOWN_VALUE) {
            return;
        }
    } else {
        // The first play decides whether this clip is bound to its source.
        record.exists = true;
        record._usingAudioClip = keepAudioClip;
        record._paused = false;
    }
    // Set before a voice is found, so a play that gets no voice starts the cooldown as well.
    record._lastTimePlayed = time;
    engine::AudioDevice& out = device();
    engine::VoiceId voice = engine::kNoVoice;
    // The remembered voice may have gone to another clip since; restarting it then would cut that
    // sound off.
    if (record._usingAudioClip && record._voice != engine::kNoVoice &&
        out.voiceClip(record._voice) == clip) {
        voice = record._voice;  // restarts its own source
    } else {
        voice = clipVoice();
    }
    if (voice == engine::kNoVoice) {
        return;
    }
    engine::PlayOptions options;
    options.voice = voice;
    options.bus = engine::AudioBus::Effects;
    const engine::VoiceId played = out.play(clip, options);
    if (played == engine::kNoVoice) {
        return;
    }
    _clipVoiceOrder[static_cast<std::size_t>(played - SoundVoices::CLIP_FIRST)] = ++_playCounter;
    record._voice = played;
    record._paused = false;
    sounds->onPlayed.fire(sound);
}

// Pauses or resumes only clips bound to their source. _paused marks those this method paused
// itself, so the resume leaves alone a voice that was not playing at the pause.
void SoundManager::pauseUnpauseCurrentSounds(bool pause) {
    const SoundLibrary* sounds = library();
    if (!sounds) {
        return;
    }
    engine::AudioDevice& out = device();
    for (std::size_t i = 0; i < _coolDown.size(); ++i) {
        SoundObject& record = _coolDown[i];
        if (!record.exists || !record._usingAudioClip || record._voice == engine::kNoVoice) {
            continue;
        }
        const bool ownsVoice = out.voiceClip(record._voice) ==
                               sounds->clipAt(SoundLibrary::CLIPS, static_cast<int>(i));
        if (pause) {
            if (ownsVoice && out.isPlaying(record._voice)) {
                out.pause(record._voice);
                record._paused = true;
            }
        } else if (record._paused) {
            if (ownsVoice) {
                out.resume(record._voice);
            }
            // Cleared even when the voice now has another clip, so a later unpause cannot act on a
            // stale mark.
            record._paused = false;
        }
    }
}

void SoundManager::stopCurrentSounds() {
    const SoundLibrary* sounds = library();
    if (!sounds) {
        return;
    }
    engine::AudioDevice& out = device();
    for (std::size_t i = 0; i < _coolDown.size(); ++i) {
        SoundObject& record = _coolDown[i];
        if (!record.exists || !record._usingAudioClip) {
            continue;
        }
        // Only a voice that still carries this clip is stopped; the record may point to one that
        // has moved on to another sound.
        if (record._voice != engine::kNoVoice &&
            out.voiceClip(record._voice) ==
                sounds->clipAt(SoundLibrary::CLIPS, static_cast<int>(i))) {
            out.stop(record._voice);
        }
        record._paused = false;
    }
}

// Acts only when the wanted state differs from the stored one, so callers may repeat the same
// request every frame.
void SoundManager::toggleLoop(Loop loop, bool play) {
    LoopSource& source = _loops[loop];
    if (play == source.enabled) {
        return;
    }
    // Stored even when muting or a missing clip keeps the loop silent; such a loop needs an off
    // before an on can start it.
    source.enabled = play;
    engine::AudioDevice& out = device();
    const engine::VoiceId voice = loopVoice(loop);
    const bool playing = out.isPlaying(voice) && out.voiceClip(voice) == source.clip;
    if (play) {
        if (playing || _mutedSound || source.clip == engine::kNoClip) {
            return;
        }
        engine::PlayOptions options;
        options.voice = voice;
        options.loop = true;
        // The loop's own volume is scaled by the shared one: 0.5 with a loopsVolume of 0.8 plays
        // at 0.4.
        options.volume = source.volume * loopsVolume;
        options.bus = engine::AudioBus::Effects;
        if (out.play(source.clip, options) != engine::kNoVoice) {
            if (const SoundLibrary* sounds = library()) {
                sounds->onPlayed.fire(loop == FEET ? std::string_view("feet") : "loop");
            }
        }
    } else if (out.voiceClip(voice) == source.clip && source.clip != engine::kNoClip) {
        out.stop(voice);
    }
}

void SoundManager::setVolumeBananaWaveMovingSound(float volume) {
    LoopSource& source = _loops[BANANA_WAVE_MOVING];
    // Kept even while the loop is silent, so that toggleLoop starts it at this volume; a voice
    // already carrying the clip is changed at once.
    source.volume = volume;
    const engine::VoiceId voice = loopVoice(BANANA_WAVE_MOVING);
    engine::AudioDevice& out = device();
    if (source.clip != engine::kNoClip && out.voiceClip(voice) == source.clip) {
        out.setVolume(voice, volume * loopsVolume);
    }
}

void SoundManager::ToggleJungleBackgroundLoop(bool play) {
    if (game().quality().useHQ) {
        toggleLoop(JUNGLE_BACKGROUND, play);
    }
}

void SoundManager::ToggleTreetopBackgroundLoop(bool play) {
    if (game().quality().useHQ) {
        toggleLoop(TREETOP_BACKGROUND, play);
    }
}

}  // namespace mr
