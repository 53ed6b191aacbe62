/*
 * Follows vector art from SVG text to pixels. Small documents, mostly wrapped by svg(), go through
 * parseSvg, which answers either a document of sprites or an error text; the tests check the
 * fields of the one and fragments of the other. Parsed sprites then go to rasterizeSprite, and the
 * images are judged by single pixels, by counts of covered pixels or by summed alpha. The last
 * test runs the game's own art directory through loadArtDirectory into an Atlas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Atlas.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/VectorArt.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

std::string svg(const std::string& body, const std::string& attrs = "width=\"20\" height=\"10\"") {
    return "<svg " + attrs + ">" + body + "</svg>";
}

// Reports a parse failure with EXPECT, because gtest's ASSERT macros cannot be used in a function
// that returns a value; the caller then gets an empty document.
VectorDocument parseOk(const std::string& text) {
    VectorParseResult r = parseSvg(text, "t.svg");
    EXPECT_TRUE(r.document.has_value()) << r.error;
    return r.document.value_or(VectorDocument{});
}

// With the default of 1 this counts every pixel the shape touches at all; with 255 it counts only
// the fully covered ones, so the difference between the two is the soft edge.
int coveredPixels(const RgbaImage& img, int minAlpha = 1) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            n += img.at(x, y).a >= minAlpha ? 1 : 0;
        }
    }
    return n;
}

// Each pixel adds its covered share between 0 and 1, so for an opaque shape the sum approximates
// its area in pixels.
double alphaSum(const RgbaImage& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            sum += img.at(x, y).a / 255.0;
        }
    }
    return sum;
}

}  // namespace

TEST(VectorArt, ReadsSpritesPaintsAndTransforms) {
    // The XML prolog, the comment, the title and the namespaced element must be passed over
    // without becoming sprites. The path in "b" mixes absolute and relative commands, smooth
    // curves and a repeated coordinate pair after "C", to walk through the path reader in one go.
    const VectorDocument doc = parseOk(
        "<?xml version=\"1.0\"?><!-- art -->"
        "<svg width=\"40px\" height=\"20\" viewBox=\"0 0 20 10\" data-ppu=\"50\" "
        "data-pivot=\"0.5 0.25\"><title>x</title><sodipodi:namedview/>"
        "<g id=\"a\" fill=\"#f00\" opacity=\"0.5\"><rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>"
        "<g transform=\"translate(5 0) scale(2)\"><circle r=\"1\" fill-opacity=\"0.5\"/></g></g>"
        "<g id=\"b\" data-pivot=\"0 1\"><path style=\"fill:none;stroke:rgb(0,0,255);"
        "stroke-width:2\" d=\"M0 0 l 5 0 h1 v1 C 1 2 3 4 5 6 s 1 1 2 2 Q 0 0 1 1 t 2 2 z\"/>"
        "</g></svg>");
    ASSERT_EQ(doc.sprites.size(), 2u);
    EXPECT_FLOAT_EQ(doc.width, 40.0f);
    EXPECT_FLOAT_EQ(doc.pixelsPerUnit, 50.0f);
    const VectorSprite& a = doc.sprites[0];
    EXPECT_EQ(a.name, "a");
    // "a" sets no pivot of its own and takes 0.25 from the root; "b" below overrides it with "0
    // 1".
    EXPECT_FLOAT_EQ(a.pivot.y, 0.25f);
    ASSERT_EQ(a.shapes.size(), 2u);
    EXPECT_FLOAT_EQ(a.shapes[0].fill.r, 1.0f);
    EXPECT_FLOAT_EQ(a.shapes[0].fill.a, 0.5f);
    // Opacities multiply down the tree: 0.5 from the group times the circle's own fill-opacity of
    // 0.5.
    EXPECT_FLOAT_EQ(a.shapes[1].fill.a, 0.25f);
    // viewBox doubles, the group's translate and scale apply: rect corner (1,1) -> (2,2).
    EXPECT_FLOAT_EQ(a.shapes[0].contours[0].points[0].x, 2.0f);
    // circle of radius 1 scaled 2 then 2 again, centred at x = 5 * 2.
    float maxX = 0;
    // The rightmost point is searched for, so the test does not depend on where the circle's
    // outline starts. The expected value is the centre at 10 plus the radius 1 * 2 * 2 = 4, with a
    // tolerance because the curve is stored as points.
    for (Vec2 p : a.shapes[1].contours[0].points) {
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(maxX, 14.0f, 0.01f);
    const VectorSprite& b = doc.sprites[1];
    EXPECT_FLOAT_EQ(b.pivot.x, 0.0f);
    ASSERT_EQ(b.shapes.size(), 1u);
    EXPECT_FALSE(b.shapes[0].fill.enabled);
    EXPECT_TRUE(b.shapes[0].stroke.enabled);
    EXPECT_FLOAT_EQ(b.shapes[0].stroke.b, 1.0f);
    // Stroke width follows the viewBox scale as well: 2 * 2 = 4.
    EXPECT_FLOAT_EQ(b.shapes[0].strokeWidth, 4.0f);
}

TEST(VectorArt, RefusesMalformedInputWithAClearReason) {
    struct Case {
        std::string text;
        std::string expected;  // a fragment of the error
    };
    // Opens a valid sprite group, so that a row using it fails on the shape inside and not on a
    // missing group or id.
    const std::string g = "<g id=\"s\">";
    const Case cases[] = {
        {"", "no root element"},
        {"<svg width=\"10\" height=\"10\">", "never closed"},
        {"<svg width=\"10\" height=\"10\"><g id=\"s\"></h></svg>", "</h> closes <g>"},
        {"<svg width=\"10\"><g id=\"s\"/></svg>", "height is missing"},
        {"<svg width=\"0\" height=\"10\"><g id=\"s\"/></svg>", "width and height"},
        {"<svg width=\"1e9\" height=\"10\"><g id=\"s\"/></svg>", "is not a number"},
        {"<html/>", "root element must be <svg>"},
        {svg("<rect width=\"1\" height=\"1\"/>"), "top-level <g"},
        {svg("<g><rect width=\"1\" height=\"1\"/></g>"), "needs an id"},
        {svg("<g id=\"s\"/><g id=\"s\"/>"), "used twice"},
        {svg(""), "no sprite"},
        {svg(g + "<rect width=\"-1\" height=\"1\"/></g>"), "must not be negative"},
        {svg(g + "<rect width=\"1\"/></g>"), "line 1: <rect>: attribute height is missing"},
        {svg(g + "<circle r=\"x\"/></g>"), "not a number"},
        {svg(g + "<polygon points=\"1 2 3\"/></g>"), "pairs"},
        {svg(g + "<path d=\"L 1 1\"/></g>"), "must start with M"},
        {svg(g + "<path d=\"M 0 0 A 1 1 0 0 1 2 2\"/></g>"), "arc"},
        {svg(g + "<path d=\"M 0 0 L 1\"/></g>"), "pairs of numbers"},
        {svg(g + "<path d=\"M 0 0 X 1\"/></g>"), "unknown path command"},
        {svg(g + "<text>hi</text></g>"), "<text>: unsupported element"},
        {svg(g + "<rect width=\"1\" height=\"1\" fill=\"url(#a)\"/></g>"), "unsupported paint"},
        {svg(g + "<rect width=\"1\" height=\"1\" fill=\"#12345\"/></g>"), "#rgb or #rrggbb"},
        {svg(g + "<rect width=\"1\" height=\"1\" opacity=\"2\"/></g>"), "0..1"},
        {svg("<g id=\"s\" transform=\"spin(3)\"/>"), "not supported"},
        {svg("<g id=\"s\" transform=\"translate(1 2\"/>"), "malformed"},
        {svg("<g id=\"s\" data-pivot=\"2 0\"/>"), "0..1"},
        {svg("<g id=\"s\" a=\"1\" a=\"2\"/>"), "repeated"},
        {svg("<g id=\"s\" a=1/>"), "not quoted"},
        {svg("<g id=\"s\" a=\"&bogus;\"/>"), "unknown entity"},
        {"<svg width=\"10\" height=\"10\"><g id=\"s\"/></svg><x/>", "after the root"},
        {"\n\n<svg width=\"10\" height=\"10\">\n<g id=\"s\">\n<ellipse rx=\"1\"/></g></svg>",
         "line 5: <ellipse>"},
    };
    for (const Case& c : cases) {
        const VectorParseResult r = parseSvg(c.text, "bad.svg");
        EXPECT_FALSE(r.document.has_value()) << c.text;
        EXPECT_NE(r.error.find("bad.svg"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos)
            << "input: " << c.text << "\nerror: " << r.error;
    }
}

TEST(VectorArt, LimitsStopHostileFiles) {
    // The tags are balanced, so the depth of 100 groups inside the sprite's group is the only
    // thing to object to.
    std::string deep = "<svg width=\"10\" height=\"10\"><g id=\"s\">";
    for (int i = 0; i < 100; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < 100; ++i) {
        deep += "</g>";
    }
    deep += "</g></svg>";
    EXPECT_NE(parseSvg(deep, "d.svg").error.find("nested too deeply"), std::string::npos);

    VectorParseLimits tight;
    // Lowering the limit lets a single circle break it: at radius 1000 its outline needs more than
    // 100 points.
    tight.maxPoints = 100;
    const std::string many = svg("<g id=\"s\"><circle r=\"1000\"/></g>");
    EXPECT_NE(parseSvg(many, "m.svg", tight).error.find("too many points"), std::string::npos);
}

TEST(VectorArt, ACanvasOrASpriteCountThatWouldCostTooMuchToRasteriseIsRefused) {
    // Each sprite is drawn on the whole canvas: a 2000 x 2000 canvas is 4 million pixels a
    // sprite, and 100 such sprites in 8 KB of text would take seconds and gigabytes.
    std::string hundred;
    // Names run from s0 to s99, so the ninth sprite, which the error below names, is "s8".
    for (int i = 0; i < 100; ++i) {
        hundred += "<g id=\"s" + std::to_string(i) + "\"><rect width=\"9\" height=\"9\"/></g>";
    }
    const std::string huge = svg(hundred, "width=\"2000\" height=\"2000\"");
    const VectorParseResult big = parseSvg(huge, "big.svg");
    EXPECT_FALSE(big.document);
    EXPECT_NE(big.error.find("big.svg: line 1: <svg>: a canvas of 4000000 pixels is more than "
                             "the 2000000 a sprite may cover"),
              std::string::npos)
        << big.error;

    // 1000 x 1000 is allowed for a sprite, but the ninth makes 9 million for the file.
    const VectorParseResult many =
        parseSvg(svg(hundred, "width=\"1000\" height=\"1000\""), "many.svg");
    EXPECT_FALSE(many.document);
    EXPECT_NE(many.error.find("<g>: sprite \"s8\" makes 9 sprites of 1000000 canvas pixels, more "
                              "than the 8000000"),
              std::string::npos)
        << many.error;

    // Within the canvas caps, shapes can still cost too much: an outline zig-zagging over
    // the whole height crosses every row a thousand times, and shapes piled on one another
    // walk the canvas over and over.
    std::string zig = "<g id=\"zig\"><polyline fill=\"#f00\" stroke=\"#000\" points=\"";
    // Points advance 2 units in x while y flips between 0 and 1000, giving (0,0), (2,1000), (4,0)
    // and so on up to x = 798. Each of the 399 segments therefore spans the full height of the
    // canvas.
    for (int i = 0; i < 400; ++i) {
        zig += std::to_string(i * 2) + (i % 2 == 0 ? ",0 " : ",1000 ");
    }
    zig += "\"/></g>";
    const VectorParseResult crossing =
        parseSvg(svg(zig, "width=\"1000\" height=\"1000\""), "zig.svg");
    EXPECT_FALSE(crossing.document);
    // The cost is a running total over the file, and the error names the shape at which it goes
    // over.
    EXPECT_NE(crossing.error.find("zig.svg: line 1: <polyline>: the file's shapes up to here take"),
              std::string::npos)
        << crossing.error;
    EXPECT_NE(crossing.error.find("edge crossings to rasterise, more than the 16000000 and "
                                  "4000000 one file may take"),
              std::string::npos)
        << crossing.error;
    std::string piled = "<g id=\"pile\">";
    // Each rect covers the whole canvas of 1000000 pixels, so even at one visit per pixel twenty
    // of them reach 20 million, past the 16 million allowed.
    for (int i = 0; i < 20; ++i) {
        piled += "<rect width=\"1000\" height=\"1000\"/>";
    }
    piled += "</g>";
    const VectorParseResult visits =
        parseSvg(svg(piled, "width=\"1000\" height=\"1000\""), "pile.svg");
    EXPECT_FALSE(visits.document);
    EXPECT_NE(visits.error.find("pile.svg: line 1: <rect>: the file's shapes"), std::string::npos)
        << visits.error;

    // Within both caps the same sprites parse.
    const VectorParseResult fine = parseSvg(svg(hundred, "width=\"200\" height=\"200\""), "ok.svg");
    ASSERT_TRUE(fine.document) << fine.error;
    EXPECT_EQ(fine.document->sprites.size(), 100u);
}

TEST(Rasterizer, FilledRectCoversExactlyItsPixels) {
    const VectorDocument doc = parseOk(
        svg("<g id=\"s\"><rect x=\"3\" y=\"2\" width=\"5\" height=\"4\" fill=\"#fff\"/></g>"));
    const RgbaImage img = rasterizeSprite(doc, doc.sprites[0]);
    ASSERT_EQ(img.width, 20);
    ASSERT_EQ(img.height, 10);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // All edges lie on whole units, so no pixel may be partly covered. The rect spans rows
            // 2 to 5 of 10; an image flipped vertically would fill rows 4 to 7 and fail.
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(img.at(x, y).a, inside ? 255 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(img.at(4, 3).r, 255);
}

TEST(Rasterizer, CircleAreaIsWithinTwoPercent) {
    const VectorDocument doc =
        parseOk(svg("<g id=\"s\"><circle cx=\"50\" cy=\"50\" r=\"30.5\"/></g>",
                    "width=\"100\" height=\"100\""));
    const RgbaImage img = rasterizeSprite(doc, doc.sprites[0]);
    // About 2922 pixels, so the tolerance is roughly 58. The circle reaches from 19.5 to 80.5 and
    // is not clipped by the canvas. It names no fill, so the sum also relies on the default paint
    // being opaque.
    const double expected = 3.14159265358979 * 30.5 * 30.5;
    EXPECT_NEAR(alphaSum(img), expected, expected * 0.02);
    // Edge pixels are partly covered: anti-aliasing, not a hard threshold.
    EXPECT_GT(coveredPixels(img), coveredPixels(img, 255));
}

TEST(Rasterizer, NonzeroRuleFillsOverlapsAndCutsReversedHoles) {
    // Two squares wound the same way: the overlap stays filled. An inner square wound the
    // other way cuts a hole.
    const VectorDocument same =
        parseOk(svg("<g id=\"s\"><path d=\"M0 0 H6 V6 H0 Z M3 3 H9 V9 H3 Z\"/></g>",
                    "width=\"10\" height=\"10\""));
    const RgbaImage a = rasterizeSprite(same, same.sprites[0]);
    // The pixel lies in both squares and has winding number 2, which the nonzero rule fills; an
    // even-odd rule would leave it empty.
    EXPECT_EQ(a.at(4, 4).a, 255);
    // Two squares of 36 pixels share a 3 x 3 overlap that must be counted once: 63.
    EXPECT_EQ(coveredPixels(a, 255), 36 + 36 - 9);

    const VectorDocument hole =
        parseOk(svg("<g id=\"s\"><path d=\"M0 0 H8 V8 H0 Z M2 2 V6 H6 V2 Z\"/></g>",
                    "width=\"10\" height=\"10\""));
    const RgbaImage b = rasterizeSprite(hole, hole.sprites[0]);
    // The outer square winds one way and the inner the other, so the two cancel to 0 here, while
    // (1,1) lies in the ring and keeps a winding of one.
    EXPECT_EQ(b.at(4, 4).a, 0);
    EXPECT_EQ(b.at(1, 1).a, 255);
    EXPECT_EQ(coveredPixels(b, 255), 64 - 16);
}

TEST(Rasterizer, StrokeDrawsAlongAnOpenLine) {
    const VectorDocument doc =
        parseOk(svg("<g id=\"s\"><polyline points=\"2 5 18 5\" fill=\"none\" stroke=\"black\" "
                    "stroke-width=\"2\"/></g>"));
    const RgbaImage img = rasterizeSprite(doc, doc.sprites[0]);
    // A width of 2 around y = 5 covers y from 4 to 6, which is rows 4 and 5 completely. Column 10
    // is far from both ends, so the shape of the line's ends does not matter.
    EXPECT_EQ(img.at(10, 4).a, 255);
    EXPECT_EQ(img.at(10, 5).a, 255);
    EXPECT_EQ(img.at(10, 2).a, 0);
    EXPECT_EQ(img.at(10, 7).a, 0);
    // An open polyline is not closed by its stroke: nothing far from the line.
    EXPECT_EQ(img.at(0, 0).a, 0);
}

TEST(Rasterizer, StrokeWidthScalesOnceWithTheSprite) {
    const VectorDocument doc =
        parseOk(svg("<g id=\"s\"><polyline points=\"2 5 18 5\" fill=\"none\" stroke=\"black\" "
                    "stroke-width=\"2\"/></g>"));
    // Twice the scale: a line 4 pixels thick around y = 10, not 8.
    const RgbaImage img = rasterizeSprite(doc, doc.sprites[0], 2.0f);
    EXPECT_EQ(img.at(20, 8).a, 255);
    EXPECT_EQ(img.at(20, 11).a, 255);
    // The right thickness covers y from 8 to 12, rows 8 to 11. Applying the scale twice would
    // cover 6 to 14, so rows 6 and 13 are the outermost ones that would then fill.
    EXPECT_EQ(img.at(20, 6).a, 0);
    EXPECT_EQ(img.at(20, 13).a, 0);
}

TEST(VectorArt, TheGamesArtLoadsIntoAnAtlas) {
    HeadlessPlatform platform;
    Atlas atlas;
    const std::string problem =
        loadArtDirectory(mr::test::contentDir() / "art", platform.renderer(), atlas);
    // An empty text means success; stopping here shows the loader's own reason instead of a row of
    // missing sprites.
    ASSERT_EQ(problem, "");
    for (const char* name :
         {"ape_run_0", "ape_run_3", "ape_jump", "ape_fall", "ape_glide", "ape_fastfall", "ape_dash",
          "ape_trip", "ape_crash", "banana", "leaf", "ground_jungle"}) {
        const Sprite* s = atlas.find(name);
        // Must be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(s->texture, kNoTexture);
    }
    // The ape is authored at 100 px per unit on a 1.4 x 1.5 unit canvas, feet at the pivot.
    const Sprite* ape = atlas.find("ape_run_0");
    // World size is canvas pixels divided by pixels per unit: 140 / 100 = 1.4 and 150 / 100 = 1.5.
    EXPECT_NEAR(ape->worldSize().x, 1.4f, 1e-4f);
    EXPECT_NEAR(ape->worldSize().y, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(ape->pivot.y, 0.0f);
}
