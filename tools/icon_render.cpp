// Makes the application's icons from the game's own art: the scalable SVG and a PNG of each
// fixed size of the desktop's icon theme, all drawn by the game's rasteriser.
//
//   icon_render --art content/art/ape.svg --sprite ape_run_1 --name org.marimbo.Marimbo
//               --out DIR [--sizes 16,24,32,48,64,128,256,512]
//
// writes DIR/hicolor/scalable/apps/NAME.svg and DIR/hicolor/NxN/apps/NAME.png.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/IconArt.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "lib/PngFile.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code for a bad command line, so that main can print the help and leave in one
// statement.
int usage() {
    std::fputs(
        "usage: icon_render --art FILE.svg --sprite ID --name NAME --out DIR "
        "[--sizes 16,24,32,48,64,128,256,512]\n",
        stderr);
    return 2;
}

// Replaces the list with the numbers in text. On false, sizes may already hold the items before
// the bad one, so the caller must not go on to use it.
bool parseSizes(const std::string& text, std::vector<int>& sizes) {
    sizes.clear();
    std::size_t pos = 0;
    // The <= lets a trailing comma be noticed: in "16," the second pass starts at position 3, the
    // end of the text, finds an empty item and refuses the list.
    while (pos <= text.size()) {
        const std::size_t comma = text.find(',', pos);
        const std::string item =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "16px" leaves end on 'p' and is
        // refused. A number too large for long comes back as LONG_MAX or LONG_MIN and fails the
        // range test.
        if (item.empty() || *end != '\0' || v < 1 || v > 1024) {
            return false;
        }
        sizes.push_back(static_cast<int>(v));
        if (comma == std::string::npos) {
            break;
        }
        pos = comma + 1;
    }
    return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::string art;
    std::string sprite;
    std::string name;
    std::string out;
    std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a last argument with nothing after it is an error
        // whatever it is.
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string v = argv[++i];
        if (a == "--art") {
            art = v;
        } else if (a == "--sprite") {
            sprite = v;
        } else if (a == "--name") {
            name = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--sizes") {
            if (!parseSizes(v, sizes)) {
                std::fprintf(stderr, "icon_render: --sizes needs sizes 1..1024, comma-separated\n");
                return 2;
            }
        } else {
            return usage();
        }
    }
    // These four have no defaults. An empty value counts as not given.
    if (art.empty() || sprite.empty() || name.empty() || out.empty()) {
        return usage();
    }
    std::string problem;
    const auto text =
        mr::engine::readRegularTextFile(art, mr::engine::ReadCaps::VECTOR_ART, problem);
    if (!text) {
        std::fprintf(stderr, "icon_render: %s\n", problem.c_str());
        return 1;
    }
    // The icon's SVG is built once and kept in memory. Each PNG below is drawn from this same
    // text, so all sizes show the same picture as the scalable file.
    const mr::engine::IconSvgResult icon =
        mr::engine::makeIconSvg(*text, fs::path(art).filename().string(), sprite);
    if (!icon.svg) {
        std::fprintf(stderr, "icon_render: %s\n", icon.error.c_str());
        return 1;
    }
    const fs::path theme = fs::path(out) / "hicolor";
    std::error_code ec;
    // The error_code form doesn't throw when the folder can't be made. ec isn't tested; the write
    // that follows reports through problem.
    fs::create_directories(theme / "scalable" / "apps", ec);
    problem =
        mr::engine::writeFileAtomically(theme / "scalable" / "apps" / (name + ".svg"), *icon.svg);
    if (!problem.empty()) {
        std::fprintf(stderr, "icon_render: %s\n", problem.c_str());
        return 1;
    }
    // The first failure ends the run, and the files written before it stay in place.
    for (int size : sizes) {
        const std::optional<mr::engine::RgbaImage> image =
            mr::engine::renderIcon(*icon.svg, size, problem);
        if (!image) {
            std::fprintf(stderr, "icon_render: %s\n", problem.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> png = mr::tools::encodePng(*image, problem);
        // encodePng returns no bytes exactly when it fails, and has then set problem.
        if (png.empty()) {
            std::fprintf(stderr, "icon_render: %s\n", problem.c_str());
            return 1;
        }
        // Icon theme folders are named by both sides, so 48 becomes "48x48".
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        fs::create_directories(theme / dir / "apps", ec);
        problem = mr::engine::writeFileAtomically(theme / dir / "apps" / (name + ".png"), png);
        if (!problem.empty()) {
            std::fprintf(stderr, "icon_render: %s\n", problem.c_str());
            return 1;
        }
    }
    return 0;
}
