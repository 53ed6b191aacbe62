/*
 * Makes an icon document out of one sprite of an SVG drawing and checks the pixels it gives. The
 * steps have a fixed order: makeIconSvg builds the document or reports an error, and renderIcon
 * draws that document, refusing a plain drawing. The helpers iconOf and draw do one step each and
 * report a failure to the running test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/IconArt.h"
#include "support/TestSupport.h"

using mr::engine::makeIconSvg;
using mr::engine::renderIcon;
using mr::engine::RgbaImage;

namespace {

// The sprite the installed icons and the window's icon are drawn from.
constexpr const char* kArt = "art/ape.svg";
constexpr const char* kSprite = "ape_run_1";

std::string iconOf(const char* sprite) {
    const std::string art = mr::test::readFile(mr::test::contentDir() / kArt);
    const auto icon = makeIconSvg(art, "ape.svg", sprite);
    // An expectation and not an assertion, because gtest's ASSERT macros return without a value
    // and this function has to return a string.
    EXPECT_TRUE(icon.svg.has_value()) << icon.error;
    return icon.svg.value_or("");
}

RgbaImage draw(const std::string& svg, int size) {
    std::string problem;
    const auto image = renderIcon(svg, size, problem);
    EXPECT_TRUE(image.has_value()) << problem;
    return image.value_or(RgbaImage{});
}

}  // namespace

// Every size of the icon theme: the whole square, a round badge (clear corners, solid
// middle) with the figure inside the badge, never cut at its edge.
TEST(IconArt, TheApeIconIsARoundBadgeAtEverySize) {
    const std::string svg = iconOf(kSprite);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const RgbaImage img = draw(svg, size);
        ASSERT_EQ(img.width, size);
        ASSERT_EQ(img.height, size);
        EXPECT_EQ(img.at(0, 0).a, 0) << size;
        EXPECT_EQ(img.at(size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(img.at(size / 2, size / 2).a, 255) << size;
        // Both the centre and the radius of the badge, measured to pixel centres. At size 16 it is
        // 8: the corner pixel lies about 10.6 away, beyond the limit of 9, and must be clear. The
        // one pixel of slack allows for the softened edge.
        const float c = static_cast<float>(size) * 0.5f;
        int outside = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
                outside += d > c + 1.0f && img.at(x, y).a > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << size << ": pixels outside the badge";
    }
}

// The figure is the sprite asked for: another pose gives another picture, and the badge
// holds the ape's fur colour (#5b3a1e) only where the figure is.
TEST(IconArt, TheFigureIsTheSpriteAskedFor) {
    const RgbaImage run = draw(iconOf(kSprite), 128);
    const RgbaImage jump = draw(iconOf("ape_jump"), 128);
    int different = 0;
    int fur = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto a = run.at(x, y);
            const auto b = jump.at(x, y);
            // A pixel counts once however many of its colours differ, and alpha is left out.
            different += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            // Each channel may be off by up to 5, so slightly blended pixels still count as fur.
            fur +=
                (std::abs(a.r - 0x5b) < 6 && std::abs(a.g - 0x3a) < 6 && std::abs(a.b - 0x1e) < 6)
                    ? 1
                    : 0;
        }
    }
    EXPECT_GT(different, 500);
    // The integer division gives 819, so about a twentieth of the picture has to be fur.
    EXPECT_GT(fur, 128 * 128 / 20) << "too little of the ape in the icon";
}

TEST(IconArt, ProblemsNameTheFileAndTheSprite) {
    const std::string art = mr::test::readFile(mr::test::contentDir() / kArt);
    struct Case {
        std::string text;
        const char* sprite;
        const char* errorHas;
    };
    // Left open so that each case can add its own group and end tag. Its size equals its view box;
    // the case about the view box needs 10 against 20 and spells out its own tag.
    const std::string square = "<svg width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">";
    const Case cases[] = {
        {art, "no_such_sprite", "ape.svg: sprite no_such_sprite: no such sprite"},
        {square + "<g id=\"a\"/></svg>", "a", "sprite a: the sprite draws nothing"},
        {"<svg width=\"10\" height=\"10\" viewBox=\"0 0 20 20\"><g id=\"a\"><rect x=\"1\" "
         "y=\"1\" width=\"5\" height=\"5\"/></g></svg>",
         "a", "view box"},
        {square + "<g id=\"a\"><text>hi</text></g></svg>", "a", "ape.svg"},
    };
    for (const Case& c : cases) {
        const auto icon = makeIconSvg(c.text, "ape.svg", c.sprite);
        EXPECT_FALSE(icon.svg.has_value()) << c.sprite;
        EXPECT_NE(icon.error.find(c.errorHas), std::string::npos) << icon.error;
    }
    std::string problem;
    // Each call has one thing wrong: first the size with a good document, then the document with a
    // good size.
    EXPECT_FALSE(renderIcon(iconOf(kSprite), 0, problem).has_value());
    EXPECT_FALSE(renderIcon(art, 64, problem).has_value()) << "not an icon document";
}
