// The Marimbo executable: the windowed game, or a headless run for tests and tools.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: marimbo [options]\n"
    "  --headless            run without a display (virtual clock, no drawing or sound)\n"
    "  --frames N            headless: number of frames to run (default 600)\n"
    "  --seed S              seed of the game's random generator (default 1)\n"
    "  --data-dir DIR        where the profile and log live\n"
    "                        (default $XDG_DATA_HOME/marimbo or ~/.local/share/marimbo;\n"
    "                        a headless run keeps its profile in memory unless given one)\n"
    "  --content-dir DIR     where the game's content is (default: next to the executable)\n"
    "  --fullscreen          start in desktop fullscreen\n"
    "  --size WxH            window size in pixels (default 1280x720)\n"
    "  --version             print the version and exit\n"
    "  --help                print this help and exit\n";

struct Options {
    bool headless = false;
    long frames = 600;
    std::uint64_t seed = 1;
    std::optional<fs::path> dataDir;
    std::optional<fs::path> contentDir;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

bool parseNumber(const char* text, long long& out) {
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

// Returns the exit status to stop with, or -1 to go on.
int parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("marimbo %s\n", MARIMBO_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frames") {
            if (!parseNumber(value(), n) || n < 0) {
                std::fprintf(stderr, "marimbo: --frames needs a whole number >= 0\n%s", kUsage);
                return 2;
            }
            o.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            if (!parseNumber(value(), n) || n < 0) {
                std::fprintf(stderr, "marimbo: --seed needs a whole number >= 0\n%s", kUsage);
                return 2;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--data-dir" || a == "--content-dir") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "marimbo: %s needs a directory\n%s", a.c_str(), kUsage);
                return 2;
            }
            (a == "--data-dir" ? o.dataDir : o.contentDir) = fs::path(v);
        } else if (a == "--size") {
            const char* v = value();
            int w = 0;
            int h = 0;
            char extra = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 320 || h < 200 ||
                w > 16384 || h > 16384) {
                std::fprintf(stderr, "marimbo: --size needs WxH, at least 320x200\n%s", kUsage);
                return 2;
            }
            o.width = w;
            o.height = h;
        } else {
            std::fprintf(stderr, "marimbo: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    return -1;
}

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "marimbo";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "marimbo";
    }
    return fs::current_path() / "marimbo-data";
}

fs::path findContentDir() {
    const fs::path exe = executableDir();
    for (const fs::path& candidate : {exe / "content", exe / ".." / "share" / "marimbo" / "content",
                                      exe / ".." / "content", exe / ".." / ".." / "content"}) {
        std::error_code ec;
        if (fs::exists(candidate / "main_scene.json", ec)) {
            return fs::weakly_canonical(candidate, ec);
        }
    }
    return exe / "content";
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    if (int status = parseArgs(argc, argv, opts); status >= 0) {
        return status;
    }

    mr::GameOptions gameOptions;
    gameOptions.seed = opts.seed;
    gameOptions.contentDir = opts.contentDir ? *opts.contentDir : findContentDir();
    if (opts.dataDir) {
        gameOptions.dataDir = *opts.dataDir;
    } else if (!opts.headless) {
        gameOptions.dataDir = defaultDataDir();
    }

    mr::engine::PlatformSettings ps;
    ps.headless = opts.headless;
    ps.fullscreen = opts.fullscreen;
    ps.width = opts.width;
    ps.height = opts.height;
    ps.fontPath = (gameOptions.contentDir / "fonts" / "DejaVuSans.ttf").string();

    mr::engine::Log bootLog;
    auto platform = mr::engine::createPlatform(ps, bootLog);
    if (!platform) {
        std::fprintf(stderr, "marimbo: cannot open a window (no display?); try --headless\n");
        return 1;
    }

    mr::Game game(*platform, gameOptions);
    if (std::string problem = game.boot(); !problem.empty()) {
        game.log().line("Cannot start: " + problem);
        return 1;
    }

    if (!opts.headless) {
        while (game.frame()) {
        }
        return 0;
    }

    for (long f = 0; f < opts.frames; ++f) {
        game.frame();
    }
    const mr::GameLogic* logic = game.find<mr::GameLogic>();
    const mr::GameStats* stats = game.find<mr::GameStats>();
    std::printf(
        "marimbo headless: seed=%llu frames=%ld state=%d meters=%.2f bananas=%d "
        "score=%d time=%.3f\n",
        static_cast<unsigned long long>(opts.seed), opts.frames,
        logic ? static_cast<int>(logic->gameState()) : -1, logic ? logic->meters : 0.0f,
        stats ? stats->getBananas() : 0, stats ? stats->getScore() : 0, game.clock().time());
    return 0;
}
