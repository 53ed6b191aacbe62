/*
 * Turns the JSON text of the shop catalogue into an ItemCatalogue, or into one error message and
 * an empty catalogue. The section readers run in a fixed order and share one Reader, which
 * supplies the checked field access and holds the first error. Each helper returns false, null or
 * nullopt after recording its problem, and callers pass that failure straight up, so reading stops
 * at the first fault. A filled catalogue reaches the caller only when no error was recorded.
 */
#include "game/progression/ItemCatalogue.h"

#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/storage/SafeRead.h"

namespace mr {

namespace {

using nlohmann::json;

// Reads one catalogue, remembering the first problem with its JSON path.
class Reader {
  public:
    explicit Reader(std::string where) : _where(std::move(where)) {}

    // Later problems do not replace the first one. The result is always false, so a check can
    // report and give up in one return statement.
    bool fail(const std::string& path, const std::string& what) {
        if (_error.empty()) {
            _error = _where + ": " + path + ": " + what;
        }
        return false;
    }
    const std::string& error() const { return _error; }

    // Insists on the exact entry count. Together with the duplicate check in readId() this proves
    // a list complete: 38 distinct known hats in 38 slots leave none out. The returned pointer
    // refers into doc, which must outlive it.
    const json* array(const json& doc, const char* name, std::size_t count) {
        const std::string path = std::string("/") + name;
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_array()) {
            fail(path, "must be an array");
            return nullptr;
        }
        if (it->size() != count) {
            fail(path, "must have " + std::to_string(count) + " entries, has " +
                           std::to_string(it->size()));
            return nullptr;
        }
        return &*it;
    }

    // An empty string is refused like a missing one, so a field that was read successfully has
    // text in it.
    bool string(const json& o, const std::string& path, const char* name, std::string& out) {
        auto it = o.find(name);
        if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) {
            return fail(path + "/" + name, "must be a non-empty string");
        }
        out = it->get<std::string>();
        return true;
    }

    bool price(const json& v, const std::string& path, float& out) {
        // The type test must come first, because get<double>() throws on a value that is not a
        // number. The upper bound of 1.0e9 also keeps the price within int range for the later
        // conversion to whole bananas.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
            v.get<double>() > 1.0e9) {
            return fail(path, "must be a number of bananas, 0 or more");
        }
        out = v.get<float>();
        return true;
    }

    bool price(const json& o, const std::string& path, const char* name, float& out) {
        auto it = o.find(name);
        if (it == o.end()) {
            return fail(path + "/" + name, "is missing");
        }
        return price(*it, path + "/" + name, out);
    }

    bool texts(const json& o, const std::string& path, ItemCatalogue::Texts& out) {
        return string(o, path, "title", out.title) &&
               string(o, path, "description", out.description) && string(o, path, "icon", out.icon);
    }

    // The profile key is redundant with the entry's id and is checked rather than stored. An entry
    // for MiningHelmet (index 7) must say "hat8"; anything else is an error, which catches an id
    // and a key that were edited apart.
    bool key(const json& o, const std::string& path, std::string_view expected) {
        std::string key;
        if (!string(o, path, "profileIndex", key)) {
            return false;
        }
        if (key != expected) {
            return fail(path + "/profileIndex",
                        "must be \"" + std::string(expected) + "\", is \"" + key + "\"");
        }
        return true;
    }

  private:
    std::string _where;
    std::string _error;
};

// Reads an enumerator name and converts it with fromName. The seen set belongs to the calling
// section reader and lives for one list, so duplicates are detected within that list.
template <typename Id, typename FromName>
std::optional<Id> readId(Reader& r, const json& o, const std::string& path, const char* name,
                         FromName fromName, std::set<int>& seen) {
    std::string text;
    if (!r.string(o, path, name, text)) {
        return std::nullopt;
    }
    std::optional<Id> id = fromName(text);
    if (!id) {
        r.fail(path + "/" + name, "\"" + text + "\" is not a known name");
        return std::nullopt;
    }
    // insert() reports false in its second member when the value was already there, which makes
    // the test and the recording one step.
    if (!seen.insert(static_cast<int>(*id)).second) {
        r.fail(path + "/" + name, "\"" + text + "\" appears twice");
        return std::nullopt;
    }
    return id;
}

// The four list readers share this pattern: check the count, read the id first because the
// expected profile key depends on it, then read the remaining fields. An entry is appended only
// once it is complete.
bool readHats(Reader& r, const json& doc, ItemCatalogue& out) {
    const json* list = r.array(doc, "hats", HATS_COUNT);
    if (!list) {
        return false;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "/hats/" + std::to_string(i);
        const json& o = (*list)[i];
        if (!o.is_object()) {
            return r.fail(path, "must be an object");
        }
        ItemCatalogue::HatEntry e;
        auto id = readId<Hats>(r, o, path, "hatIndex", hatFromName, seen);
        if (!id) {
            return false;
        }
        e.hatIndex = *id;
        if (!r.key(o, path, hatKeyName(e.hatIndex)) || !r.price(o, path, "price", e.price) ||
            !r.texts(o, path, e.texts) || !r.string(o, path, "ingameAssetUrl", e.ingameAssetUrl)) {
            return false;
        }
        out.hats.push_back(std::move(e));
    }
    return true;
}

bool readParachutes(Reader& r, const json& doc, ItemCatalogue& out) {
    const json* list = r.array(doc, "parachutes", PARACHUTES_COUNT);
    if (!list) {
        return false;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "/parachutes/" + std::to_string(i);
        const json& o = (*list)[i];
        if (!o.is_object()) {
            return r.fail(path, "must be an object");
        }
        ItemCatalogue::ParachuteEntry e;
        auto id = readId<Parachutes>(r, o, path, "parachuteIndex", parachuteFromName, seen);
        if (!id) {
            return false;
        }
        e.parachuteIndex = *id;
        if (!r.key(o, path, parachuteKeyName(e.parachuteIndex)) ||
            !r.price(o, path, "price", e.price) || !r.texts(o, path, e.texts) ||
            !r.string(o, path, "ingameAssetUrl", e.ingameAssetUrl)) {
            return false;
        }
        out.parachutes.push_back(std::move(e));
    }
    // The leaf is worn whenever nothing else is, so it must be the first entry, and the
    // cheapest so that sorting by price keeps it first.
    if (out.parachutes.front().parachuteIndex != Parachutes::Leaf) {
        return r.fail("/parachutes/0/parachuteIndex", "must be \"Leaf\"");
    }
    // The comparison is strict: a parachute priced the same as the leaf is refused too, since a
    // tie would leave their order after sorting open.
    for (std::size_t i = 1; i < out.parachutes.size(); ++i) {
        if (out.parachutes[i].price <= out.parachutes.front().price) {
            return r.fail("/parachutes/" + std::to_string(i) + "/price",
                          "must be above the leaf's price");
        }
    }
    return true;
}

bool readPowerUps(Reader& r, const json& doc, ItemCatalogue& out) {
    const json* list = r.array(doc, "powerUps", ItemCatalogue::POWERUPS_COUNT);
    if (!list) {
        return false;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "/powerUps/" + std::to_string(i);
        const json& o = (*list)[i];
        if (!o.is_object()) {
            return r.fail(path, "must be an object");
        }
        ItemCatalogue::PowerUpEntry e;
        auto id = readId<ShopItems>(r, o, path, "itemID", shopItemFromName, seen);
        if (!id) {
            return false;
        }
        // shopItemFromName() knows power-ups and utilities alike, so a utility name gets this far
        // and has to be turned away here. Without this test nine distinct entries could include a
        // utility and miss a power-up.
        if (!isPowerUpItem(*id)) {
            return r.fail(path + "/itemID", "must name a power-up");
        }
        e.itemID = *id;
        if (!r.key(o, path, shopItemKeyName(e.itemID)) || !r.texts(o, path, e.texts)) {
            return false;
        }
        auto prices = o.find("pricePerLevel");
        // The array length is the number of levels for this power-up, so it may differ between
        // entries. Empty lists are refused, which guarantees at least one price.
        if (prices == o.end() || !prices->is_array() || prices->empty() ||
            prices->size() > ItemCatalogue::MAX_POWERUP_LEVELS) {
            return r.fail(path + "/pricePerLevel", "must be an array of 1 to 4 prices");
        }
        // The element index goes into the path, so a bad third price of the first entry is
        // reported at /powerUps/0/pricePerLevel/2.
        for (std::size_t l = 0; l < prices->size(); ++l) {
            float p = 0.0f;
            if (!r.price((*prices)[l], path + "/pricePerLevel/" + std::to_string(l), p)) {
                return false;
            }
            e.pricePerLevel.push_back(p);
        }
        out.powerUps.push_back(std::move(e));
    }
    return true;
}

bool readUtilities(Reader& r, const json& doc, ItemCatalogue& out) {
    const json* list = r.array(doc, "utilities", ItemCatalogue::UTILITIES_COUNT);
    if (!list) {
        return false;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "/utilities/" + std::to_string(i);
        const json& o = (*list)[i];
        if (!o.is_object()) {
            return r.fail(path, "must be an object");
        }
        ItemCatalogue::UtilityEntry e;
        auto id = readId<ShopItems>(r, o, path, "utilityId", shopItemFromName, seen);
        if (!id) {
            return false;
        }
        // The counterpart of the test in readPowerUps(): the shared name table also yields
        // power-ups, which do not belong in this list.
        if (!isUtilityItem(*id)) {
            return r.fail(path + "/utilityId", "must name a utility");
        }
        e.utilityId = *id;
        if (!r.key(o, path, shopItemKeyName(e.utilityId)) || !r.price(o, path, "price", e.price) ||
            !r.texts(o, path, e.texts)) {
            return false;
        }
        out.utilities.push_back(std::move(e));
    }
    return true;
}

bool readFreeOffers(Reader& r, const json& doc, ItemCatalogue& out) {
    auto it = doc.find("freeOffers");
    if (it == doc.end() || !it->is_object()) {
        return r.fail("/freeOffers", "must be an object");
    }
    // Pairs each JSON name with the member it fills, so both offers go through the same checks.
    // The pointers refer into out and are written directly.
    for (auto [name, texts] :
         {std::pair<const char*, ItemCatalogue::Texts*>{"bananas", &out.freeBananas},
          {"heart", &out.freeHeart}}) {
        auto o = it->find(name);
        const std::string path = std::string("/freeOffers/") + name;
        if (o == it->end() || !o->is_object()) {
            return r.fail(path, "must be an object");
        }
        if (!r.texts(*o, path, *texts)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Collects titles and descriptions but not icons, which are sprite names. Keys shared by several
// entries appear repeatedly, as duplicates are not removed.
std::vector<std::string> ItemCatalogue::textKeys() const {
    std::vector<std::string> keys;
    auto add = [&keys](const Texts& t) {
        keys.push_back(t.title);
        keys.push_back(t.description);
    };
    for (const auto& e : hats) {
        add(e.texts);
    }
    for (const auto& e : parachutes) {
        add(e.texts);
    }
    for (const auto& e : powerUps) {
        add(e.texts);
    }
    for (const auto& e : utilities) {
        add(e.texts);
    }
    add(freeBananas);
    add(freeHeart);
    return keys;
}

std::string parseItemCatalogue(std::string_view text, const std::string& where,
                               ItemCatalogue& out) {
    // Starts from an empty catalogue because the readers append; reusing a filled one would
    // otherwise add to the old entries.
    out = ItemCatalogue{};
    // The false argument turns parse exceptions off; malformed text gives a discarded value
    // instead, tested below.
    const json doc = json::parse(text, nullptr, false);
    Reader r(where);
    if (doc.is_discarded()) {
        r.fail("/", "not valid JSON");
    } else if (!doc.is_object()) {
        r.fail("/", "must be an object");
    } else {
        (void)(readHats(r, doc, out) && readParachutes(r, doc, out) && readPowerUps(r, doc, out) &&
               readUtilities(r, doc, out) && readFreeOffers(r, doc, out));
    }
    // Sections read before the failure are already in out, so it is cleared again and the caller
    // never sees half a catalogue.
    if (!r.error().empty()) {
        out = ItemCatalogue{};
    }
    return r.error();
}

std::string loadItemCatalogue(const std::filesystem::path& file, ItemCatalogue& out) {
    std::string problem;
    const std::optional<std::string> text =
        engine::readRegularTextFile(file, engine::ReadCaps::CONTENT_JSON, problem);
    // When the file cannot be read there is nothing to parse, so the catalogue is emptied here,
    // matching what parseItemCatalogue() does on failure.
    if (!text) {
        out = ItemCatalogue{};
        return problem;
    }
    return parseItemCatalogue(*text, file.string(), out);
}

}  // namespace mr
