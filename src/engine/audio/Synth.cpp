/*
 * Turns a Sound into mono float samples by adding its layers into one shared buffer. render()
 * sizes the buffer, passes the layers to addLayer() with a seed that changes from one to the next,
 * then removes DC, joins a loop's ends and normalises, in that order, so that the requested peak
 * holds for the finished signal. addLayer() works out the timing, pitch and gain of the repeats,
 * and renderOne() produces the samples of one of them. addMallet() is a voice of its own, used by
 * mallet layers and callable directly to place notes in a longer buffer. Mixing is by addition, so
 * a buffer must be sized and zeroed before the first layer goes in.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rng.h"

namespace mr::engine::synth {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Pitch, filters and duty move at this control rate (every so many samples).
constexpr std::size_t kControlFrames = 16;

// A topology-preserving state-variable filter (one of its low or high outputs).
class Svf {
  public:
    // The cutoff stays below half the rate because the tangent grows without bound there: 20000 Hz
    // at a rate of 22050 becomes 9922.5 Hz. Only coefficients change here, not the filter's
    // memory, so a sweep can retune it in mid-sound without a restart.
    void set(float cutoff, float q, int rate) {
        const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(rate));
        const float g = std::tan(kPi * fc / static_cast<float>(rate));
        k_ = 1.0f / std::clamp(q, 0.5f, 12.0f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float low(float v0) {
        step(v0);
        return v2_;
    }
    // What is left of the input after taking away the damped band part and the low part. Like
    // low(), a call advances the filter by one sample, so one instance must not serve both
    // outputs; renderOne() keeps two.
    float high(float v0) {
        step(v0);
        return v0 - k_ * v1_ - v2_;
    }

  private:
    // One sample of the filter: v1_ is the band output, v2_ the low output, and ic1_ and ic2_ are
    // the integrator memories carried to the next sample.
    void step(float v0) {
        const float v3 = v0 - ic2_;
        v1_ = a1_ * ic1_ + a2_ * v3;
        v2_ = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1_ - ic1_;
        ic2_ = 2.0f * v2_ - ic2_;
    }
    // With these zero coefficients low() gives silence, so set() has to run before the first
    // sample.
    float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f, v1_ = 0.0f, v2_ = 0.0f;
};

// Softens the step of a naive square or saw at a phase wrap (polynomial band-limited step).
float polyBlep(float t, float dt) {
    // `t` is the phase 0..1 and `dt` the phase step of one sample; only the samples within one
    // step of the wrap are corrected. At t = 0 the result is -1, which brings a square's fresh +1
    // down to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float envelopeAt(const Envelope& e, float t, float length) {
    // Local copies are shrunk by one factor when they do not fit: 0.1 + 0.1 + 0.2 s in a layer of
    // 0.2 s become 0.05, 0.05 and 0.1 s.
    float a = e.attack, d = e.decay, r = e.release;
    const float total = a + d + r;
    if (total > length && total > 0.0f) {
        const float f = length / total;
        a *= f;
        d *= f;
        r *= f;
    }
    // A zero attack or decay fails its own test, so neither division meets a zero.
    if (t < a) {
        return t / a;
    }
    if (t < a + d) {
        const float x = (t - a) / d;
        // The decay is fast at first and then eases in: halfway through, three quarters of the
        // drop to the sustain level is done.
        const float curve = 1.0f - (1.0f - x) * (1.0f - x);
        return 1.0f - (1.0f - e.sustain) * curve;
    }
    if (t < length - r) {
        return e.sustain;
    }
    if (r <= 0.0f) {
        return t < length ? e.sustain : 0.0f;
    }
    // Squaring makes the tail fall quickly and land gently: halfway through the release the level
    // is a quarter of the sustain.
    const float x = std::clamp((length - t) / r, 0.0f, 1.0f);
    return e.sustain * x * x;
}

// `u` is the position 0..1. The exponential form moves by equal ratios, so 400 to 1600 Hz passes
// 800 Hz at u = 0.5. It needs a positive `from`, which callers ensure by testing active() first.
float sweepAt(const Sweep& s, float u, bool exponential) {
    if (s.to <= 0.0f || s.to == s.from) {
        return s.from;
    }
    return exponential ? s.from * std::pow(s.to / s.from, u) : s.from + (s.to - s.from) * u;
}

void renderOne(const Layer& layer, float pitchShift, float gain, std::size_t startFrame,
               std::size_t frames, Rng& rng, int rate, std::vector<float>& out) {
    if (startFrame >= out.size()) {
        return;
    }
    // Cut to the buffer before `length` is derived, so the envelope's release ends at the buffer's
    // end instead of being chopped off.
    frames = std::min(frames, out.size() - startFrame);
    if (frames == 0) {
        return;
    }
    const float fr = static_cast<float>(rate);
    const float length = static_cast<float>(frames) / fr;

    if (layer.wave == Wave::Mallet) {
        MalletTone tone = marimbaTone();
        tone.decay = layer.decay;
        tone.hardness = layer.hardness;
        // The note goes into a scratch buffer because the envelope must shape this note alone, not
        // what earlier layers left in `out`. Striking at frame 0 there also makes the knock's
        // noise depend on the pitch and not on the position.
        std::vector<float> note(frames, 0.0f);
        addMallet(tone, layer.freq * std::exp2(pitchShift / 12.0f), 1.0f, 0, rate, note);
        for (std::size_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / fr;
            out[startFrame + i] += note[i] * gain * envelopeAt(layer.env, t, length);
        }
        return;
    }

    const float slideTime = layer.slideTime > 0.0f ? layer.slideTime : length;
    Svf lowpass;
    Svf highpass;
    float phase = 0.0f;
    float held = 0.0f;
    float pink[7] = {};
    float brown = 0.0f;
    float freq = layer.freq;
    float duty = layer.duty;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / fr;
        // True at i = 0 as well, so pitch, duty and filters are set before the first sample is
        // made. At 44100 Hz an update comes about every 0.36 ms.
        if (i % kControlFrames == 0) {
            // The exponent bends time, not pitch: with a curve of 2, half the slide time gives u =
            // 0.25, so a slide from 400 to 1600 Hz has only reached about 566 Hz.
            const float u = std::pow(std::clamp(t / slideTime, 0.0f, 1.0f), layer.slideCurve);
            freq = layer.freqEnd > 0.0f ? layer.freq * std::pow(layer.freqEnd / layer.freq, u)
                                        : layer.freq;
            float semis = pitchShift;
            if (layer.vibratoRate > 0.0f) {
                semis += layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
            }
            if (!layer.arp.empty() && layer.arpStep > 0.0f) {
                // With steps of 0.05 s, t = 0.17 falls in step 3; a list of three offsets then
                // cycles to entry 0, or stays on entry 2 when not cycling.
                std::size_t step = static_cast<std::size_t>(t / layer.arpStep);
                step =
                    layer.arpCycle ? step % layer.arp.size() : std::min(step, layer.arp.size() - 1);
                semis += layer.arp[step];
            }
            freq *= std::exp2(semis / 12.0f);
            const float ud = std::clamp(t / length, 0.0f, 1.0f);
            duty =
                layer.dutyEnd > 0.0f ? layer.duty + (layer.dutyEnd - layer.duty) * ud : layer.duty;
            if (layer.lowpass.active()) {
                lowpass.set(sweepAt(layer.lowpass, ud, true), layer.resonance, rate);
            }
            if (layer.highpass.active()) {
                highpass.set(sweepAt(layer.highpass, ud, true), layer.resonance, rate);
            }
        }
        // Capped at half a period so that the two correction zones of polyBlep() cannot overlap.
        // The phase itself advances by the uncapped step.
        const float dt = std::min(freq / fr, 0.5f);
        float v = 0.0f;
        switch (layer.wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square: {
                v = phase < duty ? 1.0f : -1.0f;
                v += polyBlep(phase, dt);
                // The falling edge sits at phase `duty`, so its distance is measured from there
                // and wrapped: phase 0.1 with duty 0.5 gives 0.6. The correction is subtracted
                // because this edge goes down.
                float down = phase - duty;
                if (down < 0.0f) {
                    down += 1.0f;
                }
                v -= polyBlep(down, dt);
                break;
            }
            case Wave::Triangle:
                // Starts at 1, reaches -1 at half the period and returns. It has corners but no
                // jumps, so it needs no step correction.
                v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case Wave::Saw:
                v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
                break;
            case Wave::Noise:
                // Sample and hold at the layer's frequency: low rates give the grainy
                // crunch of retro explosions, the top of the range plain white noise.
                if (phase + dt >= 1.0f || freq >= fr * 0.5f || i == 0) {
                    // A new value is drawn when the coming step would wrap the phase, so 4410 Hz
                    // at 44100 holds one for about ten samples. The test on i keeps the start from
                    // holding the initial 0.
                    held = rng.value01() * 2.0f - 1.0f;
                }
                v = held;
                break;
            case Wave::Pink: {
                // Paul Kellet's filter: -3 dB per octave from white noise.
                const float w = rng.value01() * 2.0f - 1.0f;
                pink[0] = 0.99886f * pink[0] + w * 0.0555179f;
                pink[1] = 0.99332f * pink[1] + w * 0.0750759f;
                pink[2] = 0.96900f * pink[2] + w * 0.1538520f;
                pink[3] = 0.86650f * pink[3] + w * 0.3104856f;
                pink[4] = 0.55000f * pink[4] + w * 0.5329522f;
                pink[5] = -0.7616f * pink[5] - w * 0.0168980f;
                v = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] +
                     w * 0.5362f) *
                    0.2f;
                // Stored after the sum, so this term enters the mix one sample late.
                pink[6] = w * 0.115926f;
                break;
            }
            case Wave::Brown: {
                const float w = rng.value01() * 2.0f - 1.0f;
                // A leaky running sum: the division pulls it back towards 0, which keeps it within
                // -1..1 however long the layer is.
                brown = (brown + 0.02f * w) / 1.02f;
                v = brown * 3.5f;
                break;
            }
            case Wave::Mallet:
                break;
        }
        phase += freq / fr;
        // Taking off the whole part, not just 1, keeps the phase in 0..1 even if a raised pitch
        // steps over more than one period.
        phase -= std::floor(phase);
        if (layer.lowpass.active()) {
            v = lowpass.low(v);
        }
        if (layer.highpass.active()) {
            v = highpass.high(v);
        }
        float g = gain * envelopeAt(layer.env, t, length);
        if (layer.tremoloRate > 0.0f) {
            // Swings from 1 down to 1 - depth, starting at 1: a depth of 0.4 moves the gain
            // between 1 and 0.6.
            g *= 1.0f -
                 layer.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * layer.tremoloRate * t));
        }
        out[startFrame + i] += v * g;
    }
}

}  // namespace

float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

void addLayer(const Layer& layer, std::uint32_t seed, int rate, std::vector<float>& out) {
    // One generator serves the repeats in turn, so their noise differs from one to the next while
    // the same seed still gives the same layer.
    Rng rng(seed);
    const float fr = static_cast<float>(rate);
    const float total = static_cast<float>(out.size()) / fr;
    const int repeats = std::clamp(layer.repeat, 1, Limits::kMaxRepeat);
    float gain = layer.volume;
    for (int k = 0; k < repeats; ++k) {
        const float start = layer.start + static_cast<float>(k) * layer.interval;
        if (start >= total) {
            break;
        }
        // `total` comes from the buffer, which for a loop includes the crossfade tail, so an
        // open-ended layer keeps sounding through the joint.
        const float length = layer.length >= 0.0f ? layer.length : total - start;
        float shift = layer.repeatPitch * static_cast<float>(k);
        if (layer.jitter > 0.0f) {
            shift += (rng.value01() * 2.0f - 1.0f) * layer.jitter;
        }
        const auto startFrame = static_cast<std::size_t>(std::lround(start * fr));
        const auto frames = static_cast<std::size_t>(std::lround(length * fr));
        renderOne(layer, shift, gain, startFrame, frames, rng, rate, out);
        // Gains compound: volume 0.8 with a repeat gain of 0.5 gives 0.8, 0.4, 0.2.
        gain *= layer.repeatGain;
    }
}

std::vector<float> render(const Sound& sound, int rate) {
    rate = std::clamp(rate, 8000, 96000);
    const float seconds = std::clamp(sound.seconds, 0.001f, Limits::kMaxSeconds);
    const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::size_t fade = 0;
    if (sound.loop) {
        // The joint needs extra material after the loop's end: 2 s with a crossfade of 0.15 s at
        // 44100 Hz renders 88200 + 6615 frames.
        fade = static_cast<std::size_t>(std::lround(
            std::clamp(sound.crossfade, 0.0f, seconds * 0.5f) * static_cast<float>(rate)));
    }
    std::vector<float> buffer(frames + fade, 0.0f);
    std::uint32_t seed = sound.seed;
    for (const Layer& layer : sound.layers) {
        addLayer(layer, seed, rate, buffer);
        // Unsigned wrap-around is intended. Layers get different noise from one seed, and
        // reordering them changes what they draw.
        seed = seed * 747796405u + 2891336453u;
    }
    // A gentle DC blocker: brown noise and asymmetric waves drift off the centre line.
    float x1 = 0.0f, y1 = 0.0f;
    // About 0.9979 at 44100 Hz, a corner near 15 Hz. The tail is filtered too, before the joint,
    // so both sides of the crossfade have had the same treatment.
    const float r = 1.0f - kTwoPi * 15.0f / static_cast<float>(rate);
    for (float& v : buffer) {
        const float y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    if (sound.loop) {
        crossfadeLoop(buffer, frames, fade);
    }
    normalise(buffer, sound.peak);
    return buffer;
}

MalletTone marimbaTone() {
    return MalletTone{};
}

// Overrides the defaults of MalletTone; with three partials the fourth table entries go unused.
MalletTone vibesTone() {
    MalletTone t;
    t.ratios[1] = 4.0f;
    t.ratios[2] = 10.0f;
    t.amps[1] = 0.22f;
    t.amps[2] = 0.06f;
    t.decays[1] = 0.4f;
    t.decays[2] = 0.2f;
    t.partials = 3;
    t.decay = 2.2f;
    t.hardness = 0.3f;
    t.tremoloRate = 5.5f;
    t.tremoloDepth = 0.35f;
    return t;
}

MalletTone steelTone() {
    MalletTone t;
    t.ratios[1] = 2.0f;
    t.ratios[2] = 3.01f;
    t.ratios[3] = 4.23f;
    t.amps[1] = 0.55f;
    t.amps[2] = 0.3f;
    t.amps[3] = 0.12f;
    t.decays[1] = 0.7f;
    t.decays[2] = 0.45f;
    t.decays[3] = 0.3f;
    t.decay = 1.1f;
    t.hardness = 0.6f;
    return t;
}

MalletTone woodTone() {
    MalletTone t;
    t.ratios[1] = 2.71f;
    t.ratios[2] = 5.2f;
    t.amps[1] = 0.5f;
    t.amps[2] = 0.2f;
    t.decays[1] = 0.6f;
    t.decays[2] = 0.4f;
    t.partials = 3;
    t.decay = 0.12f;
    t.hardness = 0.8f;
    return t;
}

void addMallet(const MalletTone& tone, float freq, float velocity, std::size_t at, int rate,
               std::vector<float>& out) {
    if (at >= out.size() || freq <= 0.0f) {
        return;
    }
    const float fr = static_cast<float>(rate);
    const float hard = std::clamp(tone.hardness, 0.0f, 1.0f);
    // Higher bars ring shorter, as on the real instrument.
    const float pitchDecay = std::sqrt(262.0f / std::max(freq, 20.0f));
    // A soft mallet stays on the bar a little longer: a raised-cosine onset of 1..5 ms.
    const auto attack = static_cast<std::size_t>((0.001f + 0.004f * (1.0f - hard)) * fr);
    // The mallet's knock on the bar: a few milliseconds of darkened noise, louder for a
    // hard mallet, from a generator seeded by the note so every render is the same.
    {
        // The position and the pitch in sixteenths of a hertz choose the noise, so notes at
        // different places do not repeat the same knock.
        std::uint32_t state = static_cast<std::uint32_t>(at) * 2654435761u +
                              static_cast<std::uint32_t>(freq * 16.0f) + 1u;
        // Brightness follows the pitch: 262 Hz gives a cutoff of 1586 Hz.
        const float cutoff = std::min(3.0f * freq + 800.0f, 0.4f * fr);
        const float a = 1.0f - std::exp(-kTwoPi * cutoff / fr);
        const auto length =
            std::min<std::size_t>(static_cast<std::size_t>(0.012f * fr), out.size() - at);
        const float rise = 0.0006f * fr;
        const float fall = 0.003f * fr;
        float y = 0.0f;
        for (std::size_t n = 0; n < length; ++n) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits, scaled to -1..1.
            const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
            y += a * (white - y);
            const float t = static_cast<float>(n);
            const float env = (t < rise ? t / rise : 1.0f) * std::exp(-t / fall);
            out[at + n] += y * env * 0.12f * hard * velocity;
        }
    }
    const int partials = std::clamp(tone.partials, 1, 4);
    for (int p = 0; p < partials; ++p) {
        const float f = freq * tone.ratios[p];
        // Partials this close to half the rate would alias: at 22050 Hz the ratio 9.54 drops out
        // above about 1040 Hz.
        if (f >= 0.45f * fr) {
            continue;
        }
        float amp = tone.amps[p] * velocity;
        if (p > 0) {
            // Hardness 0, 0.5 and 1 scale the upper partials by 0.35, 1 and 1.65.
            amp *= 0.35f + 1.3f * hard;
        }
        const float t60 = std::clamp(tone.decay * tone.decays[p] * pitchDecay, 0.02f, 8.0f);
        // The factor per sample that reaches 0.001, or -60 dB, after t60 seconds.
        const float r = std::exp(std::log(0.001f) / (t60 * fr));
        const float w = kTwoPi * f / fr;
        // y[n] = r^n sin(w n) by the two-term recurrence of a damped resonator.
        const float c = 2.0f * r * std::cos(w);
        const float r2 = r * r;
        float y2 = 0.0f;
        float y1 = r * std::sin(w);
        // Four thirds of t60 carries the partial to -80 dB, so stopping there makes no click.
        const std::size_t length = std::min<std::size_t>(
            static_cast<std::size_t>(t60 * fr * 4.0f / 3.0f), out.size() - at);
        const bool tremolo = tone.tremoloRate > 0.0f && p == 0;
        for (std::size_t n = 1; n < length; ++n) {
            float g = amp;
            if (n < attack) {
                g *= 0.5f -
                     0.5f * std::cos(kPi * static_cast<float>(n) / static_cast<float>(attack));
            }
            if (tremolo) {
                g *= 1.0f -
                     tone.tremoloDepth * 0.5f *
                         (1.0f - std::cos(kTwoPi * tone.tremoloRate * static_cast<float>(n) / fr));
            }
            out[at + n] += y1 * g;
            const float y = c * y1 - r2 * y2;
            y2 = y1;
            y1 = y;
        }
    }
}

void foldLoop(std::vector<float>& buffer, std::size_t loopFrames) {
    // Also guards the modulo below against zero; a short buffer is padded with silence.
    if (loopFrames == 0 || buffer.size() <= loopFrames) {
        buffer.resize(loopFrames, 0.0f);
        return;
    }
    for (std::size_t i = loopFrames; i < buffer.size(); ++i) {
        // The modulo lets a tail longer than the loop wrap several times: with 100 loop frames,
        // frame 250 lands on 50.
        buffer[i % loopFrames] += buffer[i];
    }
    buffer.resize(loopFrames);
}

void crossfadeLoop(std::vector<float>& buffer, std::size_t loopFrames, std::size_t fadeFrames) {
    if (buffer.size() < loopFrames + fadeFrames) {
        buffer.resize(loopFrames + fadeFrames, 0.0f);
    }
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const float x = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(fadeFrames);
        // At i = 0 the tail has full weight, so the first sample is the one that followed the
        // loop's last sample when rendered.
        buffer[i] = buffer[i] * std::sin(x) + buffer[loopFrames + i] * std::cos(x);
    }
    buffer.resize(loopFrames);
}

void normalise(std::vector<float>& buffer, float peak) {
    float top = 0.0f;
    for (float v : buffer) {
        top = std::max(top, std::fabs(v));
    }
    // Near silence stays as it is; dividing by such a peak would blow up rounding noise.
    if (top < 1e-9f) {
        return;
    }
    const float scale = std::clamp(peak, 0.0f, 1.0f) / top;
    for (float& v : buffer) {
        v *= scale;
    }
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& buffer) {
    std::vector<std::int16_t> pcm(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Clamped first so the conversion cannot overflow; the result spans -32767..32767.
        pcm[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

}  // namespace mr::engine::synth
