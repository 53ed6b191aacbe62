/*
 * Fills the mission manager with missions in a fixed sequence. Three local helpers turn a
 * definition into a heap-allocated mission and hand its ownership to the manager: one for missions
 * decided by a single statistic, one for kinds with win conditions of their own, and one for
 * missions that also name a profile counter. The builder is a plain run of such calls, so the
 * order of the calls is data in itself: one-run missions first, cumulative ones after them. No
 * state is kept here, and building starts no listening; that waits until the manager puts a
 * mission in a slot.
 */
#include "game/progression/MissionCatalogue.h"

#include <memory>

#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/missions/DistanceMission.h"
#include "game/progression/missions/EquipmentMission.h"
#include "game/progression/missions/FlagMission.h"
#include "game/progression/missions/RunValueMission.h"
#include "game/progression/missions/SequenceMission.h"
#include "game/progression/missions/StreakMission.h"

namespace mr {

namespace {

// The Mission constructor copies the strings out of def, so the temporary definition written in
// the call may die with it. From then on the run's value of stat is tested against def.target:
// with a target of 100, an update to 99 does nothing and one to 103 wins.
void plain(MissionManager& manager, const MissionDef& def, Stats stat) {
    manager.registerMission(std::make_unique<Mission>(def, stat));
}

// Kind has to be named at the call, as it cannot be deduced from the arguments. It needs a
// constructor that takes a MissionDef alone: no statistic is passed in, so which ones to watch is
// the kind's own business.
template <typename Kind>
void kind(MissionManager& manager, const MissionDef& def) {
    manager.registerMission(std::make_unique<Kind>(def));
}

// Hands the definition over field by field and leaves out def.group. The group written in a
// cumulative entry therefore never reaches the mission, and changing it there would have no effect
// and raise no error.
void cumulative(MissionManager& manager, const MissionDef& def, Stats stat, ProfileData counter) {
    manager.registerMission(std::make_unique<CumulativeMission>(def.index, def.text, def.image,
                                                                def.target, stat, counter));
}

}  // namespace

// Definitions are positional: identifier, text key, group, icon, target. Text key and icon are
// both strings, so swapping them still compiles. The number in a text key is not the entry's place
// in the sequence (ctMission26Missions comes third), so a new entry belongs where the player
// should meet it, whatever its key says. A second call on the same manager would hand over a
// second set with the same identifiers.
void buildMissionCatalogue(MissionManager& manager) {
    using M = Missions;
    using S = Stats;
    using G = MissionGroup;
    using P = ProfileData;

    // One-run missions. Their order decides which mission the player meets next: a slot
    // takes the first open one whose group is free.
    plain(manager,
          {M::CollectBananasA, "ctMission1Missions", G::GROUP1, "MR_01_Collect100Bananas", 100},
          S::GRABBED_BANANAS);
    // First of seven DISTANCE targets in GROUP3: 500, 1000, 1500, 2000, 2500, 3000 and 5000. They
    // must stay in rising order. If 1000 stood before 500, a player would finish the longer run
    // first and then be asked for one already surpassed.
    plain(manager, {M::ReachMetersA, "ctMission2Missions", G::GROUP3, "MR_2_Reach500Meters", 500},
          S::DISTANCE);
    // GROUP8 holds plain entries on ACCESS_CAVE with targets 1, 2 and 3 as well as two special
    // kinds. A group ties entries together whatever their class or statistic; all it does is keep
    // a second one out of the slots while the first holds one.
    plain(manager,
          {M::AccessCaveA, "ctMission26Missions", G::GROUP8, "MR_26_EnterThe-Cave1Time", 1},
          S::ACCESS_CAVE);
    plain(manager,
          {M::AccessTreetopA, "ctMission3Missions", G::GROUP7,
           "MR_3_UsePowerDashWhileHangingOnLiana", 1},
          S::ACCESS_TREETOP);
    // A target of 0 appears only in kind() entries. In a plain mission it would be met by the
    // first update of the statistic, since a total of 0 already passes an at-least test. Here the
    // win rests on the conditions of the kind.
    kind<AccessCaveAndTreetop>(manager, {M::AccessCaveAndTreetopA, "ctMission4Missions", G::GROUP8,
                                         "MR_4_ReachTreetopAndCaveArea", 0});
    // Statistics are read for the current run. The later GROUP19 entry with target 2 therefore
    // needs both underwater entries in one run; the single entry that won this mission in an
    // earlier run does not count towards it.
    plain(
        manager,
        {M::EnterUnderwaterArea, "ctMission72Missions", G::GROUP19, "MR_70_EnterUnderwaterArea", 1},
        S::ACCESS_UNDERWATER);
    // GROUP13 goes 5, then 10 on BOUNCES_FLOWER, and ends with 5 on BOUNCES_FLOWER_HIGH.
    plain(manager, {M::FlowerJumpsA, "ctMission5Missions", G::GROUP13, "MR_5_Do5FlowerJumps", 5},
          S::BOUNCES_FLOWER);
    // GROUP14 asks for 2, 5 and 10 on GRABBED_ROPES, with the in-a-row kind placed between 5 and
    // 10.
    plain(manager, {M::HangLianaA, "ctMission6Missions", G::GROUP14, "MR_6_Ride2Lianas", 2},
          S::GRABBED_ROPES);
    plain(manager,
          {M::ReachMetersB, "ctMission7Missions", G::GROUP3, "MR_7_Reach1000-Meters", 1000},
          S::DISTANCE);
    plain(manager,
          {M::PowerDashThroughObstaclesA, "ctMission8Missions", G::GROUP7,
           "MR_8_PowerDashThrough2Obstacles", 2},
          S::TACKLED_OBSTACLES);
    // Cave distance has its own statistic and its own group, apart from GROUP3. A cave mission and
    // a general distance mission therefore do not block each other and may be current together.
    // The targets rise 500, 1000, 1500, 2000.
    plain(
        manager,
        {M::ReachMetersInCaveA, "ctMission9Missions", G::GROUP4, "MR_9_Reach500MetersInCave", 500},
        S::DISTANCE_CAVE);
    // GROUP15 mixes two measures: GRABBED_BIRDS counts rides, DISTANCE_TOUCAN counts length.
    // Compare targets only within one statistic; the 2 at the end of the group is two rides, not a
    // step down from the distances before it.
    plain(manager, {M::RideToucanA, "ctMission10Missions", G::GROUP15, "MR_10_RideTheToucan", 1},
          S::GRABBED_BIRDS);
    // The test uses the run's total, not what was collected since the mission got its slot. If it
    // becomes current with 120 bananas already in the run, 30 more are enough for 150.
    plain(manager,
          {M::CollectBananasB, "ctMission11Missions", G::GROUP1, "MR_11_Collect150Bananas", 150},
          S::GRABBED_BANANAS);
    // One ride opens GROUP5; the following two entries switch to DISTANCE_HOG and ask for 500 and
    // then 1000.
    plain(manager, {M::RideBoar, "ctMission17Missions", G::GROUP5, "MR_17_RideTheBoarInTheCave", 1},
          S::GRABBED_HOGS);
    kind<CompleteRunUsingHat>(manager, {M::CompleteRunUsingHat, "ctMission75Missions", G::NONE,
                                        "MR_74_CompleteARunUsingAHat", 0});
    // Underwater bananas rise 75, 150, 300 in GROUP18, separate from the general banana targets in
    // GROUP1. Missions of the two groups can be current side by side.
    plain(manager,
          {M::Collect75BananasUnderwater, "ctMission74Missions", G::GROUP18,
           "MR_73_Collect75BananasUnderwater", 75},
          S::GRABBED_BANANAS_UNDERWATER);
    plain(manager, {M::RideTurtle, "ctMission82Missions", G::NONE, "MR_81_RideTheTurtle", 1},
          S::GRABBED_TURTLES);
    plain(manager,
          {M::Reach500mUnderwater, "ctMission78Missions", G::GROUP17,
           "MR_77_Reach500MetersInUnderwater", 500},
          S::DISTANCE_UNDERWATER);
    kind<AccessCaveOrTreetopA>(manager, {M::AccessCaveOrTreetopA, "ctMission12Missions", G::GROUP8,
                                         "MR_12_EnterCaveOrTreetopArea3Times", 0});
    // GROUP24 also takes in one of the DontBumpObstaclesBeach entries, so that mission and the
    // plain beach distances (500, 1000, 2500) wait for each other.
    plain(manager,
          {M::ReachMetersInBeach1, "ctMission137Missions", G::GROUP24, "ReachMetersBeach1", 500},
          S::DISTANCE_BEACH);
    plain(manager,
          {M::CollectBananasBeach1, "ctMission138Missions", G::GROUP23, "CollectBananasBeach1", 75},
          S::GRABBED_BANANAS_BEACH);
    plain(manager,
          {M::BounceInTreesA, "ctMission13Missions", G::NONE, "MR_13_BounceOnTheTopOf8Trees", 8},
          S::BOUNCES_TREETOP);
    // This entry wants frogs bounced on and the other one in GROUP26 wants them avoided. The
    // shared group keeps the two opposite demands from being current together; a new frog mission
    // that conflicts with either belongs in the same group.
    plain(manager, {M::JumpFrogs1, "ctMission139Missions", G::GROUP26, "JumpFrogs", 5},
          S::BOUNCES_FROG);
    kind<EnterBeachMakoaColada>(manager, {M::EnterBeachMakoaColada, "ctMission140Missions", G::NONE,
                                          "EnterBeachMakoaColada", 1});
    // As with the frogs, GROUP30 separates two ways of passing a crab: below it, five times, and
    // over it, three times. Each way is counted by its own statistic.
    plain(manager, {M::RunUnderCrabs1, "ctMission141Missions", G::GROUP30, "RunUnderCrabs", 5},
          S::AVOIDED_BELLOW_JUMP_CRAB);
    plain(manager, {M::SinkSandCastles1, "ctMission142Missions", G::NONE, "SinkSandCastle", 3},
          S::COLLISION_WITH_BEACH_CASTLE);
    plain(manager,
          {M::RideToucanForMetersA, "ctMission14Missions", G::GROUP15,
           "MR_14_RideTheToucanFor500Meters", 500},
          S::DISTANCE_TOUCAN);
    // Repeats the statistic of the first flower mission with twice the target. The earlier five do
    // not carry over from a previous run, so all ten must fall in one.
    plain(manager,
          {M::FlowerJumpsB, "ctMission15Missions", G::GROUP13, "MR_15_Do10FlowerJumps", 10},
          S::BOUNCES_FLOWER);
    kind<CompleteRunUsingNewLeaf>(manager, {M::CompleteRunUsingNewLeaf, "ctMission81Missions",
                                            G::NONE, "MR_80_CompleteARunUsingANewLeaf", 0});
    plain(manager, {M::JumpOverCrabs1, "ctMission143Missions", G::GROUP30, "JumpOverCrabs", 3},
          S::AVOIDED_OVER_JUMP_CRAB);
    kind<Swim3Currents>(manager, {M::Swim3Currents, "ctMission73Missions", G::NONE,
                                  "MR_72_SwimThrough3CurrentsInARow", 0});
    plain(manager,
          {M::FallIntoLavaPitA, "ctMission16Missions", G::NONE, "MR_16_FallIntoALavaPit", 1},
          S::COLLISION_WITH_LAVA);
    // The win is claimed as soon as the statistic is reported, not when the run is over. That lets
    // a mission be won by the very event that ends the run, provided the mission is still
    // listening when the death is counted.
    plain(manager, {M::GetHitByCoconut, "ctMission144Missions", G::GROUP27, "GetHitByCoconut", 1},
          S::DEATH_BY_BEACH_COCONUT);
    plain(manager,
          {M::AvoidJumpingFrogs1, "ctMission145Missions", G::GROUP26, "AvoidJumpingFrogs", 5},
          S::AVOIDED_FROGS);
    kind<HitCrabsDash>(manager,
                       {M::HitCrabsDash, "ctMission163Missions", G::GROUP28, "HitCrabsDash", 3});
    // A plain mission keeps no streak of its own; it only compares a total with 3. The counting of
    // consecutive frogs, and any restart after a miss, must therefore be done by whatever
    // maintains CONSECUTIVE_FROGS. The later GROUP33 entry relies on the same statistic with a
    // target of 5.
    plain(manager,
          {M::JumpConsecutiveFrogs1, "ctMission171Missions", G::GROUP33, "Jump3FrogsConsecutively",
           3},
          S::CONSECUTIVE_FROGS);
    plain(manager,
          {M::Collect150BananasUnderwater, "ctMission83Missions", G::GROUP18,
           "MR_82_Collect150BananasUnderwater", 150},
          S::GRABBED_BANANAS_UNDERWATER);
    // The condition on how the bananas are obtained sits in the choice of statistic. Linked to
    // GRABBED_BANANAS instead, this would be won by any 60 bananas.
    plain(manager,
          {M::ObstaclesBananaDash60, "ctMission110Missions", G::NONE,
           "MR_107_Get60BananasByDestroyingObstaclesWithBananaDash", 60},
          S::GRABBED_BANANAS_DASH);
    // Seven entries share GROUP29, plain missions and kinds together. While one of them holds a
    // slot the other six are passed over, even if they stand earlier than the entry finally
    // chosen.
    plain(manager, {M::RideSnake, "ctMission146Missions", G::GROUP29, "RideSnake", 1},
          S::GRABBED_SNAKES);
    plain(
        manager,
        {M::CollectBananasBeach2, "ctMission147Missions", G::GROUP23, "CollectBananasBeach2", 150},
        S::GRABBED_BANANAS_BEACH);
    plain(manager, {M::HangLianaB, "ctMission18Missions", G::GROUP14, "MR_18_Ride5Lianas", 5},
          S::GRABBED_ROPES);
    // GROUP10 asks for 10 and later 30 blocks in total, and closes with a kind whose 10 must be
    // consecutive. The lower number at the end is thus the harder demand.
    plain(manager,
          {M::DestroyBoarBlocksA, "ctMission19Missions", G::GROUP10,
           "MR_19_Destroy10BoarBlocksInTheCave", 10},
          S::COLLISION_WITH_HOG_ROCKS);
    plain(manager,
          {M::Hit3OrLessEnemiesRidingTurtle, "ctMission106Missions", G::GROUP22,
           "MR_103_Hit3EnemiedOrLessWhileRidingTheTurtle", 20},
          S::TURTLE_COLLISION_WITH_OBSTACLE);
    plain(manager,
          {M::ReachMetersC, "ctMission20Missions", G::GROUP3, "MR_20_Reach1500Meters", 1500},
          S::DISTANCE);
    // A plain mission links a single statistic to a single target. A win that depends on several
    // areas or events together does not fit that form and needs a kind, which may watch more than
    // one statistic.
    kind<PowerDashInAllAreas>(manager, {M::PowerDashInAllAreas, "ctMission21Missions", G::NONE,
                                        "MR_21_PowerDash-1xOrMoreInAll3Areas", 0});
    // Spiderweb targets in GROUP16 are 5 here and 10 further down, both on COLLISION_WITH_WEBS.
    plain(manager,
          {M::RunThroughSpiderwebsA, "ctMission22Missions", G::GROUP16,
           "MR_22_RunThrough5Spiderwebs", 5},
          S::COLLISION_WITH_WEBS);
    // The pairs of rides come before the entry that asks for snake, boar and turtle together.
    // Moving that one ahead would put the hardest combination first in the group.
    kind<RideSnakeAndBoar>(
        manager, {M::RideSnakeAndBoar, "ctMission150Missions", G::GROUP29, "RideSnakeAndBoar", 0});
    kind<RideSnakeAndTurtleBeach>(manager, {M::RideSnakeAndTurtleBeach, "ctMission151Missions",
                                            G::GROUP29, "RideSnakeAndTurtle", 0});
    kind<StaySameRope>(manager,
                       {M::StaySameRope, "ctMission152Missions", G::GROUP29, "StaySameRope", 50});
    // GROUP6 has two entries about the start of a run. One is a plain counter with target 1, the
    // other a kind, and they are not offered together.
    plain(manager,
          {M::StartWithFullPowerBar, "ctMission23Missions", G::GROUP6,
           "MR_23_StartWithAFullPowerBar", 1},
          S::USED_FULL_POWER_BAR);
    plain(manager,
          {M::ReachMetersInCaveB, "ctMission24Missions", G::GROUP4,
           "MR_24_Reach1000MetersInTheCave", 1000},
          S::DISTANCE_CAVE);
    plain(manager,
          {M::OpenTreasureChest, "ctMission86Missions", G::NONE, "MR_84_OpenATreasureChest", 1},
          S::COLLISION_WITH_TREASURE);
    plain(manager,
          {M::Make10EnemiesHitCrocodile, "ctMission96Missions", G::NONE,
           "MR_93_Make10EnemiesHitTheCrocodileUnderwater", 5},
          S::CROCODILE_COLLISION_WITH_OBSTACLE);
    // Targets 1, 2 and 3 in GROUP20 count only currents passed with a piranha. The separate
    // mission for eight currents reads GRABBED_STREAMS and has no tie to this group.
    plain(manager,
          {M::PassCurrentWithPiranha, "ctMission97Missions", G::GROUP20,
           "MR_94_PassACurrentTogetherWithAPiranha", 1},
          S::COLLISION_WITH_STREAMS_WITH_PIRANHA);
    plain(manager,
          {M::Reach1000mUnderwater, "ctMission79Missions", G::GROUP17,
           "MR_78_Reach1000MetersInUnderwater", 1000},
          S::DISTANCE_UNDERWATER);
    // Reads VISIT_BEACH_TIMES, whereas the cumulative beach mission reads ACCESS_BEACH. They are
    // two statistics, so a change to how one is reported does not reach the other mission.
    plain(manager, {M::VisitBeach, "ctMission168Missions", G::NONE, "VisitBeachTwice", 2},
          S::VISIT_BEACH_TIMES);
    plain(manager,
          {M::ReachMetersBeach2, "ctMission153Missions", G::GROUP24, "ReachMetersBeach2", 1000},
          S::DISTANCE_BEACH);
    plain(
        manager,
        {M::CollectBananasBeach3, "ctMission154Missions", G::GROUP23, "CollectBananasBeach3", 300},
        S::GRABBED_BANANAS_BEACH);
    plain(manager,
          {M::CollectBananasC, "ctMission25Missions", G::GROUP1, "MR_25_Collect200Bananas", 200},
          S::GRABBED_BANANAS);
    plain(manager, {M::Revive, "ctMission27Missions", G::NONE, "MR_27_ReviveOneTime", 1},
          S::USED_ONE_UP);
    // GROUP25 runs from one balloon, through three in a row, to five in a run. The middle entry is
    // a kind because COLLISION_WITH_BALLOON alone gives a total and says nothing about a missed
    // one.
    plain(manager, {M::CollectBalloons1, "ctMission155Missions", G::GROUP25, "CollectBalloons1", 1},
          S::COLLISION_WITH_BALLOON);
    // Grouped with the snake missions rather than the banana ones, so a general banana mission
    // from GROUP1 may be current at the same time.
    plain(manager,
          {M::CollectBananasSnake1, "ctMission156Missions", G::GROUP29, "CollectBananasSnake", 50},
          S::GRABBED_BANANAS_SNAKE);
    plain(manager,
          {M::EnterUnderwater2Times, "ctMission85Missions", G::GROUP19,
           "MR_71_EnterTheUnderwater2Times", 2},
          S::ACCESS_UNDERWATER);
    // Rainbow bananas have a statistic and group of their own: 5 here, 10 later.
    plain(manager,
          {M::CollectRainbowA, "ctMission28Missions", G::GROUP2, "MR_28_Collect5RainbowBananas", 5},
          S::GRABBED_RAINBOW_BANANAS);
    kind<DontPowerDash>(manager, {M::DontPowerDashA, "ctMission29Missions", G::NONE,
                                  "MR_29_DontUse-PowerDashFor-500Meters", 500});
    // Whether the parachute counts as new is settled before the distance reaches this mission, by
    // whatever feeds DISTANCE_WITH_NEW_PARACHUTE. The mission itself only compares the run's
    // figure with 500.
    plain(manager,
          {M::GlideNewlyLead500m, "ctMission105Missions", G::NONE,
           "MR_102_GlideWithNewlyPurchasedLeaf-ParachuteFor500MetersInASingleRun", 500},
          S::DISTANCE_WITH_NEW_PARACHUTE);
    kind<CollectBalloonsInARow>(manager, {M::CollectBalloonsInARow, "ctMission158Missions",
                                          G::GROUP25, "CollectBalloons2", 3});
    // An exact order of events cannot be read from one total: one hit of each sort gives the same
    // counts in any order. Hence a kind, with no target number.
    kind<RunIntoPiranhaBlowfishSquidOrder>(
        manager, {M::RunIntoPiranhaBlowfishSquidOrder, "ctMission92Missions", G::NONE,
                  "MR_89_RunIntoAPiranhaBlowfishAndSquidInTheExactSameOrder", 0});
    kind<PassCurrentHitObstacle>(
        manager, {M::PassCurrentHitObstacle, "ctMission102Missions", G::NONE,
                  "MR_99_PassACurrentThenHitAnObstacleAndPassTheNextCurrentWithoutMissingOne", 0});
    plain(manager, {M::RideSnakeTwice, "ctMission159Missions", G::GROUP29, "RideSnakeTwice", 2},
          S::GRABBED_SNAKES);
    // Snake distance sits in GROUP32, outside the large GROUP29, so it can be current beside a
    // mission that asks for a snake ride. The second step raises 200 to 500.
    plain(manager, {M::RideSnakeMeters1, "ctMission169Missions", G::GROUP32, "RideSnake200", 200},
          S::DISTANCE_SNAKE);
    kind<NeverTouchGround>(manager,
                           {M::NeverTouchGround, "ctMission103Missions", G::NONE,
                            "MR_100_NeverTouchTheGroundWhilePassingOneUnderwaterSection", 0});
    plain(manager,
          {M::RideToucanForMetersB, "ctMission30Missions", G::GROUP15,
           "MR_30_RideTheToucanFor500Meters", 1000},
          S::DISTANCE_TOUCAN);
    kind<DontCollectBanana>(manager, {M::DontCollectA, "ctMission31Missions", G::NONE,
                                      "MR_31_DontCollectBananasFor300Meters", 300});
    plain(manager,
          {M::ReachMetersInCaveC, "ctMission32Missions", G::GROUP4,
           "MR_32_Reach1500MetersInTheCave", 1500},
          S::DISTANCE_CAVE);
    // The same class serves a later entry with 1000 instead of 500. The two are separate objects
    // built from separate definitions, and the group belongs to the definition, not the class:
    // this one is in GROUP24, the later one has G::NONE.
    kind<DontBumpObstaclesBeach>(manager, {M::DontBumpObstaclesBeach1, "ctMission161Missions",
                                           G::GROUP24, "DontBumpObstaclesBeach1", 500});
    kind<StartWithPowerDash>(manager, {M::StartWithPowerDash, "ctMission33Missions", G::GROUP6,
                                       "MR_33_StartWithAPowerDash", 0});
    kind<BreakCoconutsDash>(manager, {M::BreakCoconutsDash, "ctMission162Missions", G::GROUP27,
                                      "BreakCoconutsDash", 2});
    // Skulls, banana rocks and stalactites follow one pattern, each in its own group on its own
    // collision statistic: 1, then 3, then 5. Entries of the three groups alternate, so the player
    // meets them mixed instead of one series at a time.
    plain(manager,
          {M::DestroyDinosaurSkullA, "ctMission34Missions", G::GROUP9,
           "MR_34_Destroy1DinosaurSkulls", 1},
          S::COLLISION_WITH_DINOSAURS);
    kind<UseDivingEquipmentUnderwater>(
        manager, {M::UseDivingEquipmentUnderwater, "ctMission93Missions", G::NONE,
                  "MR_90_UseTheDivingEquipmentAndEnterUnderwaterArea", 0});
    plain(manager,
          {M::RideBoarForMetersA, "ctMission35Missions", G::GROUP5, "MR_35_RideTheBoarFor500Meters",
           500},
          S::DISTANCE_HOG);
    plain(manager,
          {M::DestroyBananaRockA, "ctMission36Missions", G::GROUP11,
           "MR_36_Destroy1BananaRockInTheCave", 1},
          S::COLLISION_WITH_BANANA_ROCKS);
    plain(manager,
          {M::Knockover50ObstaclesRidingTurtle, "ctMission88Missions", G::GROUP22,
           "MR_86_KnockOver50ObstaclesWhileRidingTheTurtle", 40},
          S::TURTLE_COLLISION_WITH_OBSTACLE);
    // GROUP21 consists of this class twice, with 500 and then 1000. Sharing the group keeps both
    // from being current at once, where a run good enough for 1000 would also satisfy 500.
    kind<DontHitEnemyUnderwater>(manager,
                                 {M::DontHitEnemy500mUnderwater, "ctMission108Missions", G::GROUP21,
                                  "MR_105_DontGetHitByTheEnemyfor500mInUnderwater", 500});
    kind<RideSnakeBoarTurtle>(manager, {M::RideSnakeBoarTurtle, "ctMission160Missions", G::GROUP29,
                                        "RideSnakeBoarTurtle", 0});
    plain(manager,
          {M::Reach3000mUnderwater, "ctMission80Missions", G::GROUP17,
           "MR_79_Reach3000MetersInUnderwater", 2000},
          S::DISTANCE_UNDERWATER);
    plain(manager,
          {M::PowerDashThroughObstaclesB, "ctMission37Missions", G::GROUP7,
           "MR_37_PowerDashThrough5Obstacles", 5},
          S::TACKLED_OBSTACLES);
    plain(manager,
          {M::Swim8Current, "ctMission77Missions", G::NONE,
           "MR_76_SwimThrough8CurrentsInUnderwaterArea", 8},
          S::GRABBED_STREAMS);
    kind<SkipOnePickSecondSnake>(
        manager, {M::SkipOnePickSecondSnake, "ctMission173Missions", G::NONE, "SkipOneSnake", 0});
    // Icon names are passed on exactly as written, spelling and final dot included. Tidying one
    // here would change what getImageURL() returns, so the image it refers to would have to be
    // renamed as well.
    plain(manager,
          {M::GlideSnakeMeters1, "ctMission174Missions", G::GROUP34, "Glide50whitSnake.", 50},
          S::DISTANCE_GLIDE_SNAKE);
    // Without the shared GROUP33 this and the streak of three could be current together, and a
    // single streak of five would win both.
    plain(manager,
          {M::JumpConsecutiveFrogs2, "ctMission172Missions", G::GROUP33, "Jump5FrogsConsecutively",
           5},
          S::CONSECUTIVE_FROGS);
    kind<Electrocuted3Times>(manager, {M::Electrocuted3Times, "ctMission101Missions", G::NONE,
                                       "MR_98_GetElectrocuted3TimesInARowWhileUnderwater", 0});
    plain(manager,
          {M::RideBoarForMetersB, "ctMission39Missions", G::GROUP5,
           "MR_39_RideTheBoarFor1000Meters", 1000},
          S::DISTANCE_HOG);
    plain(manager,
          {M::BounceInWaterA, "ctMission40Missions", G::NONE, "MR_40_UseWaterBounceAbility-2Times",
           2},
          S::BOUNCES_WATER);
    plain(manager,
          {M::DestroyDinosaurSkullB, "ctMission41Missions", G::GROUP9,
           "MR_41_Destroy3DinosaurSkulls", 3},
          S::COLLISION_WITH_DINOSAURS);
    plain(manager,
          {M::UseSimpleBoost, "ctMission42Missions", G::NONE, "MR_42_StartWithA-Leopard", 1},
          S::USED_ANY_CHEETAH_BOOST);
    kind<RunCaveHat>(manager, {M::Run1000CaveHat, "ctMission95Missions", G::NONE,
                               "MR_92_Run1000mTroughTheCaveWearingTheMinerHat", 1000});
    plain(manager,
          {M::ReachMetersInCaveD, "ctMission43Missions", G::GROUP4,
           "MR_43_Reach2000MetersInTheCave", 2000},
          S::DISTANCE_CAVE);
    plain(manager, {M::RideSnakeMeters2, "ctMission170Missions", G::GROUP32, "RideSnake500", 500},
          S::DISTANCE_SNAKE);
    plain(manager,
          {M::GlideSnakeMeters2, "ctMission175Missions", G::GROUP34, "Glide100whitSnake.", 100},
          S::DISTANCE_GLIDE_SNAKE);
    // GROUP7 changes measure here, from obstacles hit (TACKLED_OBSTACLES, 2 and 5) to dashes used
    // (USED_POWER_DASHES, 10 and 15). One dash may go through several obstacles or none, so the
    // earlier numbers do not convert into these.
    plain(manager, {M::PowerDashA, "ctMission44Missions", G::GROUP7, "MR_44_PowerDash10Times", 10},
          S::USED_POWER_DASHES);
    plain(
        manager,
        {M::DestroyStalagtitesA, "ctMission45Missions", G::GROUP12, "MR_45_Destroy1Stalactite", 1},
        S::COLLISION_WITH_STALACTITAS);
    kind<CollectBananaDoubleBananas>(
        manager, {M::Collect1000BananaDoubleBananas, "ctMission87Missions", G::NONE,
                  "MR_85_Collect1000BananasUsingDoubleBananaUtility", 1000});
    plain(manager,
          {M::RunThroughSpiderwebsB, "ctMission46Missions", G::GROUP16,
           "MR_46_RunThrough10Spiderwebs", 10},
          S::COLLISION_WITH_WEBS);
    plain(manager, {M::PowerDashB, "ctMission47Missions", G::GROUP7, "MR_47_PowerDash15Times", 15},
          S::USED_POWER_DASHES);
    plain(
        manager,
        {M::DestroyStalagtitesB, "ctMission48Missions", G::GROUP12, "MR_48_Destroy3Stalactite", 3},
        S::COLLISION_WITH_STALACTITAS);
    plain(manager,
          {M::Pass2CurrentWithPiranha, "ctMission98Missions", G::GROUP20,
           "MR_95_Pass2CurrentTogetherWithAPiranha", 2},
          S::COLLISION_WITH_STREAMS_WITH_PIRANHA);
    plain(manager,
          {M::ReachMetersD, "ctMission49Missions", G::GROUP3, "MR_49_Reach2000Meters", 2000},
          S::DISTANCE);
    plain(manager,
          {M::DestroyDinosaurSkullC, "ctMission50Missions", G::GROUP9,
           "MR_50_Destroy5DinosaurSkulls", 5},
          S::COLLISION_WITH_DINOSAURS);
    // By this point GROUP8 has passed its two kinds and returns to counting cave entries, 2 here
    // and 3 in the last step, each within a single run.
    plain(manager,
          {M::AccessCaveB, "ctMission51Missions", G::GROUP8, "MR_51_EnterThe-Cave2Time", 2},
          S::ACCESS_CAVE);
    plain(manager,
          {M::SwipeDown20Times, "ctMission104Missions", G::NONE,
           "MR_101_DashDownwards20TimesWhilePassingAnUnderwaterSection", 20},
          S::SWIPEDOWN_UNDERWATER);
    plain(manager,
          {M::DestroyBananaRockB, "ctMission52Missions", G::GROUP11,
           "MR_52_Destroy3BananaRocksInTheCave", 3},
          S::COLLISION_WITH_BANANA_ROCKS);
    plain(manager,
          {M::BounceOnGiraffeA, "ctMission53Missions", G::NONE, "MR_53_BounceTheGiraffe3Times", 3},
          S::BOUNCES_GIRAFFE);
    kind<UseAllPowerUps>(manager, {M::UseAllPowerUps, "ctMission38Missions", G::NONE,
                                   "MR_38_UseAllPowerUpsAsSeenInTheShopOnce", 0});
    kind<RunIntoBatBarrelSpiderWeb>(manager, {M::RunIntoBatBarrelSpiderWeb, "ctMission54Missions",
                                              G::NONE, "MR_54_RunIntoBarrelSpiderwebAndBat", 0});
    plain(
        manager,
        {M::DestroyStalagtitesC, "ctMission55Missions", G::GROUP12, "MR_55_Destroy5Stalactite", 5},
        S::COLLISION_WITH_STALACTITAS);
    kind<RunJungleHat>(manager, {M::Run2000JungleHat, "ctMission94Missions", G::NONE,
                                 "MR_91_Run2000mThroughTheJungleWearingAHat", 2000});
    plain(manager,
          {M::ReachMetersE, "ctMission56Missions", G::GROUP3, "MR_56_Reach2500Meters", 2500},
          S::DISTANCE);
    // Five is no step back from the ten flower jumps before it, because BOUNCES_FLOWER_HIGH is
    // another statistic. Ordinary bounces counted only in BOUNCES_FLOWER do not bring this mission
    // closer.
    plain(manager,
          {M::HighFlowerJumpsA, "ctMission57Missions", G::GROUP13, "MR_57_Make5FlowerHighJumps", 5},
          S::BOUNCES_FLOWER_HIGH);
    plain(manager,
          {M::RideToucanB, "ctMission58Missions", G::GROUP15, "MR_58_RideTheToucan2Times", 2},
          S::GRABBED_BIRDS);
    kind<DontBumpObstaclesBeach>(manager, {M::DontBumpObstaclesBeach2, "ctMission164Missions",
                                           G::NONE, "DontBumpObstaclesBeach2", 1000});
    plain(manager,
          {M::DestroyBoarBlocksB, "ctMission59Missions", G::GROUP10,
           "MR_59_Destroy30BoarBlocksInTheCave", 30},
          S::COLLISION_WITH_HOG_ROCKS);
    kind<ReachTreetopCaveUnderwater>(manager,
                                     {M::ReachTreetopCaveUnderwater, "ctMission76Missions", G::NONE,
                                      "MR_75_ReachTreetopCaveAndUnderwaterArea", 0});
    plain(manager,
          {M::ReachMetersBeach3, "ctMission165Missions", G::GROUP24, "ReachMetersBeach3", 2500},
          S::DISTANCE_BEACH);
    kind<CoconutFrogCrab>(
        manager, {M::CoconutFrogCrab, "ctMission166Missions", G::NONE, "CoconutFrogCrab", 0});
    // Three in a row, against plain rope targets of 5 and 10. Catching 1, 2, missing one and
    // catching another gives a total of 3 but no streak of 3, which is why this is not a plain
    // entry.
    kind<HangLianaInARow>(manager, {M::HangLianaInARowA, "ctMission60Missions", G::GROUP14,
                                    "MR_60_Ride-3LianasIn-ARow", 3});
    plain(manager,
          {M::AccessCaveC, "ctMission61Missions", G::GROUP8, "MR_61_EnterThe-Cave3Time", 3},
          S::ACCESS_CAVE);
    plain(manager, {M::CollectBalloons2, "ctMission167Missions", G::GROUP25, "CollectBalloons3", 5},
          S::COLLISION_WITH_BALLOON);
    plain(manager, {M::HangLianaC, "ctMission62Missions", G::GROUP14, "MR_62_Ride10Lianas", 10},
          S::GRABBED_ROPES);
    plain(manager,
          {M::Collect300BananasUnderwater, "ctMission84Missions", G::GROUP18,
           "MR_83_Collect300BananasUnderwater", 300},
          S::GRABBED_BANANAS_UNDERWATER);
    plain(
        manager,
        {M::CollectRainbowB, "ctMission63Missions", G::GROUP2, "MR_63_Collect10RainbowBananas", 10},
        S::GRABBED_RAINBOW_BANANAS);
    kind<DestroyBoarBlocksInRow>(manager, {M::DestroyBoarBlocksInRowA, "ctMission64Missions",
                                           G::GROUP10, "MR_64_Destroy10-BoarBlocksInARow", 10});
    plain(manager,
          {M::CollectBananasD, "ctMission65Missions", G::GROUP1, "MR_65_Collect300Bananas", 300},
          S::GRABBED_BANANAS);
    kind<DontCollectBananaUnderwater>(
        manager, {M::DontCollectBananasUnderwater, "ctMission89Missions", G::NONE,
                  "MR_87_DontCollectBananasInUnderwaterFor100Meters", 100});
    plain(manager,
          {M::DestroyBananaRockC, "ctMission66Missions", G::GROUP11,
           "MR_66_Destroy5BananaRocksInTheCave", 5},
          S::COLLISION_WITH_BANANA_ROCKS);
    plain(manager,
          {M::ReachMetersF, "ctMission67Missions", G::GROUP3, "MR_67_Reach3000-Meters", 3000},
          S::DISTANCE);
    plain(manager,
          {M::CollectBananasE, "ctMission68Missions", G::GROUP1, "MR_69_Collect1000Bananas", 1000},
          S::GRABBED_BANANAS);
    // Last and longest of the GROUP3 distances. A further step would go after this line with a
    // larger target, under a new identifier.
    plain(manager,
          {M::ReachMetersG, "ctMission69Missions", G::GROUP3, "MR_68_Reach5000-Meters", 5000},
          S::DISTANCE);
    plain(manager,
          {M::Pass3CurrentWithPiranha, "ctMission99Missions", G::GROUP20,
           "MR_96_Pass3CurrentsTogetherWithAPiranha", 3},
          S::COLLISION_WITH_STREAMS_WITH_PIRANHA);
    kind<DontHitEnemyUnderwater>(
        manager, {M::DontHitEnemy1000mUnderwater, "ctMission109Missions", G::GROUP21,
                  "MR_106_DontGetHitByAnEnemyFor1000mInUnderwater", 1000});
    // Closes GROUP1, whose targets run 100, 150, 200, 300, 1000, 2000. As totals start again with
    // each run, the 1000 of the previous step give no head start.
    plain(
        manager,
        {M::Collect2000Bananas, "ctMission91Missions", G::GROUP1, "MR_88_Collect2000Bananas", 2000},
        S::GRABBED_BANANAS);
    // The identifier is spelled as the enumeration has it, so renaming it means changing both
    // places.
    kind<DodgeEnemiesUnderwater>(
        manager, {M::DofgeEnemiesUnderwater, "ctMission100Missions", G::NONE,
                  "MR_97_DodgeAllEnemiesWhileUnderwaterAndOnlyGetBittenByTheCrocodile", 0});

    // Cumulative missions, in the order of their rotation.
    cumulative(manager, {M::CumulativeMission1, "ctCumulativeMission1", G::NONE, "RunMeters", 300},
               S::DISTANCE, P::cumulativeMissionCounter1);
    // Mission number, text key number and counter number go together through the whole list:
    // mission 2 has ctCumulativeMission2 and cumulativeMissionCounter2. Keep them in step, as
    // nothing here checks the pairing, and a counter used twice would tie two missions to one
    // profile value.
    cumulative(manager, {M::CumulativeMission2, "ctCumulativeMission2", G::NONE, "EatBananas", 300},
               S::GRABBED_BANANAS, P::cumulativeMissionCounter2);
    // Same statistic as the first cumulative mission but a different counter, so the 300 asked for
    // there and the 1000 asked for here are tracked apart.
    cumulative(manager, {M::CumulativeMission3, "ctCumulativeMission3", G::NONE, "RunMeters", 1000},
               S::DISTANCE, P::cumulativeMissionCounter3);
    // ACCESS_CAVE also drives one-run missions with targets of 1 to 3. Ten is within reach here
    // because the count is meant to build up over runs with the help of the profile counter.
    cumulative(manager, {M::CumulativeMission4, "ctCumulativeMission4", G::NONE, "EnterCave", 10},
               S::ACCESS_CAVE, P::cumulativeMissionCounter4);
    cumulative(manager,
               {M::CumulativeMission5, "ctCumulativeMission5", G::NONE, "EnterUnderwater", 10},
               S::ACCESS_UNDERWATER, P::cumulativeMissionCounter5);
    cumulative(manager, {M::CumulativeMission6, "ctCumulativeMission6", G::NONE, "Beach", 5},
               S::ACCESS_BEACH, P::cumulativeMissionCounter6);
    cumulative(manager,
               {M::CumulativeMission7, "ctCumulativeMission7", G::NONE, "EnterTreetop", 15},
               S::ACCESS_TREETOP, P::cumulativeMissionCounter7);
    // Five missions from here on take distance by area, each from the statistic of that area:
    // treetop 6000, beach 5000, jungle 10000, underwater 7000, cave 5000. General DISTANCE would
    // let metres from any area count.
    cumulative(manager,
               {M::CumulativeMission8, "ctCumulativeMission8", G::NONE, "metersTreetop", 6000},
               S::DISTANCE_TREETOP, P::cumulativeMissionCounter8);
    cumulative(manager,
               {M::CumulativeMission9, "ctCumulativeMission9", G::NONE, "metersbeach", 5000},
               S::DISTANCE_BEACH, P::cumulativeMissionCounter9);
    cumulative(manager,
               {M::CumulativeMission10, "ctCumulativeMission10", G::NONE, "meterjungle", 10000},
               S::DISTANCE_JUNGLE, P::cumulativeMissionCounter10);
    cumulative(manager,
               {M::CumulativeMission11, "ctCumulativeMission11", G::NONE, "metersunderwater", 7000},
               S::DISTANCE_UNDERWATER, P::cumulativeMissionCounter11);
    cumulative(manager,
               {M::CumulativeMission12, "ctCumulativeMission12", G::NONE, "metersCave", 5000},
               S::DISTANCE_CAVE, P::cumulativeMissionCounter12);
    cumulative(manager, {M::CumulativeMission13, "ctCumulativeMission13", G::NONE, "Glide", 1000},
               S::DISTANCE_GLIDE, P::cumulativeMissionCounter13);
    // The next five do the same for bananas: underwater 500, beach 300, jungle 1000, cave 800,
    // treetop 400. Each needs the area's own statistic, as GRABBED_BANANAS does not tell where a
    // banana was taken.
    cumulative(manager,
               {M::CumulativeMission14, "ctCumulativeMission14", G::NONE, "bananasunderwater", 500},
               S::GRABBED_BANANAS_UNDERWATER, P::cumulativeMissionCounter14);
    cumulative(manager,
               {M::CumulativeMission15, "ctCumulativeMission15", G::NONE, "bananasbeach", 300},
               S::GRABBED_BANANAS_BEACH, P::cumulativeMissionCounter15);
    cumulative(manager,
               {M::CumulativeMission16, "ctCumulativeMission16", G::NONE, "bananajungle", 1000},
               S::GRABBED_BANANAS_JUNGLE, P::cumulativeMissionCounter16);
    cumulative(manager,
               {M::CumulativeMission17, "ctCumulativeMission17", G::NONE, "bananascave", 800},
               S::GRABBED_BANANAS_CAVE, P::cumulativeMissionCounter17);
    cumulative(manager,
               {M::CumulativeMission18, "ctCumulativeMission18", G::NONE, "bananasTreetop", 400},
               S::GRABBED_BANANAS_TREETOP, P::cumulativeMissionCounter18);
    // The one-run rainbow missions stop at 10; this one asks for 20, on the same statistic.
    cumulative(manager,
               {M::CumulativeMission19, "ctCumulativeMission19", G::NONE, "RainbowBananas", 20},
               S::GRABBED_RAINBOW_BANANAS, P::cumulativeMissionCounter19);
    // Ropes and the four animal rides reuse the statistics of the one-run missions with higher
    // targets, for example 30 ropes against 10 at most in one run.
    cumulative(manager, {M::CumulativeMission20, "ctCumulativeMission20", G::NONE, "Vines", 30},
               S::GRABBED_ROPES, P::cumulativeMissionCounter20);
    cumulative(manager,
               {M::CumulativeMission21, "ctCumulativeMission21", G::NONE, "RideToucan", 10},
               S::GRABBED_BIRDS, P::cumulativeMissionCounter21);
    cumulative(manager, {M::CumulativeMission22, "ctCumulativeMission22", G::NONE, "RideCanopy", 5},
               S::GRABBED_SNAKES, P::cumulativeMissionCounter22);
    cumulative(manager, {M::CumulativeMission23, "ctCumulativeMission23", G::NONE, "RideBoar", 5},
               S::GRABBED_HOGS, P::cumulativeMissionCounter23);
    cumulative(manager,
               {M::CumulativeMission24, "ctCumulativeMission24", G::NONE, "RideTourtle1 copy", 5},
               S::GRABBED_TURTLES, P::cumulativeMissionCounter24);
    // Counts obstacles hit, not dashes made; the mission that closes the list counts dashes. A
    // dash that hits nothing helps only that one.
    cumulative(
        manager,
        {M::CumulativeMission25, "ctCumulativeMission25", G::NONE, "DestroyObstaclesPowerDash", 30},
        S::TACKLED_OBSTACLES, P::cumulativeMissionCounter25);
    cumulative(manager,
               {M::CumulativeMission26, "ctCumulativeMission26", G::NONE, "PopBallons", 10},
               S::COLLISION_WITH_BALLOON, P::cumulativeMissionCounter26);
    // Four bounce missions stand together, each with a statistic of its own: giraffe 20, flower
    // 40, frog 30, treetop 80. A bounce reported under one of them does nothing for the other
    // three.
    cumulative(manager,
               {M::CumulativeMission27, "ctCumulativeMission27", G::NONE, "BounceGiraffe", 20},
               S::BOUNCES_GIRAFFE, P::cumulativeMissionCounter27);
    cumulative(manager,
               {M::CumulativeMission28, "ctCumulativeMission28", G::NONE, "BounceFlower", 40},
               S::BOUNCES_FLOWER, P::cumulativeMissionCounter28);
    cumulative(manager,
               {M::CumulativeMission29, "ctCumulativeMission29", G::NONE, "BounceFrog", 30},
               S::BOUNCES_FROG, P::cumulativeMissionCounter29);
    cumulative(manager,
               {M::CumulativeMission30, "ctCumulativeMission30", G::NONE, "Bouncetreetop", 80},
               S::BOUNCES_TREETOP, P::cumulativeMissionCounter30);
    // End of the rotation. A new cumulative mission needs its own identifier and its own profile
    // counter, and adding it after this one leaves the places of the existing 31 as they are.
    cumulative(manager,
               {M::CumulativeMission31, "ctCumulativeMission31", G::NONE, "UsePowerDash", 70},
               S::USED_POWER_DASHES, P::cumulativeMissionCounter31);
}

}  // namespace mr
