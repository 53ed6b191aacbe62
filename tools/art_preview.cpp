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

namespace {

using mr::engine::RgbaImage;

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& d) {
    put32(png, static_cast<std::uint32_t>(d.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), d.begin(), d.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// An RGBA PNG with the image data in stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> encodePng(const RgbaImage& img) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(img.height) * (img.width * 4 + 1));
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < img.width; ++x) {
            const mr::engine::Color c = img.at(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(img.width));
    put32(ihdr, static_cast<std::uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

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
    if (images.empty()) {
        std::fprintf(stderr, "no sprites in %s\n", art.string().c_str());
        return 1;
    }
    int cell = 0;
    for (const auto& [name, img] : images) {
        cell = std::max({cell, img.width, img.height});
    }
    cell += 8;
    const int cols = std::min<int>(columns, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + cols - 1) / cols;
    RgbaImage sheet(cols * cell, rows * cell);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            const std::uint8_t v = dark ? 190 : 225;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                mr::engine::packRgba(v, v, v, 255);
        }
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& [name, img] = images[i];
        const int ox = static_cast<int>(i % static_cast<std::size_t>(cols)) * cell + 4;
        const int oy = static_cast<int>(i / static_cast<std::size_t>(cols)) * cell + 4;
        std::printf("%zu: %s (%dx%d)\n", i, name.c_str(), img.width, img.height);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const mr::engine::Color s = img.at(x, y);
                auto& d = sheet.pixels[static_cast<std::size_t>((oy + y) * sheet.width + ox + x)];
                const mr::engine::Color b = mr::engine::unpackRgba(d);
                const float a = static_cast<float>(s.a) / 255.0f;
                auto mix = [a](std::uint8_t src, std::uint8_t dst) {
                    return static_cast<std::uint8_t>(static_cast<float>(src) * a +
                                                     static_cast<float>(dst) * (1.0f - a) + 0.5f);
                };
                d = mr::engine::packRgba(mix(s.r, b.r), mix(s.g, b.g), mix(s.b, b.b), 255);
            }
        }
        // A thin frame shows each sprite's canvas.
        for (int x = -1; x <= img.width; ++x) {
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
    const std::vector<std::uint8_t> png = encodePng(sheet);
    if (const std::string problem = mr::engine::writeFileAtomically(out, png); !problem.empty()) {
        std::fprintf(stderr, "art_preview: %s\n", problem.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), sheet.width, sheet.height);
    return 0;
}
