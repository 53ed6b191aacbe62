#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/gui/GuiOptions.h"
#include "game/gui/GuiPause.h"
#include "game/gui/MenuTypes.h"
#include "game/objects/MRId.h"
#include "game/progression/ProfileManager.h"
#include "game/services/FastSounds.h"
#include "game/world/Area.h"
#include "services/SoundTestGame.h"
#include "support/AllocationCounter.h"

using namespace mr;
using test::SoundTestGame;

namespace {

constexpr std::string_view FAST = SoundLibrary::FAST;
constexpr std::string_view CLIPS = SoundLibrary::CLIPS;
constexpr std::string_view MUSIC = SoundLibrary::MUSIC;

std::string_view file(FastSounds s) {
    return fastSoundFileName(s);
}

}  // namespace

// The table's file names are the catalogue's fast sounds, value by value.
TEST(FastSounds, TheTableNamesTheCataloguesFilesInOrder) {
    std::vector<std::string> files;
    for (const std::string& name : test::catalogueNames()) {
        if (name.rfind("FastSounds/", 0) == 0) {
            files.push_back(name.substr(11));
        }
    }
    ASSERT_EQ(files.size(), 46u);
    EXPECT_EQ(fastSoundFileName(FastSounds::None), "");
    for (int i = 1; i < FAST_SOUNDS_COUNT; ++i) {
        const auto s = static_cast<FastSounds>(i);
        EXPECT_EQ(fastSoundFileName(s), files[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(fastSoundByName(fastSoundName(s)), s) << fastSoundName(s);
    }
    EXPECT_EQ(fastSoundName(FastSounds::Jump), "Jump");
    EXPECT_EQ(fastSoundFileName(FastSounds::CrocodileBite2), "mandibula mascada 1 PROBAR");
    EXPECT_EQ(fastSoundByName("NoSuchSound"), FastSounds::None);
}

// The same fast sound again within 0.08 s of real time is dropped; another sound, or the
// same one later, plays.
TEST(FastSoundsManager, RepeatsWithinTheCooldownAreDropped) {
    struct Case {
        const char* what;
        FastSounds second;
        int framesBetween;  // 1/60 s each
        int jumps;          // how often Jump played in the end
    };
    const Case cases[] = {
        {"same frame", FastSounds::Jump, 0, 1},
        {"next frame (0.017 s)", FastSounds::Jump, 1, 1},
        {"4 frames (0.067 s)", FastSounds::Jump, 4, 1},
        {"6 frames (0.1 s)", FastSounds::Jump, 6, 2},
        {"another sound between", FastSounds::Roll, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundTestGame g;
        ASSERT_NE(g.fast, nullptr);
        g.fast->playFastSound(FastSounds::Jump);
        g.frames(c.framesBetween);
        g.fast->playFastSound(c.second);
        EXPECT_EQ(g.played(FAST, file(FastSounds::Jump)), c.jumps);
        if (c.second != FastSounds::Jump) {
            EXPECT_EQ(g.played(FAST, file(c.second)), 1) << "a different sound plays at once";
        }
    }
}

// Eight voices: a ninth sound takes the voice of the one that started first; no voice
// outside the pool is touched and nothing is allocated per play.
TEST(FastSoundsManager, ANinthSoundStealsTheOldestOfEightVoices) {
    SoundTestGame g(5.0);
    const FastSounds sounds[] = {
        FastSounds::Jump,       FastSounds::Roll,      FastSounds::SwipeDown,
        FastSounds::PickBanana, FastSounds::BreakRock, FastSounds::BreakWood,
        FastSounds::FrogBounce, FastSounds::SwingVine, FastSounds::SolidHit};
    g.device().stopAll();
    long allocations = 0;
    for (int i = 0; i < 8; ++i) {
        g_allocations = 0;
        g_counting = true;
        g.fast->playFastSound(sounds[i]);
        g_counting = false;
        allocations += g_allocations;
    }
    EXPECT_EQ(allocations, 0);
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(g.voiceOf(g.clip(FAST, file(sounds[i]))));
        EXPECT_GE(voices.back(), SoundVoices::FAST_FIRST);
        EXPECT_LT(voices.back(), SoundVoices::FAST_FIRST + FastSoundsManager::VOICES);
    }
    g.fast->playFastSound(sounds[8]);
    EXPECT_EQ(g.voiceOf(g.clip(FAST, file(sounds[8]))), voices[0]) << "the oldest voice";
    EXPECT_EQ(g.voiceOf(g.clip(FAST, file(sounds[0]))), engine::kNoVoice);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(g.voiceOf(g.clip(FAST, file(sounds[i]))), voices[static_cast<std::size_t>(i)]);
    }
}

TEST(FastSoundsManager, TheNoneSoundIsAWarningAndPlaysNothing) {
    SoundTestGame g;
    g.game.log().clearCaptured();
    g.fast->playFastSound(FastSounds::None);
    const auto& lines = g.game.log().captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "trying to play None sound"), lines.end());
}

// A clip's record is made by its first play; repeats within 0.08 s are dropped.
TEST(SoundManager, ClipRepeatsWithinTheCooldownAreDropped) {
    SoundTestGame g;
    ASSERT_EQ(g.sound->record("buySound"), nullptr);
    g.sound->playSound("buySound");
    ASSERT_NE(g.sound->record("buySound"), nullptr);
    EXPECT_FALSE(g.sound->record("buySound")->isKeepingAudioClip());
    g.frames(4);  // 0.067 s
    g.sound->playSound("buySound");
    EXPECT_EQ(g.played(CLIPS, "buySound"), 1);
    g.frames(1);  // 0.083 s
    g.sound->playSound("buySound");
    EXPECT_EQ(g.played(CLIPS, "buySound"), 2);
    g.sound->playSound("windowSound");
    EXPECT_EQ(g.played(CLIPS, "windowSound"), 1);
}

// A pause stops the loops and holds the bound clips where they are; the resume brings back
// the area's ambience, the feet as soon as the ape runs again, and the held clips from
// where they were. Clips that were not bound play on.
TEST(SoundManager, APauseHoldsBoundClipsAndTheResumeContinuesThem) {
    SoundTestGame g(10.0);
    ASSERT_TRUE(g.startRunByTap());
    g.frames(20);
    const engine::ClipId feet = g.clip(SoundLibrary::LOOPS, "feet");
    const engine::ClipId jungle = g.clip(SoundLibrary::LOOPS, "jungleAmbience");
    ASSERT_TRUE(g.sound->loopEnabled(SoundManager::FEET));
    ASSERT_TRUE(g.device().isPlaying(g.sound->loopVoice(SoundManager::FEET)));
    EXPECT_EQ(g.device().voiceClip(g.sound->loopVoice(SoundManager::FEET)), feet);
    EXPECT_EQ(g.device().voiceClip(g.sound->loopVoice(SoundManager::JUNGLE_BACKGROUND)), jungle);

    g.sound->playSound("cheetahRunning", true);  // bound, as the cheetah's paws
    g.sound->playSound("buySound", false);
    const engine::VoiceId paws = g.voiceOf(g.clip(CLIPS, "cheetahRunning"));
    const engine::VoiceId coins = g.voiceOf(g.clip(CLIPS, "buySound"));
    ASSERT_NE(paws, engine::kNoVoice);
    g.frames(30);  // half a second into the paws
    g.logic->Pause(true);
    for (int loop = 0; loop < SoundManager::LOOP_COUNT; ++loop) {
        const auto l = static_cast<SoundManager::Loop>(loop);
        EXPECT_FALSE(g.sound->loopEnabled(l)) << loop;
        EXPECT_EQ(g.device().voiceState(g.sound->loopVoice(l)), engine::VoiceState::Free) << loop;
    }
    EXPECT_EQ(g.device().voiceState(paws), engine::VoiceState::Paused);
    EXPECT_TRUE(g.sound->record("cheetahRunning")->_paused);
    EXPECT_EQ(g.device().voiceState(coins), engine::VoiceState::Playing) << "not bound";
    g.frames(120);  // two seconds of pause: a held clip does not run on
    EXPECT_EQ(g.device().voiceState(paws), engine::VoiceState::Paused);

    g.logic->Pause(false);
    EXPECT_EQ(g.device().voiceState(paws), engine::VoiceState::Playing);
    EXPECT_FALSE(g.sound->record("cheetahRunning")->_paused);
    EXPECT_TRUE(g.sound->loopEnabled(SoundManager::JUNGLE_BACKGROUND));
    EXPECT_TRUE(g.device().isPlaying(g.sound->loopVoice(SoundManager::JUNGLE_BACKGROUND)));
    g.frames(2);
    EXPECT_TRUE(g.device().isPlaying(g.sound->loopVoice(SoundManager::FEET)));
    // Half a second of paws played before the pause: the rest plays after it.
    const double left = g.device().clipSeconds(g.clip(CLIPS, "cheetahRunning")) - 0.5;
    ASSERT_GT(left, 0.2);
    g.frames(static_cast<int>((left - 0.1) * 60.0));
    EXPECT_EQ(g.device().voiceClip(paws), g.clip(CLIPS, "cheetahRunning")) << "just before its end";
    g.frames(12);
    EXPECT_NE(g.device().voiceClip(paws), g.clip(CLIPS, "cheetahRunning")) << "just after";
}

// A restart stops the bound clips and leaves the others alone.
TEST(SoundManager, ARestartStopsTheBoundClips) {
    SoundTestGame g(10.0);
    g.sound->playSound("cheetahVelocity", true);
    g.sound->playSound("batHit", false);
    const engine::VoiceId rush = g.voiceOf(g.clip(CLIPS, "cheetahVelocity"));
    const engine::VoiceId bats = g.voiceOf(g.clip(CLIPS, "batHit"));
    g.logic->restart(false, true);
    EXPECT_EQ(g.device().voiceClip(rush), engine::kNoClip);
    EXPECT_EQ(g.device().voiceClip(bats), g.clip(CLIPS, "batHit"));
}

// Resuming after a pause from the HUD plays the track the pause interrupted: the area's
// loop on foot, the animal loop during a ride.
TEST(MusicManager, TheResumeAfterAHudPausePlaysTheInterruptedTrack) {
    struct Case {
        const char* what;
        bool ride;
        const char* track;
    };
    const Case cases[] = {{"on foot", false, "music_jungle"},
                          {"on the boar", true, "music_animal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundTestGame g;
        EXPECT_EQ(g.music->currentMusic(), g.clip(MUSIC, "music_menu")) << "the menu at start";
        ASSERT_TRUE(g.startRunByTap());
        EXPECT_EQ(g.music->currentMusic(), g.clip(MUSIC, "music_jungle"));
        if (c.ride) {
            ASSERT_TRUE(g.ape->pickAnimal(MRId::ANIMAL_PIG));
            EXPECT_EQ(g.music->currentMusic(), g.clip(MUSIC, "music_animal"));
        }
        auto* hud = g.game.find<GuiController>()->menuAs<GuiHud>(MenuType::Hud);
        ASSERT_NE(hud, nullptr);
        hud->onClickPause();
        g.frames(2);
        ASSERT_TRUE(g.logic->isPaused());
        EXPECT_EQ(g.music->currentMusic(), g.clip(MUSIC, "music_menu"));
        EXPECT_EQ(g.device().voiceClip(SoundVoices::MUSIC), g.clip(MUSIC, "music_menu"));
        auto* pause = g.game.find<GuiPause>();
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(g.framesUntil([&] { return !pause->isAnimating(); }, 300));
        pause->onClickResume();
        ASSERT_TRUE(g.framesUntil([&] { return !g.logic->isPaused(); }, 600));
        EXPECT_EQ(g.music->currentMusic(), g.clip(MUSIC, c.track));
        EXPECT_EQ(g.device().voiceClip(SoundVoices::MUSIC), g.clip(MUSIC, c.track));
        EXPECT_FLOAT_EQ(g.device().effectiveVolume(SoundVoices::MUSIC),
                        MusicManager::MAX_MUSIC_VOLUME);
    }
}

// The options' switches: stored in the profile and saved, applied at once to what plays
// (a loop that plays goes on, a muted track falls silent), and to what starts later.
TEST(Options, TheSoundAndMusicSwitchesArePersistedAndApplied) {
    SoundTestGame g(30.0);
    ASSERT_TRUE(g.startRunByTap());
    g.frames(10);
    const engine::VoiceId feet = g.sound->loopVoice(SoundManager::FEET);
    ASSERT_TRUE(g.device().isPlaying(feet));
    auto* options = g.game.find<GuiController>()->menuAs<GuiOptions>(MenuType::Options);
    ASSERT_NE(options, nullptr);
    auto* profile = g.game.find<ProfileManager>();

    options->onClickSound();
    options->onClickMusic();
    EXPECT_EQ(profile->getData(ProfileData::soundMuted), 1);
    EXPECT_EQ(profile->getData(ProfileData::musicMuted), 1);
    EXPECT_EQ(g.game.settings().get("soundMuted"), 1) << "saved";
    EXPECT_EQ(g.game.settings().get("musicMuted"), 1) << "saved";
    EXPECT_TRUE(g.sound->isSoundMuted());
    EXPECT_TRUE(g.music->isMusicMuted());
    EXPECT_TRUE(g.device().isPlaying(feet)) << "a loop started before the mute plays on";
    EXPECT_EQ(g.device().effectiveVolume(SoundVoices::MUSIC), 0.0f) << "the track is muted";

    const int jumps = g.played(FAST, file(FastSounds::Jump));
    g.tap();
    g.fast->playFastSound(FastSounds::Jump);
    g.sound->playSound("buySound");
    EXPECT_EQ(g.played(FAST, file(FastSounds::Jump)), jumps) << "no new effect";
    EXPECT_EQ(g.played(CLIPS, "buySound"), 0);
    g.music->playAnimalLoop();
    EXPECT_EQ(g.device().voiceClip(SoundVoices::MUSIC), g.clip(MUSIC, "music_animal"));
    EXPECT_EQ(g.device().effectiveVolume(SoundVoices::MUSIC), 0.0f) << "a new track starts muted";

    options->onClickMusic();
    options->onClickSound();
    EXPECT_EQ(g.game.settings().get("musicMuted"), 0);
    EXPECT_EQ(g.game.settings().get("soundMuted"), 0);
    EXPECT_FLOAT_EQ(g.device().effectiveVolume(SoundVoices::MUSIC), MusicManager::MAX_MUSIC_VOLUME)
        << "unmuting unmutes the current track";
    g.frames(10);
    g.fast->playFastSound(FastSounds::Jump);
    EXPECT_EQ(g.played(FAST, file(FastSounds::Jump)), jumps + 1);
}

// A game that starts with the switches off reads them from the profile.
TEST(Options, AProfileWithTheSwitchesOffStartsSilent) {
    test::TempDir temp;
    const std::filesystem::path dir = temp.path();
    {
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{7, dir, test::contentDir(), false, false},
                  marimboAssembly());
        ASSERT_EQ(game.boot(), "");
        game.frame();
        auto* profile = game.find<ProfileManager>();
        profile->setData(ProfileData::soundMuted, 1);
        profile->setData(ProfileData::musicMuted, 1);
        profile->saveData();
    }
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{7, dir, test::contentDir(), false, false}, marimboAssembly());
    ASSERT_EQ(game.boot(), "");
    game.frame();
    EXPECT_TRUE(game.find<SoundManager>()->isSoundMuted());
    EXPECT_TRUE(game.find<MusicManager>()->isMusicMuted());
    EXPECT_TRUE(platform.audio().isMuted(engine::AudioBus::Music));
}
