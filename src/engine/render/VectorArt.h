#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace mr::engine {

// A colour with straight alpha, channels 0..1; `enabled` false means "none".
struct VectorPaint {
    bool enabled = false;
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// One flattened outline in canvas pixels (y down, as in the file).
struct VectorContour {
    std::vector<Vec2> points;
    bool closed = true;  // open polylines and paths are still filled as if closed
};

struct VectorShape {
    std::vector<VectorContour> contours;
    VectorPaint fill;
    VectorPaint stroke;
    float strokeWidth = 1.0f;  // canvas pixels
};

// One sprite of a file: a top-level <g id="name"> and everything inside it, drawn on the
// file's whole canvas.
struct VectorSprite {
    std::string name;
    std::vector<VectorShape> shapes;
    Vec2 pivot{0.5f, 0.0f};  // normalised, from the bottom-left of the canvas
};

// What rasterising costs, in canvas pixels at scale 1: `pixels` visited (each shape's fill
// and stroke walk their bounding box) and edge `crossings` found (4 sample rows a pixel row,
// each edge once per row it spans). At scale s the first grows by s squared, the second by s.
struct RasterWork {
    double pixels = 0.0;
    double crossings = 0.0;
};

// The work the rasteriser does for `shape` on a canvas of `width` x `height`.
RasterWork rasterWork(const VectorShape& shape, float width, float height);

struct VectorDocument {
    float width = 0.0f;  // canvas pixels
    float height = 0.0f;
    float pixelsPerUnit = 100.0f;
    // data-max-scale: the file is never rasterised above this scale (0: no limit), for
    // art that is shown blurred anyway and need not grow with the screen.
    float maxScale = 0.0f;
    std::vector<VectorSprite> sprites;
    RasterWork work;  // every sprite's shapes together
};

struct VectorParseResult {
    std::optional<VectorDocument> document;
    std::string error;  // "file: line N: <element>: what is wrong" when document is empty
};

// Limits that keep a hostile or broken file from eating the machine.
struct VectorParseLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 32;
    std::size_t maxElements = 100000;
    std::size_t maxPoints = 2000000;  // flattened points over the whole file
    float maxCanvas = 4096.0f;
    // Every sprite is drawn on the file's whole canvas, so the canvas's area is what one
    // sprite costs to rasterise, and that times the sprites is what the file costs (in
    // canvas pixels, before any scaling). A full 1280 x 720 backdrop is 0.9 million.
    double maxSpritePixels = 2.0e6;
    double maxFilePixels = 8.0e6;
    // The whole file's RasterWork at scale 1: shapes piled on one another or outlines of many
    // points across the canvas cost far more than the canvas's pixels. The game's costliest
    // file takes 0.4 million pixel visits and 0.07 million crossings.
    double maxWorkPixels = 16.0e6;
    double maxWorkCrossings = 4.0e6;
};

// Parses the SVG subset the game's art uses: <svg> with width, height and viewBox
// (plus data-ppu and data-pivot); <g> with transform (translate, scale, rotate, matrix,
// skewX, skewY); <rect>, <circle>, <ellipse>, <polygon>, <polyline> and <path>
// (M L H V C S Q T Z, absolute and relative); fill and stroke as #rgb, #rrggbb, rgb() or a
// few names; fill-opacity, stroke-opacity, opacity and stroke-width, as attributes or in
// style. Editor metadata (title, desc, metadata, defs, namespaced elements) is skipped;
// anything else is an error that names the file, the line, the element and the problem.
// <svg> may also carry data-max-scale (see VectorDocument::maxScale).
VectorParseResult parseSvg(std::string_view bytes, std::string_view fileName,
                           const VectorParseLimits& limits = {});

}  // namespace mr::engine
