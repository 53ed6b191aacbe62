/*
 * Translates item ids to names and profile keys, and names back to ids, by position in constant
 * tables. Hats and parachutes count from 0, so their value is the table index; shop items start at
 * FIRST_POWERUP_ITEM, which is subtracted on the way in and added on the way out. Adding or moving
 * an enumerator therefore means changing the tables in step.
 */
#include "game/progression/ItemIds.h"

#include <array>
#include <string>

namespace mr {

namespace {

// The position must equal the enumerator's value: "MiningHelmet" stands at index 7. Too few names
// would still compile, with empty names filling the end of the array.
constexpr std::array<std::string_view, HATS_COUNT> kHatNames = {
    "Piranha",     "Banana",        "Irresistable",   "HeavenlyMako",      "DivingGoggles",
    "CrocoMako",   "GengisMako",    "MiningHelmet",   "FlowerPower",       "Punk",
    "Afro",        "Meximako",      "SherlockMako",   "PartyMonkey",       "TakeOff",
    "MakoaColada", "TyroleanHat",   "Cowboy",         "LostViking",        "Arr",
    "SonGomako",   "KingMako",      "TopHat",         "Frankenmako",       "YabbaDabbaDoo",
    "SantaMako",   "OogaOoga",      "IndianaMako",    "CookingPot",        "InkyTheGhost",
    "Sidekick",    "JungleFighter", "MansBestFriend", "BrideOfTheMonster", "WickedWitchHat",
    "LeiasWig",    "Tiara",         "HelloKitten",
};

constexpr std::array<std::string_view, PARACHUTES_COUNT> kParachuteNames = {
    "Leaf",       "CheetahsFur", "DragonMakoZ",      "MinistryOfDefense", "TrasureMap",
    "PirateFlag", "BananaPeel",  "Camouflage",       "SuperMako",         "WheresMyBra",
    "Feather",    "Octopus",     "ChewingGumBubble", "AmericanFlag",      "Ladybug",
    "Flower",     "AngelWings",
};

// One table spans both ranges, 140 - 125 + 1 = 16 entries, which works because the utilities
// follow the power-ups without a gap.
constexpr int kShopItemsCount = LAST_UTILITY_ITEM - FIRST_POWERUP_ITEM + 1;

// Spelling and case are matched exactly, so "giraffe" stays in lower case like its enumerator.
constexpr std::array<std::string_view, kShopItemsCount> kShopItemNames = {
    "Rainbow_Banana", "Toucan",      "Magnet",       "Boar",       "giraffe",     "Glide",
    "Turtle",         "Treasure",    "Snake",        "OneUp",      "SimpleBoost", "DoubleBoost",
    "FullPowerBar",   "WaterBounce", "DoubleBanana", "BananaDash",
};

// Runs parallel to kShopItemNames: index 9 is "OneUp" there and "oneUpUtil" here, both for value
// 134.
constexpr std::array<std::string_view, kShopItemsCount> kShopItemKeyNames = {
    "bananaRainbowPowerup", "toucanPowerup",   "magnetPowerup",     "boarPowerup",
    "giraffePowerup",       "glidePowerup",    "turtlePowerup",     "treasurePowerup",
    "snakePowerup",         "oneUpUtil",       "simpleBoostUtil",   "doubleBoostUtil",
    "fullPowerBarUtil",     "waterBounceUtil", "doubleBananasUtil", "bananaDashUtil",
};

// An index outside the table gives an empty view, so a bad enum value cast from an int does not
// read past the array.
template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)]
                                                     : std::string_view{};
}

template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view hatName(Hats hat) {
    return nameAt(kHatNames, static_cast<int>(hat));
}
std::string_view parachuteName(Parachutes parachute) {
    return nameAt(kParachuteNames, static_cast<int>(parachute));
}
std::string_view shopItemName(ShopItems item) {
    return nameAt(kShopItemNames, static_cast<int>(item) - FIRST_POWERUP_ITEM);
}

std::optional<Hats> hatFromName(std::string_view name) {
    auto i = indexOf(kHatNames, name);
    return i ? std::optional<Hats>(static_cast<Hats>(*i)) : std::nullopt;
}
std::optional<Parachutes> parachuteFromName(std::string_view name) {
    auto i = indexOf(kParachuteNames, name);
    return i ? std::optional<Parachutes>(static_cast<Parachutes>(*i)) : std::nullopt;
}
// "Toucan" is found at index 1 and becomes 1 + 125 = 126.
std::optional<ShopItems> shopItemFromName(std::string_view name) {
    auto i = indexOf(kShopItemNames, name);
    return i ? std::optional<ShopItems>(static_cast<ShopItems>(*i + FIRST_POWERUP_ITEM))
             : std::nullopt;
}

// Keys count from 1 while the enumeration counts from 0. The value is not range-checked here,
// unlike in the name lookups.
std::string hatKeyName(Hats hat) {
    return "hat" + std::to_string(static_cast<int>(hat) + 1);
}
std::string parachuteKeyName(Parachutes parachute) {
    return "parachute" + std::to_string(static_cast<int>(parachute) + 1);
}
std::string_view shopItemKeyName(ShopItems item) {
    return nameAt(kShopItemKeyNames, static_cast<int>(item) - FIRST_POWERUP_ITEM);
}

}  // namespace mr
