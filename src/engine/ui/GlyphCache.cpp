/*
 * Rasterizes glyphs on demand and packs them into a limited number of texture pages. A lookup goes
 * from glyph() to add() on a miss, which draws into image_, asks place() for a spot and uploads
 * the pixels. When the pages are full, reset() drops all cached glyphs at once and raises
 * generation_, so page positions obtained earlier are no longer valid. Fonts are small integer ids
 * indexing fontNames_ and fonts_ in parallel, with 0 as the default font.
 */
#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Rasterizer.h"

namespace mr::engine::ui {

namespace {

constexpr const char* kFallbackFont = "fonts/DejaVuSans.ttf";
constexpr char32_t kReplacement = 0xFFFD;

// What a face gets at its first use: printable ASCII, Latin-1 (the Spanish letters and
// the inverted marks among them), typographic quotes, dashes, the ellipsis and the euro.
constexpr char32_t kExtraCharacters[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                         0x201D, 0x2026, 0x20AC, 0xFFFD};

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

GlyphCache::GlyphCache(Renderer& renderer, int pageSize, int maxPages)
    : renderer_(&renderer),
      pageSize_(std::clamp(pageSize, 16, 4096)),
      maxPages_(std::max(1, maxPages)) {
    // Entry 0 exists from the start, so fontPath() has something to return for a bad id. Its path
    // stays empty until setDefaultFont() is called.
    fontNames_.emplace_back();
    fonts_.emplace_back();
    faces_.reserve(32);
    pages_.reserve(static_cast<std::size_t>(maxPages_));
    glyphs_.reserve(1024);
}

// Only stores the folders. Paths already resolved into fonts_ do not change, so call this before
// the first setDefaultFont() or fontId().
void GlyphCache::setFontFolders(std::filesystem::path contentDir,
                                std::vector<std::filesystem::path> systemFolders, Log* log) {
    contentDir_ = std::move(contentDir);
    systemFolders_ = std::move(systemFolders);
    log_ = log;
}

std::vector<std::filesystem::path> GlyphCache::systemFontFolders() {
    return {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};
}

// Always returns a path, in the order content, system folders, fallback. The fallback is not
// tested for existence, so a result does not prove that the file is there.
std::string GlyphCache::resolve(std::string_view name) const {
    const std::filesystem::path asked(name);
    if (asked.is_absolute() && isRegularFile(asked)) {
        return asked.string();
    }
    if (!asked.is_absolute() && isRegularFile(contentDir_ / asked)) {
        return (contentDir_ / asked).string();
    }
    // Not shipped with the content: a system font of the same file name, in a folder of
    // the system folders or one level below (Debian's /usr/share/fonts/truetype/<family>).
    const std::filesystem::path file = asked.filename();
    for (const std::filesystem::path& folder : systemFolders_) {
        if (isRegularFile(folder / file)) {
            if (log_ != nullptr) {
                log_->line("Font " + std::string(name) + " is not in the content; using " +
                           (folder / file).string());
            }
            return (folder / file).string();
        }
        std::error_code ec;
        // With the error code form, a folder that is missing or unreadable ends the loop instead
        // of throwing, and the next folder is tried.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (isRegularFile(it->path() / file)) {
                if (log_ != nullptr) {
                    log_->line("Font " + std::string(name) + " is not in the content; using " +
                               (it->path() / file).string());
                }
                return (it->path() / file).string();
            }
        }
    }
    const std::string fallback = (contentDir_ / kFallbackFont).string();
    if (log_ != nullptr) {
        log_->line("Font " + std::string(name) +
                   " is neither in the content nor installed; using " + fallback);
    }
    return fallback;
}

void GlyphCache::setDefaultFont(std::string_view name) {
    if (fontNames_[0] == name && !fonts_[0].empty()) {
        return;
    }
    fontNames_[0].assign(name);
    std::string path = name.empty() ? (contentDir_ / kFallbackFont).string() : resolve(name);
    // Compares paths, not names: two names that lead to the same file keep the cached glyphs.
    if (path != fonts_[0]) {
        fonts_[0] = std::move(path);
        reset();  // the default font's glyphs are other glyphs now
    }
}

// An id is the index of the name and stays valid, since entries are never removed. Each name is
// resolved once, on its first use.
int GlyphCache::fontId(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    for (std::size_t i = 1; i < fontNames_.size(); ++i) {
        if (fontNames_[i] == name) {
            return static_cast<int>(i);
        }
    }
    // Keeps ids within the 16 bits that key() gives them; beyond that, new names share the default
    // font.
    if (fontNames_.size() >= 0xFFFF) {
        return 0;
    }
    fontNames_.emplace_back(name);
    fonts_.push_back(resolve(name));
    return static_cast<int>(fonts_.size() - 1);
}

const std::string& GlyphCache::fontPath(int font) const {
    if (font < 0 || static_cast<std::size_t>(font) >= fonts_.size()) {
        return fonts_[0];
    }
    return fonts_[static_cast<std::size_t>(font)];
}

// Packs the three parts into separate bit ranges so that they cannot overlap: font 2, size 16 and
// 'A' give 0x0002001000000041.
std::uint64_t GlyphCache::key(int font, int size, char32_t codePoint) {
    return (static_cast<std::uint64_t>(font & 0xFFFF) << 48) |
           (static_cast<std::uint64_t>(size & 0xFFFF) << 32) |
           static_cast<std::uint64_t>(codePoint);
}

int GlyphCache::clampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

// Finds or creates the entry for one font and size. Creating one may move the others, so do not
// hold the reference across another call.
GlyphCache::Face& GlyphCache::face(int font, int pixelSize) {
    for (Face& f : faces_) {
        if (f.font == font && f.size == pixelSize) {
            return f;
        }
    }
    Face& f = faces_.emplace_back();
    f.font = font;
    f.size = pixelSize;
    f.metrics = renderer_->fontMetrics(fontPath(font), pixelSize);
    return f;
}

FontMetrics GlyphCache::metrics(int font, int pixelSize) {
    return face(font, clampSize(pixelSize)).metrics;
}

const CachedGlyph& GlyphCache::glyph(int font, int pixelSize, char32_t codePoint) {
    // Clamped before the key is built, so sizes outside the range share the entry of the nearest
    // allowed size.
    pixelSize = clampSize(pixelSize);
    const auto it = glyphs_.find(key(font, pixelSize, codePoint));
    if (it != glyphs_.end()) {
        return it->second;
    }
    return add(font, pixelSize, codePoint);
}

// The returned reference points into glyphs_. A later lookup may trigger reset(), which empties
// it, so copy what must outlive the next call.
const CachedGlyph& GlyphCache::add(int font, int pixelSize, char32_t codePoint) {
    ++rasterizations_;
    CachedGlyph g;
    if (!renderer_->rasterizeGlyph(fontPath(font), pixelSize, codePoint, image_)) {
        // The font lacks it: the question mark's glyph stands in.
        if (codePoint != U'?') {
            // Taken as a copy, because the insertion below changes the container it came from. The
            // test for '?' above ends the recursion when the font lacks that as well.
            const CachedGlyph stand = glyph(font, pixelSize, U'?');
            return glyphs_.emplace(key(font, pixelSize, codePoint), stand).first->second;
        }
        // Clears what the previous glyph left in the shared image_. The result is still cached, so
        // the font is not asked again.
        image_ = GlyphImage{};
    }
    g.width = image_.width;
    g.height = image_.height;
    g.bearingX = image_.bearingX;
    g.bearingY = image_.bearingY;
    g.advance = image_.advance;
    // A glyph without pixels, such as a space, is cached for its advance alone. The size test
    // keeps the copy loop from reading past coverage.
    const bool hasImage = image_.width > 0 && image_.height > 0 &&
                          image_.coverage.size() >= static_cast<std::size_t>(image_.width) *
                                                        static_cast<std::size_t>(image_.height);
    if (hasImage) {
        int page = -1;
        int x = 0;
        int y = 0;
        if (place(image_.width, image_.height, page, x, y)) {
            pixels_.resize(static_cast<std::size_t>(image_.width) *
                           static_cast<std::size_t>(image_.height));
            for (std::size_t i = 0; i < pixels_.size(); ++i) {
                // The colour is white throughout and coverage goes into alpha alone.
                pixels_[i] = packRgba(255, 255, 255, image_.coverage[i]);
            }
            renderer_->updateTexture(pages_[static_cast<std::size_t>(page)].texture, x, y,
                                     image_.width, image_.height, pixels_.data());
            g.page = page;
            g.source = {static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(image_.width), static_cast<float>(image_.height)};
        }
    }
    // Inserted only after place(), which may call reset() and would have wiped an earlier entry.
    return glyphs_.emplace(key(font, pixelSize, codePoint), g).first->second;
}

bool GlyphCache::place(int width, int height, int& page, int& x, int& y) {
    // A pixel of space right of and below every glyph keeps filtering from bleeding.
    const int w = width + 1;
    const int h = height + 1;
    if (w > pageSize_ || h > pageSize_) {
        return false;
    }
    // The first pass may end by adding a page or by emptying all of them; the second then uses
    // that room.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            Page& pg = pages_[p];
            // The lowest shelf that takes it without wasting much of its height.
            Shelf* best = nullptr;
            for (Shelf& s : pg.shelves) {
                // Limits the waste: a glyph 11 pixels high needs h = 12 and takes a shelf of 12 to
                // 18 here, since 12 + 4 + 2 = 18. Taller shelves are considered only once the page
                // has no height left for a new one.
                if (s.height >= h && s.x + w <= pageSize_ && s.height <= h + h / 3 + 2 &&
                    (best == nullptr || s.height < best->height)) {
                    best = &s;
                }
            }
            if (best == nullptr && pg.nextY + h <= pageSize_) {
                best = &pg.shelves.emplace_back(Shelf{pg.nextY, h, 0});
                pg.nextY += h;
            }
            if (best == nullptr) {
                // Any shelf tall enough, before giving the page up.
                for (Shelf& s : pg.shelves) {
                    if (s.height >= h && s.x + w <= pageSize_) {
                        best = &s;
                        break;
                    }
                }
            }
            if (best != nullptr) {
                page = static_cast<int>(p);
                x = best->x;
                y = best->y;
                best->x += w;
                return true;
            }
        }
        if (static_cast<int>(pages_.size()) < maxPages_) {
            std::vector<std::uint32_t> clear(
                static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_),
                packRgba(255, 255, 255, 0));
            const TextureId texture = renderer_->createTexture(pageSize_, pageSize_, clear.data());
            if (texture == kNoTexture) {
                return false;
            }
            Page& pg = pages_.emplace_back();
            pg.texture = texture;
            pg.shelves.reserve(64);
            continue;  // the new page is tried on the next pass
        }
        if (attempt == 0) {
            reset();
        }
    }
    return false;
}

// The textures are kept and repainted transparent, so page numbers stay usable while their
// contents do not. The preloaded flags are cleared because those glyphs are gone too.
void GlyphCache::reset() {
    glyphs_.clear();
    for (Face& f : faces_) {
        f.preloaded = false;
    }
    if (!pages_.empty()) {
        std::vector<std::uint32_t> clear(
            static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_),
            packRgba(255, 255, 255, 0));
        for (Page& pg : pages_) {
            pg.shelves.clear();
            pg.nextY = 0;
            renderer_->updateTexture(pg.texture, 0, 0, pageSize_, pageSize_, clear.data());
        }
    }
    ++generation_;
}

// Looks up 95 + 95 + 9 = 199 characters, so that ordinary text finds them ready later.
void GlyphCache::preload(int font, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    Face& f = face(font, pixelSize);
    if (f.preloaded) {
        return;
    }
    f.preloaded = true;
    // Remembered to notice a reset() during the loops, which would have dropped part of this set.
    // The flag is then cleared, and a later call tries again.
    const int generation = generation_;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        glyph(font, pixelSize, c);
    }
    for (char32_t c = 0xA1; c <= 0xFF; ++c) {
        glyph(font, pixelSize, c);
    }
    for (char32_t c : kExtraCharacters) {
        glyph(font, pixelSize, c);
    }
    if (generation != generation_) {
        // The pages filled up on the way: what this face got lately was dropped.
        face(font, pixelSize).preloaded = false;
    }
}

// decodeUtf8() moves i forward by at least one byte, so the loop ends even on broken text.
void GlyphCache::request(int font, int pixelSize, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        glyph(font, pixelSize, decodeUtf8(utf8, i));
    }
}

TextureId GlyphCache::pageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) {
        return kNoTexture;
    }
    return pages_[static_cast<std::size_t>(page)].texture;
}

// Reads one character at i, which must be inside the text, and moves i past it. For E2 82 AC the
// lead leaves 0x02, the next byte makes 0x82 and the last 0x20AC.
char32_t GlyphCache::decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        ++i;  // a continuation byte or an impossible lead
        return kReplacement;
    }
    std::size_t at = i + 1;
    for (int k = 1; k < length; ++k, ++at) {
        // The offending byte is not consumed: in E2 82 41 the first two bytes become one
        // replacement and 'A' is decoded next.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
            i = at;  // the broken sequence so far is one replacement
            return kReplacement;
        }
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    i = at;
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and values above
    // 0x10FFFF are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    return cp;
}

}  // namespace mr::engine::ui
