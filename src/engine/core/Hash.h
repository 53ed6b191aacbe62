#pragma once

#include <cstdint>
#include <string_view>

namespace mr::engine {

// Stable 32-bit FNV-1a of a name: animation parameters and triggers are addressed by it.
constexpr std::int32_t hashName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace mr::engine
