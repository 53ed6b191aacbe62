/*
 * Turns vector outlines into anti-aliased pixels with a scanline sweep. Fills and strokes both
 * become a list of directed edges, which fillEdges samples and blends over what is already there,
 * so later shapes cover earlier ones. The accumulated picture stays in premultiplied floats until
 * image() converts it to straight 8-bit channels. The edge, crossing and coverage buffers are
 * scratch space reused between fills, so one instance cannot fill from two threads at once.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mr::engine {

std::uint32_t packRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t v = 0;
    // Copying bytes instead of shifting keeps red first in memory on any byte order; unpackRgba
    // has to mirror this.
    std::memcpy(&v, bytes, 4);
    return v;
}

Color unpackRgba(std::uint32_t pixel) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Negative sides become 0, which gives empty buffers that fillEdges refuses to touch. The picture
// starts fully transparent, and coverage_ holds a single row.
Rasterizer::Rasterizer(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      premultiplied_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4,
                     0.0f),
      coverage_(static_cast<std::size_t>(width_), 0) {}

void Rasterizer::addContour(const std::vector<Vec2>& points, float scale) {
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i] * scale;
        const Vec2 b = points[(i + 1) % n] * scale;  // every outline is filled as closed
        // A horizontal edge never crosses a sample line between its ends, and its zero height
        // would be a divisor in fillEdges.
        if (a.y == b.y) {
            continue;
        }
        // The sign records whether the edge runs towards larger or smaller y, which the nonzero
        // rule sums up.
        edges_.push_back({a.x, a.y, b.x, b.y, b.y > a.y ? 1 : -1});
    }
}

void Rasterizer::fillContours(const std::vector<VectorContour>& contours, const VectorPaint& paint,
                              float scale) {
    if (!paint.enabled || paint.a <= 0.0f) {
        return;
    }
    edges_.clear();
    // All contours go into one edge list before filling, so an inner contour wound the opposite
    // way cuts a hole. Filled one by one, it would be painted over instead.
    for (const VectorContour& c : contours) {
        addContour(c.points, scale);
    }
    fillEdges(paint);
}

void Rasterizer::strokeContours(const std::vector<VectorContour>& contours,
                                const VectorPaint& paint, float width, float scale) {
    if (!paint.enabled || paint.a <= 0.0f || width <= 0.0f) {
        return;
    }
    // Every quad and joint is wound the same way, so the nonzero rule unites them.
    edges_.clear();
    const float half = 0.5f * width;
    std::vector<Vec2> poly;
    // The sum is twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and
    // the reverse order gives -2. Pieces of opposite sign would cancel where they overlap and
    // leave gaps in the stroke.
    auto addPositive = [&](std::vector<Vec2>& p) {
        float area = 0.0f;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[i];
            const Vec2 b = p[(i + 1) % p.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0.0f) {
            std::reverse(p.begin(), p.end());
        }
        addContour(p, scale);
    };
    for (const VectorContour& c : contours) {
        const std::size_t n = c.points.size();
        // A closed contour has one more segment, back to its start. For an empty open contour n -
        // 1 wraps round to a huge value, and the n >= 2 test in the loop is what stops it.
        const std::size_t segments = c.closed ? n : n - 1;
        for (std::size_t i = 0; i < segments && n >= 2; ++i) {
            const Vec2 a = c.points[i];
            const Vec2 b = c.points[(i + 1) % n];
            const Vec2 d = b - a;
            const float len = d.length();
            // Repeated points have no direction to divide by; their round joint is still drawn
            // below.
            if (len <= 0.0f) {
                continue;
            }
            // The normal is the direction turned by 90 degrees, at half the stroke width: for d =
            // (3, 4) and width 2 it is (-0.8, 0.6).
            const Vec2 nrm{-d.y / len * half, d.x / len * half};
            poly = {a + nrm, b + nrm, b - nrm, a - nrm};
            addPositive(poly);
        }
        // A twelve-sided disc at every point rounds the joins, and also the ends of open contours.
        // A contour of one point becomes a dot.
        for (std::size_t i = 0; i < n; ++i) {
            poly.clear();
            for (int k = 0; k < 12; ++k) {
                const float t = static_cast<float>(k) * 3.14159265358979f / 6.0f;
                poly.push_back(
                    {c.points[i].x + half * std::cos(t), c.points[i].y + half * std::sin(t)});
            }
            addPositive(poly);
        }
    }
    // One fill for all the pieces means a translucent stroke is not blended twice where they
    // overlap.
    fillEdges(paint);
}

void Rasterizer::fillEdges(const VectorPaint& paint) {
    if (edges_.empty() || width_ == 0 || height_ == 0) {
        return;
    }
    float minY = edges_.front().y0;
    float maxY = minY;
    float minX = edges_.front().x0;
    float maxX = minX;
    for (const Edge& e : edges_) {
        minY = std::min({minY, e.y0, e.y1});
        maxY = std::max({maxY, e.y0, e.y1});
        minX = std::min({minX, e.x0, e.x1});
        maxX = std::max({maxX, e.x0, e.x1});
    }
    // Only rows and columns the shape can touch are visited, clipped to the image.
    const int rowBegin = std::max(0, static_cast<int>(std::floor(minY)));
    const int rowEnd = std::min(height_, static_cast<int>(std::ceil(maxY)) + 1);
    const int colBegin = std::max(0, static_cast<int>(std::floor(minX)));
    const int colEnd = std::min(width_, static_cast<int>(std::ceil(maxX)) + 1);
    if (rowBegin >= rowEnd || colBegin >= colEnd) {
        return;
    }
    // Edges ordered by their top, walked with an active window.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) {
        return std::min(a.y0, a.y1) < std::min(b.y0, b.y1);
    });
    // Holds pointers into edges_, which must not be changed or sorted again until the sweep ends.
    std::vector<const Edge*> active;
    std::size_t nextEdge = 0;
    const int sampleLimit = width_ * 4;
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::fill(coverage_.begin() + colBegin, coverage_.begin() + colEnd, 0);
        for (int sub = 0; sub < 4; ++sub) {
            // The four sample lines of a row lie at y + 0.125, 0.375, 0.625 and 0.875.
            const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) * 0.25f;
            while (nextEdge < edges_.size() &&
                   std::min(edges_[nextEdge].y0, edges_[nextEdge].y1) <= sy) {
                active.push_back(&edges_[nextEdge++]);
            }
            crossings_.clear();
            for (std::size_t i = 0; i < active.size();) {
                const Edge& e = *active[i];
                const float top = std::min(e.y0, e.y1);
                const float bottom = std::max(e.y0, e.y1);
                // An edge counts from its top up to but not including its bottom, so an outline
                // passing through a vertex on a sample line crosses once. The last edge takes the
                // removed one's place, hence i does not advance.
                if (bottom <= sy) {
                    active[i] = active.back();
                    active.pop_back();
                    continue;
                }
                if (top <= sy) {
                    const float x = e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
                    crossings_.emplace_back(x, e.winding);
                }
                ++i;
            }
            std::sort(crossings_.begin(), crossings_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            int winding = 0;
            for (std::size_t i = 0; i < crossings_.size(); ++i) {
                // The span up to the next crossing is inside while the sum is not zero. Windings
                // +1, +1, -1, -1 give 1, 2, 1, 0: three adjoining spans, so overlapping outlines
                // count each sample once.
                winding += crossings_[i].second;
                if (winding == 0 || i + 1 == crossings_.size()) {
                    continue;
                }
                // Samples at x = (k + 0.5) / 4 inside [x0, x1).
                const float x0 = crossings_[i].first;
                const float x1 = crossings_[i + 1].first;
                // A span from 1.0 to 2.0 gives samples 4 to 7, exactly the four of pixel 1.
                // Rounding both ends alike keeps adjoining spans from sharing a sample.
                int k0 = static_cast<int>(std::ceil(x0 * 4.0f - 0.5f));
                int k1 = static_cast<int>(std::ceil(x1 * 4.0f - 0.5f));
                k0 = std::clamp(k0, 0, sampleLimit);
                k1 = std::clamp(k1, 0, sampleLimit);
                for (int k = k0; k < k1; ++k) {
                    ++coverage_[static_cast<std::size_t>(k >> 2)];
                }
            }
        }
        for (int x = colBegin; x < colEnd; ++x) {
            const std::uint8_t cov = coverage_[static_cast<std::size_t>(x)];
            if (cov == 0) {
                continue;
            }
            // Full coverage is 4 lines of 4 samples, so 8 hits with an opaque paint give an alpha
            // of 0.5.
            const float alpha = paint.a * static_cast<float>(cov) / 16.0f;
            float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            const float keep = 1.0f - alpha;
            px[0] = paint.r * alpha + px[0] * keep;
            px[1] = paint.g * alpha + px[1] * keep;
            px[2] = paint.b * alpha + px[2] * keep;
            px[3] = alpha + px[3] * keep;
        }
    }
}

void Rasterizer::drawShape(const VectorShape& shape, float scale) {
    // The stroke comes second so that its inner half lies over the fill.
    fillContours(shape.contours, shape.fill, scale);
    // Stroke outlines are built in canvas units and scaled with everything else.
    strokeContours(shape.contours, shape.stroke, shape.strokeWidth, scale);
}

RgbaImage Rasterizer::image() const {
    RgbaImage out(width_, height_);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const float* px = &premultiplied_[i * 4];
        const float a = std::clamp(px[3], 0.0f, 1.0f);
        auto channel = [a](float premul) {
            // Dividing by alpha restores the straight colour: 0.25 at alpha 0.5 becomes 0.5,
            // stored as 128. Fully transparent pixels have no colour to recover and become black.
            const float straight = a > 0.0f ? premul / a : 0.0f;
            return static_cast<std::uint8_t>(std::clamp(straight, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        out.pixels[i] = packRgba(channel(px[0]), channel(px[1]), channel(px[2]),
                                 static_cast<std::uint8_t>(a * 255.0f + 0.5f));
    }
    return out;
}

int rasterWidth(float canvasPixels, float scale) {
    // Partial pixels round up, but the small tolerance absorbs float error: 64.3 gives 65, while
    // 64.0005 stays at 64.
    return std::max(1, static_cast<int>(std::ceil(canvasPixels * scale - 0.001f)));
}

RgbaImage rasterizeSprite(const VectorDocument& document, const VectorSprite& sprite, float scale) {
    const int w = rasterWidth(document.width, scale);
    const int h = rasterWidth(document.height, scale);
    Rasterizer r(w, h);
    for (const VectorShape& shape : sprite.shapes) {
        r.drawShape(shape, scale);
    }
    return r.image();
}

}  // namespace mr::engine
