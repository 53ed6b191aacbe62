/*
 * Builds a complete PNG in memory from 8-bit RGB or RGBA pixels. The image overload flattens its
 * pixels to RGBA bytes and hands them to the general one, which checks the sizes, deflates all
 * rows in one go and wraps the result in chunks. Nothing is kept between calls; failures come back
 * as an empty vector with a message in problem, which success leaves untouched.
 */
#include "PngFile.h"

#include <zlib.h>

namespace mr::tools {
namespace {

// Appends v with the highest byte first, as PNG wants its numbers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// Appends one chunk: length, four-letter type, data, CRC. The length counts the data alone, while
// the CRC covers type and data, hence bodyStart is taken after the length is written.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& d) {
    put32(png, static_cast<std::uint32_t>(d.size()));
    const std::size_t bodyStart = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), d.begin(), d.end());
    const uLong crc = crc32(0L, png.data() + bodyStart, static_cast<uInt>(png.size() - bodyStart));
    put32(png, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& pixels, int width, int height,
                                    int channels, std::string& problem) {
    // The sign tests come first, so the casts see positive numbers, and the product is formed in
    // size_t rather than int.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(channels)) {
        problem = "the picture's size does not match its pixels";
        return {};
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw;
    // Each row gets one filter byte in front: a 2 x 2 RGBA picture takes 2 * (8 + 1) = 18 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (rowBytes + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    // compressBound gives the worst case for the buffer. compress2 then overwrites packedSize with
    // the bytes really used, and the resize below drops the unused tail, which must not get into
    // IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        problem = "zlib could not compress the picture";
        return {};
    }
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // 8 bits per channel, then colour type 6 for RGBA or 2 for RGB. The zeros select deflate, the
    // standard filter set and no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodePng(const engine::RgbaImage& image, std::string& problem) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const engine::Color c = image.at(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return encodePng(rgba, image.width, image.height, 4, problem);
}

}  // namespace mr::tools
