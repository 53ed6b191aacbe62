#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/objects/jungleCroc.h"
#include "game/services/AnimationSounds.h"
#include "game/services/FastSounds.h"
#include "services/SoundTestGame.h"

using namespace mr;
using test::SoundTestGame;

namespace {

constexpr std::string_view FAST = SoundLibrary::FAST;

}  // namespace

// The cheetah figure's run clip raises "playRunningSound" on every loop: the paws play at
// most every 2 s and the rush every 1 s of real time, each bound to its source.
TEST(CheetaSounds, TheRunClipPlaysThePawsAndTheRushAtTheirOwnPace) {
    SoundTestGame g;
    engine::SceneObject* figure = g.game.scene().find("CheetahFigure");
    ASSERT_NE(figure, nullptr);
    auto* hook = figure->getComponent<CheetaSounds>();
    ASSERT_NE(hook, nullptr);
    figure->setActive(true);
    auto* animator = figure->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (int frame = 0; frame < 60 * 5; ++frame) {  // five seconds of calls, one per frame
        g.frames(1);
        animator->onAnimationEvent.fire("playRunningSound");
    }
    // Stamps start when the figure is made: the first of each comes after its interval.
    EXPECT_EQ(g.played(SoundLibrary::CLIPS, "cheetahRunning"), 2);
    EXPECT_EQ(g.played(SoundLibrary::CLIPS, "cheetahVelocity"), 4);
    ASSERT_NE(g.sound->record("cheetahRunning"), nullptr);
    EXPECT_TRUE(g.sound->record("cheetahRunning")->isKeepingAudioClip());
}

// The jungle crocodile's snap roars at once and bites 0.25 s of run time later; away from
// a run's frames the bite waits, and in the Underwater area there is no roar.
TEST(CrocodileSound, TheSnapRoarsAndBitesAQuarterSecondLater) {
    SoundTestGame g;
    ASSERT_TRUE(g.startRunByTap());
    engine::SceneObject& croc = g.game.scene().createObject("TestCroc");
    auto& snap = croc.addComponent<jungleCroc>(g.game);
    auto& sound = croc.addComponent<CrocodileSound>(g.game);
    croc.setActive(true);
    const std::string_view roar = fastSoundFileName(FastSounds::CrocodileRoar);
    const std::string_view bite = fastSoundFileName(FastSounds::CrocodileBite2);
    snap.onSnap.fire();
    EXPECT_EQ(g.played(FAST, roar), 1);
    EXPECT_TRUE(sound.waitingForBite());
    g.frames(10);  // 0.17 s
    EXPECT_EQ(g.played(FAST, bite), 0);
    g.frames(8);  // 0.3 s
    EXPECT_EQ(g.played(FAST, bite), 1);
    EXPECT_FALSE(sound.waitingForBite());

    snap.onSnap.fire();
    croc.setActive(false);  // disabled: the pending bite is cancelled
    g.frames(30);
    EXPECT_EQ(g.played(FAST, bite), 1);

    croc.setActive(true);
    g.logic->currentAreaType = eArea::UNDERWATER;
    snap.onSnap.fire();
    EXPECT_EQ(g.played(FAST, roar), 2) << "no roar under water";
}
