// Feeds arbitrary bytes to the replay parser; whatever it accepts must format to a text that
// parses back to the same data (every field and event), and that text formats to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/bot/Replay.h"

namespace {

bool sameEvent(const mr::ReplayEvent& a, const mr::ReplayEvent& b) {
    if (a.frame != b.frame || a.kind != b.kind || a.value != b.value) {
        return false;
    }
    return a.kind != mr::ReplayEvent::Kind::Touch ||
           (a.touch.fingerId == b.touch.fingerId && a.touch.phase == b.touch.phase &&
            a.touch.position.x == b.touch.position.x && a.touch.position.y == b.touch.position.y);
}

bool sameReplay(const mr::ReplayData& a, const mr::ReplayData& b) {
    if (a.version != b.version || a.seed != b.seed || a.frameSeconds != b.frameSeconds ||
        a.width != b.width || a.height != b.height || a.dpi != b.dpi || a.frames != b.frames ||
        a.runLimitSeconds != b.runLimitSeconds || a.checksum != b.checksum ||
        a.events.size() != b.events.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        if (!sameEvent(a.events[i], b.events[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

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
    if (!again.data || !sameReplay(*r.data, *again.data) || mr::formatReplay(*again.data) != once) {
        std::abort();
    }
    return 0;
}
