#pragma once

#include <string>
#include <string_view>

#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

class GlyphCache;
class Localization;

enum class TextAlign { Left, Center, Right };
enum class TextOverflow {
    Clamp,          // lines past the box are not drawn
    ShrinkContent,  // the font size goes down (not below minFontSize) until the text fits
    ResizeFreely,   // the box takes the text's size
    ResizeHeight    // the width stays, the height takes the text's
};
// How effectColor is drawn under the text.
enum class TextEffect {
    Shadow,  // one copy a pixel right and down
    Outline  // copies a pixel away on the eight sides
};

// A text in the widget's box, drawn glyph by glyph from the interface's glyph cache: a
// glyph is rasterised once per font and pixel size and then only copied, so a frame that
// changes a number neither allocates nor rasterises. "[rrggbb]" switches the colour until
// "[-]" (the colour before it), "\n" breaks the line, and lines wrap at spaces when the box
// is narrower than the text (except with ResizeFreely). Layout runs when the text, the
// size or the screen's scale changes, never in a steady frame.
//
// Glyphs are rasterised at the font size times the interface camera's screen pixels per
// interface pixel, so text stays sharp at every window size. The text block sits in the
// box by the pivot (vertically) and by `alignment` (each line horizontally). With Clamp
// (and ShrinkContent at minFontSize) the lines past the box or past maxLines are not drawn;
// the first line always is. A turned object turns its text about the object's position.
class UiLabel : public UiWidget {
  public:
    UiLabel(RenderSystem& system, UiRoot& root, GlyphCache& glyphs,
            const Localization* localization = nullptr);
    ~UiLabel() override;
    UiLabel(const UiLabel&) = delete;
    UiLabel& operator=(const UiLabel&) = delete;

    // Copies the text into the label's own buffer (its capacity is kept).
    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    // A number without making a string (the HUD's counters).
    void setNumber(long long value, std::string_view suffix = {});
    // Shows the localised text of `key` (looked up now and whenever the language changes);
    // an empty key stops that. Needs the localisation given at construction.
    void setKey(std::string_view key);
    const std::string& key() const { return key_; }

    int fontSize = 24;  // interface pixels
    int minFontSize = 10;
    TextAlign alignment = TextAlign::Center;
    TextOverflow overflow = TextOverflow::ShrinkContent;
    bool markup = true;
    float spacingY = 0.0f;          // extra interface pixels between lines
    Color effectColor{0, 0, 0, 0};  // an outline/shadow colour; alpha 0: none
    TextEffect effect = TextEffect::Shadow;
    int maxLines = 0;  // 0: as many as fit
    // The font file, relative to the content directory; empty: the root's default font.
    std::string font;

    // The text's printed size in interface pixels and the font size it was laid out at.
    Vec2 printedSize() const;
    int printedFontSize() const;
    // Lays the text out again at the next draw (e.g. after its font's glyphs were renewed).
    void markChanged();
    // The glyph pixel size of the last layout and how many glyphs it draws (tests, tools).
    int printedPixelSize() const;
    int printedGlyphCount() const;
    int printedLineCount() const;

    void draw(Renderer& renderer, const Camera2D& camera) const override;
    // The box after a layout, so a label whose box follows its text is culled by its text.
    bool worldBounds(Rect& out) const override;

  private:
    // Lays out again when anything the layout depends on changed since the last one. The
    // label is never a constant object, but drawing and asking for the printed size are
    // const: the layout (and the box, for the resizing modes) are caches of the text.
    void refresh(float screenScale) const;
    void layoutAt(int fontSize, float screenScale) const;
    float currentScreenScale() const;
    // The object's turn on the screen: glyphs turn about `origin` by `degrees`.
    struct Turn {
        float degrees = 0.0f;
        Vec2 origin;
        float cos = 1.0f;
        float sin = 0.0f;
    };
    void drawQuads(Renderer& renderer, const Turn& turn, Rect box, float scale, Vec2 offset,
                   Color tint, bool useTint) const;

    GlyphCache* glyphs_;
    const Localization* localization_;
    std::string text_;
    std::string key_;
    // the layout (glyph quads, reserved) lives in the implementation
    struct Layout;
    Layout* layout_ = nullptr;
};

}  // namespace mr::engine::ui
