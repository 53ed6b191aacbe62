/*
 * Drives GameLogic through whole runs on a headless platform, where game time moves when a test
 * calls frame(), and checks the states, events, distances and stored settings that result.
 * RunHarness builds the scene and performs the start frame, so a test begins on the main menu;
 * startRun then steps through the start wait into the running state. The fake character feeds
 * speed, gliding and riding state into the loop, and metres come back out through GameStats
 * counters. The last three tests build a Game without the harness, to look at a missing singleton
 * and at booting from content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/IPopupPresenter.h"
#include "game/player/IMainCharacter.h"
#include "game/player/InputManager.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "support/StillApe.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// Stands in for the main character: runs at a set speed and records what the loop asks.
class FakeCharacter : public GameComponent, public test::StillApe {
  public:
    explicit FakeCharacter(Game& g) : GameComponent(g) {}
    void setVisible(bool v) override { visible = v; }
    void startRunning() override { ++runs; }
    float horizontalVelocity() const override { return velocity; }
    bool isGliding() const override { return gliding; }
    PlayerState getPlayerState() const override { return state; }
    void setDeathType(DeathType t) override { death = t; }

    // Data runs both ways through these public fields. Tests write velocity, gliding and state,
    // which the loop reads through the getters; the loop's calls write visible, runs and death,
    // which the tests read back.
    bool visible = true;
    int runs = 0;
    float velocity = 0.0f;
    bool gliding = false;
    PlayerState state = PlayerState::Normal;
    DeathType death = DeathType::None;
};

// Answers a yes/no question with a fixed reply and keeps the keys it was asked to show. It
// registers itself as the game's IPopupPresenter on construction and withdraws in the destructor,
// so the game does not keep a pointer to a destroyed component.
class YesPopup : public GameComponent, public IPopupPresenter {
  public:
    explicit YesPopup(Game& g, bool yes) : GameComponent(g), answer(yes) {
        g.registerInstance<IPopupPresenter>(this);
    }
    ~YesPopup() override { game().unregisterInstance<IPopupPresenter>(this); }
    void showYesNo(const std::string& key, std::function<void(bool)> cb) override {
        // The key is stored before the callback runs. The callback runs inside showYesNo, so
        // whatever the reply triggers has already happened when the asking code gets control back.
        shown.push_back(key);
        cb(answer);
    }
    bool answer;
    std::vector<std::string> shown;
};

// The run core as the main scene builds it, with a fake character and the five areas.
struct RunHarness {
    explicit RunHarness(bool tutorialOff = true) {
        auto& root = game.scene().createObject("Managers");
        // The managers stay inactive until the whole scene exists. They are switched on before the
        // GameLogic object, so they are active by the time the logic is activated.
        root.setActive(false);
        profile = &root.addComponent<ProfileManager>(game);
        stats = &root.addComponent<GameStats>(game);
        input = &root.addComponent<InputManager>(game);
        const std::pair<const char*, eArea> areas[] = {{"Jungle", eArea::JUNGLE},
                                                       {"TreeTop", eArea::TREE_TOP},
                                                       {"Cave", eArea::CAVE},
                                                       {"Underwater", eArea::UNDERWATER},
                                                       {"Beach", eArea::BEACH}};
        for (auto [name, type] : areas) {
            auto& a = game.scene().createObject(name);
            a.setActive(false);
            auto& area = a.addComponent<Area>(game);
            area.type = type;
            // The bottom is the enum number times ten, which gives the areas different heights and
            // lets the area switch test see a change in currentYoffset.
            area.AreaBottom = static_cast<float>(static_cast<int>(type)) * 10.0f;
        }
        auto& player = game.scene().createObject("Ape");
        player.setTag("Player");
        character = &player.addComponent<FakeCharacter>(game);
        auto& lo = game.scene().createObject("GameLogic");
        lo.setActive(false);
        logic = &lo.addComponent<GameLogic>(game);
        // These names must match the objects created above, since names are all GameLogic is given
        // to refer to them. They are set while its object is inactive, before activation can make
        // use of them.
        logic->mainCharName = "Ape";
        logic->areaNames = {"Jungle", "TreeTop", "Cave", "Underwater", "Beach"};
        root.setActive(true);
        lo.setActive(true);
        game.frame();  // game start
        // The stored value 1 means the tutorial is off, despite the name of the key. With
        // tutorialOff false the key keeps the value it had after the start frame, and the tutorial
        // counts as on.
        if (tutorialOff) {
            profile->setData(ProfileData::tutorialEnabled, 1);
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    // Plays from the menu until the ape runs.
    void startRun() {
        logic->startPlaying(true);
        // Stepping until the state changes spares callers from knowing how many frames the start
        // wait takes.
        while (!logic->isGameRunning()) {
            game.frame();
        }
    }

    // The platform is declared before the game because members are built in this order and the
    // game's constructor takes the platform. Destruction runs in reverse, so the platform also
    // outlives the game.
    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{1, {}, {}, false, false}, marimboAssembly()};
    // These pointers are borrowed: the components belong to objects in the game's scene, and the
    // harness does not delete them.
    ProfileManager* profile = nullptr;
    GameStats* stats = nullptr;
    InputManager* input = nullptr;
    FakeCharacter* character = nullptr;
    GameLogic* logic = nullptr;
};

}  // namespace

TEST(GameLogic, GameStartEntersTheMainMenuInTheStartingArea) {
    RunHarness h;
    EXPECT_TRUE(h.logic->isOnMainMenu());
    EXPECT_EQ(h.logic->currentAreaType, eArea::JUNGLE);
    EXPECT_FLOAT_EQ(h.logic->currentYoffset, 0.0f);
    EXPECT_FALSE(h.character->visible);
    // Entering the starting area already counts as one visit, before any run has begun.
    EXPECT_EQ(h.stats->getValue(Stats::ACCESS_JUNGLE), 1);
}

TEST(GameLogic, LongFrameIsSmoothedNotTakenWhole) {
    RunHarness h;
    // Thirty steady frames are twice the 15 samples the average divides by, so the long frame
    // arrives on a history of normal ones.
    h.frames(30);  // steady 1/60 s
    h.platform.setFrameSeconds(0.2);
    h.game.frame();  // measured here; the next frame sees 0.2 s
    h.game.frame();
    const float dt = h.game.clock().deltaTime();
    ASSERT_FLOAT_EQ(dt, 0.2f);
    float sum = 0;
    for (float f : h.logic->fpsArray()) {
        sum += f;
    }
    // The expected step is the mean of three values: the capped average of recent frames, the raw
    // 0.2 s and the clock's own smoothed delta. The raw spike therefore weighs one third, and the
    // result stays under 0.1 s.
    const float avg = std::min(sum / 15.0f, GameLogic::MAX_AVERAGE_DT);
    EXPECT_FLOAT_EQ(h.game.globals().customDt,
                    (avg + 0.2f + h.game.clock().smoothDeltaTime()) / 3.0f);
    EXPECT_LT(h.game.globals().customDt, 0.1f);
}

TEST(GameLogic, WhilePausedTheStepIsZeroAndTheGlobalTimerStands) {
    RunHarness h;
    h.frames(5);
    h.logic->Pause(true);
    h.game.frame();
    // The timer is sampled one frame after the pause, so the comparison covers ten frames that lie
    // wholly inside it.
    const float timer = h.logic->globalTimer;
    h.frames(10);
    EXPECT_FLOAT_EQ(h.game.globals().customDt, 0.0f);
    EXPECT_FLOAT_EQ(h.logic->globalTimer, timer);
    h.logic->Pause(false);
    h.frames(2);
    EXPECT_GT(h.logic->globalTimer, timer);
}

TEST(GameLogic, PlayWaitsTheSurpriseThenRuns) {
    RunHarness h;
    int started = 0;
    int running = 0;
    h.logic->onStartPlaying.add([&] { ++started; });
    h.logic->onStartRunning.add([&] { ++running; });
    h.logic->startPlaying(true);
    EXPECT_TRUE(h.logic->isWaitingForStart());
    EXPECT_FLOAT_EQ(h.logic->startTimer(), 2.4f);
    h.frames(130);  // about 2.17 s
    EXPECT_TRUE(h.logic->isWaitingForStart());
    // 130 + 30 frames make about 2.67 s, which is past the 2.4 s start timer. The two checks
    // bracket the moment of the change without fixing the exact frame.
    h.frames(30);
    EXPECT_TRUE(h.logic->isGameRunning());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(h.character->runs, 1);
    EXPECT_TRUE(h.character->visible);
}

TEST(GameLogic, DistanceCountsWholeMetresByAreaAndRide) {
    RunHarness h;
    h.logic->onGameUpdate.add([] {});  // something is running
    h.startRun();
    // Metres per second are velocity * 100 / 23 * 0.5, so 4.6 gives 10. Sixty frames of 1/60 s
    // then make about 10 m, and the tolerance of 1 allows for where the whole-metre boundary
    // falls.
    h.character->velocity = 4.6f;  // 10 m per second
    h.character->state = PlayerState::Hog;
    h.frames(60);
    const int d = h.stats->getValue(Stats::DISTANCE);
    EXPECT_NEAR(d, 10, 1);
    EXPECT_EQ(h.stats->getValue(Stats::DISTANCE_JUNGLE), d);
    EXPECT_EQ(h.stats->getValue(Stats::DISTANCE_HOG), d);
    EXPECT_EQ(d, static_cast<int>(h.logic->meters));
}

TEST(GameLogic, MetresAdvanceStatisticsOnlyOnWholeSteps) {
    RunHarness h;
    h.logic->onGameUpdate.add([] {});
    h.startRun();
    struct Case {
        float from, to;
        int added;
    };
    // The counter grows by the whole metres crossed, not by the rounded distance. From 9.9 to
    // 10.05 crosses 10 and adds 1; from 10.05 to 10.9 crosses none, although it is the longer
    // move; from 10.9 to 13.2 crosses 11, 12 and 13 and adds 3.
    const Case cases[] = {{9.9f, 10.05f, 1}, {10.05f, 10.9f, 0}, {10.9f, 13.2f, 3}};
    for (const Case& c : cases) {
        h.logic->meters = c.from;
        const int before = h.stats->getValue(Stats::DISTANCE);
        // One frame moving exactly (to - from) metres.
        h.game.frame();  // settles customDt
        h.logic->meters = c.from;
        // This inverts the distance formula for one frame. With customDt at 1/60 s, the first case
        // needs 0.15 m and so a velocity of about 4.14.
        h.character->velocity =
            (c.to - c.from) / (h.game.globals().customDt * 100.0f / 23.0f * 0.5f);
        h.game.frame();
        // Stopping the character keeps the settling frame of the next case from adding metres of
        // its own.
        h.character->velocity = 0.0f;
        EXPECT_EQ(h.stats->getValue(Stats::DISTANCE) - before, c.added) << c.from << " -> " << c.to;
    }
}

TEST(GameLogic, GlidingCountsTheSingleJumpAndKeepsTheBest) {
    RunHarness h;
    h.logic->onGameUpdate.add([] {});
    h.startRun();
    h.character->velocity = 4.6f;
    h.character->gliding = true;
    h.frames(60);
    const int glided = h.stats->getValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP);
    EXPECT_GT(glided, 5);
    // Ending the glide is what moves the single-jump distance into BEST_GLIDE_DISTANCE and clears
    // the counter. The 12 extra frames give the loop time to notice the change.
    h.character->gliding = false;
    h.frames(12);
    EXPECT_EQ(h.stats->getValue(Stats::DISTANCE_GLIDE_SINGLE_JUMP), 0);
    EXPECT_EQ(h.stats->getValue(Stats::BEST_GLIDE_DISTANCE), glided);
}

TEST(GameLogic, NoDistanceWhileStatisticsAreOff) {
    RunHarness h;
    h.logic->onGameUpdate.add([] {});
    h.startRun();
    h.stats->updateStats = false;
    h.character->velocity = 4.6f;
    h.frames(60);
    // With statistics off, the metres themselves stand still as well as the counter, so switching
    // them back on would not release a backlog.
    EXPECT_FLOAT_EQ(h.logic->meters, 0.0f);
    EXPECT_EQ(h.stats->getValue(Stats::DISTANCE), 0);
}

TEST(GameLogic, GameOverHappensOnceAndFreezesTheWorld) {
    RunHarness h;
    int updates = 0;
    h.logic->onGameUpdate.add([&] { ++updates; });
    h.startRun();
    h.logic->GameOver();
    EXPECT_TRUE(h.logic->IsOnGameOver());
    // The count is taken after GameOver, so the five frames that follow must add no game updates.
    // Animation updates carry on at one per frame, which lets the death scene keep moving.
    const int frozen = updates;
    int animations = 0;
    h.logic->onUpdateAnimations.add([&] { ++animations; });
    h.frames(5);
    EXPECT_EQ(updates, frozen);
    EXPECT_EQ(animations, 5);
    h.logic->GameOver();  // a second death sequence ending changes nothing
    EXPECT_TRUE(h.logic->IsOnGameOver());
    EXPECT_TRUE(h.logic->alreadyDead);
}

TEST(GameLogic, GameOverDuringTheTutorialHintWaitsForTheHint) {
    RunHarness h;
    h.startRun();
    h.logic->needsToShowTutorial();
    EXPECT_TRUE(h.logic->isShowingGameTutorial());
    EXPECT_TRUE(h.logic->isPaused());
    h.logic->GameOver();
    EXPECT_TRUE(h.logic->isShowingGameTutorial());
    // Waiting works on unscaled time because the hint has paused the game. The hint is still up
    // after 200 frames and gone after 212, about 3.53 s; the postponed game over then takes effect
    // and lifts the pause.
    h.frames(200);  // 3.33 s of unscaled time, while paused
    EXPECT_TRUE(h.logic->isShowingGameTutorial());
    h.frames(12);
    EXPECT_TRUE(h.logic->IsOnGameOver());
    EXPECT_FALSE(h.logic->isPaused());
}

TEST(GameLogic, DebugNoDeathPreventsGameOver) {
    RunHarness h;
    h.startRun();
    h.logic->DebugNoDeath = true;
    h.logic->GameOver();
    EXPECT_TRUE(h.logic->isGameRunning());
}

TEST(GameLogic, SwitchingToTheActiveAreaDoesNothing) {
    RunHarness h;
    int events = 0;
    h.logic->onStartSwitchArea.add([&](eArea) { ++events; });
    h.logic->onSwitchArea.add([&](eArea) { ++events; });
    h.startRun();
    h.stats->addValue(Stats::DISTANCE, 42);
    // Asking for the area that is already active must leave areaStartMeters at 0, even though the
    // distance is now 42. Otherwise the start mark of the area would move without the area
    // changing.
    h.logic->switchArea(eArea::JUNGLE);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(h.logic->areaStartMeters, 0);
    h.logic->switchArea(eArea::CAVE);
    // Both events fire inside the switchArea call, with no frame in between, and the mark takes
    // the current distance of 42.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(h.logic->areaStartMeters, 42);
    EXPECT_EQ(h.logic->currentAreaType, eArea::CAVE);
    EXPECT_FLOAT_EQ(h.logic->currentYoffset, -10.0f);
    EXPECT_EQ(h.logic->previousArea, h.logic->getArea(eArea::JUNGLE));
    EXPECT_FALSE(h.logic->getArea(eArea::JUNGLE)->isActive());
    EXPECT_TRUE(h.logic->getArea(eArea::CAVE)->isActive());
}

TEST(GameLogic, PartialRestartKeepsTheRunGoing) {
    RunHarness h;
    h.logic->onGameUpdate.add([] {});
    std::vector<std::string> order;
    h.logic->onStartPlaying.add([&] { order.push_back("startPlaying"); });
    h.startRun();
    order.clear();
    h.logic->onGameReset.add([&](bool full) { order.push_back(full ? "reset full" : "reset"); });
    h.logic->onLateGameReset.add([&](bool full) { order.push_back(full ? "late full" : "late"); });
    h.logic->meters = 321.5f;
    h.logic->GameOver();
    // The first argument asks for play and the second for a full reset. A partial one reports
    // false to both reset events, raises no new onStartPlaying and skips the start wait, so a
    // single frame is enough to be running with the metres kept.
    h.logic->restart(true, false);
    EXPECT_EQ(order, (std::vector<std::string>{"reset", "late"}));
    EXPECT_TRUE(h.logic->isWaitingForStart());
    EXPECT_FLOAT_EQ(h.logic->startTimer(), 0.0f);
    EXPECT_FALSE(h.logic->alreadyDead);
    h.game.frame();
    EXPECT_TRUE(h.logic->isGameRunning());
    EXPECT_GE(h.logic->meters, 321.5f);
}

TEST(GameLogic, FullRestartGoesBackThroughTheMenu) {
    RunHarness h;
    h.startRun();
    h.logic->switchArea(eArea::CAVE);
    h.logic->meters = 50;
    // Without play, a full restart stops at the menu in the starting area. The second call adds
    // play and enters the normal start wait, with the metres back at zero.
    h.logic->restart(false, true);
    EXPECT_TRUE(h.logic->isOnMainMenu());
    EXPECT_EQ(h.logic->currentAreaType, eArea::JUNGLE);
    h.logic->restart(true, true);
    EXPECT_TRUE(h.logic->isWaitingForStart());
    EXPECT_FLOAT_EQ(h.logic->meters, 0.0f);
}

TEST(GameLogic, TutorialSettingDecidesWhetherTheWorldGenerates) {
    RunHarness off(true);
    off.logic->startPlaying(true);
    EXPECT_TRUE(off.logic->sceneGenerationEnabled);
    RunHarness on(false);
    on.logic->startPlaying(true);
    EXPECT_FALSE(on.logic->sceneGenerationEnabled);
    // Back off: the next run generates again.
    on.profile->setData(ProfileData::tutorialEnabled, 1);
    // The tutorial setting is read again on a full restart, so a change between runs takes effect
    // without building a new game.
    on.logic->restart(true, true);
    EXPECT_TRUE(on.logic->sceneGenerationEnabled);
}

TEST(GameLogic, RebirthCountsTheUsedLife) {
    RunHarness h;
    int rebirths = 0;
    h.logic->onRebirth.add([&] { ++rebirths; });
    h.logic->playRebirthAnimation();
    EXPECT_EQ(rebirths, 1);
    EXPECT_EQ(h.stats->getValue(Stats::USED_ONE_UP), 1);
}

TEST(GameLogic, DeathByWaterHidesTheApeAndRecordsIt) {
    RunHarness h;
    h.startRun();
    h.logic->deathByWater();
    EXPECT_FALSE(h.character->visible);
    EXPECT_EQ(h.character->death, DeathType::Water);
}

TEST(GameLogic, NotificationQuestionOnlyOnTheFirstIntroAndOnlyWhenNeverAsked) {
    RunHarness h;
    auto& o = h.game.scene().createObject("Popups");
    auto& popup = o.addComponent<YesPopup>(h.game, true);
    int late = 0;
    h.logic->onLateGameStart.add([&] { ++late; });
    // The stored values are 0 for not asked, 2 for allowed and 1 for refused. A yes goes on to the
    // platform, whose reply comes a frame later, so the profile still holds 0 right after the
    // call.
    h.logic->OnMainMenuIntroFinished();
    EXPECT_EQ(popup.shown, (std::vector<std::string>{"notification_alert"}));
    EXPECT_EQ(h.profile->getData(ProfileData::notificationsOn), 0);  // answer comes later
    h.game.frame();  // the platform answers on the next frame
    EXPECT_EQ(h.profile->getData(ProfileData::notificationsOn), 2);
    h.logic->OnMainMenuIntroFinished();
    EXPECT_EQ(popup.shown.size(), 1u);
    // The second intro neither asks again nor raises onLateGameStart again.
    EXPECT_EQ(late, 1);
    // An answer with no request pending is ignored.
    h.logic->ConfirmNotificationPermission("0");
    EXPECT_EQ(h.profile->getData(ProfileData::notificationsOn), 2);
}

TEST(GameLogic, RefusingNotificationsIsRememberedAndNotAskedAgain) {
    RunHarness h;
    auto& o = h.game.scene().createObject("Popups");
    auto& popup = o.addComponent<YesPopup>(h.game, false);
    h.logic->OnMainMenuIntroFinished();
    // A no needs no platform request, so it is stored before the call returns, without a frame.
    EXPECT_EQ(h.profile->getData(ProfileData::notificationsOn), 1);
    EXPECT_EQ(popup.shown.size(), 1u);
}

TEST(GameLogic, MissingManagerIsLoggedByName) {
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, {}, false, false}, marimboAssembly());
    // Capture is switched on before the lookup, so that the message it logs can be found
    // afterwards.
    game.log().setCapture(true);
    EXPECT_EQ(GameLogic::Instance(game), nullptr);
    EXPECT_TRUE(game.log().contains("Singleton not on scene GameLogic"));
}

TEST(MainScene, BootsFromContentIntoTheMenu) {
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, test::contentDir(), false, false}, marimboAssembly());
    // boot() reports success as an empty string and a problem as its text. The frame after it lets
    // the loaded scene start, which is what brings up the menu.
    ASSERT_EQ(game.boot(), "");
    game.frame();
    auto* logic = game.instance<GameLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->isOnMainMenu());
    EXPECT_NE(game.instance<ProfileManager>(), nullptr);
    EXPECT_NE(game.instance<InputManager>(), nullptr);
}

TEST(MainScene, BrokenContentNamesFileAndPath) {
    test::TempDir dir;
    test::writeFile(dir.path() / "main_scene.json",
                    R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, dir.path(), false, false}, marimboAssembly());
    const std::string problem = game.boot();
    // The error holds the file name and the path to the offending element, here the first
    // component of the first object, so a content author can find it.
    EXPECT_NE(problem.find("main_scene.json: /objects/0/components/0: unknown component type"),
              std::string::npos)
        << problem;
}
