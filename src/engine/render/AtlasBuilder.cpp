/*
 * Turns a folder of SVG art into atlas textures and the named sprites that point into them.
 * loadArtDirectory parses the files first, adding up what they would cost, and only then settles
 * on a scale and rasterises, so art over budget is refused before any drawing. The images go to an
 * AtlasBuilder, whose build asks shelfPack for positions, copies the images onto pages, creates
 * one texture per page and registers the sprites. Failures travel back as text, with an empty
 * string for success, and the first one ends the load.
 */
#include "engine/render/AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/render/VectorArt.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

// Works on indices, so the result keeps the caller's order although placement runs tallest first.
// With maxSize 100 and padding 2, a 50x30 image lands at (2, 2); a 60x20 one would reach 54 + 60 +
// 2 = 116, so it opens a shelf at y = 2 + 30 + 2 = 34, and the page ends up 64x56.
ShelfPacking shelfPack(const std::vector<std::pair<int, int>>& sizes, int maxSize, int padding) {
    ShelfPacking out;
    out.rects.resize(sizes.size());
    padding = std::max(0, padding);
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so images of equal height keep their given order and the same input gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second > sizes[b].second;
    });
    int page = -1;
    int x = 0;
    int shelfY = 0;
    int shelfH = 0;
    auto newPage = [&] {
        ++page;
        out.pages.emplace_back(0, 0);
        x = padding;
        shelfY = padding;
        shelfH = 0;
    };
    for (std::size_t i : order) {
        const auto [w, h] = sizes[i];
        // Refusing these here means an image fits on an empty page, so the wrap and the new page
        // below need no second check. Rectangles placed so far stay in the result, so callers look
        // at error first.
        if (w <= 0 || h <= 0 || w + 2 * padding > maxSize || h + 2 * padding > maxSize) {
            out.error = "an image of " + std::to_string(w) + "x" + std::to_string(h) +
                        " does not fit a page of " + std::to_string(maxSize);
            return out;
        }
        if (page < 0) {
            newPage();
        }
        if (x + w + padding > maxSize) {
            x = padding;
            shelfY += shelfH + padding;
            shelfH = 0;
        }
        if (shelfY + h + padding > maxSize) {
            newPage();
        }
        out.rects[i] = {page, x, shelfY};
        auto& [pw, ph] = out.pages[static_cast<std::size_t>(page)];
        // Pages grow only to what is used, far edge padding included, so a sparse last page costs
        // a small texture.
        pw = std::max(pw, x + w + padding);
        ph = std::max(ph, shelfY + h + padding);
        x += w + padding;
        shelfH = std::max(shelfH, h);
    }
    return out;
}

void AtlasBuilder::add(std::string name, RgbaImage image, Vec2 pivot, float pixelsPerUnit) {
    entries_.push_back({std::move(name), std::move(image), pivot, pixelsPerUnit});
}

// Sprites reach the atlas only after each page has its texture, so a failure adds no sprites. The
// entries are kept on failure and dropped on success.
std::string AtlasBuilder::build(Renderer& renderer, Atlas& atlas, int maxSize, int padding) {
    if (entries_.empty()) {
        return {};
    }
    std::vector<std::pair<int, int>> sizes;
    sizes.reserve(entries_.size());
    for (const Entry& e : entries_) {
        sizes.emplace_back(e.image.width, e.image.height);
    }
    const ShelfPacking packing = shelfPack(sizes, maxSize, padding);
    if (!packing.error.empty()) {
        return packing.error;
    }
    std::vector<TextureId> textures;
    for (std::size_t p = 0; p < packing.pages.size(); ++p) {
        const auto [pw, ph] = packing.pages[p];
        // Starts as zeros, which leaves the padding and unused areas transparent.
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(pw) * ph, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const PackedRect& r = packing.rects[i];
            if (static_cast<std::size_t>(r.page) != p) {
                continue;
            }
            const RgbaImage& img = entries_[i].image;
            if (img.pixels.empty()) {
                continue;  // laid out only (see loadArtDirectory)
            }
            for (int y = 0; y < img.height; ++y) {
                // Rows are copied one by one because page and image can differ in width: row 1 of
                // an image at (2, 34) on a page 64 wide starts at texel 35 * 64 + 2 = 2242.
                std::copy_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width,
                            img.width,
                            texels.begin() + static_cast<std::ptrdiff_t>(r.y + y) * pw + r.x);
            }
        }
        const TextureId id = renderer.createTexture(pw, ph, texels.data());
        if (id == kNoTexture) {
            return "cannot create an atlas texture of " + std::to_string(pw) + "x" +
                   std::to_string(ph);
        }
        textures.push_back(id);
        atlas.addTexture(id);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const PackedRect& r = packing.rects[i];
        Sprite s;
        s.name = entries_[i].name;
        s.texture = textures[static_cast<std::size_t>(r.page)];
        // In texels of the page, not normalised, counted from its top-left corner.
        s.source = {static_cast<float>(r.x), static_cast<float>(r.y),
                    static_cast<float>(entries_[i].image.width),
                    static_cast<float>(entries_[i].image.height)};
        s.pivot = entries_[i].pivot;
        s.pixelsPerUnit = entries_[i].pixelsPerUnit;
        atlas.add(std::move(s));
    }
    // A second build would otherwise pack and register the same images again.
    entries_.clear();
    return {};
}

std::string loadArtDirectory(const std::filesystem::path& directory, Renderer& renderer,
                             Atlas& atlas, float scale,
                             const std::function<void(float)>& progress) {
    // Reading and parsing is the first tenth of the work, rasterising the rest.
    auto report = [&progress](float share) {
        if (progress) {
            progress(share);
        }
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        return directory.string() + ": no such art folder";
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        return directory.string() + ": " + ec.message();
    }
    // Directory iteration has no set order; sorting makes the packing and the first reported
    // problem repeatable.
    std::sort(files.begin(), files.end());
    VectorParseLimits limits;
    limits.maxBytes = ReadCaps::VECTOR_ART;
    std::vector<std::pair<std::string, VectorDocument>> documents;
    std::map<std::string, std::string> owners;  // sprite name -> file
    double canvasPixels = 0.0;                  // what every sprite covers at scale 1
    RasterWork work;                            // and what drawing them takes
    double cappedPixels = 0.0;                  // of that, the files with a scale limit
    RasterWork cappedWork;
    RasterWork cappedAtLimit;  // their pixels and crossings at their limit
    double cappedWorkAtLimit = 0.0;
    for (const auto& path : files) {
        std::string problem;
        const std::optional<std::string> bytes =
            readRegularTextFile(path, ReadCaps::VECTOR_ART, problem);
        if (!bytes) {
            return problem;
        }
        const std::string name = path.filename().string();
        VectorParseResult parsed = parseSvg(*bytes, name, limits);
        if (!parsed.document) {
            return parsed.error;
        }
        const VectorDocument& doc = *parsed.document;
        for (const VectorSprite& sprite : doc.sprites) {
            // Atlas::add would silently replace a sprite of the same name, so a repeat is refused
            // with both files named.
            auto [it, fresh] = owners.emplace(sprite.name, name);
            if (!fresh) {
                return name + ": sprite \"" + sprite.name + "\" is already defined in " +
                       it->second;
            }
        }
        // Each sprite is counted as covering the whole canvas, so a 64x64 file with 3 sprites adds
        // 12288 pixels.
        const double pixels =
            static_cast<double>(doc.width) * doc.height * static_cast<double>(doc.sprites.size());
        canvasPixels += pixels;
        work.pixels += doc.work.pixels;
        work.crossings += doc.work.crossings;
        // A file with a scale limit costs at most that much, whatever the screen.
        if (doc.maxScale > 0.0f) {
            // Areas grow with the square of the scale, crossings in step with it: a limit of 2
            // means four times the pixels but twice the crossings.
            const double m = doc.maxScale;
            cappedPixels += pixels;
            cappedAtLimit.pixels += pixels * m * m;
            cappedWork.pixels += doc.work.pixels;
            cappedWork.crossings += doc.work.crossings;
            cappedAtLimit.crossings += doc.work.crossings * m;
            cappedWorkAtLimit += doc.work.pixels * m * m;
        }
        documents.emplace_back(name, std::move(*parsed.document));
        report(0.1f * static_cast<float>(documents.size()) / static_cast<float>(files.size()));
    }
    if (canvasPixels > static_cast<double>(kMaxAtlasTexels)) {
        return directory.string() + ": the art covers " +
               std::to_string(static_cast<long long>(canvasPixels)) +
               " pixels at its authored size, more than the " + std::to_string(kMaxAtlasTexels) +
               " its atlas may hold";
    }
    if (work.pixels > kMaxArtWorkPixels || work.crossings > kMaxArtWorkCrossings) {
        return directory.string() + ": the art takes " +
               std::to_string(static_cast<long long>(work.pixels)) + " pixel visits and " +
               std::to_string(static_cast<long long>(work.crossings)) +
               " edge crossings to rasterise at its authored size, more than the " +
               std::to_string(static_cast<long long>(kMaxArtWorkPixels)) + " and " +
               std::to_string(static_cast<long long>(kMaxArtWorkCrossings)) + " allowed";
    }
    // A large screen asks for a large scale; the atlas's budget caps it, and so does the
    // page for a file whose canvas would not fit one at that scale.
    // The files with a scale limit are counted at their limit (at most); the rest share
    // what remains.
    const double freePixels = canvasPixels - cappedPixels;
    // Solves free pixels * scale squared = room. With nothing capped and 6 * 2^20 free pixels, the
    // root of 24 / 6 holds the scale to 2. The test avoids dividing by zero when each file has its
    // own limit.
    if (freePixels > 0.0) {
        const double room =
            std::max(0.0, static_cast<double>(kMaxAtlasTexels) - cappedAtLimit.pixels);
        scale = std::min(scale, static_cast<float>(std::sqrt(room / freePixels)));
    }
    if (const double freeWork = work.pixels - cappedWork.pixels; freeWork > 0.0) {
        const double room = std::max(0.0, kMaxArtWorkPixels - cappedWorkAtLimit);
        scale = std::min(scale, static_cast<float>(std::sqrt(room / freeWork)));
    }
    // No root here, since crossings grow linearly: 8 million free ones with nothing capped allow a
    // scale of 32 / 8 = 4.
    if (const double freeCrossings = work.crossings - cappedWork.crossings; freeCrossings > 0.0) {
        const double room = std::max(0.0, kMaxArtWorkCrossings - cappedAtLimit.crossings);
        scale = std::min(scale, static_cast<float>(room / freeCrossings));
    }
    AtlasBuilder builder;
    std::size_t rasterised = 0;
    for (const auto& [name, doc] : documents) {
        const float side = std::max(doc.width, doc.height);
        // Keeps the longer side within 2048 - 4 - 1 = 2043 texels, one below what shelfPack
        // accepts, so a canvas 1000 pixels wide is held to a scale of 2.043.
        float fileScale =
            std::min(scale, static_cast<float>(kAtlasPageSize - 2 * kAtlasPadding - 1) / side);
        if (doc.maxScale > 0.0f) {
            fileScale = std::min(fileScale, doc.maxScale);
        }
        for (const VectorSprite& sprite : doc.sprites) {
            // Without pixels to show, an image of the right size with no texels is enough.
            RgbaImage image;
            if (renderer.drawsPixels()) {
                image = rasterizeSprite(doc, sprite, fileScale);
            } else {
                image.width = rasterWidth(doc.width, fileScale);
                image.height = rasterWidth(doc.height, fileScale);
            }
            // Scaling pixels per unit with the image keeps the world size: at scale 2, 100 per
            // unit becomes 200 over twice the pixels.
            builder.add(sprite.name, std::move(image), sprite.pivot, doc.pixelsPerUnit * fileScale);
        }
        ++rasterised;
        // Ends at 0.95; the rest is left for packing and creating the textures.
        report(0.1f +
               0.85f * static_cast<float>(rasterised) / static_cast<float>(documents.size()));
    }
    std::string built = builder.build(renderer, atlas, kAtlasPageSize, kAtlasPadding);
    report(1.0f);
    return built;
}

}  // namespace mr::engine
