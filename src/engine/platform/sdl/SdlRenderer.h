#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace mr::engine {

class Log;

// Renderer on SDL's 2D renderer. Takes pixels with the origin at the bottom left and turns
// them into SDL's top-left space using the renderer's output height (hidpi pixels).
// Text is rendered white once per (string, size) and tinted when drawn; the rendered strings
// live in a small least-recently-used cache, so a steady frame creates no textures.
class SdlRenderer final : public Renderer {
  public:
    static constexpr std::size_t kTextCacheEntries = 96;

    SdlRenderer(SDL_Renderer* renderer, std::string fontPath, Log& log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color clear) override;
    void fillRect(const Rect& pixels, Color color) override;
    void drawSprite(const SpriteDraw& sprite) override;
    void endFrame() override;

    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const std::uint32_t* rgba) override;
    Vec2 textureSize(TextureId id) const override;

    void drawText(const std::string& utf8, Vec2 pixelPosBottomLeft, int pixelSize,
                  Color color) override;
    Vec2 measureText(const std::string& utf8, int pixelSize) const override;

    FontMetrics fontMetrics(const std::string& fontPath, int pixelSize) const override;
    bool rasterizeGlyph(const std::string& fontPath, int pixelSize, char32_t codePoint,
                        GlyphImage& out) const override;

    int drawCallsLastFrame() const override { return lastCalls_; }

    // Saves the next finished frame, as shown, to a PNG file at `path` (just before it is
    // presented); takeCaptureResult() then says how it went, once.
    void requestCapture(std::string path);
    struct CaptureResult {
        std::string path;
        std::string problem;  // empty when saved
    };
    bool takeCaptureResult(CaptureResult& out);
    // The in-memory capture: the next finished frame, scaled down, as PNG bytes.
    bool requestFrameImage(int maxWidth, int maxHeight, FrameImageCallback done) override;
    // A one-line note across the top, over everything else (not in a capture), at an
    // opacity from 0 (hidden) to 1.
    void setNote(std::string text) { note_ = std::move(text); }
    void setNoteOpacity(float opacity);

    // Output size in pixels; the platform refreshes it when the window changes size.
    void setOutputSize(int width, int height);
    // The game's picture drawn at `width` x `height` pixels (at most the output's size) into
    // a texture of its own and scaled up to the whole output of `outputWidth` x
    // `outputHeight` when presented; the same sizes draw straight to the output. Drawing
    // coordinates (and captures) are the picture's.
    void setPictureSize(int width, int height, int outputWidth, int outputHeight);
    bool scalesPicture() const { return pictureScaled_; }
    int textCacheMisses() const { return textMisses_; }

    // Interface drawing: triangles, clipping and texture updates.
    void drawGeometry(TextureId texture, const Vertex* vertices, int count) override;
    void setClip(const Rect* pixels) override;
    void updateTexture(TextureId id, int x, int y, int width, int height,
                       const std::uint32_t* rgba) override;

  private:
    struct TextEntry {
        std::string text;
        int size = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct FontEntry {
        int size = 0;
        TTF_Font* font = nullptr;
    };

    TTF_Font* font(int pixelSize) const;
    // The interface's glyph fonts: each file read once (its bytes stay while any size of it
    // is open), one TTF_Font per (file, size).
    struct GlyphFontFile {
        std::string path;
        std::vector<std::uint8_t> bytes;
        bool failed = false;
    };
    struct GlyphFont {
        const GlyphFontFile* file = nullptr;
        int size = 0;
        TTF_Font* font = nullptr;
    };
    TTF_Font* glyphFont(const std::string& path, int pixelSize) const;
    const TextEntry* text(const std::string& utf8, int pixelSize);
    SDL_Texture* texture(TextureId id) const;
    TextureId addTexture(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    Log* log_;
    std::string fontPath_;
    mutable std::vector<std::uint8_t> fontBytes_;  // read once; every size's font reads them
    std::vector<SDL_Texture*> textures_;
    std::vector<TextEntry> texts_;
    mutable std::vector<FontEntry> fonts_;
    mutable std::vector<std::unique_ptr<GlyphFontFile>> glyphFiles_;
    mutable std::vector<GlyphFont> glyphFonts_;
    mutable bool fontFailed_ = false;
    bool ttfReady_ = false;
    std::uint64_t useCounter_ = 0;
    int textMisses_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int calls_ = 0;
    int lastCalls_ = 0;
    void capture();
    void captureFrameImage();
    // The window's pixels as RGB (3 bytes a pixel); false with the reason in `problem`.
    bool readPixels(SDL_Surface*& surface, std::string& problem);
    void drawNote();

    std::string capturePath_;
    bool captureRequested_ = false;
    bool captureDone_ = false;
    CaptureResult captureResult_;
    FrameImageCallback frameImageDone_;
    // The picture's own texture while it is drawn smaller than the output.
    bool pictureScaled_ = false;
    SDL_Texture* picture_ = nullptr;
    int pictureTextureWidth_ = 0;
    int pictureTextureHeight_ = 0;
    int windowOutputWidth_ = 0;
    int windowOutputHeight_ = 0;
    int frameImageMaxWidth_ = 0;
    int frameImageMaxHeight_ = 0;
    std::string note_;
    float noteOpacity_ = 0.0f;
    // drawGeometry's vertices in SDL's form, kept between frames.
    std::vector<SDL_Vertex> geometry_;
};

}  // namespace mr::engine
