#pragma once

#include <optional>
#include <string_view>

namespace mr {

// The hats, by index; the key of hat i is the profile key hat(i + 1).
enum class Hats : int {
    Piranha = 0,
    Banana = 1,
    Irresistable = 2,
    HeavenlyMako = 3,
    DivingGoggles = 4,
    CrocoMako = 5,
    GengisMako = 6,
    MiningHelmet = 7,
    FlowerPower = 8,
    Punk = 9,
    Afro = 10,
    Meximako = 11,
    SherlockMako = 12,
    PartyMonkey = 13,
    TakeOff = 14,
    MakoaColada = 15,
    TyroleanHat = 16,
    Cowboy = 17,
    LostViking = 18,
    Arr = 19,
    SonGomako = 20,
    KingMako = 21,
    TopHat = 22,
    Frankenmako = 23,
    YabbaDabbaDoo = 24,
    SantaMako = 25,
    OogaOoga = 26,
    IndianaMako = 27,
    CookingPot = 28,
    InkyTheGhost = 29,
    Sidekick = 30,
    JungleFighter = 31,
    MansBestFriend = 32,
    BrideOfTheMonster = 33,
    WickedWitchHat = 34,
    LeiasWig = 35,
    Tiara = 36,
    HelloKitten = 37,
};
inline constexpr int HATS_COUNT = 38;

// The parachutes, by index; the key of parachute i is parachute(i + 1). Leaf is the one
// every player starts with.
enum class Parachutes : int {
    Leaf = 0,
    CheetahsFur = 1,
    DragonMakoZ = 2,
    MinistryOfDefense = 3,
    TrasureMap = 4,
    PirateFlag = 5,
    BananaPeel = 6,
    Camouflage = 7,
    SuperMako = 8,
    WheresMyBra = 9,
    Feather = 10,
    Octopus = 11,
    ChewingGumBubble = 12,
    AmericanFlag = 13,
    Ladybug = 14,
    Flower = 15,
    AngelWings = 16,
};
inline constexpr int PARACHUTES_COUNT = 17;

// Power-ups and utilities. Each value is also the number of the profile key that holds
// the item's level or count (bananaRainbowPowerup = 125 ... bananaDashUtil = 140).
enum class ShopItems : int {
    Rainbow_Banana = 125,
    Toucan = 126,
    Magnet = 127,
    Boar = 128,
    giraffe = 129,
    Glide = 130,
    Turtle = 131,
    Treasure = 132,
    Snake = 133,
    OneUp = 134,
    SimpleBoost = 135,
    DoubleBoost = 136,
    FullPowerBar = 137,
    WaterBounce = 138,
    DoubleBanana = 139,
    BananaDash = 140,
};
inline constexpr int FIRST_POWERUP_ITEM = 125;
inline constexpr int LAST_POWERUP_ITEM = 133;
inline constexpr int FIRST_UTILITY_ITEM = 134;
inline constexpr int LAST_UTILITY_ITEM = 140;
inline constexpr int FIRST_HAT_KEY = 70;         // hat1
inline constexpr int FIRST_PARACHUTE_KEY = 108;  // parachute1

inline constexpr bool isPowerUpItem(ShopItems item) {
    return static_cast<int>(item) >= FIRST_POWERUP_ITEM &&
           static_cast<int>(item) <= LAST_POWERUP_ITEM;
}
inline constexpr bool isUtilityItem(ShopItems item) {
    return static_cast<int>(item) >= FIRST_UTILITY_ITEM &&
           static_cast<int>(item) <= LAST_UTILITY_ITEM;
}

// Enumerator names ("MiningHelmet"), "" outside the enumeration, and back.
std::string_view hatName(Hats hat);
std::string_view parachuteName(Parachutes parachute);
std::string_view shopItemName(ShopItems item);
std::optional<Hats> hatFromName(std::string_view name);
std::optional<Parachutes> parachuteFromName(std::string_view name);
std::optional<ShopItems> shopItemFromName(std::string_view name);

// The storage name of the profile key that holds an item ("hat8", "parachute3",
// "toucanPowerup", "bananaDashUtil").
std::string hatKeyName(Hats hat);
std::string parachuteKeyName(Parachutes parachute);
std::string_view shopItemKeyName(ShopItems item);

}  // namespace mr
