#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mr::engine {

using TextureId = std::int32_t;
constexpr TextureId kNoTexture = -1;

// One vertex of drawGeometry: pixel position (origin bottom-left), colour, texel coordinate
// normalised 0..1 over the texture (origin top-left).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// One glyph rasterised by the backend: an 8-bit coverage image (row 0 at the top) and the
// metrics that place it on a baseline, all in pixels.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int bearingX = 0;                    // from the pen position to the image's left edge
    int bearingY = 0;                    // from the baseline up to the image's top edge
    int advance = 0;                     // pen movement to the next glyph
    std::vector<std::uint8_t> coverage;  // width * height values, 0 transparent .. 255 solid
};

// Vertical metrics of a font at one pixel size.
struct FontMetrics {
    int ascent = 0;      // baseline to the top of the tallest glyph
    int descent = 0;     // baseline down to the bottom (positive)
    int lineHeight = 0;  // distance between two baselines
};

struct SpriteDraw {
    TextureId texture = kNoTexture;
    Rect source;                   // texels, origin top-left of the texture
    Rect destination;              // pixels, origin bottom-left of the screen
    float rotationDegrees = 0.0f;  // counter-clockwise (y up), about the destination's centre
    bool flipX = false;
    Color tint;
};

// Drawing in screen pixels (origin bottom-left). Cameras map world units to pixels.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color clear) = 0;
    virtual void fillRect(const Rect& pixels, Color color) = 0;
    virtual void drawSprite(const SpriteDraw& sprite) = 0;
    virtual void endFrame() = 0;

    // Loads an image file; kNoTexture when it cannot (the reason goes to the log).
    virtual TextureId loadTexture(const std::string& path) = 0;
    // Creates a texture from RGBA8 pixels (row 0 at the top).
    virtual TextureId createTexture(int width, int height, const std::uint32_t* rgba) = 0;
    virtual Vec2 textureSize(TextureId id) const = 0;

    // A line of text at a font size of `pixelSize` pixels, in `color` (alpha included); the
    // bottom-left corner of its box (the font's line height) at `pixelPosBottomLeft`.
    // Backends without text draw nothing.
    virtual void drawText(const std::string& /*utf8*/, Vec2 /*pixelPosBottomLeft*/,
                          int /*pixelSize*/, Color) {}
    // Width and height of drawText's box. Backends without fonts estimate from the number of
    // code points, so layouts stay deterministic.
    virtual Vec2 measureText(const std::string& utf8, int pixelSize) const {
        int codePoints = 0;
        for (char c : utf8) {
            codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return {0.55f * static_cast<float>(pixelSize * codePoints), static_cast<float>(pixelSize)};
    }

    // Triangles (`count` a multiple of 3) textured with `texture`, or untextured with
    // kNoTexture. Backends without it draw nothing.
    virtual void drawGeometry(TextureId /*texture*/, const Vertex* /*vertices*/, int /*count*/) {}
    // Clips every later draw to a pixel rectangle (origin bottom-left); null lifts the clip.
    virtual void setClip(const Rect* /*pixels*/) {}
    // Replaces a region of a texture (texels, origin top-left) with RGBA8 pixels.
    virtual void updateTexture(TextureId /*id*/, int /*x*/, int /*y*/, int /*width*/,
                               int /*height*/, const std::uint32_t* /*rgba*/) {}

    // Glyphs for the interface's text, rasterised once and cached by the caller. A font is
    // a TrueType file; the backend keeps one open per (file, size). Backends without fonts
    // answer with deterministic metrics (advance 0.55 em, ascent 0.8 em, descent 0.2 em)
    // and empty coverage, so layouts are the same with and without a display.
    virtual FontMetrics fontMetrics(const std::string& /*fontPath*/, int pixelSize) const {
        return {(pixelSize * 4 + 2) / 5, (pixelSize + 2) / 5,
                (pixelSize * 4 + 2) / 5 + (pixelSize + 2) / 5};
    }
    virtual bool rasterizeGlyph(const std::string& /*fontPath*/, int pixelSize,
                                char32_t /*codePoint*/, GlyphImage& out) const {
        out.width = 0;
        out.height = 0;
        out.bearingX = 0;
        out.bearingY = 0;
        out.advance = (pixelSize * 11 + 10) / 20;
        out.coverage.clear();
        return true;
    }

    // Whether textures show: false for a backend that draws nothing, so art loading lays out
    // its atlas (every sprite's size and place) without rasterising a pixel.
    virtual bool drawsPixels() const { return true; }

    // A copy of the next finished frame as the game drew it, scaled down to fit within
    // `maxWidth` x `maxHeight` pixels (its shape kept, never scaled up) and encoded as the
    // bytes of a PNG file, handed to `done` once that frame has been drawn (empty bytes when
    // the picture could not be read). A later request before then replaces the earlier one,
    // whose `done` is never called. False, and nothing called, for a backend that draws
    // no picture.
    using FrameImageCallback = std::function<void(std::vector<std::uint8_t> png)>;
    virtual bool requestFrameImage(int /*maxWidth*/, int /*maxHeight*/, FrameImageCallback) {
        return false;
    }

    // Draw calls of the last finished frame (headless keeps counting too).
    virtual int drawCallsLastFrame() const = 0;
};

}  // namespace mr::engine
