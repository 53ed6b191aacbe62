/*
 * Makes an icon as an SVG from one sprite of an art file, and rasterises such an SVG to a square
 * image. makeIconSvg parses the art to find the sprite and measure its bounds, then cuts the
 * sprite's group out of the source text and wraps it, moved and scaled, over two circles.
 * renderIcon takes the finished text and a pixel size. Both report failure as a message,
 * makeIconSvg in its result and renderIcon through error.
 */
#include "engine/render/IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mr::engine {

namespace {

// The element `<g id="spriteId" ...>...</g>` of the text, nested groups included; empty
// when there is none or it is not closed.
std::string_view findGroup(std::string_view text, std::string_view spriteId) {
    // The match is literal: the id must come first in the tag, one space after the element's name.
    const std::string opening = "<g id=\"" + std::string(spriteId) + "\"";
    const std::size_t start = text.find(opening);
    if (start == std::string_view::npos) {
        return {};
    }
    // Goes up at each opening tag and down at each closing one; the group ends where it returns to
    // zero.
    int depth = 0;
    std::size_t pos = start;
    while (pos < text.size()) {
        const std::size_t open = text.find("<g", pos);
        const std::size_t close = text.find("</g>", pos);
        if (close == std::string_view::npos) {
            return {};
        }
        const bool isOpen = open != std::string_view::npos && open < close &&
                            open + 2 < text.size() &&
                            (text[open + 2] == ' ' || text[open + 2] == '>');
        if (isOpen) {
            ++depth;
            pos = open + 2;
            continue;
        }
        if (open != std::string_view::npos && open < close) {
            pos = open + 2;  // another element starting with "<g"
            continue;
        }
        --depth;
        pos = close + 4;
        if (depth == 0) {
            return text.substr(start, pos - start);
        }
    }
    return {};
}

// Fixed notation with four decimals, so no exponent ends up in the SVG.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

}  // namespace

IconSvgResult makeIconSvg(std::string_view artSvg, std::string_view fileName,
                          std::string_view spriteId) {
    IconSvgResult result;
    const std::string where = std::string(fileName) + ": sprite " + std::string(spriteId);
    VectorParseResult parsed = parseSvg(artSvg, fileName);
    if (!parsed.document) {
        result.error = parsed.error;
        return result;
    }
    const VectorDocument& doc = *parsed.document;
    const auto sprite = std::find_if(doc.sprites.begin(), doc.sprites.end(),
                                     [&](const VectorSprite& s) { return s.name == spriteId; });
    if (sprite == doc.sprites.end()) {
        result.error = where + ": no such sprite";
        return result;
    }
    // The group's coordinates are the file's view box units; the icon reuses them as they
    // are, so the view box must be the canvas itself.
    char expected[96];
    // %g drops trailing zeros, so a 64 by 64 canvas looks for 0 0 64 64, and the file's text must
    // match exactly.
    std::snprintf(expected, sizeof expected, "viewBox=\"0 0 %g %g\"", doc.width, doc.height);
    if (artSvg.find(expected) == std::string_view::npos) {
        result.error = where + ": the file's view box is not its canvas (" + expected + ")";
        return result;
    }
    // Inverted limits: the first point replaces them, and a sprite without points leaves them
    // inverted for the check below.
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (const VectorShape& shape : sprite->shapes) {
        // A stroke reaches half its width beyond the outline on each side.
        const double pad = shape.stroke.enabled ? shape.strokeWidth * 0.5 : 0.0;
        for (const VectorContour& c : shape.contours) {
            for (const Vec2& p : c.points) {
                minX = std::min(minX, p.x - pad);
                minY = std::min(minY, p.y - pad);
                maxX = std::max(maxX, p.x + pad);
                maxY = std::max(maxY, p.y + pad);
            }
        }
    }
    // Zero width or height is refused too, so the scale below has a positive divisor.
    if (!(maxX > minX && maxY > minY)) {
        result.error = where + ": the sprite draws nothing";
        return result;
    }
    const std::string_view group = findGroup(artSvg, spriteId);
    if (group.empty()) {
        result.error = where + ": the group is not closed";
        return result;
    }
    // The figure fills 80% of the backdrop's diameter, centred.
    const double canvas = kIconCanvas;
    // The larger side becomes 0.72 of the canvas, the diameter of the inner circle. On a canvas of
    // 100, a box whose larger side runs from x = 10 to 46 gives scale 2, and tx = 50 - 2 * 28 = -6
    // puts its middle, 28, at 50.
    const double scale = canvas * 0.72 / std::max(maxX - minX, maxY - minY);
    const double tx = canvas * 0.5 - scale * (minX + maxX) * 0.5;
    const double ty = canvas * 0.5 - scale * (minY + maxY) * 0.5;
    std::string inner(group);
    // Cuts the seven characters before the id, the id and its closing quote; other attributes
    // stay. For a four-letter id that is 12 characters.
    inner.replace(0, 7 + spriteId.size() + 1, "<g");  // the copy is no sprite of its own
    const std::string c = number(canvas * 0.5);
    std::string svg;
    svg.reserve(inner.size() + 1024);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<!-- Marimbo's icon: the sprite " + std::string(spriteId) + " of " +
           std::string(fileName) + " on a round jungle backdrop. -->\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kIconCanvas) +
           "\" height=\"" + std::to_string(kIconCanvas) + "\" viewBox=\"0 0 " +
           std::to_string(kIconCanvas) + " " + std::to_string(kIconCanvas) +
           "\" data-pivot=\"0.5 0.5\">\n";
    svg += "<g id=\"icon\">";
    // Radius 0.47 plus half the 0.05 stroke is 0.495 of the canvas, just inside its edge.
    svg += "<circle cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + number(canvas * 0.47) +
           "\" fill=\"#ffd54a\" stroke=\"#2e6b1f\" stroke-width=\"" + number(canvas * 0.05) +
           "\"/>";
    svg += "<circle cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + number(canvas * 0.36) +
           "\" fill=\"#8fd16a\"/>";
    // The game draws strokes with round joins and caps; SVG viewers need to be told.
    svg += "<g stroke-linecap=\"round\" stroke-linejoin=\"round\" transform=\"translate(" +
           number(tx) + " " + number(ty) + ") scale(" + number(scale) + ")\">";
    svg += inner;
    svg += "</g></g>\n</svg>\n";
    result.svg = std::move(svg);
    return result;
}

std::optional<RgbaImage> renderIcon(std::string_view iconSvg, int size, std::string& error) {
    if (size < 1 || size > 4096) {
        error = "icon size " + std::to_string(size) + " is outside 1..4096";
        return std::nullopt;
    }
    VectorParseResult parsed = parseSvg(iconSvg, "icon.svg");
    if (!parsed.document) {
        error = parsed.error;
        return std::nullopt;
    }
    const VectorDocument& doc = *parsed.document;
    // The positive width also guards the division below; the single sprite is the icon group that
    // makeIconSvg writes.
    if (doc.sprites.size() != 1 || doc.width != doc.height || doc.width <= 0.0f) {
        error = "icon.svg: not a square document with one sprite";
        return std::nullopt;
    }
    RgbaImage image =
        rasterizeSprite(doc, doc.sprites.front(), static_cast<float>(size) / doc.width);
    // Size over width is a rounded float, so the result is checked rather than returned a pixel
    // off.
    if (image.width != size || image.height != size) {
        error = "icon.svg: rasterised to " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " instead of " + std::to_string(size);
        return std::nullopt;
    }
    return image;
}

}  // namespace mr::engine
