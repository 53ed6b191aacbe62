#include "engine/render/QuadShape.h"

#include <algorithm>

namespace mr::engine {

namespace {

bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool asQuad(const Vertex* six, QuadShape& out) {
    float minX = six[0].position.x;
    float maxX = minX;
    float minY = six[0].position.y;
    float maxY = minY;
    for (int i = 1; i < 6; ++i) {
        minX = std::min(minX, six[i].position.x);
        maxX = std::max(maxX, six[i].position.x);
        minY = std::min(minY, six[i].position.y);
        maxY = std::max(maxY, six[i].position.y);
    }
    if (!(minX < maxX) || !(minY < maxY)) {
        return false;
    }
    // Each vertex on a corner; the texture coordinate of an edge the same at both of its
    // corners; one colour.
    bool seenU[2] = {false, false};
    bool seenV[2] = {false, false};
    float u[2] = {0.0f, 0.0f};
    float v[2] = {0.0f, 0.0f};
    unsigned corners[2] = {0u, 0u};
    for (int i = 0; i < 6; ++i) {
        const Vertex& p = six[i];
        if ((p.position.x != minX && p.position.x != maxX) ||
            (p.position.y != minY && p.position.y != maxY) || !sameColor(p.color, six[0].color)) {
            return false;
        }
        const int xi = p.position.x == minX ? 0 : 1;
        const int yi = p.position.y == minY ? 0 : 1;
        if ((seenU[xi] && u[xi] != p.uv.x) || (seenV[yi] && v[yi] != p.uv.y)) {
            return false;
        }
        seenU[xi] = seenV[yi] = true;
        u[xi] = p.uv.x;
        v[yi] = p.uv.y;
        corners[i / 3] |= 1u << (xi | (yi << 1));
    }
    // Each triangle on three different corners, and the two share a diagonal: together
    // they cover the rectangle once.
    const auto three = [](unsigned m) { return m == 0x7u || m == 0xBu || m == 0xDu || m == 0xEu; };
    const unsigned shared = corners[0] & corners[1];
    if (!three(corners[0]) || !three(corners[1]) || (shared != 0x9u && shared != 0x6u)) {
        return false;
    }
    out.pixels = {minX, minY, maxX - minX, maxY - minY};
    out.uLeft = u[0];
    out.uRight = u[1];
    out.vBottom = v[0];
    out.vTop = v[1];
    out.color = six[0].color;
    return true;
}

}  // namespace mr::engine
