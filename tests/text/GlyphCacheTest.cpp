/*
 * Checks how the glyph cache packs glyphs into page textures, when it rasterises again, how it
 * decodes UTF-8 and how it picks a font file. A GlyphRenderer records the pages created, the
 * texture updates and the rasterisations, so the tests can compare them with what the cache
 * reports. The generation counter tells that glyphs handed out earlier are gone, because every
 * page was full or because the default font changed. One test uses HeadlessRenderer instead, which
 * gives metrics but no textures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/GlyphCache.h"
#include "support/TestSupport.h"
#include "text/TextHarness.h"

using namespace mr::engine;
using mr::engine::ui::CachedGlyph;
using mr::engine::ui::GlyphCache;
using mr::test::GlyphRenderer;

namespace {

// Rectangles on different textures cannot collide. Edges may touch: a glyph at x 0 of width 9 and
// one at x 9 do not overlap, since 9 < 0 + 9 is false.
bool overlaps(const GlyphRenderer::Update& a, const GlyphRenderer::Update& b) {
    return a.id == b.id && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Asks for 94 characters at three sizes, 282 glyphs, then compares each recorded update with every
// later one, so each pair is looked at once.
TEST(GlyphCacheTest, PacksGlyphsOnShelvesWithoutOverlap) {
    GlyphRenderer r;
    GlyphCache cache(r, 256, 4);
    // Three sizes, so the shelves hold glyphs of different heights.
    for (int px : {12, 20, 31}) {
        for (char32_t c = U'!'; c <= U'~'; ++c) {
            cache.glyph(0, px, c);
        }
    }
    // With no updates the loops below would pass without checking anything.
    ASSERT_FALSE(r.updates.empty());
    for (std::size_t i = 0; i < r.updates.size(); ++i) {
        const auto& u = r.updates[i];
        EXPECT_GE(u.x, 0);
        EXPECT_GE(u.y, 0);
        EXPECT_LE(u.x + u.w, 256);
        EXPECT_LE(u.y + u.h, 256);
        for (std::size_t j = i + 1; j < r.updates.size(); ++j) {
            EXPECT_FALSE(overlaps(u, r.updates[j])) << i << " and " << j;
        }
    }
    // Every page texture was created once, at the page size.
    EXPECT_EQ(r.created.size(), static_cast<std::size_t>(cache.pageCount()));
    for (const auto& c : r.created) {
        EXPECT_EQ(c, std::make_pair(256, 256));
    }
    // The cached source rectangle is where the image went.
    const CachedGlyph& a = cache.glyph(0, 20, U'A');
    ASSERT_GE(a.page, 0);
    EXPECT_EQ(a.width, GlyphRenderer::advanceOf(U'A', 20) - 1);
    EXPECT_EQ(a.source.w, static_cast<float>(a.width));
    // The recording renderer numbers its textures from 100 in order of creation, so page 0 is
    // expected to be texture 100.
    EXPECT_EQ(cache.pageTexture(a.page), r.created.empty() ? kNoTexture : 100 + a.page);
}

// Single glyphs, preload and request share one cache: whichever comes first rasterises a glyph,
// and the others must find it there.
TEST(GlyphCacheTest, NeverRasterisesAKnownGlyphTwice) {
    GlyphRenderer r;
    GlyphCache cache(r);
    cache.glyph(0, 24, U'7');
    cache.glyph(0, 24, U'7');
    cache.preload(0, 24);
    cache.preload(0, 24);
    cache.request(0, 24, "Misión ¿0123456789? ¡Sí!");
    const long afterWarmUp = cache.rasterizations();
    // The renderer keeps a count per glyph key, so a repeat shows up with its code point, which
    // the cache's total alone could not tell.
    for (const auto& [key, count] : r.rasterized) {
        EXPECT_EQ(count, 1) << "code point " << static_cast<unsigned>(key.cp);
    }
    // The common set covers every Spanish letter and mark, digits and punctuation.
    cache.request(0, 24, "ÁÉÍÓÚÜÑáéíóúüñ¿¡ 1,234.5 m x3 +250 % – “¡Hola!” … €");
    EXPECT_EQ(cache.rasterizations(), afterWarmUp);
    // Another size is another face.
    cache.glyph(0, 25, U'7');
    EXPECT_EQ(cache.rasterizations(), afterWarmUp + 1);
}

TEST(GlyphCacheTest, AFullPageOpensANewOne) {
    GlyphRenderer r;
    // Six glyphs take 6 * 10 = 60 of the 64 pixels across, and four shelves take 4 * 15 = 60 of
    // the 64 down. The 24 letters therefore fill the page exactly, and the 25th glyph needs a new
    // one.
    GlyphCache cache(r, 64, 3);
    // 20-pixel glyphs of 9x14 (+1 spacing): 6 per shelf, 4 shelves per 64x64 page.
    for (char32_t c = U'a'; c < U'a' + 24; ++c) {
        cache.glyph(0, 20, c);
    }
    EXPECT_EQ(cache.pageCount(), 1);
    cache.glyph(0, 20, U'A');
    EXPECT_EQ(cache.pageCount(), 2);
    EXPECT_EQ(r.created.size(), 2u);
    EXPECT_EQ(cache.glyph(0, 20, U'A').page, 1);
    EXPECT_EQ(cache.glyph(0, 20, U'a').page, 0);
    // Opening a page drops nothing, so the generation stays and glyphs on page 0 remain valid.
    EXPECT_EQ(cache.generation(), 0);
}

// With a limit of one page, the 25th glyph has nowhere to go. The cache empties the page, raises
// the generation and places the new glyph at the top left corner. Whoever holds older source
// rectangles must watch the generation, as the same texture now shows other glyphs there.
TEST(GlyphCacheTest, EveryPageFullStartsOverAndSaysSo) {
    GlyphRenderer r;
    GlyphCache cache(r, 64, 1);
    for (char32_t c = U'a'; c < U'a' + 24; ++c) {
        cache.glyph(0, 20, c);
    }
    EXPECT_EQ(cache.generation(), 0);
    const CachedGlyph& extra = cache.glyph(0, 20, U'A');
    EXPECT_EQ(cache.generation(), 1);
    EXPECT_EQ(cache.pageCount(), 1);
    EXPECT_EQ(r.created.size(), 1u);  // the page is reused, not made again
    EXPECT_EQ(extra.page, 0);
    EXPECT_EQ(extra.source.x, 0.0f);
    EXPECT_EQ(extra.source.y, 0.0f);
    // The dropped glyphs come back when asked for.
    const long before = cache.rasterizations();
    // The letter was rasterised before the restart, so one more rasterisation proves that it was
    // really dropped.
    cache.glyph(0, 20, U'a');
    EXPECT_EQ(cache.rasterizations(), before + 1);
}

TEST(GlyphCacheTest, AHeadlessRendererGivesMetricsAndNoTextures) {
    HeadlessRenderer r;
    GlyphCache cache(r);
    cache.preload(0, 20);
    const CachedGlyph& g = cache.glyph(0, 20, U'x');
    // Page -1 marks a glyph without an image; its advance still holds, so text can be measured
    // without textures.
    EXPECT_EQ(g.page, -1);
    // This is 11/20 of the pixel size, rounded to nearest: (220 + 10) / 20 = 11 in whole numbers.
    EXPECT_EQ(g.advance, (20 * 11 + 10) / 20);
    EXPECT_EQ(cache.pageCount(), 0);
    EXPECT_EQ(cache.metrics(0, 20).lineHeight, 20);
    EXPECT_EQ(cache.metrics(0, 20).ascent, 16);
}

TEST(GlyphCacheTest, ACodePointTheFontLacksShowsAQuestionMark) {
    GlyphRenderer r;
    GlyphCache cache(r);
    // Taken by value, so the comparison does not depend on a reference staying good across the
    // next glyph call.
    const CachedGlyph lacking = cache.glyph(0, 20, 0x4E00);
    const CachedGlyph& question = cache.glyph(0, 20, U'?');
    EXPECT_EQ(lacking.page, question.page);
    EXPECT_EQ(lacking.source.x, question.source.x);
    EXPECT_EQ(lacking.advance, question.advance);
    const long before = cache.rasterizations();
    // The substitution is remembered too: asking again for the lacking code point costs no new
    // rasterisation.
    cache.glyph(0, 20, 0x4E00);
    EXPECT_EQ(cache.rasterizations(), before);
}

TEST(GlyphCacheTest, DecodesUtf8AndReplacesBadBytes) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // The first text is split in two literals because a hex escape takes every hex digit that
    // follows, and would swallow the b. A broken sequence gives one replacement for the bytes it
    // spans, so E0 80 AF yields one, while C0 can start nothing and yields its own, leaving AF to
    // yield a second. The z after a cut sequence survives.
    const Case cases[] = {
        {"a\xC3\xB1"
         "b",
         {U'a', 0xF1, U'b'}},             // ñ
        {"\xE2\x82\xAC", {0x20AC}},       // €
        {"\xF0\x9F\x8D\x8C", {0x1F34C}},  // a banana
        {"\x80z", {0xFFFD, U'z'}},        // a lone continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},   // an impossible lead
        {"\xE0\x80\xAF", {0xFFFD}},       // overlong
        {"\xED\xA0\x80", {0xFFFD}},       // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},   // past U+10FFFF
        {"\xE2\x82", {0xFFFD}},           // cut at the end
        {"\xE2\x82z", {0xFFFD, U'z'}},    // cut in the middle
        {"\xFF\xFE", {0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t i = 0; i < c.bytes.size();) {
            const std::size_t before = i;
            got.push_back(GlyphCache::decodeUtf8(c.bytes, i));
            // Each call must move the index forward, even on a bad byte, or this loop would never
            // end; nor may it step past the end.
            ASSERT_GT(i, before);
            ASSERT_LE(i, c.bytes.size());
        }
        EXPECT_EQ(got, c.expected) << "bytes of size " << c.bytes.size();
    }
}

// The files hold a single byte, so only their names and places matter here. A font missing from
// the content is looked for by file name in the system folders, subfolders included, and each step
// down from the content is logged.
TEST(GlyphCacheTest, FindsFontsInTheContentThenTheSystemThenFallsBack) {
    mr::test::TempDir content;
    mr::test::TempDir system;
    std::filesystem::create_directories(content.path() / "fonts");
    std::filesystem::create_directories(system.path() / "family");
    mr::test::writeFile(content.path() / "fonts" / "Shipped.ttf", "x");
    mr::test::writeFile(system.path() / "family" / "Installed.ttf", "x");
    GlyphRenderer r;
    Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    GlyphCache cache(r);
    cache.setFontFolders(content.path(), {system.path()}, &log);

    EXPECT_EQ(cache.fontPath(cache.fontId("fonts/Shipped.ttf")),
              (content.path() / "fonts" / "Shipped.ttf").string());
    EXPECT_TRUE(log.captured().empty());

    const int installed = cache.fontId("fonts/Installed.ttf");
    EXPECT_EQ(cache.fontPath(installed), (system.path() / "family" / "Installed.ttf").string());
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].find("fonts/Installed.ttf is not in the content"),
              std::string::npos);
    // Resolved once: asking again says nothing more.
    EXPECT_EQ(cache.fontId("fonts/Installed.ttf"), installed);
    EXPECT_EQ(log.captured().size(), 1u);

    // The last resort is the bundled font's path, given even though this temporary content folder
    // has no such file.
    EXPECT_EQ(cache.fontPath(cache.fontId("fonts/Nowhere.ttf")),
              (content.path() / "fonts" / "DejaVuSans.ttf").string());
    ASSERT_EQ(log.captured().size(), 2u);
    EXPECT_NE(log.captured()[1].find("Nowhere.ttf is neither"), std::string::npos);

    // The default font follows the same path; an empty name is the bundled one.
    cache.setDefaultFont("fonts/Installed.ttf");
    EXPECT_EQ(cache.defaultFontPath(), (system.path() / "family" / "Installed.ttf").string());
    cache.setDefaultFont("");
    EXPECT_EQ(cache.defaultFontPath(), (content.path() / "fonts" / "DejaVuSans.ttf").string());
}

TEST(GlyphCacheTest, ChangingTheDefaultFontDropsItsGlyphs) {
    mr::test::TempDir content;
    mr::test::writeFile(content.path() / "a.ttf", "x");
    mr::test::writeFile(content.path() / "b.ttf", "x");
    GlyphRenderer r;
    GlyphCache cache(r);
    // No log is given here; the lookups work without one.
    cache.setFontFolders(content.path(), {}, nullptr);
    cache.setDefaultFont("a.ttf");
    // Read after the first choice of font, so that only the later calls can change it.
    const int generation = cache.generation();
    cache.glyph(0, 20, U'x');
    // Naming the current font again must keep its glyphs; only a real change may drop them.
    cache.setDefaultFont("a.ttf");
    EXPECT_EQ(cache.generation(), generation);
    cache.setDefaultFont("b.ttf");
    EXPECT_NE(cache.generation(), generation);
    const long before = cache.rasterizations();
    // Font id 0 stands for the default font, so the same request now needs an image from b.ttf.
    cache.glyph(0, 20, U'x');
    EXPECT_EQ(cache.rasterizations(), before + 1);
    EXPECT_EQ(cache.defaultFontPath(), (content.path() / "b.ttf").string());
}

}  // namespace
