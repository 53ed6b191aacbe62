#pragma once
// PNG files for the tools that draw pictures (art sheets, icons, spectrograms).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace mr::tools {

// An 8-bit PNG of `width` x `height` pixels of `channels` bytes each (3: RGB, 4: RGBA),
// rows top to bottom without padding, deflated by zlib. Empty, with `problem` set, when the
// sizes do not match the pixels or zlib fails.
std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& pixels, int width, int height,
                                    int channels, std::string& problem);
// The same for a rasterised image, as RGBA.
std::vector<std::uint8_t> encodePng(const engine::RgbaImage& image, std::string& problem);

}  // namespace mr::tools
