// Feeds arbitrary bytes to the parser of the recorded reminders; whatever it accepts must
// format to a text that parses back to the same reminders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/services/ReminderNotifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mr::RemindersParseResult r = mr::RemindersFile::parse(text);
    if (!r.reminders) {
        if (r.error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const mr::RemindersParseResult again =
        mr::RemindersFile::parse(mr::RemindersFile::format(*r.reminders));
    if (!again.reminders || *again.reminders != *r.reminders) {
        std::abort();
    }
    return 0;
}
