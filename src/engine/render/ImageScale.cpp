/*
 * Works out a reduced picture size and shrinks RGB pixels to a given size by area averaging.
 * fitWithin's result can serve as scaleDownRgb's target size, since it never exceeds the source.
 * Both reject unusable input with an empty result, and neither keeps state between calls.
 */
#include "engine/render/ImageScale.h"

#include <algorithm>
#include <cmath>

namespace mr::engine {

ImageSize fitWithin(int width, int height, int maxWidth, int maxHeight) {
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) {
        return {};
    }
    if (width <= maxWidth && height <= maxHeight) {
        return {width, height};
    }
    // The tighter side decides the scale for both: 400 x 300 into 100 x 100 gives min(0.25,
    // 0.333), so 100 x 75.
    const double scale =
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    // A very thin picture could round to zero: 1000 x 1 into 100 x 100 gives a height of 0.1,
    // raised to 1.
    const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxWidth);
    const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxHeight);
    return {w, h};
}

std::vector<std::uint8_t> scaleDownRgb(const std::uint8_t* rgb, int width, int height, int pitch,
                                       int outWidth, int outHeight) {
    if (rgb == nullptr || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0 ||
        outWidth > width || outHeight > height || pitch < width * 3) {
        return {};
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 3);
    for (int ty = 0; ty < outHeight; ++ty) {
        // The source rows and columns this target pixel covers: [y0, y1) x [x0, x1).
        const int y0 = static_cast<int>(static_cast<long long>(ty) * height / outHeight);
        // Each span ends where the next begins, so every source row is used once: 5 rows into 2
        // gives [0, 2) and [2, 5).
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * height / outHeight));
        for (int tx = 0; tx < outWidth; ++tx) {
            const int x0 = static_cast<int>(static_cast<long long>(tx) * width / outWidth);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * width / outWidth));
            unsigned long long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * pitch;
                for (int x = x0; x < x1; ++x) {
                    sum[0] += row[x * 3];
                    sum[1] += row[x * 3 + 1];
                    sum[2] += row[x * 3 + 2];
                }
            }
            const unsigned long long count = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            std::uint8_t* px = &out[(static_cast<std::size_t>(ty) * outWidth + tx) * 3];
            for (int c = 0; c < 3; ++c) {
                // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 3, not
                // 2.
                px[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace mr::engine
