#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "assembly/MainSceneGame.h"
#include "game/core/GameStats.h"
#include "game/gui/ControlsHint.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiOptions.h"
#include "game/gui/Tutorial.h"
#include "game/objects/MRObject.h"
#include "game/objects/Obstacle.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "support/GuiTaps.h"

namespace mr {
namespace {

using Hint = Tutorial::Hint;
using Step = Tutorial::Step;
using Swipe = engine::GestureSynth::Swipe;

// A new player's game (the profile as a first start leaves it), with what the tutorial
// tests look at. Every frame checks what must hold through the whole guided run.
struct FirstRun : test::MainSceneGame {
    FirstRun() : test::MainSceneGame(7, false) {
        tutorial = game.find<Tutorial>();
        scenes = game.find<SceneManager>();
        stats = game.find<GameStats>();
        profile = game.find<ProfileManager>();
        if (tutorial) {
            tutorial->playCheckSound = [this] { ++checkSounds; };
        }
    }

    MoveController* mc() const { return ape ? ape->moveController() : nullptr; }
    // One frame of the guided run, with the checks of every frame.
    void frame() {
        game.frame();
        if (tutorial && tutorial->isRunning() && tutorial->step() < Step::Finish) {
            // Every statistic of the run (distance, bananas, jumps, ...) as the lessons
            // began: none of them moves.
            for (int s = 0; s < static_cast<int>(atStart.size()); ++s) {
                const int v = stats->getValue(static_cast<Stats>(s));
                if (lessonFrames == 0) {
                    atStart[static_cast<std::size_t>(s)] = v;
                }
                counted += v != atStart[static_cast<std::size_t>(s)] ? 1 : 0;
            }
            ++lessonFrames;
            // The speed is held until the rock's dash sets the ape going again.
            if (tutorial->step() <= Step::Rock && mc() &&
                std::fabs(mc()->getDesiredVelocity() - Tutorial::RUN_SPEED) > 1e-5f) {
                ++speedChanges;
            }
            if (logic->meters != 0.0f) {
                ++metersCounted;
            }
            for (const MRScene* s : scenes->activeSceneList()) {
                if (s->category != Tutorial::TUTORIAL_CATEGORY && !s->isClone) {
                    ++foreignScenes;
                }
            }
        }
    }
    template <typename F>
    bool until(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    bool untilHint(Hint h, int maxFrames = 900) {
        return until([&] { return tutorial->hintShown(h); }, maxFrames);
    }
    bool grounded() const { return mc() && mc()->isOnGround(); }
    void tapOnGround() {
        until([&] { return grounded(); }, 120);
        platform.gestures().press();
        frame();
        platform.gestures().release();
        frame();
    }
    void drawnSwipe(Swipe direction) {
        platform.gestures().swipe(direction, 300.0f);
        until([&] { return platform.gestures().idle(); }, 30);
    }
    // The left edge of the next platform group one level above the ape's feet.
    float nextStepUp() const {
        float best = std::numeric_limits<float>::max();
        const engine::Vec2 feet = ape->getPosition();
        for (const MRScene* s : scenes->activeSceneList()) {
            const engine::Vec3 at = s->gameObject().position();
            for (const MRPlatforms& g : s->platformGroups) {
                const float rise = at.y + g.posy - feet.y;
                if (!g.isGround() && rise > 0.6f && rise < 1.6f && at.x + g.posx > feet.x) {
                    best = std::min(best, at.x + g.posx);
                }
            }
        }
        return best;
    }
    // The nearest rock ahead of the ape, laid out and whole.
    Obstacle* rockAhead() const {
        Obstacle* best = nullptr;
        for (MRObject* o : game.find<SpawnManager>()->activeList()) {
            auto* obstacle = o->gameObject().getComponent<Obstacle>();
            const float x = o->gameObject().position().x;
            if (obstacle && o->mrId == MRId::ROCK && x > ape->getPosition().x &&
                (!best || x < best->gameObject().position().x)) {
                best = obstacle;
            }
        }
        return best;
    }

    Tutorial* tutorial = nullptr;
    SceneManager* scenes = nullptr;
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    int checkSounds = 0;
    int lessonFrames = 0;
    int speedChanges = 0;
    std::array<int, static_cast<std::size_t>(Stats::NONE) + 1> atStart{};
    long counted = 0;
    int metersCounted = 0;
    int foreignScenes = 0;
};

// The whole guided run as a player plays it: every hint in its turn, each answered with
// its gesture through the touch path, ending in the normal world with the tutorial off.
TEST(Tutorial, ANewPlayerLearnsEveryGestureAndTheWorldTakesOver) {
    FirstRun g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.tutorial, nullptr);
    ASSERT_NE(g.profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
    for (int k = 0; k < Tutorial::SCENE_COUNT; ++k) {
        ASSERT_NE(g.tutorial->tutorialScene(k), nullptr) << "tutorial piece " << k;
    }
    ASSERT_TRUE(g.startRunByTap());
    EXPECT_FALSE(g.scenes->updateEnabled()) << "the tutorial feeds the world, not the generator";
    EXPECT_FALSE(g.stats->updateStats);
    EXPECT_TRUE(g.tutorial->hintLayer()->activeInHierarchy());

    // Jump: three jumps, a tick and the tick sound for each. Nothing else is unlocked yet.
    ASSERT_TRUE(g.untilHint(Hint::HintJump1));
    EXPECT_GT(g.ape->getPosition().x, Tutorial::FIRST_HINT_X);
    // (A key's swipe: a drawn one would also be a tap, a jump.)
    g.tapOnGround();
    g.frames(6);
    g.platform.gestures().keySwipe(Swipe::Down);
    g.frames(3);
    EXPECT_NE(g.mc()->getMoveState(), PlayerStates::FastFall) << "fast fall is still locked";
    ASSERT_EQ(g.tutorial->ticksShown(), 1);
    g.until([&] { return g.grounded(); }, 120);
    g.frames(2);
    g.checkSounds = 1;
    for (int jump = 2; jump <= Tutorial::TICKS; ++jump) {
        g.tapOnGround();
        EXPECT_EQ(g.tutorial->ticksShown(), jump);
        EXPECT_EQ(g.checkSounds, jump);
    }
    // Jump up: onto the first step, then higher.
    ASSERT_TRUE(g.untilHint(Hint::HintJump2));
    EXPECT_FALSE(g.tutorial->hintShown(Hint::HintJump1));
    EXPECT_EQ(g.tutorial->ticksShown(), 0) << "the ticks go with their hint";
    ASSERT_TRUE(g.until(
        [&] {
            const float ahead = g.nextStepUp() - g.ape->getPosition().x;
            return g.grounded() && ahead > 0.7f && ahead < 1.3f;
        },
        900));
    g.tapOnGround();
    ASSERT_TRUE(g.until([&] { return g.grounded() && g.mc()->currentPlatformHeight() > 0; }, 120))
        << "landed on the first step";
    g.tapOnGround();
    // Swipe down: unlocked a moment after its hint, then one fast fall.
    ASSERT_TRUE(g.untilHint(Hint::HintSwipeDown));
    g.frames(30);
    g.tapOnGround();
    g.frames(6);
    g.drawnSwipe(Swipe::Down);
    EXPECT_TRUE(g.until(
                    [&] {
                        return g.mc()->getMoveState() == PlayerStates::FastFall ||
                               !g.tutorial->hintShown(Hint::HintSwipeDown);
                    },
                    5) ||
                g.tutorial->step() == Step::Glide);
    // Glide: hold the finger down through the fall; every 0.4 s of it earns a tick.
    ASSERT_TRUE(g.untilHint(Hint::HintHold));
    int mostTicks = 0;
    g.checkSounds = 0;
    for (int i = 0; i < 6 && g.tutorial->step() == Step::Glide; ++i) {
        g.until([&] { return g.grounded(); }, 120);
        g.platform.gestures().press();
        g.until([&] { return !g.grounded(); }, 30);
        g.until(
            [&] {
                mostTicks = std::max(mostTicks, g.tutorial->ticksShown());
                return g.grounded();
            },
            200);
        g.platform.gestures().release();
        g.frame();
    }
    EXPECT_EQ(mostTicks, Tutorial::TICKS);
    EXPECT_EQ(g.checkSounds, Tutorial::TICKS);
    // Collect: the power bar alone on the HUD, reset, filled by the bananas on the way.
    ASSERT_TRUE(g.untilHint(Hint::HintCollect));
    auto* gui = g.game.find<GuiController>();
    EXPECT_LT(gui->GetTackleProgressForTutorial(), Tutorial::COLLECT_BAR);
    // Power dash: a swipe right once the bar is full.
    ASSERT_TRUE(g.untilHint(Hint::HintSwipeRight));
    EXPECT_GE(gui->GetTackleProgressForTutorial(), Tutorial::COLLECT_BAR);
    ASSERT_TRUE(g.until([&] { return gui->GetTackleProgressForTutorial() >= 1.0f; }, 900));
    g.frames(30);
    g.platform.gestures().keySwipe(Swipe::Right);
    ASSERT_TRUE(g.until([&] { return g.mc()->isOnTackle(); }, 10)) << "the dash is unlocked";
    // The rock: the ape stops before it and waits for the dash that smashes it.
    ASSERT_TRUE(g.untilHint(Hint::HintPowerDash, 1800));
    g.frames(10);
    EXPECT_TRUE(g.mc()->isPlayerStopped());
    const float stoppedAt = g.ape->getPosition().x;
    g.frames(60);
    EXPECT_FLOAT_EQ(g.ape->getPosition().x, stoppedAt) << "the ape waits for the dash";
    Obstacle* rock = g.rockAhead();
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(rock->collider() && rock->collider()->enabled());
    g.platform.gestures().keySwipe(Swipe::Right);
    ASSERT_TRUE(g.untilHint(Hint::HintGoodLuck, 300));
    EXPECT_FALSE(rock->collider()->enabled()) << "the first power dash smashed the rock";
    EXPECT_TRUE(g.scenes->updateEnabled()) << "the normal world follows";
    // Good luck: the run goes on as any other.
    ASSERT_TRUE(g.until([&] { return !g.tutorial->isRunning(); }, 900));
    EXPECT_EQ(g.profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
    EXPECT_FALSE(g.tutorial->hintLayer()->activeInHierarchy());
    EXPECT_TRUE(g.stats->updateStats);
    EXPECT_FALSE(g.mc()->isPlayerStopped());

    // Through the lessons: the run speed held, nothing counted, only tutorial pieces laid.
    EXPECT_GT(g.lessonFrames, 600);
    EXPECT_EQ(g.speedChanges, 0);
    EXPECT_EQ(g.counted, 0);
    EXPECT_EQ(g.metersCounted, 0);
    EXPECT_EQ(g.foreignScenes, 0);
    // Afterwards the distance counts up from 0, through generated pieces.
    const bool alive = g.until([&] { return g.stats->getValue(Stats::DISTANCE) >= 5; }, 600);
    EXPECT_TRUE(alive);
    bool generated = false;
    for (const MRScene* s : g.scenes->activeSceneList()) {
        generated = generated || s->category != Tutorial::TUTORIAL_CATEGORY;
    }
    EXPECT_TRUE(generated);
}

// A glide of 1.1 s earns two ticks; the third needs another 0.4 s of gliding.
TEST(Tutorial, GlideTicksCountWholeStretchesOfOneGlide) {
    FirstRun g;
    ASSERT_TRUE(g.startRunByTap());
    // Straight to the glide lesson's pieces and hint.
    ASSERT_TRUE(g.untilHint(Hint::HintJump1));
    for (int i = 0; i < Tutorial::TICKS; ++i) {
        g.tapOnGround();
    }
    ASSERT_TRUE(g.untilHint(Hint::HintJump2));
    ASSERT_TRUE(g.until(
        [&] {
            const float ahead = g.nextStepUp() - g.ape->getPosition().x;
            return g.grounded() && ahead > 0.7f && ahead < 1.3f;
        },
        900));
    g.tapOnGround();
    g.until([&] { return g.grounded() && g.mc()->currentPlatformHeight() > 0; }, 120);
    g.tapOnGround();
    ASSERT_TRUE(g.untilHint(Hint::HintSwipeDown));
    g.frames(30);
    g.tapOnGround();
    g.frames(6);
    g.drawnSwipe(Swipe::Down);
    ASSERT_TRUE(g.untilHint(Hint::HintHold));
    // Up the steps of the glide piece, for a long glide from the top one.
    for (int level = 1; level <= 2; ++level) {
        ASSERT_TRUE(g.until(
            [&] {
                const float ahead = g.nextStepUp() - g.ape->getPosition().x;
                return g.grounded() && ahead > 0.7f && ahead < 1.3f;
            },
            900));
        g.tapOnGround();
        ASSERT_TRUE(
            g.until([&] { return g.grounded() && g.mc()->currentPlatformHeight() == level; }, 120))
            << "landed on step " << level;
    }
    EXPECT_EQ(g.tutorial->ticksShown(), 0);
    // To the ledge's end, then the finger held down: count the time the ape glides, let
    // go at 1.1 s.
    const float feet = g.ape->getPosition().y;
    float ledgeEnd = 0.0f;
    for (const MRScene* s : g.scenes->activeSceneList()) {
        const engine::Vec3 at = s->gameObject().position();
        for (const MRPlatforms& p : s->platformGroups) {
            const float left = at.x + p.posx;
            if (std::fabs(at.y + p.posy - feet) < 0.1f && left <= g.ape->getPosition().x &&
                left + p.realSize > g.ape->getPosition().x) {
                ledgeEnd = left + p.realSize;
            }
        }
    }
    ASSERT_GT(ledgeEnd, 0.0f);
    ASSERT_TRUE(g.until([&] { return g.ape->getPosition().x > ledgeEnd - 0.8f; }, 120));
    g.platform.gestures().press();
    float glided = 0.0f;
    g.until(
        [&] {
            if (g.mc()->isGliding()) {
                glided += g.game.globals().customDt;
            }
            return glided >= 1.1f - 1e-4f || (glided > 0.0f && !g.mc()->isGliding());
        },
        300);
    ASSERT_GE(glided, 1.1f - 1e-4f) << "the glide lasted";
    g.platform.gestures().release();
    g.frames(2);
    EXPECT_EQ(g.tutorial->ticksShown(), 2);
    g.until([&] { return g.grounded(); }, 200);
    g.frames(30);
    EXPECT_EQ(g.tutorial->ticksShown(), 2) << "a glide that ended keeps its ticks";
    EXPECT_EQ(g.tutorial->step(), Step::Glide);
}

// With the tutorial switched off the run starts in the generated world at once and
// counts from its first metre; the tutorial shows nothing.
TEST(Tutorial, ARunWithTheTutorialOffGeneratesTheWorldAtOnce) {
    test::MainSceneGame g;  // a player who has done the tutorial
    ASSERT_EQ(g.problem, "");
    auto* profile = g.game.find<ProfileManager>();
    ASSERT_EQ(profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
    ASSERT_TRUE(g.startRunByTap());
    auto* scenes = g.game.find<SceneManager>();
    auto* tutorial = g.game.find<Tutorial>();
    EXPECT_TRUE(scenes->updateEnabled());
    EXPECT_TRUE(g.logic->sceneGenerationEnabled);
    EXPECT_FALSE(tutorial->isRunning());
    EXPECT_FALSE(tutorial->hintLayer()->activeInHierarchy());
    // The distance counts from the first metres; the pieces laid after the start's rest
    // piece are generated ones, none of the tutorial's.
    ASSERT_TRUE(g.framesUntil(
        [&] { return g.game.find<GameStats>()->getValue(Stats::DISTANCE) >= 3; }, 300));
    ASSERT_TRUE(g.framesUntil([&] {
        for (const MRScene* s : scenes->activeSceneList()) {
            if (!s->isClone) {
                return true;
            }
        }
        return false;
    }));
    for (const MRScene* s : scenes->activeSceneList()) {
        EXPECT_NE(s->category, Tutorial::TUTORIAL_CATEGORY) << s->templateKey;
    }
}

// Quitting the guided run from the pause screen leaves the tutorial on: the next run is
// guided again from its first lesson; the options' toggle switches it on after it was done.
TEST(Tutorial, QuittingFromPauseKeepsItOnAndTheOptionsTurnItOnAgain) {
    FirstRun g;
    ASSERT_TRUE(g.startRunByTap());
    ASSERT_TRUE(g.untilHint(Hint::HintJump1));
    g.tapOnGround();
    ASSERT_EQ(g.tutorial->ticksShown(), 1);
    const int before = g.profile->getData(ProfileData::tutorialEnabled);
    ASSERT_TRUE(test::tapButton(g.game, g.platform, "pauseButton"));
    ASSERT_TRUE(g.logic->isPaused());
    g.frames(2);
    EXPECT_FALSE(g.tutorial->hintLayer()->activeInHierarchy()) << "no hint over the pause screen";
    GuiMenuBase* pause = g.game.find<GuiController>()->menu(MenuType::Pause);
    ASSERT_TRUE(g.framesUntil(
        [&] { return test::findActiveButton(g.game, "mainMenuButton") && !pause->isAnimating(); }));
    ASSERT_TRUE(test::tapButton(g.game, g.platform, "mainMenuButton"));
    ASSERT_TRUE(g.framesUntil([&] { return g.logic->isOnMainMenu(); }));
    EXPECT_EQ(g.profile->getData(ProfileData::tutorialEnabled), before);
    EXPECT_FALSE(g.tutorial->isRunning());
    EXPECT_EQ(g.tutorial->ticksShown(), 0);
    EXPECT_TRUE(g.stats->updateStats) << "the statistics are on again";
    // The next run starts the first lesson again.
    ASSERT_TRUE(g.startRunByTap());
    EXPECT_EQ(g.tutorial->step(), Step::Jump1);
    EXPECT_FALSE(g.scenes->updateEnabled());

    // Done with it, then switched on in the options: the next run is guided.
    g.profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
    auto* options =
        dynamic_cast<GuiOptions*>(g.game.find<GuiController>()->menu(MenuType::Options));
    ASSERT_NE(options, nullptr);
    options->onClickTutorial();
    EXPECT_NE(g.profile->getData(ProfileData::tutorialEnabled), ProfileManager::TURNED_OFF);
    g.logic->restart(true, true);
    ASSERT_TRUE(g.framesUntil([&] { return g.logic->isGameRunning(); }));
    EXPECT_TRUE(g.tutorial->isRunning());
    EXPECT_FALSE(g.scenes->updateEnabled());
}

// The hints say what to press on the device the player used last: the bound keys by name
// in the shown language after a key, the gamepad's buttons after a button, the gesture
// after a finger or the mouse; the controls line on the ground strip names the same keys.
TEST(Tutorial, TheHintsNameTheKeysTheButtonsOrTheGestureOfTheDeviceInUse) {
    FirstRun g;
    ASSERT_TRUE(g.startRunByTap());
    ASSERT_TRUE(g.untilHint(Hint::HintJump1));
    engine::SceneObject* strip = g.game.scene().find("controlsHint");
    ASSERT_NE(strip, nullptr);
    const auto* controls = strip->getComponent<ControlsHint>();
    ASSERT_NE(controls, nullptr);
    auto use = [&](const char* device) {
        const std::string_view d = device;
        if (d == "key") {
            g.platform.queueKeyCode('q', true);  // bound to nothing: no gesture, but a key
            g.frame();
            g.platform.queueKeyCode('q', false);
        } else if (d == "pad") {
            g.platform.attachVirtualGamepad();
            g.platform.setVirtualGamepadButton(3, true);  // Y: no gesture, but a button
            g.frame();
            g.platform.setVirtualGamepadButton(3, false);
        } else {
            g.platform.queueTouch({5, engine::TouchPhase::Began, {900.0f, 300.0f}});
            g.frame();
            g.platform.queueTouch({5, engine::TouchPhase::Ended, {900.0f, 300.0f}});
        }
        g.frame();
    };
    auto rebindJump = [&](int code) {
        engine::KeyBindings keys = g.platform.keyBindings();
        keys.rebind(engine::KeyAction::Jump, code);
        g.platform.setKeyBindings(keys);
    };
    struct Case {
        const char* language;
        const char* device;
        int jumpKey;
        Hint hint;
        const char* text;
        const char* controlsLine;  // nullptr: not checked
    };
    // A finger's touch is a jump too, and the third would end the lesson: two of them.
    const Case cases[] = {
        {"ENGLISH", "touch", ' ', Hint::HintJump1, "Tap to jump", nullptr},
        {"ENGLISH", "key", ' ', Hint::HintJump1, "Press Space to jump",
         "Jump: Space   Fast fall: Down   Power dash: Right"},
        {"ENGLISH", "key", ' ', Hint::HintSwipeDown, "Press Down to drop fast", nullptr},
        {"ENGLISH", "key", ' ', Hint::HintHold, "Hold Space to glide", nullptr},
        {"ENGLISH", "key", ' ', Hint::HintSwipeRight, "Press Right to power dash", nullptr},
        {"ENGLISH", "key", ' ', Hint::HintPowerDash, "Press Right to smash the rock!", nullptr},
        {"ENGLISH", "key", ' ', Hint::HintCollect, "Collect bananas to fill the power bar",
         nullptr},
        {"ENGLISH", "key", 'w', Hint::HintJump2, "Press W to jump up onto the higher ground",
         "Jump: W   Fast fall: Down   Power dash: Right"},
        {"SPANISH", "key", 'w', Hint::HintJump1, "Pulsa W para saltar",
         "Saltar: W   Caída rápida: Abajo   Embestida: Derecha"},
        {"SPANISH", "key", ' ', Hint::HintJump1, "Pulsa Espacio para saltar",
         "Saltar: Espacio   Caída rápida: Abajo   Embestida: Derecha"},
        {"SPANISH", "key", engine::KeyBindings::KEY_ESCAPE, Hint::HintHold,
         "Mantén Esc pulsado para planear", nullptr},
        {"SPANISH", "pad", ' ', Hint::HintJump1, "Pulsa (A) para saltar",
         "Saltar: (A)   Caída rápida: cruceta abajo   Embestida: (X)   Atrás: (B)"},
        {"SPANISH", "pad", ' ', Hint::HintSwipeDown, "Pulsa la cruceta abajo para caer rápido",
         nullptr},
        {"SPANISH", "touch", ' ', Hint::HintSwipeRight, "Desliza hacia la derecha para embestir",
         nullptr},
        {"ENGLISH", "key", ' ', Hint::HintGoodLuck, "Good luck!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.device + ": " + c.text);
        g.game.localization().setLanguage(c.language);
        rebindJump(c.jumpKey);
        use(c.device);
        ASSERT_TRUE(g.tutorial->isRunning());
        EXPECT_TRUE(g.tutorial->hintShown(Hint::HintJump1)) << "the hint stays on screen";
        EXPECT_EQ(g.tutorial->hintText(c.hint), c.text);
        if (c.controlsLine) {
            EXPECT_TRUE(controls->shown());
            EXPECT_EQ(controls->text(), c.controlsLine);
        }
    }
}

}  // namespace
}  // namespace mr
