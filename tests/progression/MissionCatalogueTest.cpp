// The mission catalogue against the game design's table: every entry's identifier, group,
// kind or statistic, target, text key and icon, in catalogue order, and the group chains.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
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
#include "game/progression/missions/DistanceMission.h"
#include "game/progression/missions/EquipmentMission.h"
#include "game/progression/missions/FlagMission.h"
#include "game/progression/missions/RunValueMission.h"
#include "game/progression/missions/SequenceMission.h"
#include "game/progression/missions/StreakMission.h"

namespace mr {
namespace {

// One expected entry of the catalogue for a mission that is not cumulative. The rows are plain
// data: OneRunMissionsMatchTheDesignTable looks the mission up by position and compares the
// remaining columns with what the mission reports. The pointers refer to string literals, so
// nothing here owns or frees memory.
struct OneRunRow {
    // Index handed to getMission, which is the place in the catalogue and not the identifier. The
    // two part ways early: position 5 holds the mission with identifier value 69, and position 6
    // goes on with value 5.
    int position;
    const char* name;
    // Number of the Missions enumerator. It is pinned separately from the name, so renumbering the
    // enum fails the test even when the names and the catalogue order stay as they were.
    int value;
    // Number of the MissionGroup, with 0 for a mission outside any chain. The rows with 0 have no
    // counterpart in GroupChainsWalkTheirTargetsInOrder, which leaves out MissionGroup::NONE.
    int group;
    // The test decides which of the two meanings applies by looking the text up in kinds(). A
    // class name missing from that map is therefore treated as a statistic, and the row then fails
    // the check for a plain mission.
    const char* kindOrStat;  // a statistic's name for a plain mission, else the kind's class
    // Expected result of both getValueToCompare and getTotalValue. It is 0 for kinds whose
    // condition is fixed, such as RideSnakeAndBoar, while a kind used more than once carries its
    // own number: DontBumpObstaclesBeach appears with 500 and with 1000.
    int target;
    // The key itself is compared, not the translated text. Its number follows neither the position
    // nor the identifier: CompleteRunUsingHat is at position 14, has value 72 and uses
    // ctMission75Missions. It has to be written out for each row and cannot be computed.
    const char* text;
    const char* icon;
};

// Positions run from 0 to 141 without a gap, and kCumulative carries on at 142. Inserting a
// mission in the middle means renumbering every later row in both tables as well as the sizes the
// tests assert. Numbers inside names and icons are only text: Reach3000mUnderwater is matched
// against a target of 2000 because the target column says so.
const std::vector<OneRunRow> kOneRun = {
    {0, "CollectBananasA", 0, 1, "GRABBED_BANANAS", 100, "ctMission1Missions",
     "MR_01_Collect100Bananas"},
    {1, "ReachMetersA", 1, 3, "DISTANCE", 500, "ctMission2Missions", "MR_2_Reach500Meters"},
    {2, "AccessCaveA", 2, 8, "ACCESS_CAVE", 1, "ctMission26Missions", "MR_26_EnterThe-Cave1Time"},
    {3, "AccessTreetopA", 3, 7, "ACCESS_TREETOP", 1, "ctMission3Missions",
     "MR_3_UsePowerDashWhileHangingOnLiana"},
    {4, "AccessCaveAndTreetopA", 4, 8, "AccessCaveAndTreetop", 0, "ctMission4Missions",
     "MR_4_ReachTreetopAndCaveArea"},
    {5, "EnterUnderwaterArea", 69, 19, "ACCESS_UNDERWATER", 1, "ctMission72Missions",
     "MR_70_EnterUnderwaterArea"},
    {6, "FlowerJumpsA", 5, 13, "BOUNCES_FLOWER", 5, "ctMission5Missions", "MR_5_Do5FlowerJumps"},
    {7, "HangLianaA", 6, 14, "GRABBED_ROPES", 2, "ctMission6Missions", "MR_6_Ride2Lianas"},
    {8, "ReachMetersB", 7, 3, "DISTANCE", 1000, "ctMission7Missions", "MR_7_Reach1000-Meters"},
    {9, "PowerDashThroughObstaclesA", 8, 7, "TACKLED_OBSTACLES", 2, "ctMission8Missions",
     "MR_8_PowerDashThrough2Obstacles"},
    {10, "ReachMetersInCaveA", 9, 4, "DISTANCE_CAVE", 500, "ctMission9Missions",
     "MR_9_Reach500MetersInCave"},
    {11, "RideToucanA", 10, 15, "GRABBED_BIRDS", 1, "ctMission10Missions", "MR_10_RideTheToucan"},
    {12, "CollectBananasB", 11, 1, "GRABBED_BANANAS", 150, "ctMission11Missions",
     "MR_11_Collect150Bananas"},
    {13, "RideBoar", 17, 5, "GRABBED_HOGS", 1, "ctMission17Missions", "MR_17_RideTheBoarInTheCave"},
    {14, "CompleteRunUsingHat", 72, 0, "CompleteRunUsingHat", 0, "ctMission75Missions",
     "MR_74_CompleteARunUsingAHat"},
    {15, "Collect75BananasUnderwater", 71, 18, "GRABBED_BANANAS_UNDERWATER", 75,
     "ctMission74Missions", "MR_73_Collect75BananasUnderwater"},
    {16, "RideTurtle", 79, 0, "GRABBED_TURTLES", 1, "ctMission82Missions", "MR_81_RideTheTurtle"},
    {17, "Reach500mUnderwater", 75, 17, "DISTANCE_UNDERWATER", 500, "ctMission78Missions",
     "MR_77_Reach500MetersInUnderwater"},
    {18, "AccessCaveOrTreetopA", 12, 8, "AccessCaveOrTreetopA", 0, "ctMission12Missions",
     "MR_12_EnterCaveOrTreetopArea3Times"},
    {19, "ReachMetersInBeach1", 107, 24, "DISTANCE_BEACH", 500, "ctMission137Missions",
     "ReachMetersBeach1"},
    {20, "CollectBananasBeach1", 108, 23, "GRABBED_BANANAS_BEACH", 75, "ctMission138Missions",
     "CollectBananasBeach1"},
    {21, "BounceInTreesA", 13, 0, "BOUNCES_TREETOP", 8, "ctMission13Missions",
     "MR_13_BounceOnTheTopOf8Trees"},
    {22, "JumpFrogs1", 109, 26, "BOUNCES_FROG", 5, "ctMission139Missions", "JumpFrogs"},
    {23, "EnterBeachMakoaColada", 110, 0, "EnterBeachMakoaColada", 1, "ctMission140Missions",
     "EnterBeachMakoaColada"},
    {24, "RunUnderCrabs1", 111, 30, "AVOIDED_BELLOW_JUMP_CRAB", 5, "ctMission141Missions",
     "RunUnderCrabs"},
    {25, "SinkSandCastles1", 112, 0, "COLLISION_WITH_BEACH_CASTLE", 3, "ctMission142Missions",
     "SinkSandCastle"},
    {26, "RideToucanForMetersA", 29, 15, "DISTANCE_TOUCAN", 500, "ctMission14Missions",
     "MR_14_RideTheToucanFor500Meters"},
    {27, "FlowerJumpsB", 15, 13, "BOUNCES_FLOWER", 10, "ctMission15Missions",
     "MR_15_Do10FlowerJumps"},
    {28, "CompleteRunUsingNewLeaf", 78, 0, "CompleteRunUsingNewLeaf", 0, "ctMission81Missions",
     "MR_80_CompleteARunUsingANewLeaf"},
    {29, "JumpOverCrabs1", 113, 30, "AVOIDED_OVER_JUMP_CRAB", 3, "ctMission143Missions",
     "JumpOverCrabs"},
    {30, "Swim3Currents", 70, 0, "Swim3Currents", 0, "ctMission73Missions",
     "MR_72_SwimThrough3CurrentsInARow"},
    {31, "FallIntoLavaPitA", 16, 0, "COLLISION_WITH_LAVA", 1, "ctMission16Missions",
     "MR_16_FallIntoALavaPit"},
    {32, "GetHitByCoconut", 114, 27, "DEATH_BY_BEACH_COCONUT", 1, "ctMission144Missions",
     "GetHitByCoconut"},
    {33, "AvoidJumpingFrogs1", 115, 26, "AVOIDED_FROGS", 5, "ctMission145Missions",
     "AvoidJumpingFrogs"},
    {34, "HitCrabsDash", 136, 28, "HitCrabsDash", 3, "ctMission163Missions", "HitCrabsDash"},
    {35, "JumpConsecutiveFrogs1", 143, 33, "CONSECUTIVE_FROGS", 3, "ctMission171Missions",
     "Jump3FrogsConsecutively"},
    {36, "Collect150BananasUnderwater", 80, 18, "GRABBED_BANANAS_UNDERWATER", 150,
     "ctMission83Missions", "MR_82_Collect150BananasUnderwater"},
    {37, "ObstaclesBananaDash60", 106, 0, "GRABBED_BANANAS_DASH", 60, "ctMission110Missions",
     "MR_107_Get60BananasByDestroyingObstaclesWithBananaDash"},
    {38, "RideSnake", 116, 29, "GRABBED_SNAKES", 1, "ctMission146Missions", "RideSnake"},
    {39, "CollectBananasBeach2", 117, 23, "GRABBED_BANANAS_BEACH", 150, "ctMission147Missions",
     "CollectBananasBeach2"},
    {40, "HangLianaB", 18, 14, "GRABBED_ROPES", 5, "ctMission18Missions", "MR_18_Ride5Lianas"},
    {41, "DestroyBoarBlocksA", 19, 10, "COLLISION_WITH_HOG_ROCKS", 10, "ctMission19Missions",
     "MR_19_Destroy10BoarBlocksInTheCave"},
    {42, "Hit3OrLessEnemiesRidingTurtle", 102, 22, "TURTLE_COLLISION_WITH_OBSTACLE", 20,
     "ctMission106Missions", "MR_103_Hit3EnemiedOrLessWhileRidingTheTurtle"},
    {43, "ReachMetersC", 20, 3, "DISTANCE", 1500, "ctMission20Missions", "MR_20_Reach1500Meters"},
    {44, "PowerDashInAllAreas", 21, 0, "PowerDashInAllAreas", 0, "ctMission21Missions",
     "MR_21_PowerDash-1xOrMoreInAll3Areas"},
    {45, "RunThroughSpiderwebsA", 22, 16, "COLLISION_WITH_WEBS", 5, "ctMission22Missions",
     "MR_22_RunThrough5Spiderwebs"},
    {46, "RideSnakeAndBoar", 119, 29, "RideSnakeAndBoar", 0, "ctMission150Missions",
     "RideSnakeAndBoar"},
    {47, "RideSnakeAndTurtleBeach", 120, 29, "RideSnakeAndTurtleBeach", 0, "ctMission151Missions",
     "RideSnakeAndTurtle"},
    {48, "StaySameRope", 121, 29, "StaySameRope", 50, "ctMission152Missions", "StaySameRope"},
    {49, "StartWithFullPowerBar", 23, 6, "USED_FULL_POWER_BAR", 1, "ctMission23Missions",
     "MR_23_StartWithAFullPowerBar"},
    {50, "ReachMetersInCaveB", 24, 4, "DISTANCE_CAVE", 1000, "ctMission24Missions",
     "MR_24_Reach1000MetersInTheCave"},
    {51, "OpenTreasureChest", 83, 0, "COLLISION_WITH_TREASURE", 1, "ctMission86Missions",
     "MR_84_OpenATreasureChest"},
    {52, "Make10EnemiesHitCrocodile", 92, 0, "CROCODILE_COLLISION_WITH_OBSTACLE", 5,
     "ctMission96Missions", "MR_93_Make10EnemiesHitTheCrocodileUnderwater"},
    {53, "PassCurrentWithPiranha", 93, 20, "COLLISION_WITH_STREAMS_WITH_PIRANHA", 1,
     "ctMission97Missions", "MR_94_PassACurrentTogetherWithAPiranha"},
    {54, "Reach1000mUnderwater", 76, 17, "DISTANCE_UNDERWATER", 1000, "ctMission79Missions",
     "MR_78_Reach1000MetersInUnderwater"},
    {55, "VisitBeach", 137, 0, "VISIT_BEACH_TIMES", 2, "ctMission168Missions", "VisitBeachTwice"},
    {56, "ReachMetersBeach2", 122, 24, "DISTANCE_BEACH", 1000, "ctMission153Missions",
     "ReachMetersBeach2"},
    {57, "CollectBananasBeach3", 123, 23, "GRABBED_BANANAS_BEACH", 300, "ctMission154Missions",
     "CollectBananasBeach3"},
    {58, "CollectBananasC", 25, 1, "GRABBED_BANANAS", 200, "ctMission25Missions",
     "MR_25_Collect200Bananas"},
    {59, "Revive", 26, 0, "USED_ONE_UP", 1, "ctMission27Missions", "MR_27_ReviveOneTime"},
    {60, "CollectBalloons1", 124, 25, "COLLISION_WITH_BALLOON", 1, "ctMission155Missions",
     "CollectBalloons1"},
    {61, "CollectBananasSnake1", 125, 29, "GRABBED_BANANAS_SNAKE", 50, "ctMission156Missions",
     "CollectBananasSnake"},
    {62, "EnterUnderwater2Times", 82, 19, "ACCESS_UNDERWATER", 2, "ctMission85Missions",
     "MR_71_EnterTheUnderwater2Times"},
    {63, "CollectRainbowA", 27, 2, "GRABBED_RAINBOW_BANANAS", 5, "ctMission28Missions",
     "MR_28_Collect5RainbowBananas"},
    {64, "DontPowerDashA", 28, 0, "DontPowerDash", 500, "ctMission29Missions",
     "MR_29_DontUse-PowerDashFor-500Meters"},
    {65, "GlideNewlyLead500m", 101, 0, "DISTANCE_WITH_NEW_PARACHUTE", 500, "ctMission105Missions",
     "MR_102_GlideWithNewlyPurchasedLeaf-ParachuteFor500MetersInASingleRun"},
    {66, "CollectBalloonsInARow", 127, 25, "CollectBalloonsInARow", 3, "ctMission158Missions",
     "CollectBalloons2"},
    {67, "RunIntoPiranhaBlowfishSquidOrder", 88, 0, "RunIntoPiranhaBlowfishSquidOrder", 0,
     "ctMission92Missions", "MR_89_RunIntoAPiranhaBlowfishAndSquidInTheExactSameOrder"},
    {68, "PassCurrentHitObstacle", 98, 0, "PassCurrentHitObstacle", 0, "ctMission102Missions",
     "MR_99_PassACurrentThenHitAnObstacleAndPassTheNextCurrentWithoutMissingOne"},
    {69, "RideSnakeTwice", 128, 29, "GRABBED_SNAKES", 2, "ctMission159Missions", "RideSnakeTwice"},
    {70, "RideSnakeMeters1", 138, 32, "DISTANCE_SNAKE", 200, "ctMission169Missions",
     "RideSnake200"},
    {71, "NeverTouchGround", 99, 0, "NeverTouchGround", 0, "ctMission103Missions",
     "MR_100_NeverTouchTheGroundWhilePassingOneUnderwaterSection"},
    {72, "RideToucanForMetersB", 14, 15, "DISTANCE_TOUCAN", 1000, "ctMission30Missions",
     "MR_30_RideTheToucanFor500Meters"},
    {73, "DontCollectA", 30, 0, "DontCollectBanana", 300, "ctMission31Missions",
     "MR_31_DontCollectBananasFor300Meters"},
    {74, "ReachMetersInCaveC", 31, 4, "DISTANCE_CAVE", 1500, "ctMission32Missions",
     "MR_32_Reach1500MetersInTheCave"},
    {75, "DontBumpObstaclesBeach1", 130, 24, "DontBumpObstaclesBeach", 500, "ctMission161Missions",
     "DontBumpObstaclesBeach1"},
    {76, "StartWithPowerDash", 32, 6, "StartWithPowerDash", 0, "ctMission33Missions",
     "MR_33_StartWithAPowerDash"},
    {77, "BreakCoconutsDash", 132, 27, "BreakCoconutsDash", 2, "ctMission162Missions",
     "BreakCoconutsDash"},
    {78, "DestroyDinosaurSkullA", 33, 9, "COLLISION_WITH_DINOSAURS", 1, "ctMission34Missions",
     "MR_34_Destroy1DinosaurSkulls"},
    {79, "UseDivingEquipmentUnderwater", 89, 0, "UseDivingEquipmentUnderwater", 0,
     "ctMission93Missions", "MR_90_UseTheDivingEquipmentAndEnterUnderwaterArea"},
    {80, "RideBoarForMetersA", 34, 5, "DISTANCE_HOG", 500, "ctMission35Missions",
     "MR_35_RideTheBoarFor500Meters"},
    {81, "DestroyBananaRockA", 35, 11, "COLLISION_WITH_BANANA_ROCKS", 1, "ctMission36Missions",
     "MR_36_Destroy1BananaRockInTheCave"},
    {82, "Knockover50ObstaclesRidingTurtle", 85, 22, "TURTLE_COLLISION_WITH_OBSTACLE", 40,
     "ctMission88Missions", "MR_86_KnockOver50ObstaclesWhileRidingTheTurtle"},
    {83, "DontHitEnemy500mUnderwater", 104, 21, "DontHitEnemyUnderwater", 500,
     "ctMission108Missions", "MR_105_DontGetHitByTheEnemyfor500mInUnderwater"},
    {84, "RideSnakeBoarTurtle", 129, 29, "RideSnakeBoarTurtle", 0, "ctMission160Missions",
     "RideSnakeBoarTurtle"},
    {85, "Reach3000mUnderwater", 77, 17, "DISTANCE_UNDERWATER", 2000, "ctMission80Missions",
     "MR_79_Reach3000MetersInUnderwater"},
    {86, "PowerDashThroughObstaclesB", 36, 7, "TACKLED_OBSTACLES", 5, "ctMission37Missions",
     "MR_37_PowerDashThrough5Obstacles"},
    {87, "Swim8Current", 74, 0, "GRABBED_STREAMS", 8, "ctMission77Missions",
     "MR_76_SwimThrough8CurrentsInUnderwaterArea"},
    {88, "SkipOnePickSecondSnake", 140, 0, "SkipOnePickSecondSnake", 0, "ctMission173Missions",
     "SkipOneSnake"},
    {89, "GlideSnakeMeters1", 141, 34, "DISTANCE_GLIDE_SNAKE", 50, "ctMission174Missions",
     "Glide50whitSnake."},
    {90, "JumpConsecutiveFrogs2", 144, 33, "CONSECUTIVE_FROGS", 5, "ctMission172Missions",
     "Jump5FrogsConsecutively"},
    {91, "Electrocuted3Times", 97, 0, "Electrocuted3Times", 0, "ctMission101Missions",
     "MR_98_GetElectrocuted3TimesInARowWhileUnderwater"},
    {92, "RideBoarForMetersB", 38, 5, "DISTANCE_HOG", 1000, "ctMission39Missions",
     "MR_39_RideTheBoarFor1000Meters"},
    {93, "BounceInWaterA", 39, 0, "BOUNCES_WATER", 2, "ctMission40Missions",
     "MR_40_UseWaterBounceAbility-2Times"},
    {94, "DestroyDinosaurSkullB", 40, 9, "COLLISION_WITH_DINOSAURS", 3, "ctMission41Missions",
     "MR_41_Destroy3DinosaurSkulls"},
    {95, "UseSimpleBoost", 41, 0, "USED_ANY_CHEETAH_BOOST", 1, "ctMission42Missions",
     "MR_42_StartWithA-Leopard"},
    {96, "Run1000CaveHat", 91, 0, "RunCaveHat", 1000, "ctMission95Missions",
     "MR_92_Run1000mTroughTheCaveWearingTheMinerHat"},
    {97, "ReachMetersInCaveD", 42, 4, "DISTANCE_CAVE", 2000, "ctMission43Missions",
     "MR_43_Reach2000MetersInTheCave"},
    {98, "RideSnakeMeters2", 139, 32, "DISTANCE_SNAKE", 500, "ctMission170Missions",
     "RideSnake500"},
    {99, "GlideSnakeMeters2", 142, 34, "DISTANCE_GLIDE_SNAKE", 100, "ctMission175Missions",
     "Glide100whitSnake."},
    {100, "PowerDashA", 43, 7, "USED_POWER_DASHES", 10, "ctMission44Missions",
     "MR_44_PowerDash10Times"},
    {101, "DestroyStalagtitesA", 44, 12, "COLLISION_WITH_STALACTITAS", 1, "ctMission45Missions",
     "MR_45_Destroy1Stalactite"},
    {102, "Collect1000BananaDoubleBananas", 84, 0, "CollectBananaDoubleBananas", 1000,
     "ctMission87Missions", "MR_85_Collect1000BananasUsingDoubleBananaUtility"},
    {103, "RunThroughSpiderwebsB", 45, 16, "COLLISION_WITH_WEBS", 10, "ctMission46Missions",
     "MR_46_RunThrough10Spiderwebs"},
    {104, "PowerDashB", 46, 7, "USED_POWER_DASHES", 15, "ctMission47Missions",
     "MR_47_PowerDash15Times"},
    {105, "DestroyStalagtitesB", 47, 12, "COLLISION_WITH_STALACTITAS", 3, "ctMission48Missions",
     "MR_48_Destroy3Stalactite"},
    {106, "Pass2CurrentWithPiranha", 94, 20, "COLLISION_WITH_STREAMS_WITH_PIRANHA", 2,
     "ctMission98Missions", "MR_95_Pass2CurrentTogetherWithAPiranha"},
    {107, "ReachMetersD", 48, 3, "DISTANCE", 2000, "ctMission49Missions", "MR_49_Reach2000Meters"},
    {108, "DestroyDinosaurSkullC", 49, 9, "COLLISION_WITH_DINOSAURS", 5, "ctMission50Missions",
     "MR_50_Destroy5DinosaurSkulls"},
    {109, "AccessCaveB", 50, 8, "ACCESS_CAVE", 2, "ctMission51Missions",
     "MR_51_EnterThe-Cave2Time"},
    {110, "SwipeDown20Times", 100, 0, "SWIPEDOWN_UNDERWATER", 20, "ctMission104Missions",
     "MR_101_DashDownwards20TimesWhilePassingAnUnderwaterSection"},
    {111, "DestroyBananaRockB", 51, 11, "COLLISION_WITH_BANANA_ROCKS", 3, "ctMission52Missions",
     "MR_52_Destroy3BananaRocksInTheCave"},
    {112, "BounceOnGiraffeA", 52, 0, "BOUNCES_GIRAFFE", 3, "ctMission53Missions",
     "MR_53_BounceTheGiraffe3Times"},
    {113, "UseAllPowerUps", 37, 0, "UseAllPowerUps", 0, "ctMission38Missions",
     "MR_38_UseAllPowerUpsAsSeenInTheShopOnce"},
    {114, "RunIntoBatBarrelSpiderWeb", 53, 0, "RunIntoBatBarrelSpiderWeb", 0, "ctMission54Missions",
     "MR_54_RunIntoBarrelSpiderwebAndBat"},
    {115, "DestroyStalagtitesC", 54, 12, "COLLISION_WITH_STALACTITAS", 5, "ctMission55Missions",
     "MR_55_Destroy5Stalactite"},
    {116, "Run2000JungleHat", 90, 0, "RunJungleHat", 2000, "ctMission94Missions",
     "MR_91_Run2000mThroughTheJungleWearingAHat"},
    {117, "ReachMetersE", 55, 3, "DISTANCE", 2500, "ctMission56Missions", "MR_56_Reach2500Meters"},
    {118, "HighFlowerJumpsA", 56, 13, "BOUNCES_FLOWER_HIGH", 5, "ctMission57Missions",
     "MR_57_Make5FlowerHighJumps"},
    {119, "RideToucanB", 57, 15, "GRABBED_BIRDS", 2, "ctMission58Missions",
     "MR_58_RideTheToucan2Times"},
    {120, "DontBumpObstaclesBeach2", 131, 0, "DontBumpObstaclesBeach", 1000, "ctMission164Missions",
     "DontBumpObstaclesBeach2"},
    {121, "DestroyBoarBlocksB", 58, 10, "COLLISION_WITH_HOG_ROCKS", 30, "ctMission59Missions",
     "MR_59_Destroy30BoarBlocksInTheCave"},
    {122, "ReachTreetopCaveUnderwater", 73, 0, "ReachTreetopCaveUnderwater", 0,
     "ctMission76Missions", "MR_75_ReachTreetopCaveAndUnderwaterArea"},
    {123, "ReachMetersBeach3", 133, 24, "DISTANCE_BEACH", 2500, "ctMission165Missions",
     "ReachMetersBeach3"},
    {124, "CoconutFrogCrab", 134, 0, "CoconutFrogCrab", 0, "ctMission166Missions",
     "CoconutFrogCrab"},
    {125, "HangLianaInARowA", 59, 14, "HangLianaInARow", 3, "ctMission60Missions",
     "MR_60_Ride-3LianasIn-ARow"},
    {126, "AccessCaveC", 60, 8, "ACCESS_CAVE", 3, "ctMission61Missions",
     "MR_61_EnterThe-Cave3Time"},
    {127, "CollectBalloons2", 135, 25, "COLLISION_WITH_BALLOON", 5, "ctMission167Missions",
     "CollectBalloons3"},
    {128, "HangLianaC", 61, 14, "GRABBED_ROPES", 10, "ctMission62Missions", "MR_62_Ride10Lianas"},
    {129, "Collect300BananasUnderwater", 81, 18, "GRABBED_BANANAS_UNDERWATER", 300,
     "ctMission84Missions", "MR_83_Collect300BananasUnderwater"},
    {130, "CollectRainbowB", 62, 2, "GRABBED_RAINBOW_BANANAS", 10, "ctMission63Missions",
     "MR_63_Collect10RainbowBananas"},
    {131, "DestroyBoarBlocksInRowA", 63, 10, "DestroyBoarBlocksInRow", 10, "ctMission64Missions",
     "MR_64_Destroy10-BoarBlocksInARow"},
    {132, "CollectBananasD", 64, 1, "GRABBED_BANANAS", 300, "ctMission65Missions",
     "MR_65_Collect300Bananas"},
    {133, "DontCollectBananasUnderwater", 86, 0, "DontCollectBananaUnderwater", 100,
     "ctMission89Missions", "MR_87_DontCollectBananasInUnderwaterFor100Meters"},
    {134, "DestroyBananaRockC", 65, 11, "COLLISION_WITH_BANANA_ROCKS", 5, "ctMission66Missions",
     "MR_66_Destroy5BananaRocksInTheCave"},
    {135, "ReachMetersF", 66, 3, "DISTANCE", 3000, "ctMission67Missions", "MR_67_Reach3000-Meters"},
    {136, "CollectBananasE", 67, 1, "GRABBED_BANANAS", 1000, "ctMission68Missions",
     "MR_69_Collect1000Bananas"},
    {137, "ReachMetersG", 68, 3, "DISTANCE", 5000, "ctMission69Missions", "MR_68_Reach5000-Meters"},
    {138, "Pass3CurrentWithPiranha", 95, 20, "COLLISION_WITH_STREAMS_WITH_PIRANHA", 3,
     "ctMission99Missions", "MR_96_Pass3CurrentsTogetherWithAPiranha"},
    {139, "DontHitEnemy1000mUnderwater", 105, 21, "DontHitEnemyUnderwater", 1000,
     "ctMission109Missions", "MR_106_DontGetHitByAnEnemyFor1000mInUnderwater"},
    {140, "Collect2000Bananas", 87, 1, "GRABBED_BANANAS", 2000, "ctMission91Missions",
     "MR_88_Collect2000Bananas"},
    {141, "DofgeEnemiesUnderwater", 96, 0, "DodgeEnemiesUnderwater", 0, "ctMission100Missions",
     "MR_97_DodgeAllEnemiesWhileUnderwaterAndOnlyGetBittenByTheCrocodile"},
};

// One expected entry for a cumulative mission. There is no column for group or class, because the
// test demands MissionGroup::NONE and exactly CumulativeMission for each row. In their place comes
// the profile field in which the mission keeps its count.
struct CumulativeRow {
    // Index in the whole catalogue, not among the cumulative missions. The first row has 142, so
    // the index among the cumulative missions is position minus 142, which is also the row's index
    // in kCumulative.
    int position;
    const char* name;
    int value;
    // Name of the linked statistic. Several missions may share one: CumulativeMission1 and
    // CumulativeMission3 both use DISTANCE, with targets 300 and 1000.
    const char* stat;
    int target;
    // Name of the ProfileData field linked to the mission. Each row names a different one, so
    // missions that share a statistic still have separate counters: the two on DISTANCE use
    // cumulativeMissionCounter1 and cumulativeMissionCounter3.
    const char* counter;
    const char* text;
    const char* icon;
};

// The order of the rows matters twice. The row index is passed to getCumulativeMission, and the
// position column to getMission, and both must lead to the same object. In these rows the
// identifier value is the position plus 3, for example 142 and 145, since three identifiers below
// 145 have no mission.
const std::vector<CumulativeRow> kCumulative = {
    {142, "CumulativeMission1", 145, "DISTANCE", 300, "cumulativeMissionCounter1",
     "ctCumulativeMission1", "RunMeters"},
    {143, "CumulativeMission2", 146, "GRABBED_BANANAS", 300, "cumulativeMissionCounter2",
     "ctCumulativeMission2", "EatBananas"},
    {144, "CumulativeMission3", 147, "DISTANCE", 1000, "cumulativeMissionCounter3",
     "ctCumulativeMission3", "RunMeters"},
    {145, "CumulativeMission4", 148, "ACCESS_CAVE", 10, "cumulativeMissionCounter4",
     "ctCumulativeMission4", "EnterCave"},
    {146, "CumulativeMission5", 149, "ACCESS_UNDERWATER", 10, "cumulativeMissionCounter5",
     "ctCumulativeMission5", "EnterUnderwater"},
    {147, "CumulativeMission6", 150, "ACCESS_BEACH", 5, "cumulativeMissionCounter6",
     "ctCumulativeMission6", "Beach"},
    {148, "CumulativeMission7", 151, "ACCESS_TREETOP", 15, "cumulativeMissionCounter7",
     "ctCumulativeMission7", "EnterTreetop"},
    {149, "CumulativeMission8", 152, "DISTANCE_TREETOP", 6000, "cumulativeMissionCounter8",
     "ctCumulativeMission8", "metersTreetop"},
    {150, "CumulativeMission9", 153, "DISTANCE_BEACH", 5000, "cumulativeMissionCounter9",
     "ctCumulativeMission9", "metersbeach"},
    {151, "CumulativeMission10", 154, "DISTANCE_JUNGLE", 10000, "cumulativeMissionCounter10",
     "ctCumulativeMission10", "meterjungle"},
    {152, "CumulativeMission11", 155, "DISTANCE_UNDERWATER", 7000, "cumulativeMissionCounter11",
     "ctCumulativeMission11", "metersunderwater"},
    {153, "CumulativeMission12", 156, "DISTANCE_CAVE", 5000, "cumulativeMissionCounter12",
     "ctCumulativeMission12", "metersCave"},
    {154, "CumulativeMission13", 157, "DISTANCE_GLIDE", 1000, "cumulativeMissionCounter13",
     "ctCumulativeMission13", "Glide"},
    {155, "CumulativeMission14", 158, "GRABBED_BANANAS_UNDERWATER", 500,
     "cumulativeMissionCounter14", "ctCumulativeMission14", "bananasunderwater"},
    {156, "CumulativeMission15", 159, "GRABBED_BANANAS_BEACH", 300, "cumulativeMissionCounter15",
     "ctCumulativeMission15", "bananasbeach"},
    {157, "CumulativeMission16", 160, "GRABBED_BANANAS_JUNGLE", 1000, "cumulativeMissionCounter16",
     "ctCumulativeMission16", "bananajungle"},
    {158, "CumulativeMission17", 161, "GRABBED_BANANAS_CAVE", 800, "cumulativeMissionCounter17",
     "ctCumulativeMission17", "bananascave"},
    {159, "CumulativeMission18", 162, "GRABBED_BANANAS_TREETOP", 400, "cumulativeMissionCounter18",
     "ctCumulativeMission18", "bananasTreetop"},
    {160, "CumulativeMission19", 163, "GRABBED_RAINBOW_BANANAS", 20, "cumulativeMissionCounter19",
     "ctCumulativeMission19", "RainbowBananas"},
    {161, "CumulativeMission20", 164, "GRABBED_ROPES", 30, "cumulativeMissionCounter20",
     "ctCumulativeMission20", "Vines"},
    {162, "CumulativeMission21", 165, "GRABBED_BIRDS", 10, "cumulativeMissionCounter21",
     "ctCumulativeMission21", "RideToucan"},
    {163, "CumulativeMission22", 166, "GRABBED_SNAKES", 5, "cumulativeMissionCounter22",
     "ctCumulativeMission22", "RideCanopy"},
    {164, "CumulativeMission23", 167, "GRABBED_HOGS", 5, "cumulativeMissionCounter23",
     "ctCumulativeMission23", "RideBoar"},
    {165, "CumulativeMission24", 168, "GRABBED_TURTLES", 5, "cumulativeMissionCounter24",
     "ctCumulativeMission24", "RideTourtle1 copy"},
    {166, "CumulativeMission25", 169, "TACKLED_OBSTACLES", 30, "cumulativeMissionCounter25",
     "ctCumulativeMission25", "DestroyObstaclesPowerDash"},
    {167, "CumulativeMission26", 170, "COLLISION_WITH_BALLOON", 10, "cumulativeMissionCounter26",
     "ctCumulativeMission26", "PopBallons"},
    {168, "CumulativeMission27", 171, "BOUNCES_GIRAFFE", 20, "cumulativeMissionCounter27",
     "ctCumulativeMission27", "BounceGiraffe"},
    {169, "CumulativeMission28", 172, "BOUNCES_FLOWER", 40, "cumulativeMissionCounter28",
     "ctCumulativeMission28", "BounceFlower"},
    {170, "CumulativeMission29", 173, "BOUNCES_FROG", 30, "cumulativeMissionCounter29",
     "ctCumulativeMission29", "BounceFrog"},
    {171, "CumulativeMission30", 174, "BOUNCES_TREETOP", 80, "cumulativeMissionCounter30",
     "ctCumulativeMission30", "Bouncetreetop"},
    {172, "CumulativeMission31", 175, "USED_POWER_DASHES", 70, "cumulativeMissionCounter31",
     "ctCumulativeMission31", "UsePowerDash"},
};

// Builds one entry for kinds(): the text used in the table, paired with a test for the class Kind.
// The name is passed by hand because C++ offers no portable way to get a readable class name from
// a template parameter. The return type equals the map's value_type, const key included, so the
// results can stand directly in its initializer list.
template <typename Kind>
std::pair<const std::string, std::function<bool(const Mission&)>> isA(const char* name) {
    // The pointer form of dynamic_cast gives null when the mission is of another class, so the
    // predicate answers false and does not throw. It also accepts classes derived from Kind, which
    // makes it looser than the typeid comparison used for plain missions.
    return {name, [](const Mission& m) { return dynamic_cast<const Kind*>(&m) != nullptr; }};
}

// Maps the class names used in kindOrStat to a check of the mission's dynamic type. It serves two
// purposes in the one-run test: finding a name tells that the row describes a special kind, and
// the stored predicate then verifies it. A new special kind needs an entry here as well as its row
// in kOneRun.
const std::map<std::string, std::function<bool(const Mission&)>>& kinds() {
    // A static local is built on the first call and lives until the program ends, so the returned
    // reference stays valid and the map is not rebuilt for each row of the table.
    static const std::map<std::string, std::function<bool(const Mission&)>> k = {
        isA<AccessCaveAndTreetop>("AccessCaveAndTreetop"),
        isA<AccessCaveOrTreetopA>("AccessCaveOrTreetopA"),
        isA<BreakCoconutsDash>("BreakCoconutsDash"),
        isA<CoconutFrogCrab>("CoconutFrogCrab"),
        isA<CollectBalloonsInARow>("CollectBalloonsInARow"),
        isA<CollectBananaDoubleBananas>("CollectBananaDoubleBananas"),
        isA<CompleteRunUsingHat>("CompleteRunUsingHat"),
        isA<CompleteRunUsingNewLeaf>("CompleteRunUsingNewLeaf"),
        isA<DestroyBoarBlocksInRow>("DestroyBoarBlocksInRow"),
        isA<DodgeEnemiesUnderwater>("DodgeEnemiesUnderwater"),
        isA<DontBumpObstaclesBeach>("DontBumpObstaclesBeach"),
        isA<DontCollectBanana>("DontCollectBanana"),
        isA<DontCollectBananaUnderwater>("DontCollectBananaUnderwater"),
        isA<DontHitEnemyUnderwater>("DontHitEnemyUnderwater"),
        isA<DontPowerDash>("DontPowerDash"),
        isA<Electrocuted3Times>("Electrocuted3Times"),
        isA<EnterBeachMakoaColada>("EnterBeachMakoaColada"),
        isA<HangLianaInARow>("HangLianaInARow"),
        isA<HitCrabsDash>("HitCrabsDash"),
        isA<NeverTouchGround>("NeverTouchGround"),
        isA<PassCurrentHitObstacle>("PassCurrentHitObstacle"),
        isA<PowerDashInAllAreas>("PowerDashInAllAreas"),
        isA<ReachTreetopCaveUnderwater>("ReachTreetopCaveUnderwater"),
        isA<RideSnakeAndBoar>("RideSnakeAndBoar"),
        isA<RideSnakeAndTurtleBeach>("RideSnakeAndTurtleBeach"),
        isA<RideSnakeBoarTurtle>("RideSnakeBoarTurtle"),
        isA<RunCaveHat>("RunCaveHat"),
        isA<RunIntoBatBarrelSpiderWeb>("RunIntoBatBarrelSpiderWeb"),
        isA<RunIntoPiranhaBlowfishSquidOrder>("RunIntoPiranhaBlowfishSquidOrder"),
        isA<RunJungleHat>("RunJungleHat"),
        isA<SkipOnePickSecondSnake>("SkipOnePickSecondSnake"),
        isA<StartWithPowerDash>("StartWithPowerDash"),
        isA<StaySameRope>("StaySameRope"),
        isA<Swim3Currents>("Swim3Currents"),
        isA<UseAllPowerUps>("UseAllPowerUps"),
        isA<UseDivingEquipmentUnderwater>("UseDivingEquipmentUnderwater"),
    };
    return k;
}

// Gives each test a freshly built game with the managers in its scene. GoogleTest constructs a new
// fixture object per test, so no mission state carries over from one test to the next. The tests
// only read the catalogue that MissionManager offers; no run is played.
class MissionCatalogueTest : public ::testing::Test {
  protected:
    // The game is created in the initializer list because it needs the platform, which is already
    // constructed at that point. The body then runs with the two pointers set to null by their
    // default initializers and fills them in.
    MissionCatalogueTest() : game(platform, options(), marimboAssembly()) {
        auto& o = game.scene().createObject("managers");
        // The statistics, the profile and the missions are put on one object before the wiring
        // runs, so that wireGameParts meets a scene that already holds them.
        o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        missions = &o.addComponent<MissionManager>(game);
        // The wiring comes before initProfileData because it connects parts that loading the
        // profile relies on, the import of the legacy file among them. The start helper in
        // LegacyImportOnceTest keeps the same order.
        wireGameParts(game);
        profile->initProfileData();
    }
    // Being static, it can be called from the constructor's initializer list while the fixture is
    // still under construction. It turns off the echo and the log file and leaves the content and
    // data directories at the defaults of GameOptions.
    static GameOptions options() {
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        return o;
    }

    // Must stay declared before game. Members are constructed in declaration order and destroyed
    // in reverse, so the platform exists before the game receives it and is still there while the
    // game is torn down.
    engine::HeadlessPlatform platform;
    Game game;
    // Both pointers come from references returned by addComponent on an object in the game's
    // scene. The fixture does not own them and must not delete them, and they are of no use once
    // game is gone.
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
};

// Walks kOneRun and compares each row with the mission at its position. The checks on single
// columns are EXPECTs, so one run reports every differing column. Only a wrong size or a missing
// mission stops the test.
TEST_F(MissionCatalogueTest, OneRunMissionsMatchTheDesignTable) {
    // Guards against a row being dropped from the table, which the loop could not notice, as it
    // visits only the rows that are there. The 142 rows here and the 31 cumulative ones make up
    // the 173 missions asserted next.
    ASSERT_EQ(kOneRun.size(), 142u);
    ASSERT_EQ(missions->getMissionsCount(), 173);
    for (const OneRunRow& row : kOneRun) {
        // Adds the mission's name to any failure inside the loop. Without it a message would show
        // two differing values but not which of the 142 rows they belong to.
        SCOPED_TRACE(row.name);
        const Mission* m = missions->getMission(row.position);
        // An ASSERT because everything below dereferences the pointer. When it fails it returns
        // from the test body, so the remaining rows are not checked.
        ASSERT_NE(m, nullptr);
        // The row holds a const char pointer, so this compares text only as long as missionName
        // returns a string or string view type. With a plain pointer on both sides EXPECT_EQ would
        // compare addresses. The same goes for the text key, the icon and the statistic's name
        // below.
        EXPECT_EQ(missionName(m->getMissionIndex()), row.name);
        EXPECT_EQ(static_cast<int>(m->getMissionIndex()), row.value);
        EXPECT_EQ(static_cast<int>(m->getGroup()), row.group);
        EXPECT_EQ(m->getValueToCompare(), row.target);
        // For a one-run mission the total must equal the value to compare, so the single target
        // column covers both getters. The cumulative test checks only the value to compare.
        EXPECT_EQ(m->getTotalValue(), row.target);
        EXPECT_EQ(m->getTitleTextKey(), row.text);
        EXPECT_EQ(m->getImageURL(), row.icon);
        // No mission may be active or finished straight after initProfileData. This counts on the
        // profile holding no mission progress when the fixture starts.
        EXPECT_EQ(m->getStatus(), MissionStatus::NotActive);
        // For StaySameRope the lookup finds an entry, so the class is checked. For GRABBED_ROPES
        // it finds none, so the text is taken as a statistic's name and the mission has to be a
        // plain one.
        auto kind = kinds().find(row.kindOrStat);
        if (kind != kinds().end()) {
            EXPECT_TRUE(kind->second(*m)) << "not a " << row.kindOrStat;
            // A special kind judges its own condition, so it must not be tied to a statistic as
            // well. A linked one would mean that the catalogue entry was built like a plain
            // mission.
            EXPECT_EQ(m->getLinkedStat(), Stats::NONE);
        } else {
            // Compares the exact dynamic type. A dynamic_cast to Mission would succeed for every
            // special kind too, so it could not show that a row naming a statistic has been given
            // the wrong class.
            EXPECT_TRUE(typeid(*m) == typeid(Mission)) << "a plain mission is expected";
            EXPECT_EQ(statsName(m->getLinkedStat()), row.kindOrStat);
        }
    }
}

// Checks the tail of the catalogue through both ways of reaching it, by position in the whole list
// and by index among the cumulative missions. A shift between the two numberings shows up even
// when each list is complete in itself.
TEST_F(MissionCatalogueTest, CumulativeMissionsFollowInRotationOrder) {
    ASSERT_EQ(kCumulative.size(), 31u);
    ASSERT_EQ(missions->getCumulativeMissionCount(), 31);
    for (std::size_t i = 0; i < kCumulative.size(); ++i) {
        const CumulativeRow& row = kCumulative[i];
        SCOPED_TRACE(row.name);
        const Mission* m = missions->getMission(row.position);
        ASSERT_NE(m, nullptr);
        // Has to be an ASSERT, since the static_cast after it performs no check of its own. Going
        // on with an object of another class would be undefined behaviour.
        ASSERT_TRUE(typeid(*m) == typeid(CumulativeMission));
        const auto* c = static_cast<const CumulativeMission*>(m);
        // Compares addresses, so both getters must return the very same object and not two
        // missions with equal contents. For the first row these are getCumulativeMission(0) and
        // getMission(142).
        EXPECT_EQ(missions->getCumulativeMission(static_cast<int>(i)), c);
        EXPECT_EQ(missionName(c->getMissionIndex()), row.name);
        EXPECT_EQ(static_cast<int>(c->getMissionIndex()), row.value);
        // Keeps the cumulative missions out of the group chains. The chain test goes over all 173
        // missions and relies on this to skip the last 31.
        EXPECT_EQ(c->getGroup(), MissionGroup::NONE);
        EXPECT_EQ(statsName(c->getLinkedStat()), row.stat);
        EXPECT_EQ(c->getValueToCompare(), row.target);
        // Ties each mission to its own counter field in the profile. Two missions pointing at one
        // field would mix their progress, and the row naming the other field fails here.
        EXPECT_EQ(profileDataName(c->getLinkedProfile()), row.counter);
        EXPECT_EQ(c->getTitleTextKey(), row.text);
        EXPECT_EQ(c->getImageURL(), row.icon);
    }
}

// Goes through the link between identifiers and missions in both directions: no identifier is used
// twice, and the identifiers without a mission are exactly the three named below.
TEST_F(MissionCatalogueTest, EveryIdentifierButThreeHasExactlyOneMission) {
    std::set<int> used;
    for (int i = 0; i < missions->getMissionsCount(); ++i) {
        // insert reports through second whether the value was new, so a repeated identifier fails
        // at the mission that repeats it. The call fills the set and checks it in one step, and
        // must not be removed as if it were only a check.
        EXPECT_TRUE(
            used.insert(static_cast<int>(missions->getMission(i)->getMissionIndex())).second);
    }
    // The tables reach identifier value 175, so 0 to 175 gives 176 identifiers for 173 missions,
    // and the three excepted ones account for the difference. In the tables the missing values are
    // 103, 118 and 126.
    for (int id = 0; id < MISSIONS_COUNT; ++id) {
        const bool unused = id == static_cast<int>(Missions::HitExactly5EnemiesRidingTurtle) ||
                            id == static_cast<int>(Missions::SwipeDownFrogs1) ||
                            id == static_cast<int>(Missions::CollectBananasSwipeDownBeach);
        // Comparing the two booleans fails either way round: when an identifier outside the list
        // has no mission, and when one of the three excepted ones gains a mission. Adding an
        // enumerator therefore calls for a catalogue entry or a change to this list.
        EXPECT_EQ(used.count(id) == 0, unused) << missionName(static_cast<Missions>(id));
    }
}

// The chains as the design lists them (group: targets of its missions, in catalogue order;
// the kinds with a fixed condition show 0).
TEST_F(MissionCatalogueTest, GroupChainsWalkTheirTargetsInOrder) {
    // Keys are group numbers, and each list follows catalogue order, so it need not rise. Group 8
    // collects positions 2, 4, 18, 109 and 126 with targets 1, 0, 0, 2 and 3. Number 31 has no
    // entry because no row of kOneRun uses it.
    const std::map<int, std::vector<int>> chains = {
        {1, {100, 150, 200, 300, 1000, 2000}},
        {2, {5, 10}},
        {3, {500, 1000, 1500, 2000, 2500, 3000, 5000}},
        {4, {500, 1000, 1500, 2000}},
        {5, {1, 500, 1000}},
        {6, {1, 0}},
        {7, {1, 2, 5, 10, 15}},
        {8, {1, 0, 0, 2, 3}},
        {9, {1, 3, 5}},
        {10, {10, 30, 10}},
        {11, {1, 3, 5}},
        {12, {1, 3, 5}},
        {13, {5, 10, 5}},
        {14, {2, 5, 3, 10}},
        {15, {1, 500, 1000, 2}},
        {16, {5, 10}},
        {17, {500, 1000, 2000}},
        {18, {75, 150, 300}},
        {19, {1, 2}},
        {20, {1, 2, 3}},
        {21, {500, 1000}},
        {22, {20, 40}},
        {23, {75, 150, 300}},
        {24, {500, 1000, 500, 2500}},
        {25, {1, 3, 5}},
        {26, {5, 5}},
        {27, {1, 2}},
        {28, {3}},
        {29, {1, 0, 0, 50, 50, 2, 0}},
        {30, {5, 3}},
        {32, {200, 500}},
        {33, {3, 5}},
        {34, {50, 100}},
    };
    // Rebuilt from the running catalogue and not from kOneRun, so the expected chains are checked
    // against the game itself and an error in the table cannot hide here.
    std::map<int, std::vector<int>> found;
    for (int i = 0; i < missions->getMissionsCount(); ++i) {
        const Mission* m = missions->getMission(i);
        if (m->getGroup() != MissionGroup::NONE) {
            // The first mission of a group creates its empty list through operator[], and later
            // ones are appended in the order of the loop. For group 10 the list grows from 10 to
            // 10, 30 and then 10, 30, 10.
            found[static_cast<int>(m->getGroup())].push_back(m->getValueToCompare());
        }
    }
    // Comparing whole maps also catches a group that is missing or extra, which a loop over the
    // expected keys alone would miss. Swapping two missions with the same target, as in group 26
    // with 5 and 5, does not show here; the table test finds that by name.
    EXPECT_EQ(found, chains);
}

}  // namespace
}  // namespace mr
