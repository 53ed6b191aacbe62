// Feeds arbitrary bytes to the replay parser; whatever it accepts must format and parse
// back to the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/bot/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mr::ReplayParseResult r = mr::parseReplay(text);
    if (!r.data) {
        if (r.error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const std::string once = mr::formatReplay(*r.data);
    const mr::ReplayParseResult again = mr::parseReplay(once);
    if (!again.data || mr::formatReplay(*again.data) != once) {
        std::abort();
    }
    return 0;
}
