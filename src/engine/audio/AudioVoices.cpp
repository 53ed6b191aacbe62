/*
 * Keeps the books for a fixed set of mixer voices without producing sound. A caller asks choose
 * for a voice, claims it with start and gives it back with release; a voice is free exactly while
 * its clip is kNoClip. Mutes, bus volumes and the global pause sit beside the voices and are
 * combined only when state or effectiveVolume is asked, so lifting one brings back each voice's
 * own setting.
 */
#include "engine/audio/AudioVoices.h"

#include <algorithm>
#include <cmath>

namespace mr::engine {

float clampVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so it becomes silence here, as do both
    // infinities.
    if (!std::isfinite(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

AudioVoices::AudioVoices(int count) : voices_(static_cast<std::size_t>(std::max(count, 1))) {}

VoiceId AudioVoices::choose(VoiceId requested) const {
    if (requested != kNoVoice) {
        return valid(requested) ? requested : kNoVoice;
    }
    VoiceId oldest = kNoVoice;
    for (VoiceId v = 0; v < count(); ++v) {
        const Voice& voice = at(v);
        if (voice.clip == kNoClip) {
            return v;
        }
        // Loops are never stolen. With a loop of order 1 and one-shots of orders 4 and 2, the
        // voice of order 2 is taken.
        if (!voice.loop && (oldest == kNoVoice || voice.order < at(oldest).order)) {
            oldest = v;
        }
    }
    return oldest;
}

void AudioVoices::start(VoiceId v, ClipId clip, const PlayOptions& options) {
    if (!valid(v)) {
        return;
    }
    Voice& voice = voices_[static_cast<std::size_t>(v)];
    voice.clip = clip;
    voice.bus = options.bus;
    voice.volume = clampVolume(options.volume);
    voice.loop = options.loop;
    voice.paused = false;
    voice.elapsed = 0.0;
    voice.order = nextOrder_++;
}

void AudioVoices::release(VoiceId v) {
    if (valid(v)) {
        // A default Voice also clears the pause flag and the elapsed time.
        voices_[static_cast<std::size_t>(v)] = Voice{};
    }
}

void AudioVoices::setPaused(VoiceId v, bool paused) {
    if (valid(v) && at(v).clip != kNoClip) {
        voices_[static_cast<std::size_t>(v)].paused = paused;
    }
}

void AudioVoices::setVolume(VoiceId v, float volume) {
    if (valid(v) && at(v).clip != kNoClip) {
        voices_[static_cast<std::size_t>(v)].volume = clampVolume(volume);
    }
}

void AudioVoices::addElapsed(VoiceId v, double seconds) {
    if (valid(v)) {
        voices_[static_cast<std::size_t>(v)].elapsed += seconds;
    }
}

VoiceState AudioVoices::state(VoiceId v) const {
    if (!valid(v) || at(v).clip == kNoClip) {
        return VoiceState::Free;
    }
    return at(v).paused || allPaused_ ? VoiceState::Paused : VoiceState::Playing;
}

float AudioVoices::effectiveVolume(VoiceId v) const {
    if (!valid(v) || muted(at(v).bus)) {
        return 0.0f;
    }
    return at(v).volume * busVolume(at(v).bus);
}

void AudioVoices::setBusVolume(AudioBus bus, float volume) {
    busVolume_[index(bus)] = clampVolume(volume);
}

}  // namespace mr::engine
