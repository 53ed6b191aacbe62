/*
 * Renders small sounds and scores in memory and judges them by measurement instead of against
 * stored samples. The synth tests mostly build a Sound with tone(), adjust its layer, render it
 * and read the result back through levelAt(), dominantHz() or rms(). The parser tests feed text to
 * parseSoundDefinitions() and parseScore(): first one text that exercises the format, then a table
 * of faulty ones, after which the output argument must be as it was before. The last test joins
 * both sides by parsing a score and rendering it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDefinition.h"
#include "engine/audio/SynthSpectrum.h"

using namespace mr::engine::synth;

namespace {

constexpr int kRate = 44100;

// Level in dB of the strongest bin within 3 % of `hz` in a long window of `s`.
float levelAt(const std::vector<float>& s, float hz, int rate = kRate) {
    const std::size_t window = 16384;
    const std::vector<float> m = magnitudes(s.data(), s.size(), window);
    const float perBin = static_cast<float>(rate) / static_cast<float>(window);
    // At 44100 Hz a bin is 2.69 Hz wide, so for 441 Hz the search covers bins 158 to 169. The + 1
    // rounds the upper edge outwards and min() keeps it inside the spectrum.
    const auto lo = static_cast<std::size_t>(hz * 0.97f / perBin);
    const auto hi = std::min(m.size() - 1, static_cast<std::size_t>(hz * 1.03f / perBin) + 1);
    float top = 0.0f;
    for (std::size_t i = lo; i <= hi; ++i) {
        top = std::max(top, m[i]);
    }
    // The floor of 1e-9, or -180 dB, keeps differences between two levels finite when one of them
    // is silent.
    return 20.0f * std::log10(std::max(top, 1e-9f));
}

// The frequency of the strongest bin of `count` samples from `x`.
float dominantHz(const float* x, std::size_t count) {
    const std::size_t window = 8192;
    const std::vector<float> m = magnitudes(x, count, window);
    // Bins 0 and 1 are left out so that a constant offset cannot win. Subtracting m.begin() still
    // counts from bin 0, as the conversion to Hz needs.
    const auto top = std::max_element(m.begin() + 2, m.end()) - m.begin();
    // Assumes kRate, so a caller with another rate has to rescale the result. It moves in steps of
    // 44100 / 8192, about 5.4 Hz, which the callers' tolerances must allow for.
    return static_cast<float>(top) * kRate / static_cast<float>(window);
}

// One layer with everything else at its defaults; a test then changes just the fields it is about.
Sound tone(Wave wave, float freq, float seconds = 0.5f) {
    Sound s;
    s.seconds = seconds;
    Layer l;
    l.wave = wave;
    l.freq = freq;
    s.layers.push_back(l);
    return s;
}

float rms(const float* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return n == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

}  // namespace

// Each oscillator has the harmonics of its shape: a sine none, a square only odd ones, a
// saw every one at 1/n, a triangle odd ones falling fast.
TEST(SynthTest, OscillatorsHaveTheHarmonicsOfTheirShape) {
    struct Case {
        Wave wave;
        float second;  // dB of harmonic 2 below the fundamental, at least (or at most: <0)
        float third;   // expected dB of harmonic 3 relative to the fundamental, +-3
    };
    // The sign of `second` picks its check: positive is a minimum distance below the fundamental,
    // negative an expected level. `third` has its border at -80, so the sine's -90 only asks for
    // less than -60 dB. Expected levels are amplitude ratios in dB, for example 20 * log10(1/3) =
    // -9.5.
    const Case cases[] = {
        {Wave::Sine, 60.0f, -90.0f},
        {Wave::Square, 30.0f, -9.5f},    // 1/3
        {Wave::Saw, -6.0f, -9.5f},       // 1/2 and 1/3
        {Wave::Triangle, 30.0f, -19.1f}  // 1/9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        const std::vector<float> s = render(tone(c.wave, 441.0f), kRate);
        const float f1 = levelAt(s, 441.0f);
        // Levels are taken relative to the fundamental, so the overall volume of the render
        // cancels out.
        const float f2 = levelAt(s, 882.0f) - f1;
        const float f3 = levelAt(s, 1323.0f) - f1;
        if (c.second > 0.0f) {
            EXPECT_LT(f2, -c.second);
        } else {
            EXPECT_NEAR(f2, c.second, 3.0f);
        }
        if (c.third > -80.0f) {
            EXPECT_NEAR(f3, c.third, 3.0f);
        } else {
            EXPECT_LT(f3, -60.0f);
        }
    }
}

TEST(SynthTest, PitchSlidesFromItsStartToItsEnd) {
    Sound s = tone(Wave::Sine, 200.0f, 1.0f);
    s.layers[0].freqEnd = 800.0f;
    const std::vector<float> out = render(s, kRate);
    // 2048 samples are 46 ms of a slide lasting one second, so the pitch already moves within the
    // window. The tolerances leave room for that and for the width of a bin.
    EXPECT_NEAR(dominantHz(out.data(), 2048), 200.0f, 25.0f);
    EXPECT_NEAR(dominantHz(out.data() + out.size() - 2048, 2048), 800.0f, 40.0f);
}

TEST(SynthTest, ArpeggioStepsThroughItsSemitones) {
    Sound s = tone(Wave::Sine, 440.0f, 0.6f);
    s.layers[0].arp = {0.0f, 12.0f};
    s.layers[0].arpStep = 0.3f;
    s.layers[0].arpCycle = false;
    const std::vector<float> out = render(s, kRate);
    // A step of 0.3 s is 13230 samples, so samples 2000 to 10192 lie wholly in the first note and
    // 16000 to 24192 wholly in the second. Twelve semitones are an octave, 440 to 880 Hz.
    EXPECT_NEAR(dominantHz(out.data() + 2000, 8192), 440.0f, 15.0f);
    EXPECT_NEAR(dominantHz(out.data() + 16000, 8192), 880.0f, 15.0f);
}

TEST(SynthTest, EnvelopeRisesDecaysHoldsAndReleases) {
    Sound s = tone(Wave::Square, 1000.0f, 1.0f);
    // Attack, decay, sustain level and release: the peak comes at 0.1 s, the level holds from 0.3
    // s, and the release takes up the last 0.3 s, from 0.7 s on. The times probed below fall
    // inside these stretches.
    s.layers[0].env = {0.1f, 0.2f, 0.25f, 0.3f};
    const std::vector<float> out = render(s, kRate);
    // Loudness of the 20 ms around t, which is 20 cycles of the 1000 Hz tone. It reads 441 samples
    // to either side unchecked, so t must stay 10 ms away from both ends.
    auto level = [&](float t) {
        const auto at = static_cast<std::size_t>(t * kRate);
        return rms(out.data() + at - 441, 882);
    };
    const float peak = level(0.1f);
    EXPECT_LT(level(0.02f), peak * 0.35f);          // still rising
    EXPECT_NEAR(level(0.5f) / peak, 0.25f, 0.05f);  // sustain level
    EXPECT_LT(level(0.95f), level(0.8f) * 0.5f);    // releasing
    EXPECT_LT(std::fabs(out.back()), 0.01f);        // and ends at rest
}

TEST(SynthTest, FiltersKeepTheirSideOfTheCutoff) {
    Sound low = tone(Wave::Noise, Limits::kMaxFreq, 1.0f);
    low.layers[0].lowpass = {500.0f, 500.0f};
    Sound high = low;
    // `high` began as a copy of `low`, so the lowpass has to be cleared; otherwise both filters
    // would act and little would be left above 4000 Hz to measure.
    high.layers[0].lowpass = {};
    high.layers[0].highpass = {4000.0f, 4000.0f};
    const std::vector<float> l = render(low, kRate);
    const std::vector<float> h = render(high, kRate);
    EXPECT_GT(levelAt(l, 200.0f) - levelAt(l, 6000.0f), 25.0f);
    EXPECT_GT(levelAt(h, 8000.0f) - levelAt(h, 500.0f), 25.0f);
}

TEST(SynthTest, PinkAndBrownNoiseFallWithFrequency) {
    const Wave waves[] = {Wave::Noise, Wave::Pink, Wave::Brown};
    float slopes[3];
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> s = render(tone(waves[i], Limits::kMaxFreq, 2.0f), kRate);
        // Average over bands an octave apart: 250..500 Hz against 4..8 kHz.
        const std::vector<float> m = magnitudes(s.data(), s.size(), 65536);
        // Mean power per bin in dB. Dividing by the number of bins matters because the upper band
        // is 16 times as wide: as plain sums, white noise would seem 12 dB louder there instead of
        // flat.
        auto band = [&](float lo, float hi) {
            double sum = 0.0;
            const float perBin = static_cast<float>(kRate) / 65536.0f;
            const auto a = static_cast<std::size_t>(lo / perBin);
            const auto b = static_cast<std::size_t>(hi / perBin);
            for (std::size_t k = a; k < b; ++k) {
                sum += static_cast<double>(m[k]) * m[k];
            }
            return 10.0f * std::log10(static_cast<float>(sum / static_cast<double>(b - a)));
        };
        slopes[i] = band(250, 500) - band(4000, 8000);
    }
    EXPECT_NEAR(slopes[0], 0.0f, 3.0f);   // white: flat
    EXPECT_NEAR(slopes[1], 12.0f, 4.0f);  // pink: -3 dB per octave over four octaves
    EXPECT_GT(slopes[2], 20.0f);          // brown: steeper still
}

// The mallet is modal: partials at the bar's inharmonic ratios, decaying, the upper ones
// faster, and nothing at the harmonic a string would have.
TEST(SynthTest, MalletRingsAtInharmonicPartialsThatDecay) {
    std::vector<float> out(kRate * 2, 0.0f);
    const MalletTone tone = marimbaTone();
    addMallet(tone, 440.0f, 1.0f, 0, kRate, out);
    const std::vector<float> early(out.begin(), out.begin() + 2048);
    // The two stretches differ in length, so their levels are not compared directly. The test
    // takes the drop of the upper partial from early to late and asks that it exceed the
    // fundamental's drop by 6 dB, which cancels whatever the length does to both.
    const std::vector<float> late(out.begin() + 8192, out.begin() + 16384);
    const float f1 = levelAt(early, 440.0f);
    EXPECT_GT(levelAt(early, 440.0f * tone.ratios[1]), f1 - 24.0f);
    EXPECT_LT(levelAt(early, 880.0f), f1 - 30.0f);
    // The upper partial dies away faster than the fundamental.
    EXPECT_GT(levelAt(early, 440.0f * tone.ratios[1]) - levelAt(late, 440.0f * tone.ratios[1]),
              levelAt(early, 440.0f) - levelAt(late, 440.0f) + 6.0f);
    // A soft attack: no step at the strike.
    EXPECT_LT(std::fabs(out[1]), 0.02f);
    // The last 0.1 s of the two seconds must hold under 5 % of the loudness of the first 0.1 s.
    EXPECT_LT(rms(out.data() + out.size() - 4410, 4410), rms(out.data(), 4410) * 0.05f);
}

TEST(SynthTest, NoiseIsSeededAndRepeatable) {
    Sound a = tone(Wave::Noise, Limits::kMaxFreq, 0.2f);
    Sound b = a;
    b.seed = a.seed + 1;
    // Compared exactly, without a tolerance: the same seed must give the same samples, and a seed
    // one higher must give others.
    EXPECT_EQ(render(a, kRate), render(a, kRate));
    EXPECT_NE(render(a, kRate), render(b, kRate));
}

// What the loop check in the bank's tests looks for: the step across the joint is like the
// steps beside it. A tonal loop cut at a random point fails it; the cross-faded one passes.
TEST(SynthTest, CrossfadedLoopJoinsWithoutAStep) {
    // The detuning matters: 446.73 Hz makes about 223.37 cycles in 0.5 s, so the end does not meet
    // the start. At 441 Hz it would be 220.5 cycles, and a sine that starts at zero would end near
    // zero too, with hardly a step to find.
    Sound s = tone(Wave::Sine, 441.0f * 1.013f, 0.5f);
    s.layers[0].env = {0.0f, 0.0f, 1.0f, 0.0f};  // full level at both ends
    s.loop = true;
    s.crossfade = 0.0f;
    std::vector<float> cut = render(s, kRate);
    s.crossfade = 0.05f;
    std::vector<float> joined = render(s, kRate);
    // The jump from the last sample to the first, divided by the largest jump among the 64 samples
    // at either end. A ratio near 1 means the joint looks like any other place in the wave.
    auto step = [](const std::vector<float>& x) {
        float beside = 0.0f;
        for (std::size_t i = 1; i < 64; ++i) {
            beside = std::max({beside, std::fabs(x[i] - x[i - 1]),
                               std::fabs(x[x.size() - i] - x[x.size() - i - 1])});
        }
        return std::fabs(x.front() - x.back()) / beside;
    };
    // The cross-fade must not change the length, or a loop would drift from its stated duration.
    ASSERT_EQ(cut.size(), joined.size());
    EXPECT_GT(step(cut), 3.0f);
    EXPECT_LT(step(joined), 1.5f);
}

// ---- the definition parser ----

TEST(SynthDefinitionTest, ReadsEveryField) {
    // The first sound sets optional fields of every kind, the second only its duration and one
    // wave. The key a/b contains a slash itself, so the full name has two: one from the folder and
    // one from the key.
    const std::string text = R"({"FastSounds": {"a/b": {"seconds": 0.4, "peak": 0.5, "seed": 9,
        "layers": [{"wave": "square", "freq": 300, "to": 600, "duty": 0.3, "start": 0.1,
          "length": 0.2, "volume": 0.8, "vibrato": {"rate": 6, "depth": 0.5},
          "arp": {"steps": [0, 7], "step": 0.05, "cycle": false},
          "tremolo": {"rate": 10, "depth": 0.4}, "lowpass": [3000, 800], "highpass": 100,
          "env": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.05},
          "repeat": {"count": 3, "interval": 0.05, "pitch": 2, "gain": 0.9, "jitter": 1}}]}},
        "Loops": {"l": {"seconds": 1, "layers": [{"wave": "pink"}]}}})";
    std::vector<NamedSound> out;
    ASSERT_EQ(parseSoundDefinitions(text, "f.json", out), "");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "FastSounds/a/b");
    const Layer& l = out[0].sound.layers[0];
    EXPECT_EQ(l.wave, Wave::Square);
    EXPECT_FLOAT_EQ(l.freqEnd, 600.0f);
    EXPECT_FLOAT_EQ(l.lowpass.from, 3000.0f);
    EXPECT_FLOAT_EQ(l.lowpass.to, 800.0f);
    // A single number stands for a cutoff that does not move, so the end of the sweep equals the
    // 100 given.
    EXPECT_FLOAT_EQ(l.highpass.to, 100.0f);
    EXPECT_EQ(l.repeat, 3);
    EXPECT_FALSE(l.arpCycle);
    EXPECT_EQ(out[0].sound.seed, 9u);
    EXPECT_FALSE(out[0].sound.loop);
    EXPECT_EQ(out[1].name, "Loops/l");
    EXPECT_TRUE(out[1].sound.loop);  // a loop by its folder
}

TEST(SynthDefinitionTest, RefusesBadInputNamingFileAndPath) {
    const std::string ok = R"("seconds": 0.5, "layers": [{"wave": "sine"}])";
    // Wraps one layer in an otherwise valid sound, so that the layer alone can cause the error.
    auto one = [](const std::string& layer) {
        return R"({"FastSounds": {"a": {"seconds": 0.5, "layers": [)" + layer + "]}}}";
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages are matched as substrings, so some entries leave out the file or the end. The path
    // is a JSON pointer, which writes ~ as ~0 and / as ~1; the name a~/b therefore appears as
    // a~0~1b. In the case about total length, 30 s times 64 repeats makes 1920 s against a limit
    // of 120.
    const Case cases[] = {
        {"{not json", "f.json: not valid JSON"},
        {"[1, 2]", "f.json: (top level): must be an object"},
        {R"({"Sounds": {}})", "f.json: /Sounds: is not a sound folder"},
        {R"({"Clips": []})", "f.json: /Clips: must be an object"},
        {R"({"Clips": {"a": 3}})", "f.json: /Clips/a: must be an object"},
        {R"({"Clips": {"a": {"layers": [{"wave": "sine"}]}}})",
         "f.json: /Clips/a/seconds: is missing"},
        {R"({"Clips": {"a": {"seconds": 1e9, "layers": [{"wave": "sine"}]}}})",
         "f.json: /Clips/a/seconds: must be a number from 0.01 to 30"},
        {R"({"Clips": {"a": {"seconds": 1, "layers": []}}})",
         "f.json: /Clips/a/layers: must be a list of 1 to 16 layers"},
        {R"({"Clips": {"a": {"seconds": 1, "seed": -1, "layers": [{"wave": "sine"}]}}})",
         "f.json: /Clips/a/seed: must be a whole number from 0 to 4294967295"},
        {R"({"Clips": {"a": {"seconds": 1, "sconds": 2, "layers": [{"wave": "sine"}]}}})",
         "f.json: /Clips/a/sconds: is not a known field"},
        {R"({"Clips": {"a~/b": {"seconds": 1, "layers": [{"wave": "sine", "x": 1}]}}})",
         "f.json: /Clips/a~0~1b/layers/0/x: is not a known field"},
        {one(R"({"freq": 440})"), "f.json: /FastSounds/a/layers/0/wave: is missing"},
        {one(R"({"wave": "sqare"})"), "f.json: /FastSounds/a/layers/0/wave: must be one of"},
        {one(R"({"wave": "sine", "freq": 5})"),
         "f.json: /FastSounds/a/layers/0/freq: must be a number from 10 to 20000"},
        {one(R"({"wave": "sine", "freq": "high"})"), "/layers/0/freq: must be a number"},
        {one(R"({"wave": "square", "duty": 1})"), "/layers/0/duty: must be a number from 0.05"},
        {one(R"({"wave": "sine", "lowpass": [100]})"),
         "/layers/0/lowpass: must be a cutoff or [from, to]"},
        {one(R"({"wave": "sine", "lowpass": [100, 90000]})"), "/layers/0/lowpass/1: must be"},
        {one(R"({"wave": "sine", "env": 3})"), "/layers/0/env: must be an object"},
        {one(R"({"wave": "sine", "env": {"sustain": 2}})"), "/layers/0/env/sustain: must be"},
        {one(R"({"wave": "sine", "arp": {"steps": []}})"), "/layers/0/arp/steps: must be a list"},
        {one(R"({"wave": "sine", "arp": {"steps": [0, 99]}})"), "/layers/0/arp/steps/1: must be"},
        {one(R"({"wave": "sine", "repeat": {"count": 1000}})"),
         "/layers/0/repeat/count: must be a whole number from 1 to 64"},
        {one(R"({"wave": "sine", "repeat": {"count": 2.5}})"), "/layers/0/repeat/count: must be"},
        {one(R"({"wave": "sine", "vibrato": {"rate": 6, "deep": 1}})"),
         "/layers/0/vibrato/deep: is not a known field"},
        {one(R"({"wave": "sine", "length": 30, "repeat": {"count": 64}})"),
         "f.json: /FastSounds/a/layers: the layers and their repeats add up to more than 120 s"},
        {R"({"Clips": {"": {)" + ok + "}}}", "f.json: /Clips/: a sound name must have 1 to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one element, so that both an append and a clear on failure would change the
        // size.
        std::vector<NamedSound> out(1);
        const std::string message = parseSoundDefinitions(c.text, "f.json", out);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(out.size(), 1u);  // nothing appended
    }
}

// ---- the score parser ----

TEST(ScoreTest, ReadsNotesChordsVelocitiesAndLengths) {
    // A bar sign separates steps without taking one, so the pattern has 8 steps and the song,
    // playing it twice, 16. Two steps a beat at tempo 120 make each step 0.25 s, hence 4 s in all;
    // the tail is not part of seconds().
    const std::string text =
        "tempo 120\nsteps 2\nswing 0.1\nloop off\ntail 1\n"
        "voice m marimba 0.5 decay 1.1 bright 0.3\nvoice d shaker 1\n"
        "pattern A\n"
        "m c4 . . e4:0.5+g4 | - . f#4 bb3\n"
        "d x . X . | x . . x\n"
        "end\n"
        "song A A   # twice\n";
    Score s;
    ASSERT_EQ(parseScore(text, "m.score", s), "");
    EXPECT_FLOAT_EQ(s.tempo, 120.0f);
    EXPECT_EQ(s.stepsPerBeat, 2);
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.totalSteps, 16);
    EXPECT_DOUBLE_EQ(s.seconds(), 4.0);
    ASSERT_EQ(s.voices.size(), 2u);
    EXPECT_FLOAT_EQ(s.voices[0].decay, 1.1f);
    // m: c4 (3 steps), e4+g4 (1 step, cut by "-"), f#4, bb3, and again.
    std::vector<ScoreNote> first;
    for (const ScoreNote& n : s.notes) {
        if (n.voice == 0 && n.step < 8) {
            first.push_back(n);
        }
    }
    // The chord gives two notes on the same step, which brings the count to five. Pitches are MIDI
    // numbers with c4 at 60, so f#4 is 66 and bb3 is 58.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_FLOAT_EQ(first[0].midi, 60.0f);
    EXPECT_EQ(first[0].length, 3);
    EXPECT_FLOAT_EQ(first[1].midi, 64.0f);
    EXPECT_FLOAT_EQ(first[1].velocity, 0.5f);
    EXPECT_FLOAT_EQ(first[2].midi, 67.0f);
    EXPECT_EQ(first[2].step, 3);
    EXPECT_FLOAT_EQ(first[3].midi, 66.0f);
    EXPECT_FLOAT_EQ(first[4].midi, 58.0f);
    int accents = 0;
    for (const ScoreNote& n : s.notes) {
        // X is a hit at full velocity and x a softer one. The pattern has one X and is played
        // twice, which gives the 2 expected below.
        accents += n.voice == 1 && n.velocity == 1.0f ? 1 : 0;
    }
    EXPECT_EQ(accents, 2);
}

TEST(ScoreTest, RefusesBadInputNamingFileAndLine) {
    auto dots = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += " .";
        }
        return s;
    };
    const std::string head = "tempo 120\nvoice m marimba 1\nvoice d kick 1\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"tempo 500\n", "m.score:1: tempo: expected a number from 40 to 240"},
        {"tempo fast\n", "m.score:1: tempo: expected a number"},
        {"\n\nsteps 3.5\n", "m.score:3: steps: expected a whole number"},
        {"temp 120\n", "m.score:1: unknown directive \"temp\""},
        {"loop maybe\n", "m.score:1: expected: loop on|off"},
        {"echo 0.3 0.2\n", "m.score:1: echo: wrong number of values"},
        {"voice m organ 1\n", "m.score:1: unknown instrument \"organ\""},
        {"voice m marimba 5\n", "m.score:1: voice: expected a number from 0 to 2"},
        {"voice m marimba 1 sparkle 2\n", "m.score:1: unknown voice option \"sparkle\""},
        {head + "voice m bass 1\n", "m.score:4: voice \"m\" is defined twice"},
        {head + "pattern A\nq c4\nend\nsong A\n", "m.score:5: unknown voice \"q\""},
        {head + "pattern A\nm c4 . . .\nd x . x\nend\nsong A\n",
         "m.score:6: this line has 3 steps, the pattern's first line 4"},
        {head + "pattern A\nm c4 h4\nend\nsong A\n", "m.score:5: \"h4\" is not a note"},
        {head + "pattern A\nm c9\nend\nsong A\n", "m.score:5: \"c9\" is not a note"},
        {head + "pattern A\nm x\nend\nsong A\n", "m.score:5: \"x\": a hit (x) needs a drum voice"},
        {head + "pattern A\nm c4:2\nend\nsong A\n", "m.score:5: \"c4:2\": a velocity is 0 to 1"},
        {head + "pattern A\nm c4+d4+e4+f4+g4+a4+b4\nend\nsong A\n",
         "m.score:5: \"c4+d4+e4+f4+g4+a4+b4\": more than 6 notes at once"},
        {head + "pattern A\nm c4\nend\npattern A\n", "m.score:7: pattern \"A\" is defined twice"},
        {head + "pattern A\nend\n", "m.score:5: pattern \"A\" has no lines"},
        {head + "pattern A\nm c4\n", "m.score:6: pattern \"A\" has no end"},
        {head + "pattern A\nm c4\nend\nsong B\n", "m.score:7: unknown pattern \"B\""},
        {head + "pattern A\nm c4\nend\n", "m.score:7: no song line"},
        {head + "pattern A\nm c4\nend\nsong A\nsong A\n", "m.score:8: a second song line"},
        {"tempo 40\nsteps 1\nvoice m marimba 1\npattern A\nm" + dots(200) + "\nend\nsong A\n",
         "m.score:7: the song lasts longer than 120 s"},
        {std::string(5000, ' ') + "\n", "m.score:1: line longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        Score s;
        // A value that none of the texts sets, so a parser that wrote into the score before
        // failing would be caught.
        s.tempo = 77.0f;
        const std::string message = parseScore(c.text, "m.score", s);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_FLOAT_EQ(s.tempo, 77.0f);  // left as it was
    }
}

// A looping score is exactly its steps long, and a note still ringing at the end sounds
// again at the start, as it would when the loop comes round.
TEST(ScoreTest, LoopIsExactAndRingingNotesCarryOverTheJoint) {
    // Dots with no note before them are silence. Eight steps at four a beat and tempo 120 last
    // 0.125 s each, so the loop is 1 s long, or 22050 samples at the rate used here.
    const std::string text =
        "tempo 120\nsteps 4\nloop on\nvoice m marimba 1 decay 2\n"
        "pattern A\nm . . . . . . . c5\nend\nsong A\n";
    Score s;
    ASSERT_EQ(parseScore(text, "m.score", s), "");
    const int rate = 22050;
    const std::vector<float> out = renderScore(s, rate);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(std::llround(s.seconds() * rate)));
    // The only note starts at step 7 (0.875 s); the first step is not silent.
    EXPECT_GT(rms(out.data(), 2000), 0.05f);
    // dominantHz() assumes kRate, so its answer is scaled by 22050 / 44100. Finding c5, about 523
    // Hz, shows that the sound at the start is the last note ringing on.
    EXPECT_NEAR(dominantHz(out.data(), 4000) * static_cast<float>(rate) / kRate, 523.0f, 30.0f);
}
