// Feeds arbitrary bytes to the SVG reader and rasterises whatever it accepts, on a small
// canvas so each input stays quick.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/Rasterizer.h"
#include "engine/render/VectorArt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mr::engine::VectorParseLimits limits;
    limits.maxBytes = 1 << 16;
    limits.maxCanvas = 256.0f;
    limits.maxPoints = 20000;
    const auto result = mr::engine::parseSvg(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.svg", limits);
    if (!result.document) {
        if (result.error.empty()) {
            __builtin_trap();  // a refusal must say why
        }
        return 0;
    }
    for (const auto& sprite : result.document->sprites) {
        const mr::engine::RgbaImage img =
            mr::engine::rasterizeSprite(*result.document, sprite, 0.25f);
        if (img.pixels.size() != static_cast<std::size_t>(img.width) * img.height) {
            __builtin_trap();
        }
    }
    return 0;
}
