// The mission store on a real game: the choice of current missions, wins, resolution, the
// cumulative rotation and progress over runs, skipping and the statuses' persistence.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

GameOptions quietOptions(const std::filesystem::path& dataDir = {}) {
    GameOptions o;
    o.echoLog = false;
    o.logToFile = false;
    o.dataDir = dataDir;
    return o;
}

bool isCumulative(const Mission* m) {
    return m && typeid(*m) == typeid(CumulativeMission);
}

// A game with the run statistics, the profile store and the mission store, loaded as at
// start-up (the profile's load builds the catalogue and reads the statuses).
struct MissionWorld {
    explicit MissionWorld(const std::filesystem::path& dataDir = {})
        : game(platform, quietOptions(dataDir), marimboAssembly()) {
        game.log().setCapture(true);
        auto& o = game.scene().createObject("managers");
        stats = &o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        missions = &o.addComponent<MissionManager>(game);
        wireGameParts(game);
        // No reward track and no HUD on this scene: the test stands in for both.
        missions->links().addCompletedMission = [this](int n) { rewardSteps += n; };
        missions->links().showMissionPopup = [this](Mission& m) { popups.push_back(&m); };
        profile->initProfileData();
        stats->initGameStats();
    }

    const MissionManager::Slots& slots() { return missions->getCurrentMissions(false); }
    std::string slotName(int slot) {
        const Mission* m = slots()[static_cast<std::size_t>(slot)];
        return m ? std::string(missionName(m->getMissionIndex())) : "(empty)";
    }
    Mission& mission(Missions id) { return *missions->findMission(id); }
    CumulativeMission& cumulative(int index) { return *missions->getCumulativeMission(index); }
    // A new run: counters cleared, current missions chosen.
    void startRun() {
        stats->reset();
        missions->getCurrentMissions(true);
    }
    void addMeters(int meters) {
        for (int i = 0; i < meters; ++i) {
            stats->addValue(Stats::DISTANCE, 1);
        }
    }

    engine::HeadlessPlatform platform;
    Game game;
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
    int rewardSteps = 0;
    std::vector<Mission*> popups;
};

TEST(MissionManager, NewProfileStartsWithTheFirstMissionOfTheCatalogueAndRotation) {
    MissionWorld w;
    w.startRun();
    EXPECT_EQ(w.slotName(0), "CumulativeMission1");
    EXPECT_EQ(w.slotName(1), "CollectBananasA");
    EXPECT_EQ(w.slotName(2), "ReachMetersA");
    EXPECT_FALSE(w.missions->isAnyMissionCompleted());
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionPointer), 0);
}

TEST(MissionManager, WinIsSavedAtOnceAndResolutionPicksTheFirstOpenMissionOfAFreeGroup) {
    MissionWorld w;
    w.startRun();
    w.stats->addValue(Stats::GRABBED_BANANAS, 99);
    EXPECT_EQ(w.mission(Missions::CollectBananasA).getStatus(), MissionStatus::NotActive);
    w.stats->addValue(Stats::GRABBED_BANANAS, 1);
    EXPECT_EQ(w.mission(Missions::CollectBananasA).getStatus(), MissionStatus::NotResolved);
    ASSERT_EQ(w.popups.size(), 1u);
    EXPECT_EQ(w.popups[0], &w.mission(Missions::CollectBananasA));
    EXPECT_TRUE(w.missions->isAnyMissionCompleted());
    // Written to the settings store without waiting for the end of the run.
    EXPECT_EQ(w.game.settings().get("CollectBananasA", -1), 1);

    ASSERT_TRUE(w.missions->resolveMission(1));
    EXPECT_EQ(w.mission(Missions::CollectBananasA).getStatus(), MissionStatus::Finnished);
    EXPECT_EQ(w.rewardSteps, 1);
    EXPECT_EQ(w.slotName(1), "AccessCaveA");   // not CollectBananasB: group 3 and 1 are free,
    EXPECT_EQ(w.slotName(2), "ReachMetersA");  // but AccessCaveA comes first in the catalogue
    EXPECT_EQ(w.game.settings().get("CollectBananasA", -1), 2);
    EXPECT_EQ(w.stats->countObjectives(), 1);
}

TEST(MissionManager, WonMissionKeepsItsSlotAndWinningItAgainDoesNothing) {
    MissionWorld w;
    w.startRun();
    w.stats->addValue(Stats::GRABBED_BANANAS, 150);
    w.stats->addValue(Stats::GRABBED_BANANAS, 10);
    w.missions->winMission(Missions::CollectBananasA, true);
    EXPECT_EQ(w.popups.size(), 1u);

    w.missions->resetCurrentMissions();  // the run is over; the missions screen is not reached
    w.startRun();
    EXPECT_EQ(w.slotName(1), "CollectBananasA");
    EXPECT_TRUE(w.mission(Missions::CollectBananasA).isNotResolved());
    w.stats->addValue(Stats::GRABBED_BANANAS, 200);
    EXPECT_EQ(w.popups.size(), 1u);
    EXPECT_FALSE(w.game.log().contains("No mission matched"));
}

TEST(MissionManager, WinningAMissionThatIsNotCurrentIsLoggedAndChangesNothing) {
    MissionWorld w;
    w.startRun();
    w.missions->winMission(Missions::ReachMetersG, true);
    EXPECT_TRUE(w.game.log().contains(
        "MissionManager: No mission matched the given index (ReachMetersG)."));
    EXPECT_EQ(w.mission(Missions::ReachMetersG).getStatus(), MissionStatus::NotActive);
    EXPECT_TRUE(w.popups.empty());
    // Missions that are not current do not listen: reaching 5000 m wins only the current ones.
    w.addMeters(5000);
    EXPECT_EQ(w.mission(Missions::ReachMetersG).getStatus(), MissionStatus::NotActive);
    EXPECT_TRUE(w.mission(Missions::ReachMetersA).isNotResolved());
}

TEST(MissionManager, TwoMissionsOfOneGroupAreNeverCurrentTogether) {
    MissionWorld w;
    w.startRun();
    const int oneRunMissions = w.missions->getMissionsCount() - 31;
    std::vector<Missions> resolved;
    for (int i = 0; i < oneRunMissions; ++i) {
        // Alternate between the two one-run slots; near the end only one of them still holds
        // a one-run mission.
        int slot = 1 + i % 2;
        if (isCumulative(w.slots()[static_cast<std::size_t>(slot)])) {
            slot = 3 - slot;
        }
        const Mission* m = w.slots()[static_cast<std::size_t>(slot)];
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(isCumulative(m));
        ASSERT_FALSE(w.slots()[0] == nullptr);
        const Mission* other = w.slots()[static_cast<std::size_t>(3 - slot)];
        ASSERT_NE(other, nullptr);
        ASSERT_NE(m, other);
        if (m->getGroup() != MissionGroup::NONE) {
            ASSERT_NE(m->getGroup(), other->getGroup())
                << missionName(m->getMissionIndex()) << " with "
                << missionName(other->getMissionIndex());
        }
        // Every mission before this one in the catalogue is finished, current, or waits
        // behind a current mission of its group.
        for (int k = 0; k < w.missions->getMissionsCount(); ++k) {
            const Mission* earlier = w.missions->getMission(k);
            if (earlier == m) {
                break;
            }
            ASSERT_TRUE(earlier->isFinnished() || w.missions->isMissionCurrentlySelected(*earlier))
                << missionName(earlier->getMissionIndex()) << " was skipped";
        }
        resolved.push_back(m->getMissionIndex());
        ASSERT_TRUE(w.missions->resolveMission(slot));
    }
    EXPECT_EQ(static_cast<int>(resolved.size()), 142);
    EXPECT_EQ(w.stats->countObjectives(), 142);
    // With every one-run mission finished, slots 1 and 2 take further cumulative missions.
    for (const Mission* m : w.slots()) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(isCumulative(m)) << missionName(m->getMissionIndex());
    }
    EXPECT_EQ(w.slotName(0), "CumulativeMission1");
    EXPECT_EQ(w.slotName(1), "CumulativeMission2");
    EXPECT_EQ(w.slotName(2), "CumulativeMission3");
}

TEST(MissionManager, CumulativeMissionIsWonAcrossRunsAndItsCounterResetsOnResolution) {
    MissionWorld w;
    w.profile->setData(ProfileData::cumulativeMissionCounter1, 280);
    w.startRun();
    CumulativeMission& c = w.cumulative(0);
    ASSERT_EQ(w.slots()[0], &c);
    w.addMeters(19);
    EXPECT_EQ(c.getStatus(), MissionStatus::NotActive);
    EXPECT_EQ(c.tempValue, 19);
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 280);
    w.addMeters(1);
    EXPECT_EQ(c.getStatus(), MissionStatus::NotResolved);
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 300);
    EXPECT_EQ(c.tempValue, 0);
    // From the win on, every metre is committed at once.
    w.addMeters(5);
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 305);
    EXPECT_EQ(c.tempValue, 0);
    EXPECT_EQ(w.popups.size(), 1u);

    w.missions->commitCurrentCumulativeMissionTempValues();
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 305);
    ASSERT_TRUE(w.missions->resolveMission(0));
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 0);
    EXPECT_EQ(w.rewardSteps, 1);
    // The rotation moves on and the resolved mission is open again for its next turn.
    EXPECT_EQ(w.slotName(0), "CumulativeMission2");
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionPointer), 1);
    EXPECT_EQ(c.getStatus(), MissionStatus::NotActive);
}

TEST(MissionManager, CumulativeProgressIsShownAgainstTheCommittedCounter) {
    MissionWorld w;
    w.profile->setData(ProfileData::cumulativeMissionCounter1, 100);
    w.startRun();
    CumulativeMission& c = w.cumulative(0);
    w.addMeters(50);
    // Before the commit: the screen starts from the committed 100 and adds the run's 50.
    EXPECT_EQ(c.getCurrentValue(), 100);
    EXPECT_EQ(c.getLeftValue(), 200);
    w.missions->commitCurrentCumulativeMissionTempValues();
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1), 150);
    EXPECT_EQ(c.tempValue, 0);
}

TEST(MissionManager, LeavingARunDropsCumulativeProgressUnlessTheMissionWasWonInIt) {
    struct Case {
        int committed;
        int meters;
        int counterAfterLeaving;
    };
    const std::vector<Case> cases = {
        {0, 50, 0},      // not won: the run's 50 m are dropped
        {200, 99, 200},  // one metre short: dropped
        {280, 30, 310},  // won at 300; the rest was committed as it came
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        MissionWorld w;
        w.profile->setData(ProfileData::cumulativeMissionCounter1, c.committed);
        w.startRun();
        w.addMeters(c.meters);
        w.missions->resetCurrentCumulativeMissionTempValues();
        w.missions->resetCurrentMissions();
        EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionCounter1),
                  c.counterAfterLeaving);
        EXPECT_EQ(w.cumulative(0).tempValue, 0);
    }
}

TEST(MissionManager, RotationWrapsFromTheLastCumulativeMissionToTheFirst) {
    MissionWorld w;
    w.profile->setData(ProfileData::cumulativeMissionPointer, 30 + 31);  // taken modulo 31
    w.startRun();
    EXPECT_EQ(w.slotName(0), "CumulativeMission31");
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionPointer), 30);
    w.stats->addValue(Stats::USED_POWER_DASHES, 70);
    ASSERT_TRUE(w.missions->resolveMission(0));
    EXPECT_EQ(w.slotName(0), "CumulativeMission1");
    EXPECT_EQ(w.profile->getData(ProfileData::cumulativeMissionPointer), 0);
}

TEST(MissionManager, SkippedMissionIsResolvedLikeAWonOne) {
    MissionWorld w;
    w.startRun();
    ASSERT_TRUE(w.missions->resolveMission(2));  // ReachMetersA, never won
    EXPECT_TRUE(w.mission(Missions::ReachMetersA).isFinnished());
    EXPECT_EQ(w.rewardSteps, 1);
    EXPECT_EQ(w.slotName(2), "AccessCaveA");
    EXPECT_FALSE(w.missions->resolveMission(5));
}

TEST(MissionManager, OneFreeSkipPerDay) {
    struct Case {
        int lastSkip;
        int now;
        int secondsLeft;
    };
    const std::vector<Case> cases = {
        {0, 400000000, 0},        // never skipped (any clock after 2010 plus a day)
        {5000, 5000, 86400},      // just skipped
        {5000, 5000 + 86399, 1},  // one second to go
        {5000, 5000 + 86400, 0},  // a day later
        {5000, 5000 + 200000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastSkip) + " " + std::to_string(c.now));
        MissionWorld w;
        if (c.lastSkip != 0) {
            w.missions->markFreeSkipUsed(c.lastSkip);
        }
        EXPECT_EQ(w.profile->getData(ProfileData::missionSkipedDateSeconds), c.lastSkip);
        EXPECT_EQ(w.missions->secondsUntilFreeSkip(c.now), c.secondsLeft);
        EXPECT_EQ(w.missions->isFreeSkipAvailable(c.now), c.secondsLeft == 0);
    }
}

TEST(MissionManager, StatusesSurviveARestartAndUnknownStoredValuesAreIgnored) {
    test::TempDir dir;
    {
        MissionWorld w(dir.path());
        w.startRun();
        w.stats->addValue(Stats::GRABBED_BANANAS, 100);  // saved at once by the win
        w.addMeters(500);
        ASSERT_TRUE(w.missions->resolveMission(2));  // ReachMetersA, saved by the resolution
        w.game.settings().set("AccessTreetopA", 7);
        w.game.settings().set("HitExactly5EnemiesRidingTurtle", 2);
        ASSERT_TRUE(w.game.settings().flush());
    }
    MissionWorld w(dir.path());
    EXPECT_EQ(w.mission(Missions::CollectBananasA).getStatus(), MissionStatus::NotResolved);
    EXPECT_EQ(w.mission(Missions::ReachMetersA).getStatus(), MissionStatus::Finnished);
    EXPECT_EQ(w.mission(Missions::AccessTreetopA).getStatus(), MissionStatus::NotActive);
    EXPECT_TRUE(w.game.log().contains("AccessTreetopA"));
    EXPECT_EQ(w.missions->getMissionsCount(), 173);  // loading twice builds nothing twice
    for (int i = 0; i < w.missions->getMissionsCount(); ++i) {
        EXPECT_FALSE(w.missions->getMission(i)->statusChanged);
    }
    w.startRun();
    EXPECT_EQ(w.slotName(1), "CollectBananasA");
    EXPECT_EQ(w.slotName(2), "AccessCaveA");
}

}  // namespace
}  // namespace mr
