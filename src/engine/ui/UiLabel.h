#pragma once

#include <string>
#include <string_view>

#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

enum class TextAlign { Left, Center, Right };
enum class TextOverflow {
    Clamp,          // lines past the box are not drawn
    ShrinkContent,  // the font size goes down (not below minFontSize) until the text fits
    ResizeFreely,   // the box takes the text's size
    ResizeHeight    // the width stays, the height takes the text's
};

// A text in the widget's box, drawn glyph by glyph from the interface's glyph cache: a
// glyph is rasterised once per font and pixel size and then only copied, so a frame that
// changes a number neither allocates nor rasterises. "[rrggbb]" switches the colour until
// "[-]" (the colour before it), "\n" breaks the line, and lines wrap at spaces when the box
// is narrower than the text (except with ResizeFreely). Layout runs when the text, the
// size or the screen's scale changes, never in a steady frame.
class UiLabel : public UiWidget {
  public:
    UiLabel(RenderSystem& system, UiRoot& root);
    ~UiLabel() override;

    // Copies the text into the label's own buffer (its capacity is kept).
    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    // A number without making a string (the HUD's counters).
    void setNumber(long long value, std::string_view suffix = {});

    int fontSize = 24;  // interface pixels
    int minFontSize = 10;
    TextAlign alignment = TextAlign::Center;
    TextOverflow overflow = TextOverflow::ShrinkContent;
    bool markup = true;
    float spacingY = 0.0f;          // extra interface pixels between lines
    Color effectColor{0, 0, 0, 0};  // an outline/shadow colour; alpha 0: none
    // The font file, relative to the content directory; empty: the root's default font.
    std::string font;

    // The text's printed size in interface pixels and the font size it was laid out at.
    Vec2 printedSize() const;
    int printedFontSize() const;
    void markChanged();

    void draw(Renderer& renderer, const Camera2D& camera) const override;

  private:
    std::string text_;
    // the layout (glyph quads, reserved) lives in the implementation
    struct Layout;
    Layout* layout_ = nullptr;
};

}  // namespace mr::engine::ui
