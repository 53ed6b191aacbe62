#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace mr::engine {
class Log;
}

namespace mr::engine::ui {

// One cached glyph: where its image lies on an atlas page (no page: nothing to draw, e.g. a
// space or a backend without fonts) and the metrics that place it, in pixels of its size.
struct CachedGlyph {
    int page = -1;
    Rect source;  // texels of the page, origin top-left
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int advance = 0;
};

// The interface's glyphs: each (font, pixel size, code point) is rasterised once by the
// renderer and copied onto an atlas page (white, coverage in alpha) packed by shelves; the
// page texture is created once and then only updated. A face (font and size) that draws
// gets the common character set (ASCII, Latin-1 with the Spanish letters, a few
// punctuation marks) at its first use, so later texts and numbers find their glyphs ready.
// When every page is full the cache starts over (generation() changes; labels lay out
// again). A renderer without fonts gives metrics only and no page is ever created.
class GlyphCache {
  public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kDefaultMaxPages = 4;
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    explicit GlyphCache(Renderer& renderer, int pageSize = kDefaultPageSize,
                        int maxPages = kDefaultMaxPages);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Where fonts named by content are found: `contentDir`, then the system font folders
    // (by file name), else the default font. `log` hears each font that is not found.
    void setFontFolders(std::filesystem::path contentDir,
                        std::vector<std::filesystem::path> systemFolders, Log* log);
    // The Debian font folders searched after the content.
    static std::vector<std::filesystem::path> systemFontFolders();
    // The font an empty name means; a name relative to the content folder (or a path).
    void setDefaultFont(std::string_view name);
    const std::string& defaultFontPath() const { return fonts_.empty() ? empty_ : fonts_[0]; }

    // The number of a font (0: the default), resolved once per name.
    int fontId(std::string_view name);
    const std::string& fontPath(int font) const;

    FontMetrics metrics(int font, int pixelSize);
    // The glyph for a code point (rasterised on the first request). A code point the font
    // lacks is shown as '?'.
    const CachedGlyph& glyph(int font, int pixelSize, char32_t codePoint);
    // Rasterises the common character set for the face, once.
    void preload(int font, int pixelSize);
    // Rasterises the code points of a UTF-8 text for the face.
    void request(int font, int pixelSize, std::string_view utf8);

    TextureId pageTexture(int page) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSize() const { return pageSize_; }
    // Changes whenever cached glyphs were dropped (every page was full).
    int generation() const { return generation_; }
    // How many times the renderer was asked to rasterise (for tests and the frame counters).
    long rasterizations() const { return rasterizations_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    // Decodes one code point of UTF-8 at `i` and moves `i` past it; bytes that do not form
    // a code point (bad, overlong, surrogate, truncated) become U+FFFD.
    static char32_t decodeUtf8(std::string_view text, std::size_t& i);

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        TextureId texture = kNoTexture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    struct Face {
        int font = 0;
        int size = 0;
        FontMetrics metrics;
        bool preloaded = false;
    };

    static std::uint64_t key(int font, int size, char32_t codePoint);
    static int clampSize(int pixelSize);
    Face& face(int font, int pixelSize);
    const CachedGlyph& add(int font, int pixelSize, char32_t codePoint);
    bool place(int width, int height, int& page, int& x, int& y);
    void reset();
    std::string resolve(std::string_view name) const;

    Renderer* renderer_;
    int pageSize_;
    int maxPages_;
    std::filesystem::path contentDir_;
    std::vector<std::filesystem::path> systemFolders_;
    Log* log_ = nullptr;
    std::vector<std::string> fontNames_;  // as asked for
    std::vector<std::string> fonts_;      // resolved paths, [0] the default
    std::vector<Face> faces_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, CachedGlyph> glyphs_;
    GlyphImage image_;                   // reused for every rasterisation
    std::vector<std::uint32_t> pixels_;  // reused for every page update
    CachedGlyph none_;
    std::string empty_;
    int generation_ = 0;
    long rasterizations_ = 0;
};

}  // namespace mr::engine::ui
