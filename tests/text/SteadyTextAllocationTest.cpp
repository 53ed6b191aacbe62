// Counts heap allocations of the whole test executable while labels change their numbers
// every frame: after a warm-up, a frame neither allocates nor rasterises a glyph.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "text/TextHarness.h"

namespace {

using namespace mr::engine;
using namespace mr::engine::ui;

TEST(SteadyTextAllocationTest, ChangingNumbersNeitherAllocateNorRasterise) {
    mr::test::GlyphRenderer r;
    mr::test::LabelHarness h(r);
    UiLabel& score = *h.label;
    score.size = {200, 40};
    score.overflow = TextOverflow::ShrinkContent;
    score.effectColor = {0, 0, 0, 160};
    UiLabel& bananas = h.scene.createObject("bananas", h.labelObject->parent())
                           .addComponent<UiLabel>(h.system, h.root, h.glyphs);
    bananas.size = {120, 60};
    bananas.fontSize = 30;
    bananas.alignment = TextAlign::Right;
    bananas.setText("[ffef74]x3[-]\nbananas");

    // Warm-up: the longest texts of the run once, so every buffer has its size.
    score.setNumber(-9999999, " m");
    h.draw();
    score.setNumber(0, " m");
    h.draw();
    const long rasterised = h.glyphs.rasterizations();
    ASSERT_GT(r.sprites.size(), 0u);

    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 600; ++frame) {
        score.setNumber((frame * 7919LL) % 1000000, " m");
        if (frame % 60 == 0) {
            bananas.setText(frame % 120 == 0 ? "[ffef74]x4[-]\nbananas" : "[ffef74]x3[-]\nbananas");
        }
        h.draw();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(h.glyphs.rasterizations(), rasterised);
    EXPECT_EQ(score.text(), "743481 m");  // 599 * 7919 % 1000000: the last frame's number
    EXPECT_GT(r.sprites.size(), 8u);
}

}  // namespace
