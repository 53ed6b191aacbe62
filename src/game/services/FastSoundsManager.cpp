/*
 * Plays short effects on a fixed range of voices that starts at SoundVoices::FAST_FIRST. Enabling
 * resolves the sound numbers to clip ids once, so a play costs an array lookup and a voice pick;
 * disabling stops the range and forgets the clips. A play passes the mute switch, the None check,
 * the cooldown, the clip lookup and the voice pick in that order. Only a play the device accepted
 * moves the play counter and the cooldown and reaches the onPlayed listeners.
 */
#include "game/services/FastSoundsManager.h"

#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/services/SoundLibrary.h"
#include "game/services/SoundManager.h"

namespace mr {

void FastSoundsManager::loadSounds() {
    const SoundLibrary* sounds = game().find<SoundLibrary>();
    // Slot 0 (None) keeps this kNoClip, because the loop starts at 1.
    soundIds.fill(engine::kNoClip);
    for (int i = 1; i < FAST_SOUNDS_COUNT; ++i) {
        soundIds[static_cast<std::size_t>(i)] =
            sounds ? sounds->find(SoundLibrary::FAST, fastSoundFileName(static_cast<FastSounds>(i)))
                   : engine::kNoClip;
    }
    _loaded = true;
}

void FastSoundsManager::onDisable() {
    // The pool goes with the manager: its voices stop and its sounds are let go.
    engine::AudioDevice& out = game().platform().audio();
    for (int i = 0; i < VOICES; ++i) {
        const engine::VoiceId v = SoundVoices::FAST_FIRST + i;
        if (v < out.voiceCount() && out.voiceState(v) != engine::VoiceState::Free) {
            out.stop(v);
        }
    }
    soundIds.fill(engine::kNoClip);
    _loaded = false;
}

engine::ClipId FastSoundsManager::soundId(FastSounds sound) const {
    const int i = static_cast<int>(sound);
    // Numbers outside the table, such as -1 or 47, give kNoClip instead of indexing past the
    // array.
    return i > 0 && i < FAST_SOUNDS_COUNT ? soundIds[static_cast<std::size_t>(i)] : engine::kNoClip;
}

engine::VoiceId FastSoundsManager::poolVoice() {
    const engine::AudioDevice& out = game().platform().audio();
    int oldest = -1;
    for (int i = 0; i < VOICES; ++i) {
        const engine::VoiceId v = SoundVoices::FAST_FIRST + i;
        if (v >= out.voiceCount()) {
            break;
        }
        if (out.voiceState(v) == engine::VoiceState::Free) {
            return v;
        }
        // With play orders 7, 5 and 9 on three busy voices, 5 < 7 moves the choice to index 1 and
        // 9 leaves it there.
        if (oldest < 0 || _voiceOrder[static_cast<std::size_t>(i)] <
                              _voiceOrder[static_cast<std::size_t>(oldest)]) {
            oldest = i;
        }
    }
    // Still -1 only when the device has no voice in the pool's range.
    return oldest < 0 ? engine::kNoVoice : SoundVoices::FAST_FIRST + oldest;
}

void FastSoundsManager::playFastSound(FastSounds fastSound) {
    if (const auto* sound = game().find<SoundManager>(); sound && sound->isSoundMuted()) {
        return;
    }
    if (fastSound == FastSounds::None) {
        game().log().line("trying to play None sound");
        return;
    }
    const double now = game().platform().realtimeSeconds();
    // Only the latest sound is remembered, so A, B, A within 0.08 seconds plays all three, while
    // A, A drops the second.
    if (fastSound == _lastSound && now - _lastSoundTime < COOLDOWN) {
        return;
    }
    const engine::ClipId clip = soundId(fastSound);
    if (clip == engine::kNoClip) {
        return;
    }
    const engine::VoiceId voice = poolVoice();
    if (voice == engine::kNoVoice) {
        return;
    }
    engine::PlayOptions options;
    options.voice = voice;
    options.bus = engine::AudioBus::Effects;
    if (game().platform().audio().play(clip, options) == engine::kNoVoice) {
        return;
    }
    // Recorded after the device accepts, so a refused play neither ages the voice nor starts a
    // cooldown.
    _voiceOrder[static_cast<std::size_t>(voice - SoundVoices::FAST_FIRST)] = ++_playCounter;
    _lastSound = fastSound;
    _lastSoundTime = now;
    if (const auto* sounds = game().find<SoundLibrary>()) {
        sounds->onPlayed.fire(fastSoundName(fastSound));
    }
}

}  // namespace mr
