/*
 * Describes each profile key: its name, its starting value and the range its stored value must
 * fit. ProfileManager uses the names as keys in the settings store, so changing a string cuts the
 * link to values already saved under it. Names are found by position, so the table must follow the
 * numbering of ProfileData. At load, the default stands in for a value the store lacks, and the
 * range then bounds the result.
 */
#include "game/progression/ProfileData.h"

#include <climits>

#include <array>

namespace mr {

namespace {

// Indexed by key number.
constexpr std::array<std::string_view, PROFILE_DATA_COUNT> NAMES = {
    "bestDistance",
    "unused1",
    "unused2",
    "soundMuted",
    "musicMuted",
    "tutorialEnabled",
    "cloudEnabled",
    "distanceTotal",
    "bananaBest",
    "bananaTotal",
    "completedObjectivesCount",
    "toucanDistanceBest",
    "toucanDistanceTotal",
    "boarDistanceBest",
    "boarDistanceTotal",
    "caveDistanceBest",
    "caveDistanceTotal",
    "treetopDistanceBest",
    "treetopDistanceTotal",
    "ropesRodeTotal",
    "destroyedRocksTotal",
    "glidedDistanceTotal",
    "lianaSweetSpotTotal",
    "timesEnteredTreetopTotal",
    "timesEnteredCaveTotal",
    "timesFellLavaPitTotal",
    "destroyedStalagtitesTotal",
    "destroyedDinosaurHeadsTotal",
    "waterBouncesTotal",
    "simpleBoostUsedTotal",
    "doubleBoostUsedTotal",
    "powerDashUsedTotal",
    "reviveUsedTotal",
    "rainbowBananaEatenTotal",
    "magnetBananasTotal",
    "deathsBySmashingObstacleTotal",
    "destroyedObstaclesTotal",
    "destroyedBananaRocksTotal",
    "giraffeBouncesTotal",
    "timesRodeToucan",
    "timesRodeBoar",
    "jumpedFlowersTotal",
    "spiderWebTotal",
    "batsTotal",
    "barrelTotal",
    "waterTotal",
    "deathsByBananaBallTotal",
    "underwaterAccess",
    "grabbedTurtles",
    "treasuresTaken",
    "streamsTaken",
    "underwaterBanana",
    "underwaterDistance",
    "streamsWithPranha",
    "underwaterSwipedowns",
    "electrocutedByEel",
    "turtleKnocks",
    "jungleDistance",
    "crocodileHit",
    "bananaDash",
    "underwaterRainbowBanana",
    "crocodileBite",
    "piranhaBite",
    "blowfishHit",
    "doubleBananaUsed",
    "distanceWithScuba",
    "hatsBought",
    "capesBought",
    "bananasWithDoubleBanana",
    "bananasWithTreasure",
    "hat1",
    "hat2",
    "hat3",
    "hat4",
    "hat5",
    "hat6",
    "hat7",
    "hat8",
    "hat9",
    "hat10",
    "hat11",
    "hat12",
    "hat13",
    "hat14",
    "hat15",
    "hat16",
    "hat17",
    "hat18",
    "hat19",
    "hat20",
    "hat21",
    "hat22",
    "hat23",
    "hat24",
    "hat25",
    "hat26",
    "hat27",
    "hat28",
    "hat29",
    "hat30",
    "hat31",
    "hat32",
    "hat33",
    "hat34",
    "hat35",
    "hat36",
    "hat37",
    "hat38",
    "parachute1",
    "parachute2",
    "parachute3",
    "parachute4",
    "parachute5",
    "parachute6",
    "parachute7",
    "parachute8",
    "parachute9",
    "parachute10",
    "parachute11",
    "parachute12",
    "parachute13",
    "parachute14",
    "parachute15",
    "parachute16",
    "parachute17",
    "bananaRainbowPowerup",
    "toucanPowerup",
    "magnetPowerup",
    "boarPowerup",
    "giraffePowerup",
    "glidePowerup",
    "turtlePowerup",
    "treasurePowerup",
    "snakePowerup",
    "oneUpUtil",
    "simpleBoostUtil",
    "doubleBoostUtil",
    "fullPowerBarUtil",
    "waterBounceUtil",
    "doubleBananasUtil",
    "bananaDashUtil",
    "unused141",
    "unused142",
    "unused143",
    "unused144",
    "unused145",
    "unused146",
    "unused147",
    "unused148",
    "unused149",
    "unused150",
    "unused151",
    "bananaCurrent",
    "goldenHeartCurrent",
    "isMagnetNew",
    "isRainbowNew",
    "caveShowMsg",
    "birdShowMsg",
    "hogShowMsg",
    "pipeShowMsg",
    "turtleShowMsg",
    "notificationsOn",
    "alreadyRated",
    "showICloudMsg",
    "playingTime",
    "timesPlayed",
    "tapjoyShop",
    "jumpedFrogsTotal",
    "swipedDownFrogsTotal",
    "upPassedCrabsTotal",
    "downPassedCrabsTotal",
    "sinkedCastlesTotal",
    "crabsTotal",
    "coconutsTotal",
    "snakesTotal",
    "avoidedBalloonsTotal",
    "readDataFromOldFileOnlyOnce",
    "goldenHeartAcquired",
    "goldenHeartUsed",
    "goldenHeartFree",
    "unused180",
    "timesLoaded",
    "promoVideoBanana",
    "videoPromoBananaLastDate",
    "videoPromoHeartLastDate",
    "videoPromoBananaTimesUsed",
    "unused186",
    "unused187",
    "distanceSnake",
    "beachDistanceBest",
    "beachDistanceTotal",
    "totalBalloons",
    "totalFrogJumps",
    "totalSnakes",
    "totalRockets",
    "totalSandCastles",
    "totalCanopyPlants",
    "grabbedMagnets",
    "glidedDistanceBest",
    "snakeShowMsg",
    "deathsAgainstWallTotal",
    "showVideoAdFirstTime",
    "coconutDeathsTotal",
    "avoidStartSignIn",
    "usedGoldenHeartPromo",
    "usedVideoPromoHeart",
    "runsWhenBananaItemBought",
    "currentPromoIndex",
    "promoLockedHour",
    "promoUnlockRun",
    "beachAccess",
    "beachBanana",
    "jungleBanana",
    "caveBanana",
    "treetopBanana",
    "dashedObstacles",
    "treetopBounces",
    "cumulativeMissionCounter1",
    "cumulativeMissionCounter2",
    "cumulativeMissionCounter3",
    "cumulativeMissionCounter4",
    "cumulativeMissionCounter5",
    "cumulativeMissionCounter6",
    "cumulativeMissionCounter7",
    "cumulativeMissionCounter8",
    "cumulativeMissionCounter9",
    "cumulativeMissionCounter10",
    "cumulativeMissionCounter11",
    "cumulativeMissionCounter12",
    "cumulativeMissionCounter13",
    "cumulativeMissionCounter14",
    "cumulativeMissionCounter15",
    "cumulativeMissionCounter16",
    "cumulativeMissionCounter17",
    "cumulativeMissionCounter18",
    "cumulativeMissionCounter19",
    "cumulativeMissionCounter20",
    "cumulativeMissionCounter21",
    "cumulativeMissionCounter22",
    "cumulativeMissionCounter23",
    "cumulativeMissionCounter24",
    "cumulativeMissionCounter25",
    "cumulativeMissionCounter26",
    "cumulativeMissionCounter27",
    "cumulativeMissionCounter28",
    "cumulativeMissionCounter29",
    "cumulativeMissionCounter30",
    "cumulativeMissionCounter31",
    "missionSkipedDateSeconds",
    "scoreMultiplier",
    "completedMissionsSinceReward",
    "currentRewardIndex",
    "bestScore",
    "cumulativeMissionPointer",
    "receivedRewards",
    "unused255",
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and callers may keep
// it.
std::string_view profileDataName(ProfileData key) {
    // The check comes before the index because a ProfileData cast from an int can hold a number
    // outside the table. Such a key gets an empty view.
    return isProfileDataKey(key) ? NAMES[static_cast<std::size_t>(key)] : std::string_view();
}

// The inverse of profileDataName, by a linear search through the table. Whole names are compared,
// case included: "hat1" gives key 70, "hat10" gives 79, and "Hat1" gives nothing.
std::optional<ProfileData> profileDataFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            // The position in the table is the key number, so the cast is all the conversion
            // needed.
            return static_cast<ProfileData>(i);
        }
    }
    return std::nullopt;
}

// goldenHeartAcquired is the one key with a starting value of its own; the others start at 0.
int profileDataDefault(ProfileData key) {
    return key == ProfileData::goldenHeartAcquired ? PROFILE_START_HEARTS : 0;
}

// Picks the range in steps: unused keys by name, then three blocks of neighbouring keys by number,
// then single keys in the switch. What is left counts as a counter. ProfileManager moves a loaded
// value outside its range to the nearer end, so a currentPromoIndex stored as 1500 is taken as
// 1000. Its setData does not consult the range, so a value set during play is first bounded at the
// next load.
ProfileRange profileDataRange(ProfileData key) {
    using K = ProfileData;
    // The number form lets the block tests below compare a key with the first and last of its
    // block.
    const int n = static_cast<int>(key);
    constexpr ProfileRange COUNTER{0, PROFILE_COUNTER_MAX};
    constexpr ProfileRange SWITCH{0, 2};  // 0 never set, TURNED_OFF 1, TURNED_ON 2
    constexpr ProfileRange FLAG{0, 9};    // hints and one-time marks: small states
    // Tested first, since these keys would otherwise end in the default case and be cut to the
    // counter range. With the full int range, bounding leaves them unchanged. An unknown key has
    // an empty name, does not match here, and ends as a counter.
    if (profileDataName(key).substr(0, 6) == "unused") {
        return {INT_MIN, INT_MAX};  // belongs to nothing: kept as found
    }
    // Covers keys 70 to 124, the 38 hats followed directly by the 17 parachutes. The test relies
    // on that order: a key placed between them would also be limited to 0..2.
    if (n >= static_cast<int>(K::hat1) && n <= static_cast<int>(K::parachute17)) {
        return {0, 2};  // not owned, owned, worn
    }
    // Keys 125 to 133, where the value is a level and not a count. A power-up with more prices
    // than PROFILE_MAX_POWERUP_LEVEL would lose its top levels at the next load.
    if (n >= static_cast<int>(K::bananaRainbowPowerup) && n <= static_cast<int>(K::snakePowerup)) {
        return {0, PROFILE_MAX_POWERUP_LEVEL};
    }
    // Keys 134 to 140, which begin right after the last power-up; here the value is a count.
    if (n >= static_cast<int>(K::oneUpUtil) && n <= static_cast<int>(K::bananaDashUtil)) {
        return {0, PROFILE_MAX_UTILITY_COUNT};
    }
    // These keys lie scattered among the counters, so each is named. A new key that is not a
    // counter needs a case here, or it silently gets the counter range.
    switch (key) {
        case K::soundMuted:
        case K::musicMuted:
        case K::tutorialEnabled:
        case K::cloudEnabled:
        case K::notificationsOn:
            return SWITCH;
        case K::isMagnetNew:
        case K::isRainbowNew:
        case K::caveShowMsg:
        case K::birdShowMsg:
        case K::hogShowMsg:
        case K::pipeShowMsg:
        case K::turtleShowMsg:
        case K::snakeShowMsg:
        case K::alreadyRated:
        case K::showICloudMsg:
        case K::tapjoyShop:
        case K::readDataFromOldFileOnlyOnce:
        case K::showVideoAdFirstTime:
        case K::avoidStartSignIn:
        case K::usedGoldenHeartPromo:
        case K::usedVideoPromoHeart:
            // Wider than a switch: a stored 3 stays 3 here, while a switch would bring it down to
            // 2.
            return FLAG;
        case K::scoreMultiplier:
            return {0, PROFILE_MAX_MULTIPLIER};
        case K::currentPromoIndex:
        case K::cumulativeMissionPointer:
        case K::completedMissionsSinceReward:
            return {0, 1'000};
        case K::currentRewardIndex:
            return {0, 100'000};
        // The top is one below INT_MAX. Counted in seconds from 2010, it lasts about 68 years.
        case K::missionSkipedDateSeconds:
            return {0, 2'147'483'646};  // whole seconds since 2010, as the clock gives them
        case K::videoPromoBananaLastDate:
        case K::videoPromoHeartLastDate:
        case K::promoLockedHour:
            // In hours, INT_MAX spans roughly 245,000 years, so in practice just the lower end
            // matters: a negative value becomes 0.
            return {0, INT_MAX};  // whole hours since 1601
        default:
            // Totals, bests and balances end here, along with key numbers outside the table. The
            // lower end of 0 turns a negative stored total into 0.
            return COUNTER;
    }
}

}  // namespace mr
