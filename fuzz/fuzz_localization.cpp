// Feeds arbitrary bytes to the text tables as a second table next to an English one, and
// as UTF-8 to the glyph decoder. A table either loads whole or is refused with its file
// named; whatever loads answers every lookup within the caps, and a key it lacks falls
// back to English or to the key itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Localization.h"

namespace {

using mr::engine::ui::GlyphCache;
using mr::engine::ui::Localization;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Localization loc;
    check(loc.addTable(R"({"@language": "ENGLISH", "@font": "fonts/a.ttf", "btnGet": "Get"})",
                       "english.json")
              .empty());
    const std::string problem = loc.addTable(bytes, "fuzz.json");
    if (!problem.empty()) {
        check(problem.rfind("fuzz.json: ", 0) == 0);
        check(loc.languages().size() == 1);
    } else {
        check(loc.languages().size() == 2);
        const std::string name = loc.languages()[1];
        check(!name.empty() && name.size() <= Localization::kMaxNameBytes);
        loc.setLanguage(name);
        check(loc.language() == name);
        // Every text of the table is what it says, within the caps.
        const nlohmann::json table = nlohmann::json::parse(bytes);
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it.key().empty() || it.key()[0] == '@') {
                continue;
            }
            check(it.key().size() <= Localization::kMaxKeyBytes);
            const std::string_view text = loc.get(it.key());
            check(text == it->get_ref<const std::string&>());
            check(text.size() <= Localization::kMaxTextBytes);
        }
        // English stands in for a key the table lacks; the key itself for one no table has.
        if (!table.contains("btnGet")) {
            check(loc.get("btnGet") == "Get");
        }
        check(loc.get("fuzz.no.such.key") == "fuzz.no.such.key");
        check(!loc.font().empty());
    }
    // The bytes as a locale string pick a table or fall back to English.
    loc.setLanguage(bytes);
    check(!loc.language().empty());

    // The decoder always moves on and gives a code point.
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t before = i;
        const char32_t cp = GlyphCache::decodeUtf8(bytes, i);
        check(i > before && i <= bytes.size() && i - before <= 4);
        check(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
        ++decoded;
    }
    check(decoded <= bytes.size());
    return 0;
}
