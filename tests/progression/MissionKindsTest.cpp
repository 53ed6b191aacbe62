// Every mission kind driven through the real run statistics: a sequence of statistic events
// and changes of what the ape does or wears, and whether the kind is won at its end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/missions/DistanceMission.h"
#include "game/progression/missions/EquipmentMission.h"
#include "game/progression/missions/FlagMission.h"
#include "game/progression/missions/RunValueMission.h"
#include "game/progression/missions/SequenceMission.h"
#include "game/progression/missions/StreakMission.h"

namespace mr {
namespace {

using S = Stats;

// What the kinds read besides statistics, as the test sets it.
struct ApeState {
    bool tackling = false;
    bool onGround = false;
    bool onSnake = false;
    // -1 stands for a bare head: "CompleteRunUsingHat without hat" leaves this default and must
    // lose, while hat(0) must win. So 0 is a real hat, and a test like hat != 0 would be wrong
    // here.
    int hat = -1;
    // 0 is the leaf the ape starts with, not the lack of a parachute: "CompleteRunUsingNewLeaf
    // with the leaf" sets 0 and must lose, parachute(2) must win.
    int parachute = 0;
    // A case that gives no area step plays in the jungle. "PowerDashInAllAreas" relies on it: its
    // first dash comes before any area step and has to count for the jungle.
    eArea area = eArea::JUNGLE;
};

// Add and Set go to GameStats, where the missions can hear them. The other operations only change
// a field of ApeState and raise no event, so a mission can notice them no earlier than the next
// statistic step. A new operation also needs its own branch in OneMissionWorld::run.
enum class Op { Add, Set, Tackle, Ground, Snake, Hat, Parachute, Area };

// One entry of a scripted run. The meaning of value depends on op: an amount for Add, the new
// value for Set, 0 or 1 for the switches, and a hat, parachute or area number for the rest. Use
// the small builder functions below rather than filling it by hand, so that op and value stay in
// step.
struct Step {
    Op op;
    Stats stat;
    int value;
};

// Makes one event that carries the whole amount. add(S::DISTANCE, 500) is a single step of 500,
// whereas repeat(500, add(S::DISTANCE)) is 500 steps of 1; both move the statistic equally far but
// give a listening mission a different number of events.
Step add(Stats s, int v = 1) {
    return {Op::Add, s, v};
}
// Replaces the value instead of adding to it. The cases use it for DEATH_TYPE, where 1, 2 and 3
// end the run and 0 is the value after a revive, which must not count as an end.
Step set(Stats s, int v) {
    return {Op::Set, s, v};
}
// The bool becomes 0 or 1 in value, and run() turns it back by comparing with 0. The state holds
// until another tackle step: in "HitCrabsDash one without dash" two crabs are hit while it is on
// and the third after tackle(false), which leaves 2 of 3.
Step tackle(bool on) {
    return {Op::Tackle, S::NONE, on};
}
// Needs a statistic step while it is on, or the touch goes unseen. "HangLianaInARow touched
// ground" therefore puts add(S::DISTANCE) between ground(true) and ground(false); without it the
// three ropes would look unbroken.
Step ground(bool on) {
    return {Op::Ground, S::NONE, on};
}
// As with the ground, a short time off the snake has to contain an event. "StaySameRope off the
// snake" adds one DISTANCE_BEACH between snake(false) and snake(true), so that the 30 before and
// the 30 after must not be summed to reach 50.
Step snake(bool on) {
    return {Op::Snake, S::NONE, on};
}
// Takes a plain int so that cases can pass either a bare index or a Hats value cast to int.
// Putting on a hat raises no event: in "RunCaveHat helmet put on later" the distance is already
// 1000 when the helmet comes, and the one extra DISTANCE_CAVE lets the mission look again and win.
Step hat(int h) {
    return {Op::Hat, S::NONE, h};
}
Step parachute(int p) {
    return {Op::Parachute, S::NONE, p};
}
// Changes what the currentArea link answers, but does not count as entering an area. Kinds that
// wait for an entry are driven by the ACCESS_ statistics instead, so a case that needs both must
// give both steps. The enum travels as an int and run() casts it back.
Step area(eArea a) {
    return {Op::Area, S::NONE, static_cast<int>(a)};
}

using Factory = std::function<std::unique_ptr<Mission>()>;

// Builds a factory for kinds that are constructed from a MissionDef alone. They all get the same
// id, text and icon, as the cases tell them apart by type. Pass 0 as target where the case does
// not depend on it: Swim3Currents gets 0 and is still expected to win at the third current.
template <typename Kind>
Factory make(int target) {
    // The target is captured by value because the lambda outlives this call. Every call of the
    // factory creates a new mission, which the reset test needs: it builds two worlds from the
    // same factory and must not carry progress from the first to the second.
    return [target] {
        return std::make_unique<Kind>(
            MissionDef{Missions::CollectBananasA, "text", MissionGroup::NONE, "icon", target});
    };
}

// A game whose mission list holds one mission only, current in slot 1.
struct OneMissionWorld {
    // Sets up the managers, then the links, then the mission. The links are in place before the
    // mission is registered and made current, so from its first event on it can ask about the ape.
    explicit OneMissionWorld(const Factory& factory)
        : game(platform, options(), marimboAssembly()) {
        // The three managers share one scene object. The references returned by addComponent are
        // kept as plain pointers, which are good only while game lives. ProfileManager is added
        // without a pointer because the tests do not talk to it.
        auto& o = game.scene().createObject("managers");
        stats = &o.addComponent<GameStats>(game);
        o.addComponent<ProfileManager>(game);
        missions = &o.addComponent<MissionManager>(game);
        MissionLinks& l = missions->links();
        // The links capture this and read ape at the moment they are called, so a later step shows
        // up without setting them again. It also ties them to this address: a copied or moved
        // world would have links that still read the old one, so build it in place as the tests
        // do.
        l.isTackling = [this] { return ape.tackling; };
        l.isOnGround = [this] { return ape.onGround; };
        l.isRidingSnake = [this] { return ape.onSnake; };
        l.wornHat = [this] { return ape.hat; };
        l.wornParachute = [this] { return ape.parachute; };
        l.currentArea = [this] { return ape.area; };
        // The manager takes over the mission and hands back a reference; the pointer kept here is
        // for looking at the mission, not for deleting it.
        mission = &missions->registerMission(factory());
        // Has to follow registerMission, since the mission can only become current once the
        // manager knows it. After this call it is expected in slot 1 and already listening,
        // without a registerEvents() from the test.
        missions->getCurrentMissions(true);
    }
    // Static because it is called in the constructor's initializer list, before game exists. Both
    // log outputs are off, as the tests build a whole game for each case and two for each reset
    // case.
    static GameOptions options() {
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        return o;
    }
    // Plays the steps in order on the calling thread. It may be called several times on one world:
    // ape, statistics and mission carry on where the last call stopped, which lets the reset test
    // act between two halves of a run. Nothing is checked along the way, so a case sees only the
    // result after its last step.
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            // There is no default branch, so an Op value without a case would be skipped silently
            // and its test would run as if the step were not there.
            switch (s.op) {
                case Op::Add:
                    stats->addValue(s.stat, s.value);
                    break;
                case Op::Set:
                    stats->setValue(s.stat, s.value);
                    break;
                case Op::Tackle:
                    // From here on the operations write to ape only. The mission learns of the
                    // change through its links when a later Add or Set makes it look.
                    ape.tackling = s.value != 0;
                    break;
                case Op::Ground:
                    ape.onGround = s.value != 0;
                    break;
                case Op::Snake:
                    ape.onSnake = s.value != 0;
                    break;
                case Op::Hat:
                    ape.hat = s.value;
                    break;
                case Op::Parachute:
                    ape.parachute = s.value;
                    break;
                case Op::Area:
                    ape.area = static_cast<eArea>(s.value);
                    break;
            }
        }
    }
    // Read the result by what the cases expect, not by the name of the call: isNotResolved() must
    // be true after a sequence that meets the mission's condition and false after one that does
    // not.
    bool won() const { return mission->isNotResolved(); }

    // Must stay declared before game: members are built in the order of declaration and game's
    // constructor receives the platform. Destruction runs the other way, so the platform also
    // outlives the game.
    engine::HeadlessPlatform platform;
    Game game;
    GameStats* stats = nullptr;
    MissionManager* missions = nullptr;
    Mission* mission = nullptr;
    // Has its defaults by the time the constructor body sets up the links, since members are
    // initialized before the body runs, even when they are missing from the initializer list.
    ApeState ape;
};

// One row of the table: a way to build the mission, the run it goes through and the expected end.
// It holds a factory and not a mission, so the table can be shared and constant while each world
// gets its own fresh object.
struct Case {
    // Shown by SCOPED_TRACE when a check fails. All cases run inside one test, so this text is
    // what tells them apart; keep it unique and start it with the kind.
    const char* name;
    Factory factory;
    std::vector<Step> steps;
    bool wins;
};

// A count of 0 gives an empty list. A negative count would turn into a huge size in the cast and
// make the vector constructor throw, so pass 0 or more.
std::vector<Step> repeat(int times, Step step) {
    return std::vector<Step>(static_cast<std::size_t>(times), step);
}

// Puts the parts one after another, so a long stretch from repeat() can be mixed with single
// steps. A single step needs its own braces to become a part, as in {add(S::AVOIDED_BALLOONS)}.
std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// Near misses stand beside the wins and often exceed the target in total, so that only the rule
// itself can make them lose. "CollectBalloonsInARow broken" hits 2 + 2 = 4 balloons for a target
// of 3, but never 3 in a row. "DestroyBoarBlocksInRow broken" breaks 6 + 6 = 12 for 10, and
// "DontCollectBanana gaps too short" runs 299 + 299 for 300. Keep such numbers when adding a kind:
// a loser that simply falls short would not show that the streak is broken.
const std::vector<Case>& cases() {
    // Built once, at the first call, and shared afterwards. When a row changes what the ape does
    // or wears, put a statistic step behind it, otherwise the mission has no event at which to
    // notice the change.
    static const std::vector<Case> c = {
        // A plain mission: the run's value of its statistic reaches the target.
        {"Plain at target",
         [] {
             // The plain Mission takes its statistic as a last argument, which make() does not
             // pass, so it is built by hand. 60 + 40 lands exactly on 100, so reaching the target
             // must be enough, without going past it.
             return std::make_unique<Mission>(Missions::CollectBananasA, "t", MissionGroup::GROUP1,
                                              "i", 100, S::GRABBED_BANANAS);
         },
         {add(S::GRABBED_BANANAS, 60), add(S::GRABBED_BANANAS, 40)},
         true},
        {"Plain one short",
         [] {
             // 99 of 100 bananas must not win. The 500 of DISTANCE that follow check that another
             // statistic neither adds to the progress nor triggers a win.
             return std::make_unique<Mission>(Missions::CollectBananasA, "t", MissionGroup::GROUP1,
                                              "i", 100, S::GRABBED_BANANAS);
         },
         {add(S::GRABBED_BANANAS, 99), add(S::DISTANCE, 500)},
         false},

        {"AccessCaveAndTreetop both",
         make<AccessCaveAndTreetop>(0),
         {add(S::ACCESS_TREETOP), add(S::ACCESS_CAVE)},
         true},
        {"AccessCaveAndTreetop cave twice",
         make<AccessCaveAndTreetop>(0),
         {add(S::ACCESS_CAVE), add(S::ACCESS_CAVE)},
         false},

        {"AccessCaveOrTreetopA three entries",
         make<AccessCaveOrTreetopA>(0),
         {add(S::ACCESS_CAVE), add(S::ACCESS_TREETOP), add(S::ACCESS_CAVE)},
         true},
        {"AccessCaveOrTreetopA two entries",
         make<AccessCaveOrTreetopA>(0),
         {add(S::ACCESS_CAVE), add(S::ACCESS_TREETOP), add(S::ACCESS_UNDERWATER)},
         false},

        {"CompleteRunUsingHat",
         make<CompleteRunUsingHat>(0),
         {hat(0), set(S::DEATH_TYPE, 2)},
         true},
        {"CompleteRunUsingHat without hat",
         make<CompleteRunUsingHat>(0),
         {set(S::DEATH_TYPE, 3)},
         false},
        {"CompleteRunUsingHat revive is no end",
         make<CompleteRunUsingHat>(0),
         {hat(3), set(S::DEATH_TYPE, 0)},
         false},

        {"CompleteRunUsingNewLeaf",
         make<CompleteRunUsingNewLeaf>(0),
         {parachute(2), set(S::DEATH_TYPE, 1)},
         true},
        {"CompleteRunUsingNewLeaf with the leaf",
         make<CompleteRunUsingNewLeaf>(0),
         {parachute(0), hat(5), add(S::DISTANCE, 3000), add(S::GRABBED_BANANAS, 900),
          set(S::DEATH_TYPE, 3)},
         false},

        {"CollectBalloonsInARow", make<CollectBalloonsInARow>(3),
         repeat(3, add(S::COLLISION_WITH_BALLOON)), true},
        {"CollectBalloonsInARow broken", make<CollectBalloonsInARow>(3),
         join({repeat(2, add(S::COLLISION_WITH_BALLOON)),
               {add(S::AVOIDED_BALLOONS)},
               repeat(2, add(S::COLLISION_WITH_BALLOON))}),
         false},

        {"BreakCoconutsDash",
         make<BreakCoconutsDash>(2),
         {tackle(true), add(S::COLLISION_WITH_BEACH_COCONUT), add(S::COLLISION_WITH_BEACH_COCONUT)},
         true},
        {"BreakCoconutsDash one without dash",
         make<BreakCoconutsDash>(2),
         {add(S::COLLISION_WITH_BEACH_COCONUT), tackle(true), add(S::COLLISION_WITH_BEACH_COCONUT)},
         false},

        {"CollectBananaDoubleBananas",
         make<CollectBananaDoubleBananas>(1000),
         {add(S::USED_DOUBLE_BANANA), add(S::GRABBED_BANANAS, 600), add(S::GRABBED_BANANAS, 400)},
         true},
        {"CollectBananaDoubleBananas noticed at the next event",
         make<CollectBananaDoubleBananas>(1000),
         {add(S::GRABBED_BANANAS, 1000), add(S::USED_DOUBLE_BANANA)},
         true},
        {"CollectBananaDoubleBananas without the utility",
         make<CollectBananaDoubleBananas>(1000),
         {add(S::GRABBED_BANANAS, 1500)},
         false},

        {"CoconutFrogCrab",
         make<CoconutFrogCrab>(0),
         {add(S::BOUNCES_FROG), add(S::COLLISION_WITH_CRABS), add(S::COLLISION_WITH_BEACH_COCONUT)},
         true},
        {"CoconutFrogCrab no coconut",
         make<CoconutFrogCrab>(0),
         {add(S::BOUNCES_FROG), add(S::COLLISION_WITH_CRABS), add(S::BOUNCES_FROG)},
         false},

        {"DestroyBoarBlocksInRow", make<DestroyBoarBlocksInRow>(10),
         repeat(10, add(S::COLLISION_WITH_HOG_ROCKS)), true},
        {"DestroyBoarBlocksInRow broken", make<DestroyBoarBlocksInRow>(10),
         join({repeat(6, add(S::COLLISION_WITH_HOG_ROCKS)),
               {add(S::COLLISION_WITH_OBSTACLES)},
               repeat(6, add(S::COLLISION_WITH_HOG_ROCKS))}),
         false},

        {"DodgeEnemiesUnderwater",
         make<DodgeEnemiesUnderwater>(0),
         {add(S::ACCESS_UNDERWATER), add(S::COLLISION_WITH_SQUID),
          add(S::COLLISION_WITH_UNDERWATER_OBSTACLE), add(S::ACCESS_JUNGLE)},
         true},
        {"DodgeEnemiesUnderwater second stay",
         make<DodgeEnemiesUnderwater>(0),
         {add(S::ACCESS_UNDERWATER), add(S::COLLISION_WITH_EEL), add(S::ACCESS_JUNGLE),
          add(S::ACCESS_UNDERWATER), add(S::COLLISION_WITH_SQUID), add(S::ACCESS_BEACH)},
         true},
        {"DodgeEnemiesUnderwater hit",
         make<DodgeEnemiesUnderwater>(0),
         {add(S::ACCESS_UNDERWATER), add(S::COLLISION_WITH_SQUID), add(S::COLLISION_WITH_PIRANA),
          add(S::ACCESS_BEACH)},
         false},
        {"DodgeEnemiesUnderwater squid before the water",
         make<DodgeEnemiesUnderwater>(0),
         {add(S::COLLISION_WITH_SQUID), add(S::ACCESS_UNDERWATER), add(S::ACCESS_JUNGLE)},
         false},
        {"DodgeEnemiesUnderwater never in the water",
         make<DodgeEnemiesUnderwater>(0),
         {add(S::COLLISION_WITH_SQUID), add(S::ACCESS_JUNGLE)},
         false},

        {"DontBumpObstaclesBeach", make<DontBumpObstaclesBeach>(500),
         repeat(500, add(S::DISTANCE_BEACH)), true},
        {"DontBumpObstaclesBeach castle",
         make<DontBumpObstaclesBeach>(500),
         {add(S::DISTANCE_BEACH, 300), add(S::COLLISION_WITH_BEACH_CASTLE),
          add(S::DISTANCE_BEACH, 300)},
         false},
        {"DontBumpObstaclesBeach bush",
         make<DontBumpObstaclesBeach>(500),
         {add(S::DISTANCE_BEACH, 499), add(S::COLLISION_WITH_BEACH_BUSH), add(S::DISTANCE_BEACH)},
         false},

        {"DontCollectBanana", make<DontCollectBanana>(300),
         join({repeat(100, add(S::DISTANCE)),
               {add(S::GRABBED_BANANAS)},
               repeat(300, add(S::DISTANCE))}),
         true},
        {"DontCollectBanana gaps too short", make<DontCollectBanana>(300),
         join({repeat(299, add(S::DISTANCE)),
               {add(S::GRABBED_BANANAS)},
               repeat(299, add(S::DISTANCE)),
               {add(S::GRABBED_BANANAS)}}),
         false},

        {"DontCollectBananaUnderwater", make<DontCollectBananaUnderwater>(100),
         join({repeat(50, add(S::DISTANCE)),
               {add(S::ACCESS_UNDERWATER)},
               repeat(100, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER)}}),
         true},
        {"DontCollectBananaUnderwater banana", make<DontCollectBananaUnderwater>(100),
         join({{add(S::ACCESS_UNDERWATER)},
               repeat(60, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER), add(S::GRABBED_BANANAS_UNDERWATER)},
               repeat(60, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER)}}),
         false},

        {"DontHitEnemyUnderwater", make<DontHitEnemyUnderwater>(500),
         join({repeat(20, add(S::DISTANCE)),
               {add(S::ACCESS_UNDERWATER)},
               repeat(500, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER)}}),
         true},
        {"DontHitEnemyUnderwater hit", make<DontHitEnemyUnderwater>(500),
         join({{add(S::ACCESS_UNDERWATER)},
               repeat(300, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER), add(S::COLLISION_WITH_UNDERWATER_OBSTACLE)},
               repeat(300, add(S::DISTANCE)),
               {add(S::DISTANCE_UNDERWATER)}}),
         false},

        {"DontPowerDash", make<DontPowerDash>(500), repeat(500, add(S::DISTANCE)), true},
        {"DontPowerDash dash between", make<DontPowerDash>(500),
         join({repeat(400, add(S::DISTANCE)),
               {add(S::USED_POWER_DASHES)},
               repeat(400, add(S::DISTANCE))}),
         false},

        {"Electrocuted3Times", make<Electrocuted3Times>(0), repeat(3, add(S::COLLISION_WITH_EEL)),
         true},
        {"Electrocuted3Times after a break", make<Electrocuted3Times>(0),
         join({repeat(2, add(S::COLLISION_WITH_EEL)),
               {add(S::COLLISION_WITH_JELLYFISH)},
               repeat(3, add(S::COLLISION_WITH_EEL))}),
         true},
        {"Electrocuted3Times broken",
         make<Electrocuted3Times>(0),
         {add(S::COLLISION_WITH_EEL), add(S::COLLISION_WITH_EEL), add(S::COLLISION_WITH_BLOWFISH),
          add(S::COLLISION_WITH_EEL)},
         false},

        {"EnterBeachMakoaColada",
         make<EnterBeachMakoaColada>(1),
         {hat(static_cast<int>(Hats::MakoaColada)), add(S::ACCESS_BEACH)},
         true},
        {"EnterBeachMakoaColada other hat",
         make<EnterBeachMakoaColada>(1),
         {hat(static_cast<int>(Hats::MiningHelmet)), add(S::ACCESS_BEACH)},
         false},

        {"HangLianaInARow",
         make<HangLianaInARow>(3),
         {add(S::GRABBED_ROPES), add(S::DISTANCE), add(S::GRABBED_ROPES), add(S::DISTANCE),
          add(S::GRABBED_ROPES)},
         true},
        {"HangLianaInARow touched ground",
         make<HangLianaInARow>(3),
         {add(S::GRABBED_ROPES), add(S::GRABBED_ROPES), ground(true), add(S::DISTANCE),
          ground(false), add(S::GRABBED_ROPES)},
         false},

        {"HitCrabsDash",
         make<HitCrabsDash>(3),
         {tackle(true), add(S::COLLISION_WITH_CRABS, 3)},
         true},
        {"HitCrabsDash one without dash",
         make<HitCrabsDash>(3),
         {tackle(true), add(S::COLLISION_WITH_CRABS, 2), tackle(false),
          add(S::COLLISION_WITH_CRABS)},
         false},

        {"NeverTouchGround into the jungle", make<NeverTouchGround>(0),
         join({{add(S::ACCESS_UNDERWATER)}, repeat(40, add(S::DISTANCE)), {add(S::ACCESS_JUNGLE)}}),
         true},
        {"NeverTouchGround run ends",
         make<NeverTouchGround>(0),
         {add(S::ACCESS_UNDERWATER), add(S::DISTANCE), set(S::DEATH_TYPE, 2)},
         true},
        {"NeverTouchGround touched",
         make<NeverTouchGround>(0),
         {add(S::ACCESS_UNDERWATER), ground(true), add(S::DISTANCE), ground(false),
          add(S::ACCESS_JUNGLE)},
         false},
        {"NeverTouchGround revive is no end",
         make<NeverTouchGround>(0),
         {add(S::ACCESS_UNDERWATER), set(S::DEATH_TYPE, 0)},
         false},
        {"NeverTouchGround never in the water",
         make<NeverTouchGround>(0),
         {add(S::DISTANCE), add(S::ACCESS_JUNGLE)},
         false},

        {"PassCurrentHitObstacle",
         make<PassCurrentHitObstacle>(0),
         {add(S::GRABBED_STREAMS), add(S::COLLISION_WITH_UNDERWATER_OBSTACLE),
          add(S::GRABBED_STREAMS)},
         true},
        {"PassCurrentHitObstacle two hits",
         make<PassCurrentHitObstacle>(0),
         {add(S::GRABBED_STREAMS), add(S::COLLISION_WITH_UNDERWATER_OBSTACLE),
          add(S::COLLISION_WITH_UNDERWATER_OBSTACLE), add(S::GRABBED_STREAMS)},
         false},
        {"PassCurrentHitObstacle hit first",
         make<PassCurrentHitObstacle>(0),
         {add(S::COLLISION_WITH_UNDERWATER_OBSTACLE), add(S::GRABBED_STREAMS),
          add(S::GRABBED_STREAMS)},
         false},

        {"PowerDashInAllAreas",
         make<PowerDashInAllAreas>(0),
         {add(S::USED_POWER_DASHES), area(eArea::TREE_TOP), add(S::USED_POWER_DASHES),
          area(eArea::CAVE), add(S::USED_POWER_DASHES)},
         true},
        {"PowerDashInAllAreas not in the cave",
         make<PowerDashInAllAreas>(0),
         {add(S::USED_POWER_DASHES), area(eArea::TREE_TOP), add(S::USED_POWER_DASHES),
          area(eArea::UNDERWATER), add(S::USED_POWER_DASHES), area(eArea::BEACH),
          add(S::USED_POWER_DASHES)},
         false},

        {"ReachTreetopCaveUnderwater",
         make<ReachTreetopCaveUnderwater>(0),
         {add(S::ACCESS_UNDERWATER), add(S::ACCESS_CAVE), add(S::ACCESS_TREETOP)},
         true},
        {"ReachTreetopCaveUnderwater two areas",
         make<ReachTreetopCaveUnderwater>(0),
         {add(S::ACCESS_CAVE), add(S::ACCESS_TREETOP), add(S::ACCESS_BEACH)},
         false},

        {"RideSnakeAndBoar",
         make<RideSnakeAndBoar>(0),
         {add(S::GRABBED_HOGS), add(S::GRABBED_SNAKES)},
         true},
        {"RideSnakeAndBoar turtle instead",
         make<RideSnakeAndBoar>(0),
         {add(S::GRABBED_SNAKES), add(S::GRABBED_TURTLES)},
         false},
        {"RideSnakeAndTurtleBeach",
         make<RideSnakeAndTurtleBeach>(0),
         {add(S::GRABBED_SNAKES), add(S::GRABBED_TURTLES)},
         true},
        {"RideSnakeAndTurtleBeach snakes only",
         make<RideSnakeAndTurtleBeach>(0),
         {add(S::GRABBED_SNAKES), add(S::GRABBED_SNAKES)},
         false},
        {"RideSnakeBoarTurtle",
         make<RideSnakeBoarTurtle>(0),
         {add(S::GRABBED_TURTLES), add(S::GRABBED_SNAKES), add(S::GRABBED_HOGS)},
         true},
        {"RideSnakeBoarTurtle no boar",
         make<RideSnakeBoarTurtle>(0),
         {add(S::GRABBED_TURTLES), add(S::GRABBED_SNAKES), add(S::GRABBED_BIRDS)},
         false},

        {"RunCaveHat",
         make<RunCaveHat>(1000),
         {hat(static_cast<int>(Hats::MiningHelmet)), add(S::DISTANCE_CAVE, 1000)},
         true},
        {"RunCaveHat helmet put on later",
         make<RunCaveHat>(1000),
         {add(S::DISTANCE_CAVE, 1000), hat(static_cast<int>(Hats::MiningHelmet)),
          add(S::DISTANCE_CAVE)},
         true},
        {"RunCaveHat other hat",
         make<RunCaveHat>(1000),
         {hat(static_cast<int>(Hats::DivingGoggles)), add(S::DISTANCE_CAVE, 1500)},
         false},

        {"RunIntoBatBarrelSpiderWeb",
         make<RunIntoBatBarrelSpiderWeb>(0),
         {add(S::COLLISION_WITH_BATS), add(S::COLLISION_WITH_WEBS),
          add(S::COLLISION_WITH_SLOWBARREL)},
         true},
        {"RunIntoBatBarrelSpiderWeb no barrel",
         make<RunIntoBatBarrelSpiderWeb>(0),
         {add(S::COLLISION_WITH_BATS), add(S::COLLISION_WITH_WEBS), add(S::COLLISION_WITH_WEBS)},
         false},

        {"RunIntoPiranhaBlowfishSquidOrder",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_PIRANA), add(S::COLLISION_WITH_BLOWFISH),
          add(S::COLLISION_WITH_SQUID)},
         true},
        {"RunIntoPiranhaBlowfishSquidOrder no blowfish",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_PIRANA), add(S::COLLISION_WITH_SQUID)},
         false},
        {"RunIntoPiranhaBlowfishSquidOrder wrong order",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_BLOWFISH), add(S::COLLISION_WITH_PIRANA),
          add(S::COLLISION_WITH_SQUID)},
         false},
        {"RunIntoPiranhaBlowfishSquidOrder eel between",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_PIRANA), add(S::COLLISION_WITH_BLOWFISH),
          add(S::COLLISION_WITH_EEL), add(S::COLLISION_WITH_SQUID)},
         false},
        {"RunIntoPiranhaBlowfishSquidOrder turtle hit between",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_PIRANA), add(S::TURTLE_COLLISION_WITH_OBSTACLE),
          add(S::COLLISION_WITH_BLOWFISH), add(S::COLLISION_WITH_SQUID)},
         false},

        {"RunJungleHat",
         make<RunJungleHat>(2000),
         {hat(static_cast<int>(Hats::Piranha)), add(S::DISTANCE_JUNGLE, 2000)},
         true},
        {"RunJungleHat without hat",
         make<RunJungleHat>(2000),
         {add(S::DISTANCE_JUNGLE, 2500)},
         false},

        {"SkipOnePickSecondSnake",
         make<SkipOnePickSecondSnake>(0),
         {add(S::AVOIDED_SNAKES), add(S::GRABBED_SNAKES)},
         true},
        {"SkipOnePickSecondSnake rode the first",
         make<SkipOnePickSecondSnake>(0),
         {add(S::GRABBED_SNAKES), add(S::AVOIDED_SNAKES), add(S::GRABBED_SNAKES)},
         false},
        {"SkipOnePickSecondSnake skipped two",
         make<SkipOnePickSecondSnake>(0),
         {add(S::AVOIDED_SNAKES), add(S::AVOIDED_SNAKES), add(S::GRABBED_SNAKES)},
         false},

        {"StartWithPowerDash before 30 m", make<StartWithPowerDash>(0),
         join({repeat(29, add(S::DISTANCE)), {add(S::USED_POWER_DASHES)}}), true},
        {"StartWithPowerDash at 30 m", make<StartWithPowerDash>(0),
         join({repeat(30, add(S::DISTANCE)), {add(S::USED_POWER_DASHES)}}), false},

        {"StaySameRope", make<StaySameRope>(50),
         join({{snake(true), add(S::CANOPY_ROPE_CHANGED)}, repeat(50, add(S::DISTANCE_BEACH))}),
         true},
        {"StaySameRope changed rope", make<StaySameRope>(50),
         join({{snake(true)},
               repeat(30, add(S::DISTANCE_BEACH)),
               {add(S::CANOPY_ROPE_CHANGED)},
               repeat(30, add(S::DISTANCE_BEACH))}),
         false},
        {"StaySameRope off the snake", make<StaySameRope>(50),
         join({{snake(true)},
               repeat(30, add(S::DISTANCE_BEACH)),
               {snake(false)},
               {add(S::DISTANCE_BEACH)},
               {snake(true)},
               repeat(30, add(S::DISTANCE_BEACH))}),
         false},

        {"Swim3Currents", make<Swim3Currents>(0), repeat(3, add(S::GRABBED_STREAMS)), true},
        {"Swim3Currents avoided one",
         make<Swim3Currents>(0),
         {add(S::GRABBED_STREAMS), add(S::GRABBED_STREAMS), add(S::AVOIDED_STREAMS),
          add(S::GRABBED_STREAMS)},
         false},

        {"UseAllPowerUps",
         make<UseAllPowerUps>(0),
         {add(S::GRABBED_RAINBOW_BANANAS), add(S::GRABBED_BIRDS), add(S::GRABBED_MAGNET),
          add(S::GRABBED_HOGS), add(S::BOUNCES_GIRAFFE), add(S::DISTANCE_GLIDE)},
         true},
        {"UseAllPowerUps no glide",
         make<UseAllPowerUps>(0),
         {add(S::GRABBED_RAINBOW_BANANAS), add(S::GRABBED_BIRDS), add(S::GRABBED_MAGNET),
          add(S::GRABBED_HOGS), add(S::BOUNCES_GIRAFFE), add(S::GRABBED_MAGNET)},
         false},

        {"UseDivingEquipmentUnderwater",
         make<UseDivingEquipmentUnderwater>(0),
         {hat(static_cast<int>(Hats::DivingGoggles)), add(S::ACCESS_UNDERWATER)},
         true},
        {"UseDivingEquipmentUnderwater without goggles",
         make<UseDivingEquipmentUnderwater>(0),
         {add(S::ACCESS_UNDERWATER)},
         false},
    };
    // The table is static, so the reference stays valid after the return and the caller can loop
    // over it without copying.
    return c;
}

// Runs the whole table, each row in a game of its own, so that no statistic or mission state leaks
// from one row to the next and the order of rows does not matter.
TEST(MissionKinds, WinExactlyWhenTheirConditionHolds) {
    for (const Case& c : cases()) {
        // Comes before the world is built, so that the name of the case is attached to every
        // failure reported in this pass of the loop, including the slot check.
        SCOPED_TRACE(c.name);
        OneMissionWorld w(c.factory);
        // Guards the losing cases: a mission that never became current would hear nothing and lose
        // for the wrong reason. ASSERT leaves the test at once, so the remaining rows are not run,
        // whereas the EXPECT below lets them continue.
        ASSERT_EQ(w.missions->getCurrentMissions(false)[1], w.mission);
        w.run(c.steps);
        EXPECT_EQ(w.won(), c.wins);
    }
}

// Kinds keep their per-run state until the missions are reset at the end of a run; a
// revive continues the run and keeps it.
TEST(MissionKinds, PerRunStateIsClearedByTheResetOfTheCurrentMissions) {
    // The steps are split so that before and after win together while after alone does not. The
    // same split then serves both halves of the test: kept state must lead to a win, cleared state
    // must not.
    struct ResetCase {
        const char* name;
        Factory factory;
        std::vector<Step> before;
        std::vector<Step> after;
    };
    // One row for several ways of keeping progress: a count (2 + 1 currents), a set of things done
    // (snake, then boar), a place in an order (piranha and blowfish, then squid), a distance (400
    // + 100 of 500) and a utility used before the bananas come.
    const std::vector<ResetCase> resets = {
        {"Swim3Currents",
         make<Swim3Currents>(0),
         repeat(2, add(S::GRABBED_STREAMS)),
         {add(S::GRABBED_STREAMS)}},
        {"RideSnakeAndBoar",
         make<RideSnakeAndBoar>(0),
         {add(S::GRABBED_SNAKES)},
         {add(S::GRABBED_HOGS)}},
        {"RunIntoPiranhaBlowfishSquidOrder",
         make<RunIntoPiranhaBlowfishSquidOrder>(0),
         {add(S::COLLISION_WITH_PIRANA), add(S::COLLISION_WITH_BLOWFISH)},
         {add(S::COLLISION_WITH_SQUID)}},
        {"DontBumpObstaclesBeach",
         make<DontBumpObstaclesBeach>(500),
         {add(S::DISTANCE_BEACH, 400)},
         {add(S::DISTANCE_BEACH, 100)}},
        {"CollectBananaDoubleBananas",
         make<CollectBananaDoubleBananas>(1000),
         {add(S::USED_DOUBLE_BANANA)},
         {add(S::GRABBED_BANANAS, 1000)}},
    };
    for (const ResetCase& c : resets) {
        SCOPED_TRACE(c.name);
        {
            // Across a revive (death type set, then back to None) the state carries over.
            OneMissionWorld w(c.factory);
            w.run(c.before);
            // Ends the run and takes the end back. The kinds listed above must treat neither
            // change of DEATH_TYPE as a reason to start over.
            w.run({set(S::DEATH_TYPE, 1), set(S::DEATH_TYPE, 0)});
            w.run(c.after);
            EXPECT_TRUE(w.won());
        }
        // A second world from the same factory. The first was destroyed at the end of the inner
        // block, so nothing of its run or its win remains.
        OneMissionWorld w(c.factory);
        w.run(c.before);
        // Progress lives in two places and both are cleared: what the mission has gathered itself,
        // and the run values in GameStats. If one were left out, a kind that draws on it could
        // still complete its condition with the steps that follow.
        w.missions->resetCurrentMissions();
        w.stats->reset();
        w.run(c.after);
        // With the first half forgotten, the second is too little: DontBumpObstaclesBeach has 100
        // of its 500, Swim3Currents one current of three.
        EXPECT_FALSE(w.won());
    }
}

// A mission outside the slots hears nothing.
TEST(MissionKinds, OnlyCurrentMissionsListen) {
    // Swim3Currents suits this test because it counts events: three currents win, so a missed or
    // doubled event changes the result.
    OneMissionWorld w(make<Swim3Currents>(0));
    EXPECT_TRUE(w.mission->isListening());
    // Cuts the mission off while it stays in its slot, so the test covers the subscription itself
    // and not the choice of current missions.
    w.mission->unregisterEvents();
    EXPECT_FALSE(w.mission->isListening());
    // These would be enough to win if they were heard. GameStats still gets them, so the mission
    // must not catch up on them later from the total.
    w.run(repeat(3, add(S::GRABBED_STREAMS)));
    EXPECT_FALSE(w.won());
    w.mission->registerEvents();
    w.mission->registerEvents();  // a second subscription would count every current twice
    // Two currents must leave it one short. Heard twice they would count as 4 and win, and so
    // would a mission that took over the three it missed, giving 5.
    w.run(repeat(2, add(S::GRABBED_STREAMS)));
    EXPECT_FALSE(w.won());
    // The third current heard since registering again completes the mission. This shows that the
    // two false results above come from the count and not from a mission that stayed deaf.
    w.run({add(S::GRABBED_STREAMS)});
    EXPECT_TRUE(w.won());
}

}  // namespace
}  // namespace mr
