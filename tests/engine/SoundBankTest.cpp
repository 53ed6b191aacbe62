/*
 * Renders a sound folder, made of a catalogue, effect definitions and scores, and judges the
 * result as sample data. The project's own content goes through renderBank() once into a static
 * bank, whose samples the content tests measure with fingerprint(), distance() and joint(). The
 * loading tests run SoundBank::load() into a NullAudioDevice and ask the bank for clips by name.
 * Error handling is tried on small folders that makeBankDir() writes into a temporary directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Score.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthSpectrum.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

struct Rendered {
    std::vector<float> samples;
    int rate = 0;
};
using Bank = std::map<std::string, Rendered>;

// Collects what renderAll() delivers through its callback, copying the samples so they outlive the
// call. The bank is returned even when `error` is set, so a caller that needs it complete has to
// check.
Bank renderBank(const std::filesystem::path& dir, std::string& error) {
    Bank bank;
    SoundBank::renderAll(
        dir,
        [&](const std::string& name, const std::vector<float>& s, int rate) {
            bank[name] = Rendered{s, rate};
        },
        error);
    return bank;
}

// The content's bank, rendered once for the tests that only read it.
const Bank& contentBank() {
    static const Bank bank = [] {
        std::string error;
        Bank b = renderBank(mr::test::contentDir() / "sounds", error);
        // Not fatal, so the bank is returned whatever this finds. The lambda runs only once, and a
        // failure counts against whichever test asks for the bank first.
        EXPECT_EQ(error, "");
        return b;
    }();
    return bank;
}

// Every name of the catalogue with its folder.
std::vector<std::string> catalogueNames() {
    const nlohmann::json c = nlohmann::json::parse(
        mr::test::readFile(mr::test::contentDir() / "sounds" / "catalogue.json"));
    std::vector<std::string> names;
    // "fast" is a plain list of names; the other three sections are objects whose keys are the
    // names, hence the iterators below.
    for (const auto& n : c.at("fast")) {
        names.push_back("FastSounds/" + n.get<std::string>());
    }
    for (const auto& [section, folder] :
         {std::pair{"clips", "Clips/"}, {"loops", "Loops/"}, {"music", "Music/"}}) {
        for (auto it = c.at(section).begin(); it != c.at(section).end(); ++it) {
            names.push_back(folder + it.key());
        }
    }
    return names;
}

// Root mean square. The squares are summed in double so that long sounds do not lose small terms,
// and n = 0 gives 0.
float rms(const float* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return n == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

// What a sound is like, for telling sounds apart: its average spectrum in 24 bands spaced
// by thirds of an octave from 60 Hz, and its loudness over time in 20 ms steps up to 1.2 s,
// each normalised. Two sounds are alike when both are.
struct Print {
    std::vector<float> spectrum;
    std::vector<float> envelope;
};
// Yields 24 bands and 60 time steps whatever the sound's length, which lets distance() compare any
// two prints entry by entry. Both halves are taken relative to their own maximum, so playing a
// sound louder hardly changes its print.
Print fingerprint(const Rendered& r) {
    Print p;
    const auto spec = synth::spectrogram(r.samples, r.rate, 1024, 512);
    p.spectrum.assign(24, 0.0f);
    for (std::size_t f = 0; f < spec.frames; ++f) {
        // Bin 0 is skipped: it stands for 0 Hz, whose logarithm is minus infinity and gives no
        // band number.
        for (std::size_t b = 1; b < spec.bins; ++b) {
            const float hz = static_cast<float>(b) * spec.hzPerBin;
            // Three bands to the octave, counted from 60 Hz: 120 Hz gives 3 * log2(2) = 3, so band
            // 3. Band 23 ends at 60 * 2^8 = 15360 Hz; bins outside that range are dropped.
            const int band = static_cast<int>(std::floor(3.0f * std::log2(hz / 60.0f)));
            if (band >= 0 && band < 24) {
                // The spectrogram is in dB, so levels go back to power before they are added. The
                // sum grows with the number of frames, which subtracting the loudest band later
                // cancels.
                p.spectrum[static_cast<std::size_t>(band)] +=
                    std::pow(10.0f, spec.at(f, b) / 10.0f);
            }
        }
    }
    for (float& v : p.spectrum) {
        v = 10.0f * std::log10(v + 1e-9f);
    }
    const float top = *std::max_element(p.spectrum.begin(), p.spectrum.end());
    for (float& v : p.spectrum) {
        v = std::max(v - top, -60.0f) / 60.0f;  // 0 at the loudest band, -1 at 60 dB below
    }
    // 20 ms of samples, 882 at 44100 Hz. A sound shorter than 1.2 s gets zeros for the steps it
    // does not reach, and its last step is measured over what is left.
    const std::size_t step = static_cast<std::size_t>(r.rate) / 50;
    for (std::size_t i = 0; i < 60; ++i) {
        const std::size_t at = i * step;
        p.envelope.push_back(at < r.samples.size()
                                 ? rms(r.samples.data() + at, std::min(step, r.samples.size() - at))
                                 : 0.0f);
    }
    const float loudest = *std::max_element(p.envelope.begin(), p.envelope.end());
    for (float& v : p.envelope) {
        v = loudest > 0.0f ? v / loudest : 0.0f;
    }
    return p;
}
// Adds the mean difference of the bands to that of the time steps, so spectrum and envelope weigh
// the same although one has 24 entries and the other 60.
float distance(const Print& a, const Print& b) {
    float s = 0.0f;
    for (std::size_t i = 0; i < a.spectrum.size(); ++i) {
        s += std::fabs(a.spectrum[i] - b.spectrum[i]);
    }
    float e = 0.0f;
    for (std::size_t i = 0; i < a.envelope.size(); ++i) {
        e += std::fabs(a.envelope[i] - b.envelope[i]);
    }
    return s / static_cast<float>(a.spectrum.size()) + e / static_cast<float>(a.envelope.size());
}
// For equal envelopes this is an average of 3.6 dB per band, since 1.0 in the spectrum stands for
// 60 dB.
constexpr float kAlike = 0.06f;

// The step across a loop's joint, as a share of the largest step beside it (64 samples on
// either side); a click is a step well beyond its neighbours. Also how much the loudness
// changes across the joint (10 ms before against 10 ms after) and the largest such change
// anywhere inside the loop: a seamless joint is no more abrupt than the loop's own beats.
struct Joint {
    float step;
    float levelRatio;
    float insideRatio;
};
// How many times louder the louder side is, so at least 1 in either direction. The added 1e-3
// tames silence: 0.2 against 0.1 gives 0.201 / 0.101, about 1.99, and 0 against 0 gives 1.
float levelChange(const float* before, const float* after, std::size_t n) {
    const float a = rms(before, n);
    const float b = rms(after, n);
    return (std::max(a, b) + 1e-3f) / (std::min(a, b) + 1e-3f);
}
// Treats the first sample as the one that follows the last. The loop must hold at least 64 samples
// and at least 10 ms, because both ends are read that far without a check.
Joint joint(const std::vector<float>& x, int rate) {
    float beside = 1e-6f;
    for (std::size_t i = 1; i < 64; ++i) {
        beside = std::max(
            {beside, std::fabs(x[i] - x[i - 1]), std::fabs(x[x.size() - i] - x[x.size() - i - 1])});
    }
    const std::size_t n = static_cast<std::size_t>(rate) / 100;
    float inside = 1.0f;
    // The pair of 10 ms windows moves by half a window, so a beat that straddles one position is
    // split more sharply at another.
    for (std::size_t at = n; at + n <= x.size(); at += n / 2) {
        inside = std::max(inside, levelChange(x.data() + at - n, x.data() + at, n));
    }
    return {std::fabs(x.front() - x.back()) / beside,
            levelChange(x.data() + x.size() - n, x.data(), n), inside};
}

void makeBankDir(const std::filesystem::path& dir, const std::string& catalogue,
                 const std::map<std::string, std::string>& files) {
    std::filesystem::create_directories(dir / "effects");
    std::filesystem::create_directories(dir / "music");
    mr::test::writeFile(dir / "catalogue.json", catalogue);
    for (const auto& [name, text] : files) {
        mr::test::writeFile(dir / name, text);
    }
}

// Lists the three sounds that kBeep, kBoom and kTune define. A test provokes an error by leaving
// out, breaking or adding a file beside them.
const char* kSmallCatalogue =
    R"({"fast": ["beep"], "clips": {"boom": ""}, "loops": {}, "music": {"tune": ""}})";
const char* kBeep =
    R"({"FastSounds": {"beep": {"seconds": 0.1, "layers": [{"wave": "square", "freq": 660}]}}})";
const char* kBoom =
    R"({"Clips": {"boom": {"seconds": 0.3, "layers": [{"wave": "noise", "lowpass": 300}]}}})";
const char* kTune = "tempo 120\nvoice m marimba 1\npattern A\nm c5 e5 g5 c6\nend\nsong A\n";

}  // namespace

TEST(SoundBankTest, EveryCatalogueNameRendersToAnAudibleSound) {
    const Bank& bank = contentBank();
    const std::vector<std::string> names = catalogueNames();
    // Pinned at 98 by section, because an entry dropped from the catalogue would shrink both lists
    // and go unnoticed by the comparison below.
    EXPECT_EQ(names.size(), 46u + 38u + 5u + 9u);
    EXPECT_EQ(bank.size(), names.size());  // and nothing the catalogue does not name
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto it = bank.find(name);
        ASSERT_NE(it, bank.end());
        const std::vector<float>& s = it->second.samples;
        ASSERT_GT(s.size(), 0u);
        float peak = 0.0f;
        for (float v : s) {
            // Needed before the peak: std::max keeps its old value when compared with a NaN, which
            // would then go unseen.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(rms(s.data(), s.size()), 0.02f);
    }
}

TEST(SoundBankTest, LoadHandsEverySoundToTheDeviceByItsName) {
    NullAudioDevice device;
    SoundBank bank;
    std::string error;
    std::vector<float> progress;
    ASSERT_TRUE(bank.load(mr::test::contentDir() / "sounds", device, error, [&](float p) {
        progress.push_back(p);
    })) << error;
    EXPECT_EQ(error, "");
    const std::vector<std::string> names = catalogueNames();
    EXPECT_EQ(bank.names().size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const ClipId clip = bank.find(name);
        ASSERT_NE(clip, kNoClip);
        const Rendered& r = contentBank().at(name);
        // The length is checked against a separate render of the same name, so clips handed over
        // under swapped names show up where their lengths differ.
        EXPECT_NEAR(device.clipSeconds(clip), static_cast<double>(r.samples.size()) / r.rate, 1e-6);
    }
    EXPECT_EQ(bank.find("FastSounds/no such sound"), kNoClip);
    EXPECT_EQ(bank.find("Balloon_01"), kNoClip);  // a name needs its folder
    EXPECT_TRUE(bank.contains("FastSounds/Balloon_01"));
    ASSERT_GT(progress.size(), names.size() / 2);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

// No two of the pool's effects sound alike: each differs from every other in its spectrum
// or in its course over time. The measure itself is checked on a sound and its re-seeded
// twin (alike) before it judges the catalogue.
TEST(SoundBankTest, FastSoundsAreDistinctFromEachOther) {
    synth::Sound s;
    s.seconds = 0.4f;
    synth::Layer l;
    l.wave = synth::Wave::Noise;
    l.lowpass = {2000.0f, 2000.0f};
    l.env = {0.005f, 0.3f, 0.0f, 0.05f};
    s.layers = {l};
    // Only the noise differs between the two, so their distance shows how much chance alone
    // contributes to the measure.
    synth::Sound twin = s;
    twin.seed = 77;
    const Print a = fingerprint({synth::render(s, 44100), 44100});
    const Print b = fingerprint({synth::render(twin, 44100), 44100});
    ASSERT_LT(distance(a, b), kAlike);
    std::printf("a sound and its re-seeded twin: %.3f apart\n", distance(a, b));

    std::vector<std::pair<std::string, Print>> prints;
    for (const auto& [name, r] : contentBank()) {
        if (name.rfind("FastSounds/", 0) == 0) {
            prints.emplace_back(name, fingerprint(r));
        }
    }
    ASSERT_EQ(prints.size(), 46u);
    float closest = 1e9f;
    std::string pair;
    for (std::size_t i = 0; i < prints.size(); ++i) {
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            const float d = distance(prints[i].second, prints[j].second);
            EXPECT_GT(d, kAlike) << prints[i].first << " and " << prints[j].first;
            if (d < closest) {
                closest = d;
                pair = prints[i].first + " / " + prints[j].first;
            }
        }
    }
    std::printf("closest pair of fast sounds: %s (%.3f, alike below %.3f)\n", pair.c_str(), closest,
                kAlike);
}

// Each track has its own character: no two share their spectrum and their beat.
TEST(SoundBankTest, MusicTracksAreDistinctFromEachOther) {
    std::vector<std::pair<std::string, Print>> prints;
    for (const auto& [name, r] : contentBank()) {
        if (name.rfind("Music/", 0) == 0) {
            prints.emplace_back(name, fingerprint(r));
        }
    }
    ASSERT_EQ(prints.size(), 9u);
    for (std::size_t i = 0; i < prints.size(); ++i) {
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            EXPECT_GT(distance(prints[i].second, prints[j].second), kAlike)
                << prints[i].first << " and " << prints[j].first;
        }
    }
}

TEST(SoundBankTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    int checked = 0;
    for (const auto& [name, r] : contentBank()) {
        // Music is checked only when its name begins with music_, which holds for seven of the
        // nine tracks. The count at the end catches a filter that no longer matches.
        const bool loop = name.rfind("Loops/", 0) == 0 || (name.rfind("Music/music_", 0) == 0);
        if (!loop) {
            continue;
        }
        SCOPED_TRACE(name);
        const Joint j = joint(r.samples, r.rate);
        EXPECT_LT(j.step, 1.5f);
        // The joint may be 20 % more abrupt than the strongest change inside the loop, but 1.5 is
        // allowed in any case: an inside ratio of 2 permits 2.4, while 1.1 would give 1.32 and so
        // permits 1.5.
        EXPECT_LT(j.levelRatio, std::max(1.5f, 1.2f * j.insideRatio));
        ++checked;
    }
    EXPECT_EQ(checked, 5 + 7);
}

TEST(SoundBankTest, RenderingIsDeterministic) {
    std::string error;
    const Bank again = renderBank(mr::test::contentDir() / "sounds", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(again.size(), contentBank().size());
    for (const auto& [name, r] : contentBank()) {
        EXPECT_TRUE(again.at(name).samples == r.samples) << name;
    }
}

TEST(SoundBankTest, AProblemNamesItsFileAndTheRestStaysUsable) {
    struct Case {
        std::map<std::string, std::string> files;
        std::string message;  // expected in the error
        std::vector<std::string> usable;
    };
    const std::string badBoom =
        R"({"Clips": {"boom": {"seconds": 0.3, "layers": [{"wave": "noize"}]}}})";
    // In order: an unknown wave, a catalogue name without a definition, a score the catalogue does
    // not list, a sound defined in two files, a wrong note, and a file of 2 MiB of blanks. For the
    // last, the message only has to name the file.
    const Case cases[] = {
        {{{"effects/a.json", kBeep}, {"effects/b.json", badBoom}, {"music/tune.score", kTune}},
         "effects/b.json: /Clips/boom/layers/0/wave: must be one of",
         {"FastSounds/beep", "Music/tune"}},
        {{{"effects/a.json", kBeep}, {"effects/b.json", kBoom}},
         "catalogue.json: /music/tune: no definition for \"Music/tune\"",
         {"FastSounds/beep", "Clips/boom"}},
        {{{"effects/a.json", kBeep},
          {"effects/b.json", kBoom},
          {"music/tune.score", kTune},
          {"music/other.score", kTune}},
         "music/other.score: \"Music/other\" is not in",
         {"Music/tune"}},
        {{{"effects/a.json", kBeep},
          {"effects/b.json", std::string(kBoom)},
          {"effects/c.json", kBeep},
          {"music/tune.score", kTune}},
         "effects/c.json: /FastSounds/beep: defined again (first in",
         {"Clips/boom"}},
        {{{"effects/a.json", kBeep},
          {"effects/b.json", kBoom},
          {"music/tune.score", "tempo 120\nvoice m marimba 1\npattern A\nm c5 zz\nend\nsong A\n"}},
         "music/tune.score:4: \"zz\" is not a note",
         {"FastSounds/beep", "Clips/boom"}},
        {{{"effects/a.json", kBeep},
          {"effects/b.json", kBoom},
          {"music/tune.score", kTune},
          {"effects/big.json", std::string(2u << 20, ' ')}},
         "big.json",
         {"FastSounds/beep", "Music/tune"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        mr::test::TempDir dir;
        makeBankDir(dir.path(), kSmallCatalogue, c.files);
        NullAudioDevice device;
        SoundBank bank;
        std::string error;
        // load() returns false and still keeps the sounds it could build, so the result and the
        // surviving names are checked separately.
        EXPECT_FALSE(bank.load(dir.path(), device, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        for (const std::string& name : c.usable) {
            EXPECT_NE(bank.find(name), kNoClip) << name;
        }
    }
}

TEST(SoundBankTest, RefusesADefinitionFileThatIsNotARegularFile) {
    mr::test::TempDir dir;
    makeBankDir(
        dir.path(), kSmallCatalogue,
        {{"effects/a.json", kBeep}, {"effects/b.json", kBoom}, {"music/tune.score", kTune}});
    const std::filesystem::path fifo = dir.path() / "effects" / "c.json";
    // The owner may read it, so permissions are no reason to refuse it. Nothing opens it for
    // writing, and a plain blocking open for reading would wait for a writer forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    NullAudioDevice device;
    SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.load(dir.path(), device, error));  // and does not hang on the FIFO
    EXPECT_NE(error.find("c.json"), std::string::npos) << error;
    EXPECT_NE(bank.find("Music/tune"), kNoClip);
}

TEST(SoundBankTest, ASmallBankLoadsWhole) {
    mr::test::TempDir dir;
    makeBankDir(
        dir.path(), kSmallCatalogue,
        {{"effects/a.json", kBeep}, {"effects/b.json", kBoom}, {"music/tune.score", kTune}});
    NullAudioDevice device;
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.load(dir.path(), device, error)) << error;
    // The names come back in alphabetical order, not in file order: the beep is defined in a.json,
    // ahead of the boom.
    EXPECT_EQ(bank.names(),
              (std::vector<std::string>{"Clips/boom", "FastSounds/beep", "Music/tune"}));
    EXPECT_NEAR(device.clipSeconds(bank.find("FastSounds/beep")), 0.1, 1e-3);
    // One bar at 120 beats a minute, four steps a beat: 0.5 s, looping.
    EXPECT_NEAR(device.clipSeconds(bank.find("Music/tune")), 0.5, 1e-3);
}
