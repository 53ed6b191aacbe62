#pragma once

namespace mr {

// How the sound managers share the audio device's voices: the fast pool, one voice per
// loop, one for the music, and the rest for the clip sources. A device with fewer voices
// plays what fits (the sound part says so once at start).
struct SoundVoices {
    static constexpr int FAST_FIRST = 0;
    static constexpr int FAST_COUNT = 8;
    static constexpr int LOOP_FIRST = FAST_FIRST + FAST_COUNT;
    static constexpr int LOOP_COUNT = 5;
    static constexpr int MUSIC = LOOP_FIRST + LOOP_COUNT;
    static constexpr int CLIP_FIRST = MUSIC + 1;
    static constexpr int CLIP_COUNT = 10;
    static constexpr int WANTED = CLIP_FIRST + CLIP_COUNT;
};

}  // namespace mr
