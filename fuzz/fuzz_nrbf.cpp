// Feeds arbitrary bytes to the cloud snapshot reader. Whatever it accepts must survive a
// write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/progression/NrbfDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = mr::NrbfDictionary::read(std::span<const std::uint8_t>(data, size));
    if (!first.ok()) {
        if (!first.pairs.empty() || first.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const auto rebuilt = mr::NrbfDictionary::fromRead(first);
    const auto second = mr::NrbfDictionary::read(rebuilt.write());
    if (!second.ok() || second.pairs != first.pairs || second.version != first.version) {
        std::abort();
    }
    const auto fresh = mr::NrbfDictionary::read(mr::NrbfDictionary::fromPairs(first.pairs).write());
    if (!fresh.ok() || fresh.pairs != first.pairs) {
        std::abort();
    }
    return 0;
}
