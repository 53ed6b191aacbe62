/*
 * Lays out and draws labels through a LabelHarness and compares the result with numbers worked out
 * by hand from the renderer's metrics. A test sets the label's public fields, gives it a text, and
 * then either asks a printed...() getter, which answers without a draw, or draws and reads the
 * sprites and clips the GlyphRenderer recorded. Tests that need only sizes or text use
 * HeadlessRenderer, whose letters have other widths. The harness shows one screen pixel per
 * interface pixel, so sizes and distances compare directly until a test changes the camera. The
 * last tests build labels from JSON through a ComponentFactory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiClipPanel.h"
#include "engine/ui/UiTextComponents.h"
#include "text/TextHarness.h"

using namespace mr::engine;
using namespace mr::engine::ui;
using mr::test::GlyphRenderer;
using mr::test::LabelHarness;

namespace {

// Exact on all four channels, so a tint that differs only in its alpha counts as another colour.
bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Colour tags work as a stack: red is opened over the base, green over red, the first [-] returns
// to red for "d" and the second to the base for "e". The third [-] finds nothing open and changes
// nothing, so "f" keeps the base colour. Tags give no sprites, which leaves six for the six
// letters.
TEST(UiLabelTest, MarkupColoursNestAndCloseBackToThePreviousColour) {
    GlyphRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.size = {400, 100};
    label.color = {10, 20, 30, 255};
    label.setText("a[ff0000]b[00ff00]c[-]d[-]e[-]f");
    h.draw();
    ASSERT_EQ(r.sprites.size(), 6u);
    const Color base{10, 20, 30, 255};
    const Color red{255, 0, 0, 255};
    const Color green{0, 255, 0, 255};
    const Color expected[] = {base, red, green, red, base, base};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(sameColor(r.sprites[i].tint, expected[i])) << "glyph " << i;
    }
    // The colour is the label's at draw time, without a new layout.
    label.color = {1, 2, 3, 255};
    // Only glyphs outside a tag follow the new label colour; "b" keeps the red its tag gave it.
    h.draw();
    EXPECT_TRUE(sameColor(r.sprites[0].tint, Color{1, 2, 3, 255}));
    EXPECT_TRUE(sameColor(r.sprites[1].tint, red));
}

// A tag that can't be read costs nothing but its effect: each of its characters becomes a glyph.
// "[ff00zz]x" gives 8 + 1 = 9, and "[ff0000]x[-]" with markup off gives 8 + 1 + 3 = 12, while the
// same form with markup on leaves just the "x".
TEST(UiLabelTest, BadMarkupIsShownAsText) {
    GlyphRenderer r;
    LabelHarness h(r);
    // Wide enough that no case is cut by Clamp: the longest has 12 glyphs of 12 pixels each, 144
    // of the 900.
    h.label->size = {900, 100};
    h.label->overflow = TextOverflow::Clamp;
    struct Case {
        const char* text;
        bool markup;
        int glyphs;
    };
    const Case cases[] = {
        {"[ff00zz]x", true, 9},                                  // not hex
        {"[abc]x", true, 6},                                     // too short
        {"[ff0000x", true, 8},                                   // not closed
        {"[-]x[-]", true, 1},                                    // nothing open: ignored
        {"[ff0000]x[-]", false, 12}, {"[FF00aa]x[-]", true, 1},  // either case of hex
    };
    for (const Case& c : cases) {
        h.label->markup = c.markup;
        h.label->setText(c.text);
        EXPECT_EQ(h.label->printedGlyphCount(), c.glyphs) << c.text;
    }
}

// Each broken sequence becomes one U+FFFD glyph and decoding goes on after it. The lone FF byte
// gives one, and the three-byte sequence that stops after E2 82 gives one, not two, so the sprites
// are a, replacement, b, replacement.
TEST(UiLabelTest, BadUtf8ShowsTheReplacementGlyph) {
    GlyphRenderer r;
    LabelHarness h(r);
    h.label->size = {400, 100};
    // The literal is split because "b" is a hex digit: written in one piece, the escape would run
    // on as \xFFb.
    h.label->setText(
        "a\xFF"
        "b\xE2\x82");
    h.draw();
    ASSERT_EQ(r.sprites.size(), 4u);
    // Asks the cache for the replacement at the 24 pixels the label draws with; the same source
    // position in the atlas means the same glyph.
    const CachedGlyph& replacement = h.glyphs.glyph(0, 24, 0xFFFD);
    EXPECT_EQ(r.sprites[1].source.x, replacement.source.x);
    EXPECT_EQ(r.sprites[1].source.y, replacement.source.y);
    EXPECT_EQ(r.sprites[3].source.x, replacement.source.x);
}

// A 75-pixel line holds seven 10-pixel characters. "aaa bbb" is exactly 70 and stays whole; "aaa
// bbb" would be 90, so it breaks after "aaa" and leaves "bbb ccc" on the second line. An empty
// line between two newlines still counts as a line.
TEST(UiLabelTest, WrapsAtSpacesBreaksAtNewlinesAndSplitsLongWords) {
    GlyphRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.fontSize = 20;  // 10 pixels a letter, 20 a line
    label.size = {75, 200};
    label.overflow = TextOverflow::Clamp;
    label.alignment = TextAlign::Left;
    struct Case {
        const char* text;
        int lines;
        float width;
    };
    // In the last case "a bbbbbb" and "bbbbbb c" would both be 80 wide, so each part gets a line
    // of its own and the widest is 60. Were the tags measured, the numbers would be far larger.
    const Case cases[] = {
        {"aaa bbb", 1, 70},
        {"aaa bbb ccc", 2, 70},
        {"aaa   bbb ccc", 2, 70},  // the spaces at the break count nowhere
        {"ab\ncd\n\nef", 4, 20},
        {"abcdefghij", 2, 70},             // longer than the box: split between letters
        {"a [ff0000]bbbbbb[-] c", 3, 60},  // tags take no room
    };
    for (const Case& c : cases) {
        label.setText(c.text);
        // No draw comes before these reads: the getters bring the layout up to date themselves
        // after setText.
        EXPECT_EQ(label.printedLineCount(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(label.printedSize().x, c.width) << c.text;
        EXPECT_FLOAT_EQ(label.printedSize().y, 20.0f * static_cast<float>(c.lines)) << c.text;
    }
    // The second line starts where the first does, one line lower.
    label.setText("aaa bbb ccc");
    h.draw();
    // Nine letters and no sprites for the spaces, so index 3 is the first "b" and index 6 the
    // first "c". The "b" stands three letters and one space to the right, 4 x 10 = 40. Screen y
    // grows upwards, hence the first line has the larger y.
    ASSERT_EQ(r.sprites.size(), 9u);
    EXPECT_FLOAT_EQ(r.sprites[6].destination.x, r.sprites[0].destination.x);
    EXPECT_FLOAT_EQ(r.sprites[0].destination.y - r.sprites[6].destination.y, 20.0f);
    EXPECT_FLOAT_EQ(r.sprites[3].destination.x - r.sprites[0].destination.x, 40.0f);
    // Spacing between lines adds to the height.
    label.spacingY = 5;
    // Two lines and one gap: 2 x 20 + 5. The changed field is picked up without another setText.
    EXPECT_FLOAT_EQ(label.printedSize().y, 45.0f);
}

// The text leaves 80 pixels of the box's width and 40 of its height free. Alignment shares out the
// width (0, 40 or 80 on the left), and the pivot's y shares out the height: 0.5 x 40 = 20 below
// the block, 1 puts all 40 there and 0 none.
TEST(UiLabelTest, AlignmentAndPivotPlaceTheText) {
    GlyphRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.fontSize = 20;
    label.size = {100, 60};
    label.overflow = TextOverflow::Clamp;
    label.setText("ab");  // 20 wide, 20 high
    // Lines by the alignment, the block by the pivot (top at 1, bottom at 0).
    struct Case {
        TextAlign align;
        Vec2 pivot;
        float left;    // the first glyph's left edge from the box's left
        float bottom;  // the text block's bottom from the box's bottom
    };
    const Case cases[] = {
        {TextAlign::Left, {0.5f, 0.5f}, 0, 20},   {TextAlign::Center, {0.5f, 0.5f}, 40, 20},
        {TextAlign::Right, {0.5f, 0.5f}, 80, 20}, {TextAlign::Left, {0.0f, 1.0f}, 0, 40},
        {TextAlign::Right, {1.0f, 0.0f}, 80, 0},
    };
    for (const Case& c : cases) {
        label.alignment = c.align;
        label.pivot = c.pivot;
        h.draw();
        ASSERT_EQ(r.sprites.size(), 2u);
        // Read again in each case and used as the origin, so that the expected offsets hold
        // wherever the pivot places the box itself.
        const Rect box = label.screenRect(h.camera);
        // Glyph images stand on the baseline, the descent (4 pixels) above the block's bottom.
        EXPECT_FLOAT_EQ(r.sprites[0].destination.x - box.x, c.left)
            << static_cast<int>(c.align) << " " << c.pivot.y;
        EXPECT_FLOAT_EQ(r.sprites[0].destination.y - 4.0f - box.y, c.bottom)
            << static_cast<int>(c.align) << " " << c.pivot.y;
    }
}

// The size found must be the largest that fits, not just one that does. By the renderer's
// whole-number metrics, size 16 gives two lines of 12 + 3 pixels, 30 in all, which just fills the
// box; size 17 gives two of 13 + 3, which is 32.
TEST(UiLabelTest, ShrinksToTheLargestSizeThatFits) {
    GlyphRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.fontSize = 40;
    label.minFontSize = 10;
    label.size = {100, 30};
    label.overflow = TextOverflow::ShrinkContent;
    label.setText("aaaa bbbb cccc dddd");
    const int shrunk = label.printedFontSize();
    EXPECT_LT(shrunk, 40);
    EXPECT_GT(shrunk, 10);
    EXPECT_LE(label.printedSize().y, 30.0f);
    EXPECT_LE(label.printedSize().x, 100.0f);
    // Equal only because the harness shows one screen pixel per interface pixel.
    EXPECT_EQ(label.printedPixelSize(), shrunk);

    // One size larger does not fit the box.
    auto& probe = h.scene.createObject("probe", h.labelObject->parent())
                      .addComponent<UiLabel>(h.system, h.root, h.glyphs);
    probe.fontSize = shrunk + 1;
    probe.size = {100, 30};
    // ResizeHeight keeps the width at 100 and lets the height grow, so the printed height tells
    // how much room the next larger size would need.
    probe.overflow = TextOverflow::ResizeHeight;
    probe.setText(label.text());
    EXPECT_GT(probe.printedSize().y, 30.0f);

    // A text that never fits stops at the smallest size and shows what fits.
    label.setText(std::string(400, 'x'));
    // At size 10 a line holds 20 letters of 5 pixels, so 400 letters need 20 lines of 10 pixels
    // where the box has room for three. The label stops at minFontSize and drops the rest.
    EXPECT_EQ(label.printedFontSize(), 10);
    EXPECT_LE(label.printedSize().y, 30.0f);
    EXPECT_LT(label.printedGlyphCount(), 400);

    // maxLines counts as a limit too.
    label.size = {100, 1000};
    // The box is now high enough for any wrapping, so only the line limit can force a smaller
    // size. All 19 characters must fit in 100 pixels: size 12 needs 19 x 6 = 114, size 11 needs 19
    // x 5 = 95.
    label.maxLines = 1;
    label.setText("aaaa bbbb cccc dddd");
    EXPECT_EQ(label.printedLineCount(), 1);
    EXPECT_LE(label.printedSize().x, 100.0f);
}

// Sizes must come out the same without a real font, and drawing must neither change them nor make
// an atlas page.
TEST(UiLabelTest, PrintedSizeHeadlessIsTheDeterministicMetrics) {
    HeadlessRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.fontSize = 20;
    label.size = {200, 100};
    label.overflow = TextOverflow::Clamp;
    label.setText("Hello");
    // 0.55 em a letter (11 pixels at 20), a line of ascent 16 and descent 4.
    EXPECT_FLOAT_EQ(label.printedSize().x, 55.0f);
    EXPECT_FLOAT_EQ(label.printedSize().y, 20.0f);
    h.draw();
    h.draw();
    EXPECT_FLOAT_EQ(label.printedSize().x, 55.0f);
    EXPECT_EQ(h.glyphs.pageCount(), 0);

    // ResizeFreely writes the text's size back into the box: "world!" is the longer line with 6 x
    // 11 = 66 pixels, and two lines are 40 high. The old 200 x 100 is gone afterwards.
    label.overflow = TextOverflow::ResizeFreely;
    label.setText("Hello\nworld!");
    EXPECT_FLOAT_EQ(label.printedSize().x, 66.0f);
    EXPECT_FLOAT_EQ(label.size.x, 66.0f);
    EXPECT_FLOAT_EQ(label.size.y, 40.0f);

    // Two letters take 22 pixels and three would take 33, so a width of 30 puts each word on its
    // own line: 3 x 20 = 60. The width is kept and the height of 5 is overwritten.
    label.overflow = TextOverflow::ResizeHeight;
    label.size = {30, 5};
    label.setText("aa bb cc");
    EXPECT_FLOAT_EQ(label.printedSize().y, 60.0f);  // the box follows at the layout
    EXPECT_FLOAT_EQ(label.size.x, 30.0f);
    EXPECT_FLOAT_EQ(label.size.y, 60.0f);
}

// The box is still empty when the draw begins and no getter has asked for a layout. Skipping an
// empty box before laying out its text would keep such a label hidden for good. Three letters of
// 12 pixels then make the box 36 wide.
TEST(UiLabelTest, ABoxThatFollowsItsTextIsDrawnFromAnEmptyStart) {
    GlyphRenderer r;
    LabelHarness h(r);
    h.label->size = {0, 0};
    h.label->overflow = TextOverflow::ResizeFreely;
    h.label->setText("abc");
    h.draw();
    EXPECT_EQ(r.sprites.size(), 3u);
    EXPECT_FLOAT_EQ(h.label->size.x, 36.0f);
}

// Glyphs are made for the screen's real pixels but measured in interface pixels. With the camera's
// half-height unchanged, 1280 rows show what 640 did, so each interface pixel covers two on the
// screen and size 24 needs 48-pixel glyphs.
TEST(UiLabelTest, PixelSizeFollowsTheScreen) {
    HeadlessRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.fontSize = 24;
    label.size = {300, 100};
    label.setText("Score");
    EXPECT_EQ(label.printedPixelSize(), 24);
    const Vec2 before = label.printedSize();
    // A window twice as high: glyphs of twice the pixels, the same interface size.
    h.camera.setScreen(1920, 1280);
    EXPECT_EQ(label.printedPixelSize(), 48);
    EXPECT_FLOAT_EQ(label.printedSize().x, before.x);
    EXPECT_FLOAT_EQ(label.printedSize().y, before.y);
    // A camera that shows nothing sensible leaves the text at one pixel per pixel.
    h.camera.orthographicSize = 0.0f;
    // The screen is still 1280 high here, so 24 shows the fallback to a scale of one, not a return
    // to the earlier window.
    EXPECT_EQ(label.printedPixelSize(), 24);
}

// LLONG_MIN is the case to watch: its magnitude is one more than LLONG_MAX, so negating it as a
// long long to get at the digits would overflow.
TEST(UiLabelTest, SetNumberWritesTheDigits) {
    HeadlessRenderer r;
    LabelHarness h(r);
    struct Case {
        long long value;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {{0, "", "0"},
                          {1234, " m", "1234 m"},
                          {-56, "", "-56"},
                          {LLONG_MAX, "", "9223372036854775807"},
                          {LLONG_MIN, "x", "-9223372036854775808x"}};
    for (const Case& c : cases) {
        h.label->setNumber(c.value, c.suffix);
        EXPECT_EQ(h.label->text(), c.text);
    }
}

TEST(UiLabelTest, AlphaAndEffectsTintTheGlyphs) {
    GlyphRenderer r;
    LabelHarness h(r);
    UiLabel& label = *h.label;
    label.size = {400, 100};
    label.setText("abc");
    label.alpha = 0.5f;
    h.draw();
    ASSERT_EQ(r.sprites.size(), 3u);
    // 255 x 0.5 is 127.5, rounded up to 128.
    EXPECT_EQ(r.sprites[0].tint.a, 128);

    label.alpha = 1.0f;
    label.effectColor = {0, 0, 0, 200};
    label.effect = TextEffect::Shadow;
    h.draw();
    // Each glyph is drawn twice. All three shadows come before the first letter, so no shadow
    // covers a neighbouring letter, and index 0 and index 3 are the same "a".
    ASSERT_EQ(r.sprites.size(), 6u);
    // The shadow first, a pixel right and down, in its own colour.
    EXPECT_TRUE(sameColor(r.sprites[0].tint, Color{0, 0, 0, 200}));
    EXPECT_FLOAT_EQ(r.sprites[0].destination.x, r.sprites[3].destination.x + 1.0f);
    EXPECT_FLOAT_EQ(r.sprites[0].destination.y, r.sprites[3].destination.y - 1.0f);
    EXPECT_TRUE(sameColor(r.sprites[3].tint, Color{255, 255, 255, 255}));

    label.effect = TextEffect::Outline;
    h.draw();
    // Eight copies in the effect colour for each of the three glyphs, and the glyphs themselves: 3
    // x 8 + 3.
    EXPECT_EQ(r.sprites.size(), 27u);
}

TEST(UiLabelTest, ParentsFadeAndClipTheText) {
    GlyphRenderer r;
    LabelHarness h(r);
    SceneObject& panelObject = h.scene.createObject("panel", h.labelObject->parent());
    auto& panel = panelObject.addComponent<UiClipPanel>(h.system, h.root);
    panel.size = {40, 40};
    panel.alpha = 0.5f;
    // The label joins the panel after both exist, so fading and clipping must follow the parent it
    // has when drawn.
    h.labelObject->setParent(&panelObject);
    h.label->size = {400, 100};
    h.label->alpha = 0.5f;
    h.label->setText("abc");
    h.draw();
    ASSERT_EQ(r.sprites.size(), 3u);
    EXPECT_EQ(r.sprites[0].tint.a, 64);  // 255 x 0.5 x 0.5
    // Drawn inside the panel's box (40 pixels around the screen's centre), then lifted.
    ASSERT_EQ(r.clips.size(), 2u);
    EXPECT_FLOAT_EQ(r.clips[0].x, 460.0f);
    EXPECT_FLOAT_EQ(r.clips[0].w, 40.0f);
    EXPECT_FLOAT_EQ(r.clips[1].w, -1.0f);
}

TEST(UiLabelTest, ATurnedObjectTurnsItsText) {
    GlyphRenderer r;
    LabelHarness h(r);
    h.label->fontSize = 20;
    h.label->size = {100, 40};
    h.label->setText("ab");
    h.draw();
    ASSERT_EQ(r.sprites.size(), 2u);
    // A copy, because beginFrame clears the recorded sprites at the next draw.
    const std::vector<SpriteDraw> straight = r.sprites;
    h.labelObject->transform().localRotation = 90.0f;
    h.draw();
    ASSERT_EQ(r.sprites.size(), 2u);
    // A quarter turn counter-clockwise about the object's position (480, 320): (x, y)
    // from it becomes (-y, x); each glyph turns by the same angle.
    for (std::size_t i = 0; i < 2; ++i) {
        const Rect& a = straight[i].destination;
        const Rect& b = r.sprites[i].destination;
        const float ax = a.x + 0.5f * a.w - 480.0f;
        const float ay = a.y + 0.5f * a.h - 320.0f;
        // Centres are compared, since the destination keeps its unturned width and height and the
        // angle travels separately in rotationDegrees. The tolerance allows for float rounding in
        // the rotation.
        EXPECT_NEAR(b.x + 0.5f * b.w - 480.0f, -ay, 1e-3f);
        EXPECT_NEAR(b.y + 0.5f * b.h - 320.0f, ax, 1e-3f);
        EXPECT_FLOAT_EQ(b.w, a.w);
        EXPECT_FLOAT_EQ(r.sprites[i].rotationDegrees, 90.0f);
    }
}

TEST(UiLabelTest, AKeyShowsItsTextInTheCurrentLanguage) {
    // Declared before the harness so that it outlives the label, which is given its address.
    Localization loc;
    ASSERT_EQ(loc.addTable(R"({"@language": "ENGLISH", "hello": "Hello"})", "english.json"), "");
    ASSERT_EQ(loc.addTable(R"({"@language": "SPANISH", "hello": "Hola"})", "spanish.json"), "");
    HeadlessRenderer r;
    LabelHarness h(r, &loc);
    h.label->setKey("hello");
    EXPECT_EQ(h.label->text(), "Hello");
    // A whole locale name is accepted, and "es" leads to the SPANISH table. The label takes up the
    // new text at the next draw without another setKey.
    loc.setLanguage("es_ES.UTF-8");
    h.draw();
    EXPECT_EQ(h.label->text(), "Hola");
    // At size 24 a headless letter is 0.55 x 24 = 13.2, taken as 13 whole pixels.
    EXPECT_FLOAT_EQ(h.label->printedSize().x, 4 * 13.0f);
}

TEST(UiLabelTest, ContentBuildsALabelWithItsFields) {
    HeadlessRenderer r;
    Localization loc;
    ASSERT_EQ(loc.addTable(R"({"@language": "ENGLISH", "ctPlay": "Play"})", "english.json"), "");
    LabelHarness h(r, &loc);
    ComponentFactory factory;
    registerUiTextComponents(factory, h.system, h.root, h.glyphs, loc);
    SceneObject& o = h.scene.createObject("built", h.labelObject);
    // An empty string from build means success; otherwise it holds the problem.
    const std::string problem = factory.build(o, nlohmann::json::parse(R"({
        "type": "UiLabel", "key": "ctPlay", "fontSize": 30, "minFontSize": 12,
        "alignment": "left", "overflow": "resizeHeight", "color": "#ffef74",
        "effectColor": [0, 0, 0, 128], "effect": "outline", "size": [200, 40],
        "pivot": [0, 1], "depth": 7, "maxLines": 2, "spacingY": 3, "font": "fonts/X.ttf",
        "anchor": [1, 0], "alpha": 0.5, "markup": false})"));
    ASSERT_EQ(problem, "");
    const UiLabel* label = nullptr;
    // Each pass overwrites the pointer, so it ends up null unless the object's last component is a
    // UiLabel.
    for (const auto& c : o.components()) {
        label = dynamic_cast<const UiLabel*>(c.get());
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Play");
    EXPECT_EQ(label->key(), "ctPlay");
    EXPECT_EQ(label->fontSize, 30);
    EXPECT_EQ(label->minFontSize, 12);
    EXPECT_EQ(label->alignment, TextAlign::Left);
    EXPECT_EQ(label->overflow, TextOverflow::ResizeHeight);
    EXPECT_TRUE(sameColor(label->color, Color{0xff, 0xef, 0x74, 255}));
    EXPECT_TRUE(sameColor(label->effectColor, Color{0, 0, 0, 128}));
    EXPECT_EQ(label->effect, TextEffect::Outline);
    EXPECT_FLOAT_EQ(label->size.x, 200.0f);
    EXPECT_FLOAT_EQ(label->pivot.y, 1.0f);
    EXPECT_EQ(label->depth(), 7);
    EXPECT_EQ(label->maxLines, 2);
    EXPECT_FLOAT_EQ(label->spacingY, 3.0f);
    EXPECT_EQ(label->font, "fonts/X.ttf");
    // Giving an anchor in the content also switches it on.
    EXPECT_TRUE(label->anchor.active);
    EXPECT_FLOAT_EQ(label->anchor.point.x, 1.0f);
    EXPECT_FLOAT_EQ(label->alpha, 0.5f);
    EXPECT_FALSE(label->markup);
}

// A wrong field stops the build with a message that names it. This covers values out of range,
// wrong types, unknown words, a misspelt field name, and a pair that is only wrong together, such
// as minFontSize 21 with fontSize 20.
TEST(UiLabelTest, ContentWithBadFieldsIsRefusedNamingTheField) {
    HeadlessRenderer r;
    Localization loc;
    LabelHarness h(r, &loc);
    ComponentFactory factory;
    registerUiTextComponents(factory, h.system, h.root, h.glyphs, loc);
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"("fontSize": 3)", "fontSize: must be a whole number from 4 to 256"},
        {R"("fontSize": 300)", "fontSize: must be a whole number from 4 to 256"},
        {R"("fontSize": 20, "minFontSize": 21)", "minFontSize: must not be larger"},
        {R"("alignment": "middle")", "alignment: must be one of"},
        {R"("overflow": 2)", "overflow: must be one of"},
        {R"("effect": "glow")", "effect: must be one of"},
        {R"("color": "#12")", "color: "},
        {R"("effectColor": [0, 0, 300])", "effectColor: "},
        {R"("size": [1])", "size: must be [x, y]"},
        {R"("size": [1, 9000])", "size: must be [x, y] with numbers from 0 to 8192"},
        {R"("pivot": [5, 0])", "pivot: must be [x, y] with numbers from -4 to 4"},
        {R"("depth": 20000)", "depth: must be a whole number from -10000 to 10000"},
        {R"("fontsize": 20)", "fontsize: not a field of this component"},
        {R"("maxLines": -1)", "maxLines: must be a whole number from 0 to 1000"},
        {R"("font": "../../etc/x.ttf")", "font: must be a file inside the content folder"},
        {R"("font": "/etc/x.ttf")", "font: must be a file inside the content folder"},
        {R"("text": 5)", "text: must be a string"},
        {R"("alpha": 2)", "alpha: must be a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        SceneObject& o = h.scene.createObject("bad", h.labelObject);
        // Each fragment is spliced in after the type to make a whole object. The message is
        // searched, not compared, so it may carry more text around the expected part.
        const std::string problem = factory.build(
            o, nlohmann::json::parse(std::string(R"({"type": "UiLabel", )") + c.fields + "}"));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.fields << " -> " << problem;
    }
    SceneObject& o = h.scene.createObject("long", h.labelObject);
    nlohmann::json data = {{"type", "UiLabel"}, {"text", std::string(5000, 'a')}};
    EXPECT_NE(factory.build(o, data).find("text: longer than 4096 bytes"), std::string::npos);
}

}  // namespace
