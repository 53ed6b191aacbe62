#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace mr::engine {

using TextureId = std::int32_t;
constexpr TextureId kNoTexture = -1;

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

    // Draw calls of the last finished frame (headless keeps counting too).
    virtual int drawCallsLastFrame() const = 0;
};

}  // namespace mr::engine
