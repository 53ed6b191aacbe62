/*
 * Builds small widget trees in a harness, runs a frame where drawing or anchoring is involved, and
 * checks the resulting object positions or the draws caught by the harness's recorder. Whole
 * pictures arrive in the recorder's sprites list, while sliced and partly filled ones arrive in
 * its geometry list as triangles, which span reduces to one box of pixels and one of texture
 * coordinates. The expected numbers rest on a 1280 x 640 interface with its origin in the middle,
 * so a widget at (0, 0) lands on pixel (640, 320). The grid and the progress bar act straight from
 * their own calls and need no frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiGrid.h"
#include "engine/ui/UiProgressBar.h"
#include "ui/UiHarness.h"

using namespace mr;
using namespace mr::engine;
using namespace mr::engine::ui;

namespace {

using test::UiHarness;

// The sprite points at the harness's own picture, so the harness has to outlive the widget.
// Without a parent the object is placed relative to the middle of the screen.
UiSprite& sprite(UiHarness& h, const std::string& name, Vec2 at, Vec2 size,
                 SceneObject* parent = nullptr) {
    auto& s = h.object(name, at, parent).addComponent<UiSprite>(h.system, h.root);
    s.sprite = &h.normal;
    s.size = size;
    return s;
}

// The smallest box around a geometry's positions (pixels) and its texture coordinates.
struct Span {
    Rect pixels;
    Rect uv;
};
Span span(const std::vector<Vertex>& vs) {
    // The limits start inside out so that the first vertex replaces them all. An empty list would
    // leave them that way and give a width of -2e9, which is why the callers check the number of
    // draws first.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
    for (const Vertex& v : vs) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        u0 = std::min(u0, v.uv.x);
        u1 = std::max(u1, v.uv.x);
        v0 = std::min(v0, v.uv.y);
        v1 = std::max(v1, v.uv.y);
    }
    return {{x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1 - u0, v1 - v0}};
}

TEST(UiWidget, AlphaMultipliesDownTheHierarchy) {
    UiHarness h;
    UiSprite& parent = sprite(h, "Parent", {0, 0}, {100, 100});
    // An object without a widget sits between the two sprites, to show that alpha passes through
    // it.
    SceneObject& plain = h.object("Plain", {}, &parent.gameObject());
    UiSprite& child = sprite(h, "Child", {0, 0}, {50, 50}, &plain);
    parent.alpha = 0.5f;
    child.alpha = 0.5f;
    EXPECT_FLOAT_EQ(child.effectiveAlpha(), 0.25f);
    h.frame();
    ASSERT_EQ(h.recorder.sprites.size(), 2u);
    // The child is drawn after its parent, hence index 1. Its alpha is 0.25 * 255 = 63.75, rounded
    // to 64.
    EXPECT_EQ(h.recorder.sprites[1].tint.a, 64);
    parent.alpha = 0.0f;
    h.frame();
    EXPECT_TRUE(h.recorder.sprites.empty());  // nothing transparent is drawn
}

TEST(UiWidget, AnchorsFollowTheScreenAndTheParentsBox) {
    UiHarness h;
    UiSprite& corner = sprite(h, "Corner", {-20, -20}, {10, 10});
    corner.anchor = {{1.0f, 1.0f}, true};
    UiSprite& box = sprite(h, "Box", {50, 50}, {200, 100});
    UiSprite& inner = sprite(h, "Inner", {10, 10}, {10, 10}, &box.gameObject());
    inner.anchor = {{0.0f, 0.0f}, true};
    h.frame();
    // The top-right corner of the screen is at (640, 320) from the middle, and the offset of -20
    // on both axes gives (620, 300).
    EXPECT_FLOAT_EQ(corner.gameObject().localPosition().x, 620.0f);
    EXPECT_FLOAT_EQ(corner.gameObject().localPosition().y, 300.0f);
    // The box is 200 x 100 around its own middle, so its bottom-left corner is at (-100, -50) in
    // its local space and the offset of 10 gives (-90, -40). The box's own place at (50, 50)
    // doesn't enter into it.
    EXPECT_FLOAT_EQ(inner.gameObject().localPosition().x, -90.0f);
    EXPECT_FLOAT_EQ(inner.gameObject().localPosition().y, -40.0f);

    h.camera.setScreen(800, 600);  // 4:3, the same height in interface pixels
    h.frame();
    // With the height held at 640, half the width becomes 320 * 4 / 3, about 426.7, and the anchor
    // follows it at the next frame.
    EXPECT_NEAR(corner.gameObject().localPosition().x, 320.0f * 4.0f / 3.0f - 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(corner.gameObject().localPosition().y, 300.0f);
    const Rect screen = h.root.screenBox();
    EXPECT_NEAR(screen.w, 2.0f * 320.0f * 4.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(screen.h, 640.0f, 1e-3f);
}

TEST(UiSprite, AStretchedSpriteIsOnePictureOverItsBox) {
    UiHarness h;
    UiSprite& s = sprite(h, "S", {0, 0}, {100, 50});
    // With the pivot at the bottom-left corner the box begins at the middle of the screen, which
    // keeps the expected pixels simple.
    s.pivot = {0.0f, 0.0f};
    s.color = {255, 0, 0, 255};
    h.frame();
    ASSERT_EQ(h.recorder.sprites.size(), 1u);
    const SpriteDraw& d = h.recorder.sprites[0];
    EXPECT_FLOAT_EQ(d.destination.x, 640.0f);
    EXPECT_FLOAT_EQ(d.destination.y, 320.0f);
    EXPECT_FLOAT_EQ(d.destination.w, 100.0f);
    EXPECT_FLOAT_EQ(d.destination.h, 50.0f);
    EXPECT_EQ(d.tint.g, 0);
    // The size becomes that of the picture in texels, 40 x 20, in place of the stretched 100 x 50.
    s.makePixelPerfect();
    EXPECT_EQ(s.size, (Vec2{40.0f, 20.0f}));
}

TEST(UiSprite, NineSlicingKeepsTheCornersAtTheirTexelSize) {
    struct Case {
        Vec2 size;
        float corner;  // pixels a corner takes on screen
        std::size_t vertices;
    };
    // A box smaller than its borders shrinks the corners and has no middle pieces.
    const Case cases[] = {{{100, 50}, 5.0f, 54}, {{6, 6}, 3.0f, 24}};
    for (const Case& c : cases) {
        UiHarness h;
        UiSprite& s = sprite(h, "S", {0, 0}, c.size);
        s.pivot = {0.0f, 0.0f};
        s.border = {5, 5, 5, 5};
        h.frame();
        ASSERT_EQ(h.recorder.geometry.size(), 1u);
        const auto& vs = h.recorder.geometry[0].vertices;
        ASSERT_EQ(vs.size(), c.vertices);
        const Span all = span(vs);
        EXPECT_FLOAT_EQ(all.pixels.w, c.size.x);
        EXPECT_FLOAT_EQ(all.pixels.h, c.size.y);
        // The bottom-left corner comes first in the list, as six vertices, so this check depends
        // on the order in which the pieces are built.
        const Span bottomLeft = span({vs.begin(), vs.begin() + 6});
        EXPECT_FLOAT_EQ(bottomLeft.pixels.x, 640.0f);
        EXPECT_FLOAT_EQ(bottomLeft.pixels.w, c.corner);
        EXPECT_FLOAT_EQ(bottomLeft.pixels.h, c.corner);
        // Its texels: the sprite's bottom-left 5 x 5 of a 200 x 100 texture.
        EXPECT_FLOAT_EQ(bottomLeft.uv.w, 5.0f / 200.0f);
        // Texture rows count downward while pixels count upward: the bottom 5 of the sprite's 20
        // rows start at row 15. The corner keeps all 5 texels even when it is shrunk on screen.
        EXPECT_FLOAT_EQ(bottomLeft.uv.y, 15.0f / 100.0f);
        EXPECT_FLOAT_EQ(bottomLeft.uv.h, 5.0f / 100.0f);
    }
}

TEST(UiSprite, FillsCutTheBoxAndTheTexelsAlike) {
    // One row of the table: the fill settings, then the box of pixels and the box of texture
    // coordinates that should be left.
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        bool fromEnd;
        bool flip;
        Rect pixels;
        Rect uv;
    };
    // The sprite is texels 0..40 x 0..20 of 200 x 100, drawn over pixels 640..740 x 320..370.
    const Case cases[] = {
        {"left half",
         FillMethod::Horizontal,
         0.5f,
         false,
         false,
         {640, 320, 50, 50},
         {0.0f, 0.0f, 0.1f, 0.2f}},
        {"right half",
         FillMethod::Horizontal,
         0.5f,
         true,
         false,
         {690, 320, 50, 50},
         {0.1f, 0.0f, 0.1f, 0.2f}},
        {"mirrored: the left half shows the right texels",
         FillMethod::Horizontal,
         0.5f,
         false,
         true,
         {640, 320, 50, 50},
         {0.1f, 0.0f, 0.1f, 0.2f}},
        {"bottom quarter",
         FillMethod::Vertical,
         0.25f,
         false,
         false,
         {640, 320, 100, 12.5f},
         {0.0f, 0.15f, 0.2f, 0.05f}},
        {"a radial eighth: top centre to the top-right corner",
         FillMethod::Radial360,
         0.125f,
         false,
         false,
         {690, 345, 50, 25},
         {0.1f, 0.0f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiHarness h;
        UiSprite& s = sprite(h, "S", {0, 0}, {100, 50});
        s.pivot = {0.0f, 0.0f};
        s.fillMethod = c.method;
        s.fillAmount = c.amount;
        s.fillFromEnd = c.fromEnd;
        s.flipX = c.flip;
        h.frame();
        ASSERT_EQ(h.recorder.geometry.size(), 1u);
        // A span keeps only the lowest and highest coordinates, so the mirrored case proves which
        // texels are shown, not that they run in reverse.
        const Span got = span(h.recorder.geometry[0].vertices);
        EXPECT_NEAR(got.pixels.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(got.pixels.y, c.pixels.y, 1e-3f);
        EXPECT_NEAR(got.pixels.w, c.pixels.w, 1e-3f);
        EXPECT_NEAR(got.pixels.h, c.pixels.h, 1e-3f);
        EXPECT_NEAR(got.uv.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(got.uv.y, c.uv.y, 1e-5f);
        EXPECT_NEAR(got.uv.w, c.uv.w, 1e-5f);
        EXPECT_NEAR(got.uv.h, c.uv.h, 1e-5f);
    }
}

TEST(UiSprite, ARadialFillIsAFanFromTheCentre) {
    UiHarness h;
    UiSprite& s = sprite(h, "Clock", {0, 0}, {100, 100});
    s.fillMethod = FillMethod::Radial360;
    // The corners lie at 45, 135 and 225 degrees clockwise from the top, so the sweep ends on the
    // bottom edge, just short of the third one.
    s.fillAmount = 0.6f;  // 216 degrees: past two corners
    h.frame();
    ASSERT_EQ(h.recorder.geometry.size(), 1u);
    const auto& vs = h.recorder.geometry[0].vertices;
    ASSERT_EQ(vs.size(), 9u);  // top centre, two corners, the end: three triangles
    // Each triangle begins with the centre, which is what makes the list a fan.
    for (std::size_t i = 0; i < vs.size(); i += 3) {
        EXPECT_FLOAT_EQ(vs[i].position.x, 640.0f);
        EXPECT_FLOAT_EQ(vs[i].position.y, 320.0f);
    }
    EXPECT_FLOAT_EQ(vs[1].position.x, 640.0f);  // starts at the top centre
    EXPECT_FLOAT_EQ(vs[1].position.y, 370.0f);
    EXPECT_LT(vs.back().position.x, 640.0f);  // ends left of the centre line, low
    EXPECT_FLOAT_EQ(vs.back().position.y, 270.0f);
    s.fillAmount = 0.0f;
    h.frame();
    EXPECT_TRUE(h.recorder.geometry.empty());
    // A full circle needs no cutting, so the sprite goes back to being drawn as one whole picture.
    s.fillAmount = 1.0f;
    h.frame();
    EXPECT_TRUE(h.recorder.geometry.empty());
    EXPECT_EQ(h.recorder.sprites.size(), 1u);
}

TEST(UiGrid, LaysOutItsActiveChildrenInCells) {
    // One row of the table. With columns set, the cells fill row by row; with only rows set,
    // column by column; with neither, in a single row. Rows go downward, hence the negative y.
    struct Case {
        int columns;
        int rows;
        GridSorting sorting;
        std::vector<Vec2> expected;  // for children C, A, (B inactive), D
    };
    const Case cases[] = {
        {2, 0, GridSorting::None, {{0, 0}, {100, 0}, {0, -50}}},
        {0, 2, GridSorting::None, {{0, 0}, {0, -50}, {100, 0}}},
        {0, 0, GridSorting::None, {{0, 0}, {100, 0}, {200, 0}}},
        {2, 0, GridSorting::Name, {{100, 0}, {0, 0}, {0, -50}}},
    };
    for (const Case& c : cases) {
        UiHarness h;
        SceneObject& g = h.object("Grid");
        // The children start at (7, 7), which is no cell's place, so one that the grid leaves
        // alone can be told from one it has moved.
        SceneObject* kids[] = {&h.object("C", {7, 7}, &g), &h.object("A", {7, 7}, &g),
                               &h.object("B", {7, 7}, &g), &h.object("D", {7, 7}, &g)};
        kids[2]->setActive(false);
        auto& grid = g.addComponent<UiGrid>();
        grid.cellSize = {100, 50};
        grid.columns = c.columns;
        grid.rows = c.rows;
        grid.sorting = c.sorting;
        grid.reposition();
        // The inactive child takes up no cell, so D gets the third one. Sorting by name changes
        // the cells but not this array: A takes the first cell and C the second.
        const SceneObject* placed[] = {kids[0], kids[1], kids[3]};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(placed[i]->localPosition().xy(), c.expected[i]) << c.columns << c.rows << i;
        }
        EXPECT_EQ(kids[2]->localPosition().xy(), (Vec2{7, 7}));
    }
}

TEST(UiProgressBar, FillsItsForegroundAndMovesItsThumb) {
    UiHarness h;
    SceneObject& barObject = h.object("Bar");
    UiSprite& fg = sprite(h, "Fill", {0, 0}, {200, 20}, &barObject);
    SceneObject& thumb = h.object("Thumb", {0, 5}, &barObject);
    auto& bar = barObject.addComponent<UiProgressBar>();
    bar.foreground = &fg;
    bar.thumb = &thumb;
    // The foreground spans -100 to 100, so a quarter puts the thumb at -100 + 0.25 * 200 = -50.
    // Only its x moves; the y of 5 stays.
    bar.setValue(0.25f);
    EXPECT_EQ(fg.fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fg.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(thumb.localPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(thumb.localPosition().y, 5.0f);
    // A value above 1 is held at 1, which keeps the thumb on the right end of the bar.
    bar.setValue(3.0f);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_FLOAT_EQ(thumb.localPosition().x, 100.0f);
}

}  // namespace
