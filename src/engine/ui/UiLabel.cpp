/*
 * Turns a string, a number or a localized key into positioned glyph quads and draws them, with an
 * optional shadow or outline underneath. The setters store the text and mark the layout dirty;
 * refresh, called by draw, worldBounds and the printed getters, lays out again when an input
 * differs from the snapshot in Layout. It has layoutAt break the text into lines at one font size,
 * then picks the lines shown, resizes the box if asked and places the quads. Glyphs are measured
 * in screen pixels and the box in interface pixels, so a new screen scale needs a new layout.
 */
#include "engine/ui/UiLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"

namespace mr::engine::ui {

namespace {

constexpr std::size_t kColorDepth = 16;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "[rrggbb]" at `i`: the colour; else false.
bool colorTag(std::string_view text, std::size_t i, Color& out) {
    // The length test comes first so that text[i + 7] is in range. "[ff8000]" gives 255, 128, 0;
    // `out` is left as it was when there is no tag.
    if (i + 8 > text.size() || text[i] != '[' || text[i + 7] != ']') {
        return false;
    }
    int v[6];
    for (int k = 0; k < 6; ++k) {
        v[k] = hexDigit(text[i + 1 + static_cast<std::size_t>(k)]);
        if (v[k] < 0) {
            return false;
        }
    }
    out = {static_cast<unsigned char>(v[0] * 16 + v[1]),
           static_cast<unsigned char>(v[2] * 16 + v[3]),
           static_cast<unsigned char>(v[4] * 16 + v[5]), 255};
    return true;
}

// Screen pixels per interface pixel; 1 for a camera that shows nothing sensible.
float screenScaleOf(const Camera2D& camera) {
    const float scale = camera.pixelsPerUnit() / UiRoot::kPixelsPerUnit;
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

bool closeTag(std::string_view text, std::size_t i) {
    return i + 3 <= text.size() && text[i] == '[' && text[i + 1] == '-' && text[i + 2] == ']';
}

}  // namespace

// The cached result of a layout beside the inputs it was made from. A new layout input needs a
// copy here and a comparison in refresh, or changing it leaves the old layout in use. Lines are
// half-open index ranges that follow one another, so the first lines shown are a prefix of
// `quads`.
struct UiLabel::Layout {
    struct Quad {
        Rect box;  // interface pixels from the label box's bottom-left
        Rect source;
        int page = -1;
        Color color;
        bool tagged = false;  // coloured by markup (else by the label's colour)
        float pen = 0.0f;     // pixels from the line's start (while laying out)
        int line = 0;
    };
    struct Line {
        int first = 0;
        int end = 0;
        float width = 0.0f;  // pixels
    };
    std::vector<Quad> quads;
    std::vector<Line> lines;

    // What the layout was made from.
    bool dirty = true;
    Vec2 size;
    Vec2 pivot;
    int fontSize = 0;
    int minFontSize = 0;
    int maxLines = 0;
    TextAlign alignment = TextAlign::Center;
    TextOverflow overflow = TextOverflow::Clamp;
    bool markup = true;
    float spacingY = 0.0f;
    std::string font;
    float scale = 0.0f;
    int generation = -1;
    unsigned localizationRevision = 0;

    // What it gave.
    int fontId = 0;
    int printedFontSize = 0;
    int pixelSize = 0;
    int shownQuads = 0;
    int shownLines = 0;
    Vec2 printed;
    float maxWidth = 0.0f;    // pixels, the widest line
    float lineHeight = 0.0f;  // pixels
    float ascent = 0.0f;      // pixels
};

// The glyph cache and the localization are not owned, so both must outlive the label.
// `localization` may be null, and keys then leave the text alone; the glyph cache is used without
// a check.
UiLabel::UiLabel(RenderSystem& system, UiRoot& root, GlyphCache& glyphs,
                 const Localization* localization)
    : UiWidget(system, root), glyphs_(&glyphs), localization_(localization), layout_(new Layout) {
    text_.reserve(64);
    layout_->quads.reserve(64);
    layout_->lines.reserve(8);
}

UiLabel::~UiLabel() {
    delete layout_;
}

// Equal text keeps the layout. A key from setKey stays in force, so the next change of the
// localization's revision replaces text set here.
void UiLabel::setText(std::string_view text) {
    if (text_ == text) {
        return;
    }
    text_.assign(text.data(), text.size());
    layout_->dirty = true;
}

// Collects the digits backwards, then turns them round: -50 gives "05", then "-50". A 64-bit value
// needs at most 20 characters with its sign, so both buffers are large enough.
void UiLabel::setNumber(long long value, std::string_view suffix) {
    char digits[24];
    int n = 0;
    // Through the unsigned value, so the most negative number has its digits too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    char buffer[24];
    int length = 0;
    if (value < 0) {
        buffer[length++] = '-';
    }
    while (n > 0) {
        buffer[length++] = digits[--n];
    }
    const std::string_view number(buffer, static_cast<std::size_t>(length));
    // Compared in two parts, without building the joined string, so an unchanged value costs
    // neither an allocation nor a layout.
    if (text_.size() == number.size() + suffix.size() &&
        std::string_view(text_).substr(0, number.size()) == number &&
        std::string_view(text_).substr(number.size()) == suffix) {
        return;
    }
    text_.assign(number.data(), number.size());
    text_.append(suffix.data(), suffix.size());
    layout_->dirty = true;
}

// Looks the text up at once and notes its revision, so refresh repeats the lookup only when that
// number has changed. An empty key ends the link and leaves the current text.
void UiLabel::setKey(std::string_view key) {
    key_.assign(key.data(), key.size());
    layout_->localizationRevision = 0;
    layout_->dirty = true;
    if (!key_.empty() && localization_ != nullptr) {
        setText(localization_->get(key_));
        layout_->localizationRevision = localization_->revision();
    }
}

// Forces a layout where refresh sees no difference, for example after `size` was written under
// ResizeFreely, which it does not compare.
void UiLabel::markChanged() {
    layout_->dirty = true;
}

float UiLabel::currentScreenScale() const {
    const Camera2D* camera = root().camera();
    if (camera == nullptr) {
        return 1.0f;
    }
    return screenScaleOf(*camera);
}

// Refreshes first, like the other printed getters, so the answer fits the current text even before
// a draw. In the resize modes this can also write `size`.
Vec2 UiLabel::printedSize() const {
    refresh(currentScreenScale());
    return layout_->printed;
}

int UiLabel::printedFontSize() const {
    refresh(currentScreenScale());
    return layout_->printedFontSize;
}

int UiLabel::printedPixelSize() const {
    refresh(currentScreenScale());
    return layout_->pixelSize;
}

int UiLabel::printedGlyphCount() const {
    refresh(currentScreenScale());
    return layout_->shownQuads;
}

int UiLabel::printedLineCount() const {
    refresh(currentScreenScale());
    return layout_->shownLines;
}

// Brings the layout up to date for one screen scale, or returns early when no input has changed.
// Though const, it can change the text and, in the resize modes, `size`. The order matters: text,
// font size and line breaks, lines shown, box size, and last the places inside that box.
void UiLabel::refresh(float screenScale) const {
    Layout& l = *layout_;
    // The key's text in the current language.
    if (!key_.empty() && localization_ != nullptr &&
        l.localizationRevision != localization_->revision()) {
        // Done before `changed` is worked out, because setText raises `dirty` when the text
        // differs.
        auto* self = const_cast<UiLabel*>(this);
        self->setText(localization_->get(key_));
        l.localizationRevision = localization_->revision();
    }
    const bool resizing =
        overflow == TextOverflow::ResizeFreely || overflow == TextOverflow::ResizeHeight;
    // ResizeFreely ignores `size` and ResizeHeight compares only the width, since refresh writes
    // the rest itself. The cache's generation counts as an input because quads hold pages and
    // source rectangles taken from the cache.
    const bool changed =
        l.dirty || l.fontSize != fontSize || l.minFontSize != minFontSize ||
        l.maxLines != maxLines || l.alignment != alignment || l.overflow != overflow ||
        l.markup != markup || l.spacingY != spacingY || l.scale != screenScale || l.font != font ||
        l.generation != glyphs_->generation() || l.pivot.x != pivot.x || l.pivot.y != pivot.y ||
        (!resizing && (l.size.x != size.x || l.size.y != size.y)) ||
        (overflow == TextOverflow::ResizeHeight && l.size.x != size.x);
    if (!changed) {
        return;
    }
    l.dirty = false;
    l.minFontSize = minFontSize;
    l.fontSize = fontSize;
    l.maxLines = maxLines;
    l.alignment = alignment;
    l.overflow = overflow;
    l.markup = markup;
    l.spacingY = spacingY;
    l.scale = screenScale;
    l.pivot = pivot;
    if (l.font != font) {
        l.font = font;
    }
    l.fontId = glyphs_->fontId(font);

    // If the generation moves during a pass, quads collected earlier in it may be out of date, so
    // a second pass collects them again. Two passes are the limit, which keeps this from repeating
    // without end.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = glyphs_->generation();
        const int largest = std::max(1, fontSize);
        const int smallest =
            overflow == TextOverflow::ShrinkContent ? std::clamp(minFontSize, 1, largest) : largest;
        // ShrinkContent tries whole sizes downwards: with `fontSize` 30 and `minFontSize` 20 it
        // tests 30, 29 and so on, and keeps 20 if none fits. In the other modes both ends are
        // equal, so there is one try.
        for (int size = largest; size >= smallest; --size) {
            layoutAt(size, screenScale);
            const bool linesFit = maxLines <= 0 || static_cast<int>(l.lines.size()) <= maxLines;
            const float height = static_cast<float>(l.lines.size()) * l.lineHeight / screenScale +
                                 static_cast<float>(l.lines.size() - 1) * spacingY;
            // This does not rule out split words, because layoutAt has already broken a word wider
            // than the box before widths are compared. The 0.01 absorbs float rounding.
            const bool fits = linesFit && height <= this->size.y + 0.01f &&
                              l.maxWidth <= this->size.x * screenScale + 0.01f;
            if (fits || overflow != TextOverflow::ShrinkContent) {
                break;
            }
        }
        // The face that draws gets its common characters now, not in a later frame.
        glyphs_->preload(l.fontId, l.pixelSize);
        if (generation == glyphs_->generation()) {
            break;
        }
    }
    l.generation = glyphs_->generation();

    // The lines shown: all of them when the box follows the text, else those that fit.
    const int total = static_cast<int>(l.lines.size());
    int shown = maxLines > 0 ? std::min(total, maxLines) : total;
    const float step = l.lineHeight / screenScale + spacingY;
    if (!resizing) {
        // n lines need n * step - spacingY, so the spacing is added before dividing. At scale 1,
        // height 100, line height 30 and spacing 5 give 105.01 / 35, so 3 lines, which take 90 +
        // 10. The clamp below keeps one line even in a box too low for it.
        const float room = this->size.y + spacingY + 0.01f;
        const int fit = step > 0.0f ? static_cast<int>(std::floor(room / step)) : shown;
        shown = std::clamp(fit, 1, std::max(1, shown));
    }
    float widest = 0.0f;
    for (int i = 0; i < shown; ++i) {
        widest = std::max(widest, l.lines[static_cast<std::size_t>(i)].width);
    }
    const float printedWidth = widest / screenScale;
    const float printedHeight = static_cast<float>(shown) * l.lineHeight / screenScale +
                                static_cast<float>(std::max(0, shown - 1)) * spacingY;
    l.printed = {printedWidth, printedHeight};
    l.shownLines = shown;
    l.shownQuads = shown > 0 ? l.lines[static_cast<std::size_t>(shown - 1)].end : 0;

    auto* self = const_cast<UiLabel*>(this);
    if (overflow == TextOverflow::ResizeFreely) {
        self->size = {std::ceil(printedWidth), std::ceil(printedHeight)};
    } else if (overflow == TextOverflow::ResizeHeight) {
        self->size.y = std::ceil(printedHeight);
    }
    l.size = size;

    // Place the quads in the box: the block by the pivot, each line by the alignment.
    const float blockTop = size.y - (size.y - printedHeight) * (1.0f - pivot.y);
    // The pivot has set the block's top: for box height 100 and text height 40 it is 100 at pivot
    // 1, 70 at 0.5 and 40 at 0, so the text sits at the top, middle or bottom.
    for (int i = 0; i < shown; ++i) {
        const Layout::Line& line = l.lines[static_cast<std::size_t>(i)];
        const float lineWidth = line.width / screenScale;
        float left = 0.0f;
        if (alignment == TextAlign::Center) {
            left = (size.x - lineWidth) * 0.5f;
        } else if (alignment == TextAlign::Right) {
            left = size.x - lineWidth;
        }
        const float baseline = blockTop - static_cast<float>(i) * step - l.ascent / screenScale;
        for (int q = line.first; q < line.end; ++q) {
            Layout::Quad& quad = l.quads[static_cast<std::size_t>(q)];
            quad.box.x = left + quad.pen / screenScale + quad.box.x;
            quad.box.y = baseline + quad.box.y;
        }
    }
}

// Breaks the text into quads and lines at one font size, replacing an earlier try. Pens and line
// widths are in screen pixels, while quad boxes are already in interface pixels. No line is
// dropped or placed here; refresh does that afterwards.
void UiLabel::layoutAt(int pointSize, float screenScale) const {
    Layout& l = *layout_;
    l.quads.clear();
    l.lines.clear();
    l.printedFontSize = pointSize;
    // 24 points at scale 1.5 ask for 36 pixels, if the cache's limits allow it.
    l.pixelSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(pointSize) * screenScale)),
                   GlyphCache::kMinPixelSize, GlyphCache::kMaxPixelSize);
    const FontMetrics m = glyphs_->metrics(l.fontId, l.pixelSize);
    l.lineHeight = static_cast<float>(m.lineHeight);
    l.ascent = static_cast<float>(m.ascent);
    const bool wrap = overflow != TextOverflow::ResizeFreely;
    const float wrapWidth = size.x * screenScale + 0.01f;

    Color stack[kColorDepth];
    std::size_t depth = 0;  // may pass kColorDepth: the deepest colours then repeat

    float pen = 0.0f;
    float lineWidth = 0.0f;
    int lineStart = 0;
    int breakQuad = -1;  // first glyph after the line's last space
    float breakPen = 0.0f;
    float widthBeforeBreak = 0.0f;
    bool wrappedLine = false;
    const auto endLine = [&](int end, float width) {
        l.lines.push_back({lineStart, end, width});
        lineStart = end;
        breakQuad = -1;
    };

    const std::string_view text = text_;
    for (std::size_t i = 0; i < text.size();) {
        if (markup && text[i] == '[') {
            Color c;
            if (closeTag(text, i)) {
                depth = depth > 0 ? depth - 1 : 0;  // nothing open: ignored
                i += 3;
                continue;
            }
            if (colorTag(text, i, c)) {
                // The count goes on past the array so that closing tags still pair up. At depth 18
                // a glyph takes entry 15, and three closing tags lead back to entry 14.
                if (depth < kColorDepth) {
                    stack[depth] = c;
                }
                ++depth;
                i += 8;
                continue;
            }
        }
        const char32_t cp = GlyphCache::decodeUtf8(text, i);
        if (cp == U'\n') {
            endLine(static_cast<int>(l.quads.size()), lineWidth);
            pen = 0.0f;
            lineWidth = 0.0f;
            wrappedLine = false;
            continue;
        }
        if (cp < 0x20 && cp != U'\t') {
            continue;  // other control characters show nothing
        }
        if (cp == U' ' || cp == U'\t') {
            if (wrappedLine && pen == 0.0f) {
                continue;  // a wrapped line does not start with the space it broke at
            }
            const CachedGlyph& space = glyphs_->glyph(l.fontId, l.pixelSize, U' ');
            // Only the first space of a run records the width, so a line wrapped here is measured
            // without trailing spaces. `breakPen` moves on with each space, so the next word
            // starts flush left.
            if (breakQuad < 0 || breakQuad != static_cast<int>(l.quads.size())) {
                widthBeforeBreak = lineWidth;
            }
            pen += static_cast<float>(space.advance) * (cp == U'\t' ? 4.0f : 1.0f);
            breakQuad = static_cast<int>(l.quads.size());
            breakPen = pen;
            continue;
        }
        const CachedGlyph& g = glyphs_->glyph(l.fontId, l.pixelSize, cp);
        const float advance = static_cast<float>(g.advance);
        // The `pen` test lets a line's first glyph through however narrow the box is; otherwise a
        // glyph wider than the box would leave an empty line before it.
        if (wrap && pen > 0.0f && pen + advance > wrapWidth) {
            // Spaces before a line's first glyph are no break point, as breaking there would give
            // an empty line. With 10-pixel advances and width 50, "ab cde" overflows at e (50 +
            // 10): the first line ends after b with width 20, c and d move from 30 and 40 to 0 and
            // 10, and e goes to 20.
            if (breakQuad > lineStart) {
                // Move the word after the last space to a new line.
                const int moved = breakQuad;
                endLine(moved, widthBeforeBreak);
                for (std::size_t q = static_cast<std::size_t>(moved); q < l.quads.size(); ++q) {
                    l.quads[q].pen -= breakPen;
                }
                pen -= breakPen;
                // `lineWidth` leaves out spaces after the last glyph, so it can be below
                // `breakPen` when no glyph has moved; the new line's width is then 0.
                lineWidth = std::max(0.0f, lineWidth - breakPen);
                wrappedLine = true;
            }
            if (pen > 0.0f && pen + advance > wrapWidth) {
                // A word wider than the box breaks between letters.
                endLine(static_cast<int>(l.quads.size()), lineWidth);
                pen = 0.0f;
                lineWidth = 0.0f;
                wrappedLine = true;
            }
        }
        Layout::Quad& quad = l.quads.emplace_back();
        quad.page = g.page;
        quad.source = g.source;
        quad.pen = pen;
        quad.line = static_cast<int>(l.lines.size());
        // Offsets from the pen and the baseline; the line's place is added later.
        quad.box = {static_cast<float>(g.bearingX) / screenScale,
                    static_cast<float>(g.bearingY - g.height) / screenScale,
                    static_cast<float>(g.width) / screenScale,
                    static_cast<float>(g.height) / screenScale};
        quad.tagged = depth > 0;
        if (depth > 0) {
            quad.color = stack[std::min(depth, kColorDepth) - 1];
        }
        pen += advance;
        lineWidth = pen;
    }
    // Closes the last line even when it is empty. Empty text therefore gives one line, and refresh
    // can rely on `lines` having an entry when it computes size() - 1.
    endLine(static_cast<int>(l.quads.size()), lineWidth);
    l.maxWidth = 0.0f;
    for (const Layout::Line& line : l.lines) {
        l.maxWidth = std::max(l.maxWidth, line.width);
    }
}

// Draws the shown quads once, moved by `offset` screen pixels. With `useTint` the tint colours
// everything, as shadow and outline need; without it, markup replaces red, green and blue but
// keeps the tint's alpha.
void UiLabel::drawQuads(Renderer& renderer, const Turn& turn, Rect box, float scale, Vec2 offset,
                        Color tint, bool useTint) const {
    const Layout& l = *layout_;
    SpriteDraw sprite;
    sprite.rotationDegrees = turn.degrees;
    for (int q = 0; q < l.shownQuads; ++q) {
        const Layout::Quad& quad = l.quads[static_cast<std::size_t>(q)];
        // Such a glyph took its advance in the layout but has nothing to draw.
        if (quad.page < 0) {
            continue;
        }
        sprite.texture = glyphs_->pageTexture(quad.page);
        sprite.source = quad.source;
        // Rounding before adding the offset keeps effect copies exactly one pixel from the text.
        // Sizes return to glyph pixels: 12 pixels at scale 1.5 are stored as 8, and 8 * 1.5 is 12
        // again.
        sprite.destination = {std::round(box.x + quad.box.x * scale) + offset.x,
                              std::round(box.y + quad.box.y * scale) + offset.y, quad.box.w * scale,
                              quad.box.h * scale};
        if (turn.degrees != 0.0f) {
            // The glyph's centre turns about the object's position; the renderer turns the
            // glyph about its centre by the same angle.
            Rect& d = sprite.destination;
            // At 90 degrees a centre at (10, 0) from the origin goes to (0, 10).
            const float dx = d.x + 0.5f * d.w - turn.origin.x;
            const float dy = d.y + 0.5f * d.h - turn.origin.y;
            d.x = turn.origin.x + dx * turn.cos - dy * turn.sin - 0.5f * d.w;
            d.y = turn.origin.y + dx * turn.sin + dy * turn.cos - 0.5f * d.h;
        }
        sprite.tint = tint;
        if (!useTint && quad.tagged) {
            sprite.tint.r = quad.color.r;
            sprite.tint.g = quad.color.g;
            sprite.tint.b = quad.color.b;
        }
        renderer.drawSprite(sprite);
    }
}

// The resize modes may change `size`, so the layout is refreshed before the base class is asked.
bool UiLabel::worldBounds(Rect& out) const {
    refresh(currentScreenScale());
    return UiWidget::worldBounds(out);
}

void UiLabel::draw(Renderer& renderer, const Camera2D& camera) const {
    refresh(screenScaleOf(camera));
    const Layout& l = *layout_;
    if (l.shownQuads == 0) {
        return;
    }
    const float alphaScale = clamp01(effectiveAlpha());
    // A fully transparent text colour hides the shadow or outline too. Both early returns come
    // before beginClip, so it stays paired with endClip.
    if (alphaScale <= 0.0f || color.a == 0) {
        return;
    }
    // A label 200 wide that covers 300 screen pixels draws at scale 1.5. The height serves when
    // the width is 0, and the layout's scale when both are.
    const Rect box = screenRect(camera);
    // Screen pixels per interface pixel of this label (its own scale included).
    const float scale = size.x > 0.0f ? box.w / size.x : size.y > 0.0f ? box.h / size.y : l.scale;
    Turn turn;
    turn.degrees = gameObject().transform().localRotation;
    if (turn.degrees != 0.0f) {
        constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
        turn.origin = camera.worldToScreen(gameObject().position().xy());
        turn.cos = std::cos(turn.degrees * kDegreesToRadians);
        turn.sin = std::sin(turn.degrees * kDegreesToRadians);
    }
    beginClip(renderer, camera);
    if (effectColor.a > 0) {
        Color shadow = effectColor;
        // Effect alpha 128, label alpha 0.5 and text alpha 255 give 64, so the effect fades with
        // the text.
        shadow.a = static_cast<unsigned char>(std::lround(
            static_cast<float>(effectColor.a) * alphaScale * static_cast<float>(color.a) / 255.0f));
        if (effect == TextEffect::Shadow) {
            drawQuads(renderer, turn, box, scale, {1.0f, -1.0f}, shadow, true);
        } else {
            // Eight copies, one pixel out in each direction, form the outline; the centre is left
            // to the text drawn last.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) {
                        drawQuads(renderer, turn, box, scale,
                                  {static_cast<float>(dx), static_cast<float>(dy)}, shadow, true);
                    }
                }
            }
        }
    }
    Color tint = color;
    tint.a = static_cast<unsigned char>(std::lround(static_cast<float>(color.a) * alphaScale));
    drawQuads(renderer, turn, box, scale, {0.0f, 0.0f}, tint, false);
    endClip(renderer);
}

}  // namespace mr::engine::ui
