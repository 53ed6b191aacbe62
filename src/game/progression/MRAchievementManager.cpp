/*
 * Builds the achievements from a fixed table and stands between them and the game services.
 * initAchievements stores the services, then create picks a class for each row and
 * registerAchievement takes ownership and calls init, which comes back here for the service's
 * record. Later reports take the same way out: the achievement works out a percentage, the manager
 * adds the service identifier and passes on the answer. Until initAchievements has run, and again
 * after onDestroy, there are no services, so lookups give null and reports are refused.
 */
#include "game/progression/MRAchievementManager.h"

#include "engine/core/FieldReader.h"
#include "game/progression/ProfileData.h"
#include "game/progression/achievements/PatternAchievements.h"
#include "game/progression/achievements/RunAchievements.h"
#include "game/progression/achievements/ShopAchievements.h"

namespace mr {

namespace {

using A = MRAchievements;
// These shorthands fill the last column of the table. The type is copied into the service records
// but plays no part in create, so changing it does not change which class an achievement gets.
constexpr MRAchievementType ONE_SHOT = MRAchievementType::UNLOCKABLE;
constexpr MRAchievementType STEPS = MRAchievementType::INCREMENTABLE;

// Row order is the order of the service records and of creation. The two strings of a row are
// independent, as AtLastSecond with "Marimbo_AtTheLastSecond" shows, so one can't be derived from
// the other. The number is the value that counts as 100 percent: with 200 for Speeding, 50 dashes
// are 25 percent. Rows whose class is built without a reference value, such as Repdigit or
// Upgrade, carry a 1 that create does not pass on.
constexpr std::array<MRAchievementManager::Info, MRAchievementManager::ACHIEVEMENTS_COUNT> kTable =
    {{
        {A::Repdigit, "Repdigit", "Marimbo_Repdigit", 1, ONE_SHOT},
        {A::StupidMonkey, "StupidMonkey", "Marimbo_StupidMonkey", 100, ONE_SHOT},
        {A::SeeYouLaterAlligator, "SeeYouLaterAlligator", "Marimbo_SeeYouLaterAlligator", 5, STEPS},
        {A::Tarzan, "Tarzan", "Marimbo_Tarzan", 10, STEPS},
        {A::Speeding, "Speeding", "Marimbo_Speeding", 200, STEPS},
        {A::GentleBreeze, "GentleBreeze", "Marimbo_GentleBreeze", 1000, STEPS},
        {A::Stuntman, "Stuntman", "Marimbo_Stuntman", 70, ONE_SHOT},
        {A::AtLastSecond, "AtLastSecond", "Marimbo_AtTheLastSecond", 1, ONE_SHOT},
        {A::PotOfGold, "PotOfGold", "Marimbo_PotOfGold", 200, STEPS},
        {A::Magneto, "Magneto", "Marimbo_Magneto", 500, STEPS},
        {A::Upgrade, "Upgrade", "Marimbo_Upgrade", 1, ONE_SHOT},
        {A::ShoppingTour, "ShoppingTour", "Marimbo_ShoppingTour", 5, STEPS},
        {A::SonicSpeed, "SonicSpeed", "Marimbo_SonicSpeed", 1, ONE_SHOT},
        {A::FirstMakoIsBorn, "FirstMakoIsBorn", "Marimbo_FirstMakoisBorn", 1, ONE_SHOT},
        {A::UnexpectedStopover, "UnexpectedStopover", "Marimbo_UnexpectedStopover", 1, ONE_SHOT},
        {A::HoneyBee, "HoneyBee", "Marimbo_HoneyBee", 4, ONE_SHOT},
        {A::Marathon, "Marathon", "Marimbo_Marathon", 42195, STEPS},
        {A::BeatIt, "BeatIt", "Marimbo_BeatIt", 142, STEPS},
        {A::LoseGround, "LoseGround", "Marimbo_LoseGround", 1, ONE_SHOT},
        {A::BananaBeatsGorilla, "BananaBeatsGorilla", "Marimbo_BananaBeatsGorilla", 1, ONE_SHOT},
        {A::WellFunded, "WellFunded", "Marimbo_WellFunded", 20000, STEPS},
        {A::Batman, "Batman", "Marimbo_Batman", 50, STEPS},
        {A::TheGiraffeWatchesYou, "TheGiraffeWatchesYou", "Marimbo_TheGiraffeWatchesYou", 50,
         STEPS},
        {A::FreeAsABird, "FreeAsABird", "Marimbo_FreeAsABird", 50, STEPS},
        {A::Rodeo, "Rodeo", "Marimbo_Rodeo", 50, STEPS},
        {A::Unstoppable, "Unstoppable", "Marimbo_Unstoppable", 500, STEPS},
        {A::ILoveFlowers, "ILoveFlowers", "Marimbo_ILoveFlowers", 250, STEPS},
        {A::CollisionCourse, "CollisionCourse", "Marimbo_CollisionCourse", 100, STEPS},
        {A::Arachnophobia, "Arachnophobia", "Marimbo_Arachnophobia", 100, STEPS},
        {A::Booster, "Booster", "Marimbo_Booster", 1, ONE_SHOT},
        {A::TurboBoostManiac, "TurboBoostManiac", "Marimbo_TurboBoostManiac", 3, STEPS},
        {A::JumpStarter, "JumpStarter", "Marimbo_JumpStarter", 15, ONE_SHOT},
        {A::FullyEquipped, "FullyEquipped", "Marimbo_FullyEquipped", 1, STEPS},
        {A::SparklingWater, "SparklingWater", "Marimbo_SparklingWater", 100, STEPS},
        {A::WetFruit, "WetFruit", "Marimbo_WetFruit", 1000, STEPS},
        {A::RainbowReef, "RainbowReef", "Marimbo_RainbowReef", 50, STEPS},
        {A::SonicBoom, "SonicBoom", "Marimbo_SonicBoom", 10, ONE_SHOT},
        {A::HoldYourBreath, "HoldYourBreath", "Marimbo_HoldYourBreath", 10000, STEPS},
        {A::HotPursuit, "HotPursuit", "Marimbo_HotPursuit", 1, ONE_SHOT},
        {A::TastesLikeChicken, "TastesLikeChicken", "Marimbo_TastesLikeChicken", 10, STEPS},
        {A::BestFriendsForever, "BestFriendsForever", "Marimbo_BestFriendsForever", 20, STEPS},
        {A::PrimateBate, "PrimateBate", "Marimbo_PrimateBate", 50, STEPS},
        {A::LivingCactus, "LivingCactus", "Marimbo_LivingCactus", 25, STEPS},
        {A::DoubleCalories, "DoubleCalories", "Marimbo_DoubleCalories", 3, STEPS},
        {A::TreasureDiving, "TreasureDiving", "Marimbo_TreasureDiving", 20, STEPS},
        {A::TankRiding, "TankRiding", "Marimbo_TankRiding", 300, STEPS},
        {A::WellArmored, "WellArmored", "Marimbo_WellArmored", 4, STEPS},
        {A::GoldenGround, "GoldenGround", "Marimbo_GoldenGround", 4, STEPS},
        {A::ScubaDiver, "ScubaDiver", "Marimbo_ScubaDiver", 10000, STEPS},
        {A::FashionVictim, "FashionVictim", "Marimbo_FashionVictim", 5, STEPS},
        {A::TrendSetter, "TrendSetter", "Marimbo_TrendSetter", 5, STEPS},
        {A::BananaDash, "BananaDash", "Marimbo_BananaDash", 500, STEPS},
        {A::TurtleRodeo, "TurtleRodeo", "Marimbo_TurtleRodeo", 2, STEPS},
        {A::JumpFrogsBeach, "JumpFrogsBeach", "Marimbo_BeachAchievement1", 50, STEPS},
        {A::SwipeDownFrogsBeach, "SwipeDownFrogsBeach", "Marimbo_BeachAchievement2", 15, STEPS},
        {A::JumpCrabsBeach, "JumpCrabsBeach", "Marimbo_BeachAchievement3", 30, STEPS},
        {A::RunUnderCrabsBeach, "RunUnderCrabsBeach", "Marimbo_BeachAchievement4", 20, STEPS},
        {A::SinkCastlesBeach2, "SinkCastlesBeach2", "Marimbo_BeachAchievement5", 50, STEPS},
        {A::PunchedByCrabsBeach, "PunchedByCrabsBeach", "Marimbo_BeachAchievement6", 5, STEPS},
        {A::GetHitByCoconutsBeach, "GetHitByCoconutsBeach", "Marimbo_BeachAchievement7", 8, STEPS},
        {A::RideSnakesBeach, "RideSnakesBeach", "Marimbo_BeachAchievement8", 10, STEPS},
        {A::CollectBalloonsBeach2, "CollectBalloonsBeach2", "Marimbo_BeachAchievement9", 30, STEPS},
    }};

// The lifetime totals: profile key and run statistic of each.
struct TotalRule {
    MRAchievements id;
    ProfileData key;
    Stats stat;
};

using K = ProfileData;
using S = Stats;

// The array size must match the number of rows. Too small does not compile, but too large does:
// the spare rows are zero-filled, and id 0 is Repdigit, so create would match them and build a
// TotalAchievement in place of RepdigitAchievement. An id listed here needs no case in create's
// switch, and no id appears in both.
constexpr std::array<TotalRule, 36> kTotals = {{
    {A::Speeding, K::powerDashUsedTotal, S::USED_POWER_DASHES},
    {A::GentleBreeze, K::glidedDistanceTotal, S::DISTANCE_GLIDE},
    {A::PotOfGold, K::rainbowBananaEatenTotal, S::GRABBED_RAINBOW_BANANAS},
    {A::Magneto, K::magnetBananasTotal, S::GRABBED_BANANAS_MAGNET},
    {A::Marathon, K::distanceTotal, S::DISTANCE},
    {A::Batman, K::batsTotal, S::COLLISION_WITH_BATS},
    {A::TheGiraffeWatchesYou, K::giraffeBouncesTotal, S::BOUNCES_GIRAFFE},
    {A::FreeAsABird, K::timesRodeToucan, S::GRABBED_BIRDS},
    {A::Rodeo, K::timesRodeBoar, S::GRABBED_HOGS},
    {A::Unstoppable, K::destroyedRocksTotal, S::COLLISION_WITH_HOG_ROCKS},
    {A::ILoveFlowers, K::jumpedFlowersTotal, S::BOUNCES_FLOWER},
    {A::CollisionCourse, K::barrelTotal, S::COLLISION_WITH_SLOWBARREL},
    {A::Arachnophobia, K::spiderWebTotal, S::COLLISION_WITH_WEBS},
    {A::TurboBoostManiac, K::doubleBoostUsedTotal, S::USED_DOUBLE_BOOST},
    {A::SparklingWater, K::streamsTaken, S::GRABBED_STREAMS},
    {A::WetFruit, K::underwaterBanana, S::GRABBED_BANANAS_UNDERWATER},
    {A::RainbowReef, K::underwaterRainbowBanana, S::GRABBED_RAINBOW_BANANAS_UNDERWATER},
    {A::HoldYourBreath, K::underwaterDistance, S::DISTANCE_UNDERWATER},
    {A::TastesLikeChicken, K::crocodileBite, S::CROCK_BITES},
    {A::BestFriendsForever, K::grabbedTurtles, S::GRABBED_TURTLES},
    {A::PrimateBate, K::piranhaBite, S::COLLISION_WITH_PIRANA},
    {A::LivingCactus, K::blowfishHit, S::COLLISION_WITH_BLOWFISH},
    {A::DoubleCalories, K::doubleBananaUsed, S::USED_DOUBLE_BANANA},
    {A::TreasureDiving, K::treasuresTaken, S::COLLISION_WITH_TREASURE},
    {A::TankRiding, K::turtleKnocks, S::TURTLE_COLLISION_WITH_OBSTACLE},
    {A::ScubaDiver, K::distanceWithScuba, S::DISTANCE_WITH_SCUBA},
    {A::BananaDash, K::bananaDash, S::GRABBED_BANANAS_DASH},
    {A::JumpFrogsBeach, K::jumpedFrogsTotal, S::BOUNCES_FROG},
    {A::SwipeDownFrogsBeach, K::swipedDownFrogsTotal, S::BOUNCES_FROG_HIGH},
    {A::JumpCrabsBeach, K::upPassedCrabsTotal, S::AVOIDED_OVER_JUMP_CRAB},
    {A::RunUnderCrabsBeach, K::downPassedCrabsTotal, S::AVOIDED_BELLOW_JUMP_CRAB},
    {A::SinkCastlesBeach2, K::sinkedCastlesTotal, S::COLLISION_WITH_BEACH_CASTLE},
    {A::PunchedByCrabsBeach, K::crabsTotal, S::COLLISION_WITH_CRABS},
    {A::GetHitByCoconutsBeach, K::coconutDeathsTotal, S::DEATH_BY_BEACH_COCONUT},
    {A::RideSnakesBeach, K::totalSnakes, S::GRABBED_SNAKES},
    {A::CollectBalloonsBeach2, K::totalBalloons, S::COLLISION_WITH_BALLOON},
}};

// Returns the new object without calling init, so it is not yet listening. The caller owns it, and
// it keeps a pointer to the manager, which must therefore outlive it.
std::unique_ptr<MRAchievement> create(MRAchievementManager& m,
                                      const MRAchievementManager::Info& info) {
    const std::string id = info.serviceID;
    const double ref = info.referenceValue;
    // The totals are searched before the switch, so a rule here wins over a case for the same id.
    // Marathon, for example, returns from this loop with distanceTotal and DISTANCE and never
    // reaches the switch.
    for (const TotalRule& t : kTotals) {
        if (t.id == info.id) {
            return std::make_unique<TotalAchievement>(m, id, ref, t.key, t.stat);
        }
    }
    // The remaining achievements need a class of their own or a different source of progress. The
    // shared classes differ in what they are given: RunValueAchievement and
    // StatIncrementAchievement get a statistic and a target, KeyValueAchievement a profile key and
    // a target, and FirstEventAchievement a statistic with no target.
    switch (info.id) {
        case A::Repdigit:
            return std::make_unique<RepdigitAchievement>(m, id);
        case A::StupidMonkey:
            return std::make_unique<StupidMonkeyAchievement>(m, id, ref);
        case A::SeeYouLaterAlligator:
            return std::make_unique<StatIncrementAchievement>(m, id, ref, S::CROCK_SNAPS);
        case A::Tarzan:
            return std::make_unique<RunValueAchievement>(m, id, ref, S::JUMPS_ROPE_BOOST);
        case A::Stuntman:
            return std::make_unique<StuntmanAchievement>(m, id, ref);
        case A::AtLastSecond:
            return std::make_unique<FirstEventAchievement>(m, id, S::ESCAPED_BANANA_DANGER_ZONE);
        case A::Upgrade:
            return std::make_unique<UpgradeAchievement>(m, id);
        case A::ShoppingTour:
            return std::make_unique<ShoppingTourAchievement>(m, id, ref);
        case A::SonicSpeed:
            return std::make_unique<SonicSpeedAchievement>(m, id);
        case A::FirstMakoIsBorn:
            return std::make_unique<FirstMakoIsBornAchievement>(m, id);
        case A::UnexpectedStopover:
            return std::make_unique<UnexpectedStopoverAchievement>(m, id);
        case A::HoneyBee:
            return std::make_unique<HoneyBeeAchievement>(m, id, ref);
        case A::BeatIt:
            return std::make_unique<KeyValueAchievement>(m, id, ref, K::completedObjectivesCount);
        case A::LoseGround:
            return std::make_unique<LoseGroundAchievement>(m, id);
        case A::BananaBeatsGorilla:
            return std::make_unique<BananaBeatsGorillaAchievement>(m, id);
        case A::WellFunded:
            return std::make_unique<WellFundedAchievement>(m, id, ref);
        case A::Booster:
            return std::make_unique<FirstEventAchievement>(m, id, S::USED_SIMPLE_BOOST);
        case A::JumpStarter:
            return std::make_unique<JumpStarterAchievement>(m, id, ref);
        case A::FullyEquipped:
            return std::make_unique<FullyEquippedAchievement>(m, id);
        case A::SonicBoom:
            return std::make_unique<SonicBoomAchievement>(m, id, ref);
        case A::HotPursuit:
            return std::make_unique<FirstEventAchievement>(m, id, S::CROCK_UNDERWATER_SNAPS);
        case A::WellArmored:
            return std::make_unique<KeyValueAchievement>(m, id, ref, K::turtlePowerup);
        case A::GoldenGround:
            return std::make_unique<KeyValueAchievement>(m, id, ref, K::treasurePowerup);
        case A::FashionVictim:
            return std::make_unique<FashionVictimAchievement>(m, id, ref);
        case A::TrendSetter:
            return std::make_unique<TrendSetterAchievement>(m, id, ref);
        case A::TurtleRodeo:
            // Uses the same statistic as BestFriendsForever in the totals, but with a target of 2
            // instead of 20 and without a profile key.
            return std::make_unique<RunValueAchievement>(m, id, ref, S::GRABBED_TURTLES);
        default:
            // Reached by an id with neither a total rule nor a case. A table row added without one
            // of them still gets a service record, but initAchievements skips it and
            // getAchievement returns null for it.
            return nullptr;
    }
}

}  // namespace

// The reference stays valid for the whole run of the program, since the table is a constant with
// static storage.
const std::array<MRAchievementManager::Info, MRAchievementManager::ACHIEVEMENTS_COUNT>&
MRAchievementManager::table() {
    return kTable;
}

// Depends on the table alone, so the result is the same before and after initAchievements. Each
// row yields one record, whether or not create knows its id.
std::vector<LocalGameServices::Record> MRAchievementManager::serviceRecords() {
    std::vector<LocalGameServices::Record> records;
    records.reserve(kTable.size());
    for (const Info& info : kTable) {
        records.push_back({info.serviceID, info.type});
    }
    return records;
}

MRAchievementManager::MRAchievementManager(Game& game) : Singleton(game) {}

MRAchievementManager::~MRAchievementManager() = default;

// Nothing is read: the achievements come from the constant table.
void MRAchievementManager::readFields(engine::FieldReader&) {}

void MRAchievementManager::onDestroy() {
    // Destroying the achievements also drops their subscriptions, so no handler can call back into
    // a manager without services. The list goes first because the achievements keep pointers to
    // records obtained from those services.
    _achievementList.clear();
    _services = nullptr;
}

// Only the first call has an effect; a later one is ignored even with other services, until
// onDestroy clears the pointer. The services are not owned and must outlive their use here.
void MRAchievementManager::initAchievements(IGameServices& services) {
    if (_services) {
        return;
    }
    // Must be set before the loop: each init asks getAchievementData for its record, and with no
    // services it would get null and leave that achievement without listeners for good.
    _services = &services;
    for (const Info& info : kTable) {
        if (auto achievement = create(*this, info)) {
            registerAchievement(info.id, std::move(achievement));
        }
    }
}

// The achievement must not be null, as it is dereferenced at once. Registering an index a second
// time destroys the object held there before.
void MRAchievementManager::registerAchievement(MRAchievements achievementIndex,
                                               std::unique_ptr<MRAchievement> achievement) {
    // The reference is taken before the move empties the pointer. The object itself does not move,
    // so it stays valid, and init runs when getAchievement can already find the achievement.
    MRAchievement& a = *achievement;
    _achievementList[achievementIndex] = std::move(achievement);
    a.init();
}

void MRAchievementManager::RefreshAchievement(MRAchievements achievementIndex) {
    if (MRAchievement* a = getAchievement(achievementIndex)) {
        a->refreshAchivement();
    }
}

// The list keeps ownership: the pointer is valid until onDestroy or until the same index is
// registered again.
MRAchievement* MRAchievementManager::getAchievement(MRAchievements achievementIndex) const {
    auto it = _achievementList.find(achievementIndex);
    return it == _achievementList.end() ? nullptr : it->second.get();
}

const MRAchievementData* MRAchievementManager::getAchievementData(
    const std::string& serviceID) const {
    return _services ? _services->getAchievementData(serviceID) : nullptr;
}

// Without services the answer is true, so a caller sees nothing left to earn.
// MRAchievement::isComplete goes the other way and answers false when it has no record.
bool MRAchievementManager::isAchievementComplete(const std::string& serviceID) const {
    return !_services || _services->isAchievementComplete(serviceID);
}

// The percentage is passed on unclamped: a value of 250 against a target of 200 arrives as 125.
// False covers both missing services and a refusal, and the achievement then keeps its gathered
// increments and its listeners.
bool MRAchievementManager::updateAchievementStatus(const MRAchievement& achievement,
                                                   double percent) {
    return _services && _services->reportProgress(achievement.serviceID, percent);
}

// Completes the achievement without a percentage, so neither its target nor its stored progress is
// consulted here.
bool MRAchievementManager::unlockAchievement(const MRAchievement& achievement) {
    return _services && _services->unlock(achievement.serviceID);
}

}  // namespace mr
