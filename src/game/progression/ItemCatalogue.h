#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/ItemIds.h"

namespace mr {

// The shop's item templates, as read from content/items.json: prices, localisation keys
// of title and description, the shop icon and, for hats and parachutes, the sprite worn in
// the run. Entries keep the file's order (the template order).
struct ItemCatalogue {
    struct Texts {
        std::string title;        // localisation key
        std::string description;  // localisation key
        std::string icon;         // shop icon sprite
    };
    struct HatEntry {
        Hats hatIndex{};
        Texts texts;
        float price = 0.0f;
        std::string ingameAssetUrl;
    };
    struct ParachuteEntry {
        Parachutes parachuteIndex{};
        Texts texts;
        float price = 0.0f;
        std::string ingameAssetUrl;
    };
    struct PowerUpEntry {
        ShopItems itemID{};
        Texts texts;
        std::vector<float> pricePerLevel;
    };
    struct UtilityEntry {
        ShopItems utilityId{};
        Texts texts;
        float price = 0.0f;
    };

    static constexpr int POWERUPS_COUNT = LAST_POWERUP_ITEM - FIRST_POWERUP_ITEM + 1;
    static constexpr int UTILITIES_COUNT = LAST_UTILITY_ITEM - FIRST_UTILITY_ITEM + 1;
    static constexpr std::size_t MAX_POWERUP_LEVELS = 4;

    std::vector<HatEntry> hats;
    std::vector<ParachuteEntry> parachutes;
    std::vector<PowerUpEntry> powerUps;
    std::vector<UtilityEntry> utilities;
    Texts freeBananas;
    Texts freeHeart;

    // Every localisation key the catalogue names.
    std::vector<std::string> textKeys() const;
};

// Parses and checks a catalogue: every hat, parachute, power-up and utility exactly once,
// each with the profile key that belongs to it, prices of 0 or more, one to four levels per
// power-up, the leaf first and cheapest. Empty on success; otherwise the first problem as
// "<where>: /json/path: what is wrong".
std::string parseItemCatalogue(std::string_view text, const std::string& where, ItemCatalogue& out);
std::string loadItemCatalogue(const std::filesystem::path& file, ItemCatalogue& out);

}  // namespace mr
