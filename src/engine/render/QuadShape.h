#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace mr::engine {

// Two triangles (six vertices) that tile an axis-aligned rectangle once, with texture
// coordinates that follow x and y alone and one colour: what the interface draws for every
// panel, slice and glyph. A renderer may draw such a quad as one scaled copy of a texture
// rectangle instead of two triangles.
struct QuadShape {
    Rect pixels;  // bottom-left origin
    float uLeft = 0.0f, uRight = 0.0f;
    float vBottom = 0.0f, vTop = 0.0f;
    Color color;
};

// True (and `out` filled) when the six vertices are such a quad.
bool asQuad(const Vertex* six, QuadShape& out);

}  // namespace mr::engine
