/*
 * Checks how sprite images are packed into atlas pages and how a directory of SVG art becomes an
 * atlas within a texel budget. A recording Renderer stands in for the graphics backend, so tests
 * can read the pages that would have been uploaded. The lower tests call shelfPack and
 * AtlasBuilder directly with made-up sizes and colours; the rest go through loadArtDirectory with
 * the game's art or small SVG files written to a temporary directory. Success is reported as an
 * empty error string, which is checked before the atlas is looked at. Size in the world is source
 * pixels divided by pixelsPerUnit, and it has to survive every change of scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

// Keeps the textures it is asked to create.
class TextureRecorder : public Renderer {
  public:
    void beginFrame(Color) override {}
    void fillRect(const Rect&, Color) override {}
    void drawSprite(const SpriteDraw&) override {}
    void endFrame() override {}
    TextureId loadTexture(const std::string&) override { return kNoTexture; }
    // Copies the w * h texels, so the record does not depend on the caller's buffer. The id is the
    // index in textures, starting at 0, which lets two recorders be compared by id when pages are
    // created in the same order.
    TextureId createTexture(int w, int h, const std::uint32_t* rgba) override {
        textures.push_back({w, h, std::vector<std::uint32_t>(rgba, rgba + w * h)});
        return static_cast<TextureId>(textures.size() - 1);
    }
    // The id must come from createTexture of this same recorder, since it is used directly as an
    // index.
    Vec2 textureSize(TextureId id) const override {
        const auto& t = textures[static_cast<std::size_t>(id)];
        return {static_cast<float>(t.w), static_cast<float>(t.h)};
    }
    int drawCallsLastFrame() const override { return 0; }

    struct Texture {
        int w, h;
        std::vector<std::uint32_t> texels;
    };
    std::vector<Texture> textures;
};

}  // namespace

TEST(Atlas, ShelfPackingKeepsRectanglesApartAndOnTheirPage) {
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 60; ++i) {
        // Fixed arithmetic instead of random numbers gives the same mix on each run: widths from
        // 10 to 99 and heights from 8 to 77.
        sizes.emplace_back(10 + (i * 37) % 90, 8 + (i * 53) % 70);
    }
    const int maxSize = 256;
    const int padding = 2;
    const ShelfPacking p = shelfPack(sizes, maxSize, padding);
    ASSERT_EQ(p.error, "");
    ASSERT_GT(p.pages.size(), 1u);  // more than one page's worth
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PackedRect& a = p.rects[i];
        const auto [pw, ph] = p.pages[static_cast<std::size_t>(a.page)];
        EXPECT_LE(pw, maxSize);
        EXPECT_LE(ph, maxSize);
        // The padding is also kept at the left and top edges of the page, not just between
        // neighbours.
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + sizes[i].first, pw);
        EXPECT_LE(a.y + sizes[i].second, ph);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const PackedRect& b = p.rects[j];
            // Coordinates are relative to a page, so rectangles on different pages may share them.
            if (a.page != b.page) {
                continue;
            }
            // Two rectangles are apart if at least one axis has a gap of the full padding,
            // whichever of them comes first on it. Touching or a gap of 1 would not do.
            const bool apart =
                a.x + sizes[i].first + padding <= b.x || b.x + sizes[j].first + padding <= a.x ||
                a.y + sizes[i].second + padding <= b.y || b.y + sizes[j].second + padding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(Atlas, ShelfPackingRefusesAnImageLargerThanAPage) {
    // One image that cannot fit, 300 wide on a 256 page, fails the whole call even though the 10 x
    // 10 one would fit. An image with no width is refused as well.
    EXPECT_NE(shelfPack({{10, 10}, {300, 10}}, 256, 2).error, "");
    EXPECT_NE(shelfPack({{0, 10}}, 256, 2).error, "");
}

TEST(Atlas, BuilderCopiesEveryImageToItsSourceRect) {
    AtlasBuilder builder;
    // The colours differ from each other and from zero, so a texel tells which image it came from
    // and zero can mean empty page.
    const std::uint32_t colours[] = {0x11111111u, 0x22222222u, 0x33333333u};
    const std::pair<int, int> sizes[] = {{5, 3}, {4, 7}, {9, 2}};
    for (int i = 0; i < 3; ++i) {
        RgbaImage img(sizes[i].first, sizes[i].second);
        std::fill(img.pixels.begin(), img.pixels.end(), colours[i]);
        builder.add("s" + std::to_string(i), std::move(img), {0.5f, 0.0f}, 100.0f);
    }
    TextureRecorder renderer;
    Atlas atlas;
    ASSERT_EQ(builder.build(renderer, atlas), "");
    ASSERT_EQ(renderer.textures.size(), 1u);
    const auto& tex = renderer.textures[0];
    // Counts the texels that were written. The images have 5 * 3, 4 * 7 and 9 * 2 texels; an
    // overlap would make the count smaller than their sum.
    std::size_t coloured = 0;
    for (std::uint32_t t : tex.texels) {
        coloured += t != 0 ? 1 : 0;
    }
    EXPECT_EQ(coloured, 15u + 28u + 18u);  // nothing overlaps, nothing is lost
    for (int i = 0; i < 3; ++i) {
        const Sprite* s = atlas.find("s" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->source.w, sizes[i].first);
        EXPECT_EQ(s->source.h, sizes[i].second);
        for (int y = 0; y < sizes[i].second; ++y) {
            for (int x = 0; x < sizes[i].first; ++x) {
                // Pages are stored row by row, so a texel sits at y * width + x. The source
                // rectangle holds floats and is cast back to whole texels first.
                const auto at =
                    static_cast<std::size_t>((static_cast<int>(s->source.y) + y) * tex.w +
                                             static_cast<int>(s->source.x) + x);
                EXPECT_EQ(tex.texels[at], colours[i]);
            }
        }
    }
}

namespace {

// The result of one load, with the error kept as data because some tests expect a refusal. The
// recorder lives next to the atlas so that texture ids in the sprites can be matched to recorded
// pages.
struct LoadedArt {
    std::string error;
    Atlas atlas;
    TextureRecorder renderer;
};

// Everything is built in place on the heap, so atlas and recorder stay at one address while tests
// hold Sprite pointers into them.
std::unique_ptr<LoadedArt> loadArt(const std::filesystem::path& dir, float scale) {
    auto out = std::make_unique<LoadedArt>();
    out->error = loadArtDirectory(dir, out->renderer, out->atlas, scale);
    return out;
}

}  // namespace

TEST(Atlas, TheGamesArtLoadsForAnyScreenWithinItsBudgetAndKeepsItsSizeInTheWorld) {
    const auto dir = mr::test::contentDir() / "art";
    const auto base = loadArt(dir, 1.0f);
    ASSERT_EQ(base->error, "");
    // 720 pixels high is scale 1: a 3840 x 3600 window asks for 5, an 8K screen for 6, and
    // the largest canvas is 420 high, so neither fits a page unless the scale is capped.
    for (const float scale : {5.0f, 6.0f, 40.0f}) {
        const auto art = loadArt(dir, scale);
        ASSERT_EQ(art->error, "") << "scale " << scale;
        EXPECT_EQ(art->atlas.size(), base->atlas.size());
        for (const auto& t : art->renderer.textures) {
            EXPECT_LE(t.w, kAtlasPageSize);
            EXPECT_LE(t.h, kAtlasPageSize);
        }
        double texels = 0.0;
        float largest = 0.0f;
        art->atlas.forEach([&](const Sprite& s) {
            texels += static_cast<double>(s.source.w) * s.source.h;
            const Sprite* at1 = base->atlas.find(s.name);
            // A fatal assertion works here because the lambda returns void. It leaves just this
            // call; forEach still goes on to the next sprite.
            ASSERT_NE(at1, nullptr) << s.name;
            // pixelsPerUnit grows with the scale the art was rasterised at, so its ratio to the
            // scale 1 load is the scale this sprite really got.
            largest = std::max(largest, s.pixelsPerUnit / at1->pixelsPerUnit);
            // The same size in world units, to within a texel of rounding at either scale.
            const float tolerance = 1.0f / at1->pixelsPerUnit + 1.0f / s.pixelsPerUnit;
            EXPECT_NEAR(s.source.w / s.pixelsPerUnit, at1->source.w / at1->pixelsPerUnit, tolerance)
                << s.name << " at scale " << scale;
            EXPECT_NEAR(s.source.h / s.pixelsPerUnit, at1->source.h / at1->pixelsPerUnit, tolerance)
                << s.name << " at scale " << scale;
        });
        EXPECT_LE(texels, 1.05 * static_cast<double>(kMaxAtlasTexels)) << "scale " << scale;
        // Guards against a cap that meets the budget by falling back to the authored size: at
        // least one sprite must be more than twice as sharp.
        EXPECT_GT(largest, 2.0f) << "a large screen still gets sharper art";
    }
}

// A backend that shows nothing is handed the same atlas, laid out only: every sprite in
// the same place with the same size, and no texel rasterised.
TEST(Atlas, ABackendThatDrawsNoPixelsGetsTheSameLayoutWithoutRasterising) {
    class LayoutOnly : public TextureRecorder {
      public:
        // The loader asks this before rasterising. Pages are still created, so the recorder
        // receives them with the usual ids but blank texels.
        bool drawsPixels() const override { return false; }
    };
    const auto dir = mr::test::contentDir() / "art";
    const auto drawn = loadArt(dir, 1.5f);
    ASSERT_EQ(drawn->error, "");
    Atlas atlas;
    LayoutOnly renderer;
    ASSERT_EQ(loadArtDirectory(dir, renderer, atlas, 1.5f), "");
    ASSERT_EQ(atlas.size(), drawn->atlas.size());
    ASSERT_EQ(renderer.textures.size(), drawn->renderer.textures.size());
    atlas.forEach([&](const Sprite& s) {
        const Sprite* d = drawn->atlas.find(s.name);
        ASSERT_NE(d, nullptr) << s.name;
        // Ids, positions and sizes are compared exactly, because the layout must not depend on
        // whether pixels are drawn.
        EXPECT_EQ(s.texture, d->texture) << s.name;
        EXPECT_EQ(s.source.x, d->source.x) << s.name;
        EXPECT_EQ(s.source.y, d->source.y) << s.name;
        EXPECT_EQ(s.source.w, d->source.w) << s.name;
        EXPECT_EQ(s.source.h, d->source.h) << s.name;
        EXPECT_EQ(s.pixelsPerUnit, d->pixelsPerUnit) << s.name;
    });
    for (const auto& t : renderer.textures) {
        EXPECT_TRUE(
            std::all_of(t.texels.begin(), t.texels.end(), [](std::uint32_t v) { return v == 0; }));
    }
    // The drawn atlas does hold pictures.
    EXPECT_TRUE(std::any_of(drawn->renderer.textures.front().texels.begin(),
                            drawn->renderer.textures.front().texels.end(),
                            [](std::uint32_t v) { return v != 0; }));
}

TEST(Atlas, ArtBeyondTheBudgetIsRefusedAndAWideCanvasShrinksToAPage) {
    mr::test::TempDir dir;
    std::string sprites;
    for (int i = 0; i < 8; ++i) {
        // The group id carries a "_ID" mark that is replaced per file below, since the same
        // sprites go into four files and their names must differ.
        sprites += "<g id=\"s" + std::to_string(i) + "_ID\"><rect width=\"9\" height=\"9\"/></g>";
    }
    // Four files, each within its own cap (8 sprites of a million pixels), 32 million in all.
    for (int f = 0; f < 4; ++f) {
        std::string body = sprites;
        // Each mark becomes an underscore and the file number, so "s0_ID" in file 2 turns into
        // "s0_2". The loop ends because the replacement does not contain the mark.
        for (std::size_t at = body.find("_ID"); at != std::string::npos; at = body.find("_ID")) {
            body.replace(at, 3, "_" + std::to_string(f));
        }
        mr::test::writeFile(dir.path() / ("f" + std::to_string(f) + ".svg"),
                            "<svg width=\"1000\" height=\"1000\">" + body + "</svg>");
    }
    // Each sprite counts with its full canvas, not the 9 x 9 rectangle drawn on it: 4 files * 8
    // sprites * 1000 * 1000 = 32000000.
    const auto over = loadArt(dir.path(), 1.0f);
    EXPECT_NE(over->error.find("the art covers 32000000 pixels at its authored size, more than "
                               "the 25165824 its atlas may hold"),
              std::string::npos)
        << over->error;
    // The refusal comes before any page is created, so the renderer is left untouched.
    EXPECT_EQ(over->renderer.textures.size(), 0u);

    mr::test::TempDir wide;
    mr::test::writeFile(wide.path() / "wide.svg",
                        "<svg width=\"2000\" height=\"50\"><g id=\"band\"><rect width=\"2000\" "
                        "height=\"50\" fill=\"#fff\"/></g></svg>");
    // At scale 4 the band would be 8000 pixels wide, so the page width decides its scale, not the
    // budget.
    const auto band = loadArt(wide.path(), 4.0f);
    ASSERT_EQ(band->error, "");
    const Sprite* s = band->atlas.find("band");
    ASSERT_NE(s, nullptr);
    // The padding is needed on both sides, so the sprite has to stay narrower than the page by
    // twice that amount.
    EXPECT_LE(s->source.w + 2 * kAtlasPadding, kAtlasPageSize);
    EXPECT_NEAR(s->source.w / s->pixelsPerUnit, 20.0f, 0.02f);  // 2000 px at 100 per unit
}

// A file with data-max-scale keeps that scale on a large screen (and its size in the
// world), and the budget counts it at its limit: the other files share what is left.
TEST(Atlas, AFileWithAScaleLimitStaysAtItAndLeavesTheRestOfTheBudgetToTheOthers) {
    mr::test::TempDir dir;
    // Writes an SVG with the given number of sprites. Each one takes up the whole w * h canvas in
    // the budget, and extra is inserted as attributes of the svg element.
    auto file = [](int sprites, const char* prefix, int w, int h, const char* extra) {
        std::string body = "<svg width=\"" + std::to_string(w) + "\" height=\"" +
                           std::to_string(h) + "\" " + extra + ">";
        for (int i = 0; i < sprites; ++i) {
            body += "<g id=\"" + std::string(prefix) + std::to_string(i) +
                    "\"><rect width=\"9\" height=\"9\"/></g>";
        }
        return body + "</svg>";
    };
    // 6 million canvas pixels that may grow, 8 million that stay at scale 1.
    mr::test::writeFile(dir.path() / "sharp.svg", file(6, "a", 1000, 1000, ""));
    mr::test::writeFile(dir.path() / "soft.svg",
                        file(4, "c", 2000, 1000, "data-ppu=\"20\" data-max-scale=\"1\""));
    const auto big = loadArt(dir.path(), 3.0f);
    ASSERT_EQ(big->error, "");
    const Sprite* soft = big->atlas.find("c0");
    const Sprite* sharp = big->atlas.find("a0");
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(sharp, nullptr);
    // 20 per unit and 2000 pixels are the authored values, so the limit of 1 held although scale 3
    // was asked for.
    EXPECT_FLOAT_EQ(soft->pixelsPerUnit, 20.0f);
    EXPECT_FLOAT_EQ(soft->source.w, 2000.0f);
    // The sharp file gets the room the soft one leaves: (24 Mi - 8 M) / 6 M, where counting
    // the soft file as growing too would give 24 Mi / 14 M.
    const double room = (static_cast<double>(kMaxAtlasTexels) - 8.0e6) / 6.0e6;
    EXPECT_NEAR(sharp->pixelsPerUnit / 100.0f, std::sqrt(room), 0.01);
    // Sharing the budget over all 14 million pixels would give a scale of only about 1.34. The
    // margin of 0.2 keeps the two ways of counting clearly apart.
    EXPECT_GT(sharp->pixelsPerUnit / 100.0f,
              std::sqrt(static_cast<double>(kMaxAtlasTexels) / 14.0e6) + 0.2);
    // 1000 pixels at 100 per unit are 10 units, whatever scale the file ended up with.
    EXPECT_NEAR(sharp->source.w / sharp->pixelsPerUnit, 10.0f, 0.02f);
    // A negative limit is refused with the file's name.
    mr::test::writeFile(dir.path() / "soft.svg", file(1, "c", 10, 10, "data-max-scale=\"-1\""));
    // sharp.svg is still in the directory and valid, so the message has to pick out the file that
    // is at fault.
    const auto bad = loadArt(dir.path(), 1.0f);
    EXPECT_NE(bad->error.find("soft.svg"), std::string::npos) << bad->error;
    EXPECT_NE(bad->error.find("data-max-scale"), std::string::npos) << bad->error;
}
