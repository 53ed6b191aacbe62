// Rasterises every sprite of the art folder onto one contact sheet (a PNG) for a look at
// the art without starting the game. Sprites are laid out in rows in the order of the
// files and their groups, on a checkerboard so transparency shows; the order is printed.
//
//   art_preview [--art content/art] [--out art_preview.png] [--scale 1] [--columns 6]

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/VectorArt.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "lib/PngFile.h"

namespace {

using mr::engine::RgbaImage;

}  // namespace

// Renders all sprites before it allocates the sheet, because the cell size depends on the largest
// of them. Returns 2 for an unknown option and 1 when reading, parsing, encoding or writing fails;
// a single bad file ends the run with no sheet written.
int main(int argc, char** argv) {
    std::filesystem::path art = "content/art";
    std::string out = "art_preview.png";
    float scale = 1.0f;
    int columns = 6;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--art") {
            art = argv[i + 1];
        } else if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--scale") {
            scale = std::stof(argv[i + 1]);
        } else if (key == "--columns") {
            // At least one column, since the column count becomes a divisor further down.
            columns = std::max(1, std::stoi(argv[i + 1]));
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(art)) {
        if (e.path().extension() == ".svg") {
            files.push_back(e.path());
        }
    }
    // directory_iterator gives the files in no fixed order. Sorting keeps the sprite numbers the
    // same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, RgbaImage>> images;
    for (const auto& f : files) {
        std::string problem;
        const auto bytes =
            mr::engine::readRegularTextFile(f, mr::engine::ReadCaps::VECTOR_ART, problem);
        if (!bytes) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        const auto parsed = mr::engine::parseSvg(*bytes, f.filename().string());
        if (!parsed.document) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            return 1;
        }
        for (const auto& sprite : parsed.document->sprites) {
            images.emplace_back(sprite.name,
                                mr::engine::rasterizeSprite(*parsed.document, sprite, scale));
        }
    }
    // An empty list has to stop here: cols would become 0 and the row count would divide by it.
    if (images.empty()) {
        std::fprintf(stderr, "no sprites in %s\n", art.string().c_str());
        return 1;
    }
    int cell = 0;
    // Cells are square, with the longest width or height of any sprite as their side, so every
    // sprite fits at any position.
    for (const auto& [name, img] : images) {
        cell = std::max({cell, img.width, img.height});
    }
    // Leaves 4 pixels on each side of the largest sprite, which also holds its frame. A largest
    // side of 64 gives cells of 72.
    cell += 8;
    // With fewer sprites than columns the sheet shrinks to one row of just those sprites. The row
    // count rounds up: 14 sprites in 6 columns give (14 + 5) / 6 = 3 rows.
    const int cols = std::min<int>(columns, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + cols - 1) / cols;
    RgbaImage sheet(cols * cell, rows * cell);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Squares of 8 pixels: x 0..7 in the top rows gives an even sum and the darker grey, x
            // 8..15 an odd sum and the lighter one.
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            const std::uint8_t v = dark ? 190 : 225;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                mr::engine::packRgba(v, v, v, 255);
        }
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& [name, img] = images[i];
        // Fills row by row. With 6 columns and cells of 72, sprite 8 lands in column 2, row 1, so
        // its canvas starts at (148, 76).
        const int ox = static_cast<int>(i % static_cast<std::size_t>(cols)) * cell + 4;
        const int oy = static_cast<int>(i / static_cast<std::size_t>(cols)) * cell + 4;
        std::printf("%zu: %s (%dx%d)\n", i, name.c_str(), img.width, img.height);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const mr::engine::Color s = img.at(x, y);
                auto& d = sheet.pixels[static_cast<std::size_t>((oy + y) * sheet.width + ox + x)];
                const mr::engine::Color b = mr::engine::unpackRgba(d);
                const float a = static_cast<float>(s.a) / 255.0f;
                // Blends the sprite over the checkerboard by its alpha. The 0.5 rounds to nearest,
                // as the cast alone would cut off the fraction: 255 at alpha 128 over 190 gives
                // 223.
                auto mix = [a](std::uint8_t src, std::uint8_t dst) {
                    return static_cast<std::uint8_t>(static_cast<float>(src) * a +
                                                     static_cast<float>(dst) * (1.0f - a) + 0.5f);
                };
                d = mr::engine::packRgba(mix(s.r, b.r), mix(s.g, b.g), mix(s.b, b.b), 255);
            }
        }
        // A thin frame shows each sprite's canvas.
        for (int x = -1; x <= img.width; ++x) {
            // The frame lies one pixel outside the canvas, so it covers no sprite pixels. Running
            // x from -1 to img.width includes the corners.
            for (int y : {oy - 1, oy + img.height}) {
                sheet.pixels[static_cast<std::size_t>(y * sheet.width + ox + x)] =
                    mr::engine::packRgba(120, 120, 220, 255);
            }
        }
        for (int y = -1; y <= img.height; ++y) {
            for (int x : {ox - 1, ox + img.width}) {
                sheet.pixels[static_cast<std::size_t>((oy + y) * sheet.width + x)] =
                    mr::engine::packRgba(120, 120, 220, 255);
            }
        }
    }
    std::string problem;
    // encodePng sets problem only on failure, so an empty string means there are bytes to write.
    // The write then puts its own result in the same variable, and one check covers both steps.
    const std::vector<std::uint8_t> png = mr::tools::encodePng(sheet, problem);
    if (problem.empty()) {
        problem = mr::engine::writeFileAtomically(out, png);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "art_preview: %s\n", problem.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), sheet.width, sheet.height);
    return 0;
}
