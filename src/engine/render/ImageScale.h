#pragma once

#include <cstdint>
#include <vector>

namespace mr::engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size of a `width` x `height` picture scaled down to fit within `maxWidth` x
// `maxHeight` with its shape kept (each side rounded to the nearest pixel, at least 1);
// the picture's own size when it fits already. 0 x 0 for an empty picture or box.
ImageSize fitWithin(int width, int height, int maxWidth, int maxHeight);

// An RGB picture (3 bytes a pixel, rows `pitch` bytes apart, row 0 at the top) scaled down
// to `outWidth` x `outHeight` (at most its own size) by averaging the source pixels each
// target pixel covers. The result is tightly packed (outWidth * 3 bytes a row); empty when
// a size is not positive, the target is larger than the source or the pitch is too short.
std::vector<std::uint8_t> scaleDownRgb(const std::uint8_t* rgb, int width, int height, int pitch,
                                       int outWidth, int outHeight);

}  // namespace mr::engine
