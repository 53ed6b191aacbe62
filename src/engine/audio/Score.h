#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mr::engine::synth {

// A piece of music kept as text, one directive per line ("#" starts a comment):
//
//   tempo 112              beats per minute (40..240)
//   steps 4                steps per beat (1..8); every token below is one step
//   swing 0.2              odd steps come late by this share of a step (0..0.5)
//   loop on                on: the piece loops (ringing notes carry over the joint);
//                          off: a one-shot with `tail` seconds after its last step
//   tail 1.5               (0..8)
//   echo 0.33 0.35 0.25    delay seconds, feedback, wet share (a simple echo on the mix)
//   peak 0.9               loudest sample (0.05..1)
//   voice lead marimba 0.8 [decay 1.2] [bright 0.6] [lowpass 3000]
//                          a voice: name, instrument, volume (0..2), options
//   pattern A              the lines up to "end": "<voice> <token> <token> ...", where a
//   lead c5 . e5 . | g5 - . .    token is a note (c4, f#5, bb3, chords as c4+e4+g4, an
//   end                    optional velocity as e5:0.6), x or X (a drum hit, X accented),
//                          . (the last note goes on), - (silence); "|" only reads well.
//                          Every line of a pattern has the same number of steps.
//   song A A B A           the patterns in the order they play
//
// Instruments: marimba, vibes, steel, wood, bass (mallet voices that ring on their own),
// pad, flute (held for the note's length), kick, rim, shaker, hat, conga, drop (drums).
struct ScoreVoice {
    enum class Kind {
        Marimba,
        Vibes,
        Steel,
        Wood,
        Bass,
        Pad,
        Flute,
        Kick,
        Rim,
        Shaker,
        Hat,
        Conga,
        Drop
    };
    std::string name;
    Kind kind = Kind::Marimba;
    float volume = 1.0f;
    float decay = -1.0f;   // below 0: the instrument's own
    float bright = -1.0f;  // below 0: the instrument's own
    float lowpass = 0.0f;  // Hz; 0: none
};

struct ScoreNote {
    int voice = 0;
    int step = 0;        // from the start of the song
    int length = 1;      // steps until the next token that is not "."
    float midi = -1.0f;  // below 0: a drum hit at the drum's own pitch
    float velocity = 0.8f;
};

struct Score {
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    float swing = 0.0f;
    bool loop = true;
    float tail = 1.5f;
    float echoTime = 0.0f;
    float echoFeedback = 0.0f;
    float echoMix = 0.0f;
    float peak = 0.9f;
    int totalSteps = 0;
    std::vector<ScoreVoice> voices;
    std::vector<ScoreNote> notes;

    double stepSeconds() const { return 60.0 / (static_cast<double>(tempo) * stepsPerBeat); }
    double seconds() const { return stepSeconds() * totalSteps; }
};

struct ScoreLimits {
    static constexpr std::size_t kMaxBytes = 64u << 10;
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr int kMaxVoices = 12;
    static constexpr int kMaxPatterns = 48;
    static constexpr int kMaxPatternSteps = 256;
    static constexpr int kMaxSongEntries = 128;
    static constexpr double kMaxSeconds = 120.0;
    static constexpr std::size_t kMaxNotes = 4096;
    static constexpr int kMaxChord = 6;
};

// Parses `text` (the contents of `fileName`). On a problem returns
// "<fileName>:<line>: <what is wrong>" and leaves `out` as it was.
std::string parseScore(std::string_view text, const std::string& fileName, Score& out);

// Renders a parsed score, mono, at `sampleRate`. A looping score is exactly
// totalSteps x stepSeconds long and joins its end to its start.
std::vector<float> renderScore(const Score& score, int sampleRate);

}  // namespace mr::engine::synth
