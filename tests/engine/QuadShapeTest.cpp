// Which six vertices the software renderer may draw as one scaled copy of a texture
// rectangle: two triangles that tile an axis-aligned rectangle once, with texture
// coordinates that follow x and y alone and one colour.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/QuadShape.h"

using namespace mr::engine;

namespace {

Vertex at(float x, float y, float u, float v, Color c = {}) {
    return Vertex{{x, y}, c, {u, v}};
}

// A panel's quad as the interface makes it: (0,0)-(100,50) showing (0.25,0.5)-(0.5,0.75).
std::array<Vertex, 6> panel() {
    const Vertex bl = at(0, 0, 0.25f, 0.75f);
    const Vertex br = at(100, 0, 0.5f, 0.75f);
    const Vertex tr = at(100, 50, 0.5f, 0.5f);
    const Vertex tl = at(0, 50, 0.25f, 0.5f);
    return {bl, br, tr, bl, tr, tl};
}

}  // namespace

TEST(QuadShape, APanelQuadIsOneRectangleWithItsTextureEdges) {
    QuadShape q;
    const auto six = panel();
    ASSERT_TRUE(asQuad(six.data(), q));
    EXPECT_FLOAT_EQ(q.pixels.x, 0.0f);
    EXPECT_FLOAT_EQ(q.pixels.y, 0.0f);
    EXPECT_FLOAT_EQ(q.pixels.w, 100.0f);
    EXPECT_FLOAT_EQ(q.pixels.h, 50.0f);
    EXPECT_FLOAT_EQ(q.uLeft, 0.25f);
    EXPECT_FLOAT_EQ(q.uRight, 0.5f);
    EXPECT_FLOAT_EQ(q.vBottom, 0.75f);
    EXPECT_FLOAT_EQ(q.vTop, 0.5f);
    // The other diagonal, and the triangles' corners in another order, are the same quad.
    const auto p = panel();
    const std::array<Vertex, 6> other = {p[1], p[2], p[5], p[1], p[5], p[0]};
    ASSERT_TRUE(asQuad(other.data(), q));
    EXPECT_FLOAT_EQ(q.uLeft, 0.25f);
    EXPECT_FLOAT_EQ(q.vTop, 0.5f);
}

TEST(QuadShape, SixVerticesThatAreNotSuchAQuadAreRefused) {
    struct Case {
        const char* what;
        int vertex;
        Vertex value;
    };
    const auto p = panel();
    const Case cases[] = {
        {"a corner off the rectangle (a slanted edge)", 2, at(90, 50, 0.5f, 0.5f)},
        {"a texture coordinate that follows y on a vertical edge", 2, at(100, 50, 0.4f, 0.5f)},
        {"a second colour (a gradient)", 5, at(0, 50, 0.25f, 0.5f, Color{10, 20, 30, 255})},
        {"both triangles on the same half (they overlap)", 4, p[1]},
        {"a flat triangle", 2, p[1]},
    };
    for (const Case& c : cases) {
        auto six = panel();
        six[static_cast<std::size_t>(c.vertex)] = c.value;
        QuadShape q;
        EXPECT_FALSE(asQuad(six.data(), q)) << c.what;
    }
    // Both triangles on the same three corners cover half the rectangle twice.
    const std::array<Vertex, 6> twice = {p[0], p[1], p[2], p[2], p[1], p[0]};
    QuadShape q;
    EXPECT_FALSE(asQuad(twice.data(), q));
    // A rectangle of no width.
    std::array<Vertex, 6> thin = panel();
    for (Vertex& v : thin) {
        v.position.x = 5.0f;
    }
    EXPECT_FALSE(asQuad(thin.data(), q));
}
