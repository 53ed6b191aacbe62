/*
 * Builds small WAVE files and sample buffers in memory and checks how their length is read and how
 * the silent device manages its voices. A voice is free, playing or paused, and the tests move its
 * time by calling advance, so nothing has to wait for a real clock. Play picks the voice and
 * returns its number, by which the later calls pause, stop or inspect it. The last test leaves the
 * clock to the frames of a headless platform.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

// Lowest byte first, as RIFF files require, whatever the machine's own byte order: 1000 is 0x3E8
// and becomes E8 03 00 00.
void le32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}
void le16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// The id must have at least four characters, hence the space in "fmt ". An odd body gets no
// padding here; a caller that needs it appends the byte.
std::string chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    le32(s, static_cast<std::uint32_t>(body.size()));
    return s + body;
}
// The fields must keep this order: format 1 for PCM, channels, rate, bytes a second, bytes a
// frame, bits a sample. Mono at 8000 Hz gives 16000 bytes a second and 2 bytes a frame.
std::string fmtBody(int channels, int rate) {
    std::string s;
    le16(s, 1);
    le16(s, static_cast<std::uint16_t>(channels));
    le32(s, static_cast<std::uint32_t>(rate));
    le32(s, static_cast<std::uint32_t>(rate * channels * 2));
    le16(s, static_cast<std::uint16_t>(channels * 2));
    le16(s, 16);
    return s;
}
std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The size counts the four letters of WAVE and the chunks, but not the eight bytes before
    // them.
    le32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}
// A 16-bit PCM WAVE file of `frames` silent frames.
std::string wav(int frames, int channels, int rate) {
    // Two bytes a sample: 11025 stereo frames make 44100 bytes, which last 0.25 s at 44100 Hz.
    return riff(chunk("fmt ", fmtBody(channels, rate)) +
                chunk("data", std::string(static_cast<std::size_t>(frames * channels * 2), '\0')));
}

std::optional<double> duration(const std::string& bytes) {
    return wavDurationSeconds(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A clip of the given length made from samples (mono, 1000 Hz).
ClipId clipOf(NullAudioDevice& audio, double seconds) {
    // One sample a millisecond, so 0.5 s becomes 500 samples. The cast drops any fraction.
    const std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 0);
    return audio.createClip(samples.data(), samples.size(), 1, 1000);
}

}  // namespace

TEST(WavDuration, ReadsTheLengthFromTheHeaderAndRejectsBrokenFiles) {
    // The 1000 frames take 2000 bytes. After the cut the header still claims all of them, but only
    // 500 frames are there, so the expected length is 0.5 s.
    std::string truncated = wav(1000, 1, 1000);
    truncated.resize(truncated.size() - 1000);  // half of the data is missing
    // The length field says 3 and leaves the padding out. A reader that skipped just three bytes
    // would look for the next chunk one byte too early.
    std::string oddChunk = chunk("LIST", "abc");
    oddChunk.push_back('\0');  // chunks are padded to even sizes
    std::string hugeChunk = "LIST";
    // So close to the 32-bit limit that adding it to an offset in 32 bits would wrap round to a
    // small number; the file must be rejected all the same.
    le32(hugeChunk, 0xFFFFFFF0u);

    struct Case {
        const char* name;
        std::string bytes;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"mono", wav(22050, 1, 22050), 1.0},
        {"stereo", wav(11025, 2, 44100), 0.25},
        {"extra chunk first, odd size",
         riff(oddChunk + chunk("fmt ", fmtBody(1, 8000)) + chunk("data", std::string(8000, '\0'))),
         0.5},
        {"truncated data plays what is there", truncated, 0.5},
        {"no fmt before data", riff(chunk("data", std::string(100, '\0'))), std::nullopt},
        {"no data", riff(chunk("fmt ", fmtBody(1, 8000))), std::nullopt},
        {"chunk larger than the file", riff(hugeChunk + chunk("fmt ", fmtBody(1, 8000))),
         std::nullopt},
        {"short fmt", riff(chunk("fmt ", "abcd") + chunk("data", "xx")), std::nullopt},
        {"not RIFF", "OggS" + std::string(40, '\0'), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = duration(c.bytes);
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.name;
        }
    }
}

TEST(NullAudioDevice, LoadsClipsFromFilesAndSamplesAndRefusesBadOnes) {
    mr::test::TempDir dir;
    mr::test::writeFile(dir.path() / "beep.wav", wav(4000, 1, 8000));
    mr::test::writeFile(dir.path() / "music.ogg", "OggS" + std::string(60, '\0'));
    mr::test::writeFile(dir.path() / "junk.wav", "this is not a sound");
    Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    NullAudioDevice audio(8, &log);

    // 4000 frames at 8000 Hz last the 0.5 s expected below.
    const ClipId beep = audio.loadClip(dir.str() + "/beep.wav");
    const ClipId music = audio.loadClip(dir.str() + "/music.ogg");
    EXPECT_NEAR(audio.clipSeconds(beep), 0.5, 1e-9);
    EXPECT_EQ(audio.clipSeconds(music), 0.0);  // unknown without decoding
    EXPECT_EQ(audio.clipPath(beep), dir.str() + "/beep.wav");
    EXPECT_NE(music, kNoClip);

    EXPECT_EQ(audio.loadClip(dir.str() + "/missing.wav"), kNoClip);
    EXPECT_TRUE(log.contains("missing.wav"));
    EXPECT_EQ(audio.loadClip(dir.str() + "/junk.wav"), kNoClip);
    EXPECT_TRUE(log.contains("junk.wav"));

    // The count passed to createClip is in frames, not values: four stereo frames use all eight
    // values and last 0.5 s at 8 Hz.
    const std::int16_t stereo[8] = {};
    EXPECT_NEAR(audio.clipSeconds(audio.createClip(stereo, 4, 2, 8)), 0.5, 1e-9);
    // Each of these four calls has one bad argument: no samples, no frames, three channels, a rate
    // of zero.
    EXPECT_EQ(audio.createClip(nullptr, 4, 1, 8000), kNoClip);
    EXPECT_EQ(audio.createClip(stereo, 0, 1, 8000), kNoClip);
    EXPECT_EQ(audio.createClip(stereo, 4, 3, 8000), kNoClip);
    EXPECT_EQ(audio.createClip(stereo, 4, 1, 0), kNoClip);
    // Two files and the stereo clip; the refused ones are not counted.
    EXPECT_EQ(audio.clipCount(), 3);
}

TEST(NullAudioDevice, NewSoundsTakeAFreeVoiceThenTheOldestOneShot) {
    NullAudioDevice audio(3);
    const ClipId shot = clipOf(audio, 1.0);
    const ClipId loop = clipOf(audio, 1.0);

    EXPECT_EQ(audio.play(loop, {.loop = true}), 0);
    EXPECT_EQ(audio.play(shot), 1);
    EXPECT_EQ(audio.play(shot), 2);
    // Full: the oldest one-shot (voice 1) is taken, never the loop.
    EXPECT_EQ(audio.play(shot), 1);
    // Voice 1 has just been restarted, so the oldest one-shot is now on voice 2.
    EXPECT_EQ(audio.play(shot), 2);
    EXPECT_EQ(audio.voiceClip(0), loop);
    // Two plays on free voices and two on taken ones. A sound that is cut off still counts as
    // played.
    EXPECT_EQ(audio.timesPlayed(shot), 4);

    // A stopped voice is free again and taken first.
    audio.stop(2);
    EXPECT_EQ(audio.voiceState(2), VoiceState::Free);
    EXPECT_EQ(audio.play(shot), 2);

    // A chosen voice drops what it played.
    EXPECT_EQ(audio.play(loop, {.loop = true, .voice = 1}), 1);
    EXPECT_EQ(audio.play(loop, {.loop = true, .voice = 2}), 2);
    // Every voice loops: nothing to take.
    EXPECT_EQ(audio.play(shot), kNoVoice);
    // Voice 7 lies outside the three there are. This call and the two below get the same answer as
    // a device with nothing to take.
    EXPECT_EQ(audio.play(shot, {.voice = 7}), kNoVoice);
    EXPECT_EQ(audio.play(kNoClip), kNoVoice);
    EXPECT_EQ(audio.play(99), kNoVoice);

    audio.stopAll();
    for (VoiceId v = 0; v < audio.voiceCount(); ++v) {
        EXPECT_EQ(audio.voiceState(v), VoiceState::Free);
    }
}

TEST(NullAudioDevice, OneShotsEndAfterTheirLengthWhileLoopsAndPausedVoicesStay) {
    NullAudioDevice audio;
    const ClipId clip = clipOf(audio, 0.5);
    const VoiceId shot = audio.play(clip);
    const VoiceId paused = audio.play(clip);
    const VoiceId loop = audio.play(clip, {.loop = true});
    // Paused before any time has passed, so the whole 0.5 s is left when it resumes: 0.4 s later
    // it still plays, and at 0.6 s it has ended.
    audio.pause(paused);

    audio.advance(0.3);
    EXPECT_EQ(audio.voiceState(shot), VoiceState::Playing);
    audio.advance(0.3);
    EXPECT_EQ(audio.voiceState(shot), VoiceState::Free);
    EXPECT_EQ(audio.voiceClip(shot), kNoClip);
    EXPECT_EQ(audio.voiceState(paused), VoiceState::Paused);
    EXPECT_EQ(audio.voiceState(loop), VoiceState::Playing);

    // A paused voice continues where it was.
    audio.resume(paused);
    audio.advance(0.4);
    EXPECT_EQ(audio.voiceState(paused), VoiceState::Playing);
    audio.advance(0.2);
    EXPECT_EQ(audio.voiceState(paused), VoiceState::Free);
    EXPECT_EQ(audio.voiceState(loop), VoiceState::Playing);
}

TEST(NullAudioDevice, ResumeAllResumesOnlyWhatPauseAllPaused) {
    NullAudioDevice audio;
    const ClipId clip = clipOf(audio, 1.0);
    const VoiceId own = audio.play(clip, {.loop = true});
    const VoiceId other = audio.play(clip, {.loop = true});
    // Paused by itself before pauseAll, so the device has to remember the two kinds of pause apart
    // for resumeAll to leave this one alone.
    audio.pause(own);

    audio.pauseAll();
    EXPECT_TRUE(audio.allPaused());
    EXPECT_EQ(audio.voiceState(other), VoiceState::Paused);
    // A sound started while everything is paused still gets a voice, but its time stands still
    // until resumeAll.
    const VoiceId startedInBackground = audio.play(clip);
    EXPECT_EQ(audio.voiceState(startedInBackground), VoiceState::Paused);
    audio.advance(5.0);  // nothing plays in the background
    EXPECT_EQ(audio.voiceState(startedInBackground), VoiceState::Paused);

    audio.resumeAll();
    EXPECT_EQ(audio.voiceState(other), VoiceState::Playing);
    EXPECT_EQ(audio.voiceState(startedInBackground), VoiceState::Playing);
    EXPECT_EQ(audio.voiceState(own), VoiceState::Paused);
}

TEST(NullAudioDevice, MutingABusSilencesItsVoicesUntilUnmuted) {
    NullAudioDevice audio;
    const ClipId clip = clipOf(audio, 1.0);
    const VoiceId music = audio.play(clip, {.volume = 0.5f, .loop = true, .bus = AudioBus::Music});
    const VoiceId effect = audio.play(clip, {.volume = 2.0f});  // clamped to 1

    audio.setMuted(AudioBus::Music, true);
    EXPECT_TRUE(audio.isMuted(AudioBus::Music));
    EXPECT_FALSE(audio.isMuted(AudioBus::Effects));
    EXPECT_EQ(audio.effectiveVolume(music), 0.0f);
    EXPECT_EQ(audio.voiceState(music), VoiceState::Playing);  // runs on, silent
    EXPECT_EQ(audio.effectiveVolume(effect), 1.0f);

    // A volume set on a muted bus is kept: it stays unheard now, and unmuting brings up 0.25 and
    // not the 0.5 the voice began with.
    audio.setVolume(music, 0.25f);
    EXPECT_EQ(audio.effectiveVolume(music), 0.0f);
    audio.setMuted(AudioBus::Music, false);
    EXPECT_EQ(audio.effectiveVolume(music), 0.25f);

    // The lower end is clamped too, so a negative volume becomes 0.
    audio.setVolume(effect, -1.0f);
    EXPECT_EQ(audio.effectiveVolume(effect), 0.0f);
}

TEST(NullAudioDevice, TheHeadlessPlatformRunsItsClockWithTheFrames) {
    PlatformSettings settings;
    settings.headless = true;
    settings.headlessFrameSeconds = 0.02;
    HeadlessPlatform platform(settings);
    Input input;
    AudioDevice& audio = platform.audio();
    EXPECT_FALSE(audio.isAudible());
    const std::vector<std::int16_t> samples(50, 0);  // 0.05 s at 1000 Hz
    const VoiceId voice = audio.play(audio.createClip(samples.data(), samples.size(), 1, 1000));

    // Two frames of 0.02 s reach 0.04 s, short of the clip's 0.05 s. The third reaches 0.06 s and
    // frees the voice.
    for (int frame = 0; frame < 2; ++frame) {
        platform.pollEvents(input);
        platform.endFrameAndMeasure();
    }
    EXPECT_EQ(audio.voiceState(voice), VoiceState::Playing);
    platform.pollEvents(input);
    platform.endFrameAndMeasure();
    EXPECT_EQ(audio.voiceState(voice), VoiceState::Free);
}
