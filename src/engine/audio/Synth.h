#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mr::engine::synth {

// A small synthesiser in the way of the classic retro sound generators: each sound is a few
// layers, each layer one oscillator or noise source with an envelope, a pitch slide,
// vibrato, arpeggio, tremolo and two filters, mixed and normalised. A mallet voice (a few
// decaying inharmonic partials with a soft attack) plays marimba-like notes for the music.
// Everything is deterministic: noise comes from a generator seeded by the definition.

enum class Wave { Sine, Square, Triangle, Saw, Noise, Pink, Brown, Mallet };

// Attack from 0 to 1, decay to the sustain level, hold, and release to 0 at the layer's end
// (seconds; the sustain is a level 0..1). A layer shorter than attack + decay + release
// scales the three down to fit.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// A value moving from `from` to `to` over a layer (exponentially for frequencies).
struct Sweep {
    float from = 0.0f;
    float to = 0.0f;
    bool active() const { return from > 0.0f; }
};

struct Layer {
    Wave wave = Wave::Sine;
    float start = 0.0f;    // seconds from the sound's start
    float length = -1.0f;  // seconds; below 0: to the sound's end
    float volume = 1.0f;

    // Pitch: from `freq` to `freqEnd` over `slideTime` (below 0: the layer's length), on an
    // exponential curve; `slideCurve` above 1 moves late, below 1 early.
    float freq = 440.0f;
    float freqEnd = -1.0f;  // below 0: no slide
    float slideTime = -1.0f;
    float slideCurve = 1.0f;
    float duty = 0.5f;  // square waves: share of the period high, 0.05..0.95
    float dutyEnd = -1.0f;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    // Arpeggio: the pitch steps through these semitone offsets, one every `arpStep` seconds,
    // cycling or stopping on the last one.
    std::vector<float> arp;
    float arpStep = 0.05f;
    bool arpCycle = true;
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1
    Envelope env;
    Sweep lowpass;           // cutoff Hz; inactive when 0
    Sweep highpass;          // cutoff Hz
    float resonance = 0.7f;  // filter Q, 0.5..12

    // The layer played `repeat` times, `interval` seconds apart, each repeat shifted by
    // `repeatPitch` semitones and scaled by `repeatGain`, plus up to `jitter` semitones of
    // seeded random detune per repeat.
    int repeat = 1;
    float interval = 0.1f;
    float repeatPitch = 0.0f;
    float repeatGain = 1.0f;
    float jitter = 0.0f;

    // Mallet: seconds for the fundamental to fall by 60 dB, and how bright the strike is
    // (0 soft rubber, 1 hard: more upper partials, a shorter softer attack).
    float decay = 0.8f;
    float hardness = 0.5f;
};

struct Sound {
    float seconds = 0.5f;
    float peak = 0.7f;  // the mix is scaled so its largest sample is this (0..1)
    // A loop is rendered with a cross-faded joint, so its last sample leads into its first
    // without a step.
    bool loop = false;
    float crossfade = 0.15f;  // seconds of the joint
    std::uint32_t seed = 1;
    std::vector<Layer> layers;
};

// Limits that every parser checks before anything is sized by a definition.
struct Limits {
    static constexpr float kMaxSeconds = 30.0f;
    static constexpr int kMaxLayers = 16;
    static constexpr int kMaxRepeat = 64;
    static constexpr int kMaxArp = 16;
    static constexpr float kMinFreq = 10.0f;
    static constexpr float kMaxFreq = 20000.0f;
};

// Renders a sound, mono, at `sampleRate` (8000..96000).
std::vector<float> render(const Sound& sound, int sampleRate);

// Adds one layer into `out` (its start is relative to `out[0]`).
void addLayer(const Layer& layer, std::uint32_t seed, int sampleRate, std::vector<float>& out);

// The mallet voice of the music: adds one struck note of `freq` Hz at frame `at`.
struct MalletTone {
    // Partial frequency ratios, amplitudes and decay shares (of `decay`).
    float ratios[4] = {1.0f, 3.93f, 9.54f, 2.76f};
    float amps[4] = {1.0f, 0.36f, 0.12f, 0.05f};
    float decays[4] = {1.0f, 0.32f, 0.14f, 0.2f};
    int partials = 4;
    float decay = 0.9f;     // seconds to -60 dB for a note of 262 Hz (higher notes are shorter)
    float hardness = 0.5f;  // 0..1
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
};
MalletTone marimbaTone();
MalletTone vibesTone();
MalletTone steelTone();
MalletTone woodTone();
void addMallet(const MalletTone& tone, float freq, float velocity, std::size_t at, int sampleRate,
               std::vector<float>& out);

// Folds everything past `loopFrames` back onto the start (a ringing note carries over the
// joint), then cuts the buffer to `loopFrames`.
void foldLoop(std::vector<float>& buffer, std::size_t loopFrames);
// Cross-fades the `fadeFrames` past `loopFrames` into the start (equal power) and cuts the
// buffer to `loopFrames`; the buffer must hold loopFrames + fadeFrames samples.
void crossfadeLoop(std::vector<float>& buffer, std::size_t loopFrames, std::size_t fadeFrames);
// Scales to the peak (nothing for silence).
void normalise(std::vector<float>& buffer, float peak);
std::vector<std::int16_t> toPcm16(const std::vector<float>& buffer);

// Equal temperament: 69 = A4 = 440 Hz.
float midiToHz(float note);

}  // namespace mr::engine::synth
