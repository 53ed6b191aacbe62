#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

namespace mr::engine {

// Packs straight-alpha channels into the RGBA8 layout Renderer::createTexture takes
// (bytes R, G, B, A in memory order, whatever the machine's endianness).
std::uint32_t packRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
Color unpackRgba(std::uint32_t pixel);

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row 0 at the top

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
    Color at(int x, int y) const {
        return unpackRgba(pixels[static_cast<std::size_t>(y * width + x)]);
    }
};

// Fills shapes into an image of premultiplied float channels: polygons with the nonzero
// winding rule, anti-aliased by 4 x 4 samples per pixel (sample centres at quarter steps),
// strokes as quads along each segment with round joins.
class Rasterizer {
  public:
    Rasterizer(int width, int height);

    // Point coordinates are multiplied by `scale` (canvas pixels to image pixels).
    void fillContours(const std::vector<VectorContour>& contours, const VectorPaint& paint,
                      float scale = 1.0f);
    void strokeContours(const std::vector<VectorContour>& contours, const VectorPaint& paint,
                        float width, float scale = 1.0f);
    void drawShape(const VectorShape& shape, float scale = 1.0f);

    RgbaImage image() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Edge {
        float x0, y0, x1, y1;
        int winding;
    };
    void addContour(const std::vector<Vec2>& points, float scale);
    void fillEdges(const VectorPaint& paint);

    int width_;
    int height_;
    std::vector<float> premultiplied_;  // 4 floats per pixel
    std::vector<Edge> edges_;
    std::vector<std::pair<float, int>> crossings_;
    std::vector<std::uint8_t> coverage_;
};

// The side in image pixels of `canvasPixels` rasterised at `scale` (at least 1).
int rasterWidth(float canvasPixels, float scale);

// Draws one sprite of a document on its whole canvas, `scale` image pixels per canvas pixel.
RgbaImage rasterizeSprite(const VectorDocument& document, const VectorSprite& sprite,
                          float scale = 1.0f);

}  // namespace mr::engine
