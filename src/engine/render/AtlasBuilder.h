#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/Rasterizer.h"

namespace mr::engine {

class Renderer;

// Where shelf packing put each rectangle: its page and its top-left corner there.
struct PackedRect {
    int page = 0;
    int x = 0;
    int y = 0;
};

struct ShelfPacking {
    std::vector<PackedRect> rects;           // in the order of the sizes given
    std::vector<std::pair<int, int>> pages;  // width and height of each page
    std::string error;
};

// Packs rectangles (width, height) into pages of at most maxSize x maxSize: tallest first,
// left to right along shelves, a new shelf when a row is full, a new page when the page
// is. `padding` transparent texels separate neighbours.
ShelfPacking shelfPack(const std::vector<std::pair<int, int>>& sizes, int maxSize, int padding);

// The side of an atlas page and the gap between its images, in texels.
constexpr int kAtlasPageSize = 2048;
constexpr int kAtlasPadding = 2;
// What the art of one folder may rasterise to in all: six full pages, 96 MB of RGBA. Only
// a screen above about 1400 lines reaches it; at 720 lines the art takes a quarter of it.
constexpr std::size_t kMaxAtlasTexels = 24u << 20;
// And the work of rasterising it (see RasterWork), a second or two at most.
constexpr double kMaxArtWorkPixels = 64.0e6;
constexpr double kMaxArtWorkCrossings = 32.0e6;

// Collects images, packs them and creates the atlas textures at load time.
class AtlasBuilder {
  public:
    void add(std::string name, RgbaImage image, Vec2 pivot, float pixelsPerUnit);
    std::size_t size() const { return entries_.size(); }

    // Creates one texture per page through `renderer` and adds every sprite to `atlas`.
    // Empty on success, else what went wrong.
    std::string build(Renderer& renderer, Atlas& atlas, int maxSize = kAtlasPageSize,
                      int padding = kAtlasPadding);

  private:
    struct Entry {
        std::string name;
        RgbaImage image;
        Vec2 pivot;
        float pixelsPerUnit;
    };
    std::vector<Entry> entries_;
};

// Parses every *.svg of `directory` (in name order), rasterises each sprite at `scale`
// image pixels per canvas pixel and builds the atlas. Sprite names are unique across the
// files. However large `scale` is, the art is rasterised at no more than fits
// kMaxAtlasTexels and the work budgets in all and a page per sprite (the sprites' pixels per
// unit follow, so they keep their size in the world); art that exceeds a budget at scale 1
// is refused.
// Empty on success, else the first problem (the file, line, element and what).
// `progress` (optional) hears the share of the work done, 0..1, after each file.
std::string loadArtDirectory(const std::filesystem::path& directory, Renderer& renderer,
                             Atlas& atlas, float scale = 1.0f,
                             const std::function<void(float)>& progress = {});

}  // namespace mr::engine
