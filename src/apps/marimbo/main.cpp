// The Marimbo executable: the windowed game, or a headless run for tests and tools.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/IconArt.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "engine/storage/WriteTarget.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/HeadlessRunner.h"
#include "game/bot/Replay.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiLoading.h"
#include "game/services/DesktopSettings.h"
#include "game/services/Loading.h"
#include "game/services/MRSocialProfiles.h"
#include "game/services/RunReplays.h"
#include "game/services/SoundLibrary.h"
#include "game/world/Area.h"

namespace fs = std::filesystem;

namespace {

// parseArgs() prints this whole text to standard output for --help, and to standard error after
// the message of a bad option. The option names and defaults here are plain text, tied to nothing
// in the code, so a change in Options or parseArgs() has to be repeated here by hand.
constexpr const char* kUsage =
    "usage: marimbo [options]\n"
    "  --headless            run without a display (virtual clock, no drawing or sound)\n"
    "  --frames N            headless: number of frames to run (default 600; with\n"
    "                        --autoplay, --record or --replay: no limit)\n"
    "  --seed S              seed of the game's random generator (default: a fresh one\n"
    "                        for a window session, logged so it can be played again;\n"
    "                        1 headless)\n"
    "  --autoplay            headless: the bot plays, from the menu through every game over\n"
    "  --runs N              with --autoplay: stop after N runs (default 1); prints a line\n"
    "                        per run and a summary\n"
    "  --max-seconds T       with --autoplay: a run still going after T seconds of game\n"
    "                        time is ended by the runner (default 900)\n"
    "  --sound               headless: play the sound on the machine's audio device with\n"
    "                        the frames paced to real time, and print a line\n"
    "                        \"sound SECONDS NAME\" for every sound started\n"
    "  --check-invariants    headless: check the world's invariants every frame; exit 1\n"
    "                        when one breaks\n"
    "  --record FILE         headless: write the seed, settings and every frame's input\n"
    "  --replay FILE         headless: play a recorded session back and check that it\n"
    "                        reaches the recorded state (exit 1 when it does not); a\n"
    "                        window session keeps its runs as replays in the data\n"
    "                        directory's replays folder\n"
    "  --watch               with --replay: play it in a window to watch it (Escape or\n"
    "                        closing the window stops)\n"
    "  --data-dir DIR        where the profile and log live\n"
    "                        (default $XDG_DATA_HOME/marimbo or ~/.local/share/marimbo;\n"
    "                        a headless run keeps its profile in memory unless given one)\n"
    "  --content-dir DIR     where the game's content is (default: next to the executable)\n"
    "  --language NAME       the language of the texts (ENGLISH, SPANISH, or a locale\n"
    "                        such as es_ES; default: the desktop's)\n"
    "  --renderer R          how the window is drawn: gl, software, or auto (default:\n"
    "                        OpenGL on a graphics card, software where OpenGL itself\n"
    "                        runs on the processor)\n"
    "  --fps                 show the frame rate\n"
    "  --profile NAME        play as the profile NAME (letters, digits, '-' and '_', up to\n"
    "                        32): its own progress in profiles/NAME of the data directory;\n"
    "                        every profile shares the cloud folder and its leaderboards\n"
    "  --low-quality         the low-quality look (fewer particles and layers), whatever\n"
    "                        the machine's memory\n"
    "  --analytics-file      append every analytics event to analytics.jsonl in the data\n"
    "                        directory (nothing is sent anywhere)\n"
    "  --fullscreen          start in desktop fullscreen\n"
    "  --size WxH            window size in pixels (default 1280x720)\n"
    "  --virtual-gamepad     developer option: plug in a gamepad that exists only in the\n"
    "                        game, whose A is pressed every two seconds (to see the\n"
    "                        gamepad's controls and hints without one)\n"
    "  --start-area AREA     developer option: the first run moves into AREA (JUNGLE,\n"
    "                        CAVE, TREE_TOP, UNDERWATER or BEACH) as soon as it starts\n"
    "                        running, through the same area switch the game's own\n"
    "                        entrances use; not with --record or --replay\n"
    "  --version             print the version and exit\n"
    "  --help                print this help and exit\n";

// Filled by parseArgs() and then adjusted by main(), which overwrites some fields from a replay or
// from the stored desktop settings. The "Given" flags record that the user typed a value, which
// the value alone cannot show when it equals the default.
struct Options {
    bool headless = false;
    // Read for the plain headless loop and for the runner's frame limit. With framesGiven false, a
    // bot run or a replay ignores this 600.
    long frames = 600;
    bool framesGiven = false;
    bool seedGiven = false;
    bool autoplay = false;
    long runs = 1;
    double maxSeconds = 900.0;
    bool checkInvariants = false;
    bool sound = false;
    // Empty means the option was absent. parseArgs() refuses an empty file name, so a path held
    // here has at least one character.
    std::optional<fs::path> recordFile;
    std::optional<fs::path> replayFile;
    std::uint64_t seed = 1;
    std::optional<fs::path> dataDir;
    std::optional<fs::path> contentDir;
    bool fullscreen = false;
    // Keeps the stored window size from replacing a size typed with --size, even when the typed
    // one is 1280x720.
    bool sizeGiven = false;
    bool virtualGamepad = false;
    bool watch = false;
    // Empty means no --language was given; a window session then takes the name from the desktop
    // settings.
    std::string language;
    bool showFps = false;
    // Empty stands for the default profile, whose files lie directly in the data directory.
    std::string profile;
    bool lowQuality = false;
    bool analyticsFile = false;
    int width = 1280;
    int height = 720;
    std::optional<mr::eArea> startArea;
    mr::engine::RendererChoice renderer = mr::engine::RendererChoice::Auto;
};

// Accepts a whole decimal number with nothing after it, and leaves out untouched on failure. A
// null text is allowed, so the callers can pass the result of value() straight in when the option
// was the last argument.
bool parseNumber(const char* text, long long& out) {
    // The empty string needs its own test: strtoll would convert nothing, leave end on the
    // terminator and return 0, which looks like success.
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error has to be wiped first.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // "12x" leaves end on the x and "abc" leaves it on the a, so both are refused; a number beyond
    // 64 bits is caught by errno.
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

// Returns the exit status to stop with, or -1 to go on.
int parseArgs(int argc, char** argv, Options& o) {
    // Arguments are read from left to right and a repeated option overwrites the earlier value.
    // Rules about combinations wait until after the loop, so the order in which options were typed
    // does not matter to them.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so it may be called just once per option.
        // It returns null when the option is the last argument. It does not look at what it takes:
        // in "--language --fps" the language becomes "--fps".
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // Help and version return 0 at once, so arguments after them are not read, while a bad
            // option before them has already returned 2.
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("marimbo %s\n", MARIMBO_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--virtual-gamepad") {
            o.virtualGamepad = true;
        } else if (a == "--fps") {
            o.showFps = true;
        } else if (a == "--low-quality") {
            o.lowQuality = true;
        } else if (a == "--profile") {
            const char* v = value();
            // A null value is turned into a problem text as well, so the assignment to o.profile
            // below is reached only with a real string.
            const std::string problem =
                v ? mr::profiles::checkProfileName(v) : std::string("it needs a name");
            if (!problem.empty()) {
                std::fprintf(stderr, "marimbo: --profile: %s\n%s", problem.c_str(), kUsage);
                return 2;
            }
            o.profile = v;
        } else if (a == "--analytics-file") {
            o.analyticsFile = true;
        } else if (a == "--language") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "marimbo: --language needs a name\n%s", kUsage);
                return 2;
            }
            o.language = v;
        } else if (a == "--renderer") {
            const char* v = value();
            // A missing value and an unknown name both end as nullopt and share one message.
            const auto choice = v ? mr::engine::parseRendererChoice(v) : std::nullopt;
            if (!choice) {
                std::fprintf(stderr, "marimbo: --renderer needs gl, software or auto\n%s", kUsage);
                return 2;
            }
            o.renderer = *choice;
        } else if (a == "--frames") {
            if (!parseNumber(value(), n) || n < 0) {
                std::fprintf(stderr, "marimbo: --frames needs a whole number >= 0\n%s", kUsage);
                return 2;
            }
            o.frames = static_cast<long>(n);
            o.framesGiven = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            // Autoplay, sound, invariant checks, recording and replaying each switch to headless
            // by themselves, so --headless need not be typed with them.
            o.headless = true;
        } else if (a == "--sound") {
            o.sound = true;
            o.headless = true;
        } else if (a == "--check-invariants") {
            o.checkInvariants = true;
            o.headless = true;
        } else if (a == "--runs") {
            if (!parseNumber(value(), n) || n < 1) {
                std::fprintf(stderr, "marimbo: --runs needs a whole number >= 1\n%s", kUsage);
                return 2;
            }
            o.runs = static_cast<long>(n);
        } else if (a == "--max-seconds") {
            const char* v = value();
            char* end = nullptr;
            const double t = v ? std::strtod(v, &end) : 0.0;
            // The tests run in this order because end is still null when there is no value.
            // Writing !(t > 0.0) instead of t <= 0.0 also refuses NaN, and the upper bound refuses
            // infinity.
            if (!v || !*v || *end != '\0' || !(t > 0.0) || t > 1.0e7) {
                std::fprintf(stderr, "marimbo: --max-seconds needs a number of seconds > 0\n%s",
                             kUsage);
                return 2;
            }
            o.maxSeconds = t;
        } else if (a == "--record" || a == "--replay") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "marimbo: %s needs a file\n%s", a.c_str(), kUsage);
                return 2;
            }
            (a == "--record" ? o.recordFile : o.replayFile) = fs::path(v);
            o.headless = true;
        } else if (a == "--seed") {
            if (!parseNumber(value(), n) || n < 0) {
                std::fprintf(stderr, "marimbo: --seed needs a whole number >= 0\n%s", kUsage);
                return 2;
            }
            // The cast cannot change the value: n is known to be zero or more here. The largest
            // seed accepted is therefore the largest signed 64-bit number.
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--data-dir" || a == "--content-dir") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "marimbo: %s needs a directory\n%s", a.c_str(), kUsage);
                return 2;
            }
            (a == "--data-dir" ? o.dataDir : o.contentDir) = fs::path(v);
        } else if (a == "--start-area") {
            const char* v = value();
            o.startArea = v ? mr::areaFromName(v) : std::nullopt;
            if (!o.startArea) {
                std::fprintf(stderr,
                             "marimbo: --start-area needs JUNGLE, CAVE, TREE_TOP, UNDERWATER or "
                             "BEACH\n%s",
                             kUsage);
                return 2;
            }
        } else if (a == "--size") {
            const char* v = value();
            int w = 0;
            int h = 0;
            char extra = 0;
            // The trailing %c catches leftovers: "1280x720" fills two fields and passes,
            // "1280x720p" fills three and "1280" one, so both are refused. The bounds keep width
            // within 320 to 16384 and height within 200 to 16384.
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 320 || h < 200 ||
                w > 16384 || h > 16384) {
                std::fprintf(stderr, "marimbo: --size needs WxH, at least 320x200\n%s", kUsage);
                return 2;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else {
            std::fprintf(stderr, "marimbo: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Replay data has no field filled here for a start area, so a recording made with one could
    // not be repeated from its file alone.
    if (o.startArea && (o.replayFile || o.recordFile)) {
        std::fprintf(stderr, "marimbo: --start-area does not combine with --record or --replay\n%s",
                     kUsage);
        return 2;
    }
    // This comes before the block that clears headless, so --watch without a replay stops here and
    // does not open an ordinary window.
    if (o.watch && !o.replayFile) {
        std::fprintf(stderr, "marimbo: --watch needs --replay FILE\n%s", kUsage);
        return 2;
    }
    if (o.watch) {
        if (o.checkInvariants) {
            std::fprintf(stderr, "marimbo: --watch plays in a window; no --check-invariants\n%s",
                         kUsage);
            return 2;
        }
        // --replay has set headless to true while parsing. Undoing it after the loop makes
        // "--watch --replay F" and "--replay F --watch" mean the same.
        o.headless = false;
    }
    // The input can come from one source at a time. Together with the --watch check above, this
    // also means a watched session has neither the bot nor a recording.
    if (o.replayFile && (o.autoplay || o.recordFile)) {
        std::fprintf(stderr,
                     "marimbo: --replay plays recorded input; it does not combine with "
                     "--autoplay or --record\n%s",
                     kUsage);
        return 2;
    }
    return -1;
}

// Follows the kernel's link to the running binary, so the result does not depend on how the
// program was started or on PATH. If the link cannot be read, the current directory stands in.
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Tries XDG_DATA_HOME, then HOME, then the current directory. A variable that is set but empty
// counts as unset; otherwise an empty XDG_DATA_HOME would give the relative path "marimbo".
fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "marimbo";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "marimbo";
    }
    return fs::current_path() / "marimbo-data";
}

// A seed nobody chose: the operating system's randomness mixed with the wall clock (in
// case the former is a fixed sequence on some platform), kept within what --seed accepts.
std::uint64_t freshSeed() {
    std::random_device device;
    // Each call of the device yields 32 bits, so one fills the upper half and the other the lower
    // half of the 64.
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Clearing the top bit keeps the seed within a signed 64-bit number. The seed shown in the
    // start line can then be typed after --seed, which reads its value with strtoll.
    return seed & 0x7fffffffffffffffull;
}

// Looks for main_scene.json in four places, and the first match wins: beside the executable, in an
// installed share folder, then one and two levels up. With no match it still returns the first
// place, so the caller gets a path in every case and must not take it as proof that the content
// exists.
fs::path findContentDir() {
    const fs::path exe = executableDir();
    for (const fs::path& candidate : {exe / "content", exe / ".." / "share" / "marimbo" / "content",
                                      exe / ".." / "content", exe / ".." / ".." / "content"}) {
        std::error_code ec;
        if (fs::exists(candidate / "main_scene.json", ec)) {
            // Resolves the ".." parts, so the paths built from it later are short and readable in
            // messages.
            return fs::weakly_canonical(candidate, ec);
        }
    }
    return exe / "content";
}

// The window's icon, drawn from the same sprite of the game's art as the installed icons.
void setWindowIcon(mr::engine::Platform& platform, const fs::path& contentDir,
                   mr::engine::Log& log) {
    // The side of the icon in pixels that is asked of renderIcon().
    constexpr int kIconPixels = 64;
    const fs::path art = contentDir / MARIMBO_ICON_ART;
    std::string problem;
    const std::optional<std::string> text =
        mr::engine::readRegularTextFile(art, mr::engine::ReadCaps::VECTOR_ART, problem);
    // A missing icon is not fatal. Each failure writes one log line and returns, and the session
    // goes on with whatever icon the window already has.
    if (!text) {
        log.line("No window icon: " + problem);
        return;
    }
    const mr::engine::IconSvgResult svg =
        mr::engine::makeIconSvg(*text, art.filename().string(), MARIMBO_ICON_SPRITE);
    const std::optional<mr::engine::RgbaImage> icon =
        svg.svg ? mr::engine::renderIcon(*svg.svg, kIconPixels, problem) : std::nullopt;
    if (!icon) {
        // Two steps can fail, and each leaves its reason elsewhere: makeIconSvg() in svg.error,
        // renderIcon() in problem. Whether svg.svg is set tells which one to print.
        log.line("No window icon: " + (svg.svg ? problem : svg.error));
        return;
    }
    platform.setWindowIcon(icon->width, icon->height, icon->pixels.data());
}

// Real seconds since this process started (the kernel's start time, in clock ticks);
// -1 when it cannot tell.
double processAgeSeconds() {
    std::string problem;
    const auto stat = mr::engine::readRegularTextFile("/proc/self/stat", 4096, problem);
    const auto uptime = mr::engine::readRegularTextFile("/proc/uptime", 4096, problem);
    if (!stat || !uptime) {
        return -1.0;
    }
    // Field 22 is the start time; the command name (field 2) may hold spaces, so count
    // from the closing parenthesis.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // Two characters past the parenthesis is field 3, the first one after the name. In "1234 (my
    // game) S 1 ..." that is the S, although the name holds a space.
    std::size_t at = close + 2;
    // Each pass steps over one space to the start of the next field, so the 19 passes from 3 to 21
    // end on field 22.
    for (int field = 3; field < 22 && at < stat->size(); ++field) {
        at = stat->find(' ', at);
        if (at == std::string::npos) {
            return -1.0;
        }
        ++at;
    }
    const double startTicks = std::strtod(stat->c_str() + std::min(at, stat->size()), nullptr);
    const double up = std::strtod(uptime->c_str(), nullptr);
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0 || !(up > 0.0)) {
        return -1.0;
    }
    // Both numbers count from the machine's boot, so their difference is the age. With 100 ticks
    // per second, a start at tick 500000 is 5000 s; an uptime of 5000.80 s then gives 0.80 s.
    return up - startTicks / static_cast<double>(ticks);
}

// The arguments to start again with as another profile: the same, with --profile replaced.
std::vector<std::string> argumentsForProfile(int argc, char** argv, const std::string& profile) {
    std::vector<std::string> args;
    args.emplace_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        // Drops the option together with its value, wherever and however often it occurs. From
        // "marimbo --fps --profile a" and the profile "b" comes "marimbo --fps --profile b".
        if (std::strcmp(argv[i], "--profile") == 0) {
            ++i;
            continue;
        }
        args.emplace_back(argv[i]);
    }
    // An empty name is the default profile, which is asked for by leaving the option out;
    // checkProfileName() decides what may follow --profile.
    if (!profile.empty()) {
        args.emplace_back("--profile");
        args.push_back(profile);
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    // Zero is a real exit status here, for --help and --version, so the test is for zero or more
    // and not for nonzero.
    if (int status = parseArgs(argc, argv, opts); status >= 0) {
        return status;
    }
    if (opts.recordFile) {
        // A session can run for hours: a file that cannot be written is refused now.
        if (std::string problem = mr::engine::probeWriteTarget(*opts.recordFile);
            !problem.empty()) {
            std::fprintf(stderr, "marimbo: --record: %s\n", problem.c_str());
            return 1;
        }
    }
    std::optional<mr::ReplayData> replay;
    if (opts.replayFile) {
        std::string problem;
        const std::optional<std::string> text =
            mr::engine::readRegularTextFile(*opts.replayFile, mr::ReplayData::MAX_TEXT, problem);
        if (!text) {
            std::fprintf(stderr, "marimbo: %s\n", problem.c_str());
            return 1;
        }
        mr::ReplayParseResult parsed = mr::parseReplay(*text);
        if (!parsed.data) {
            std::fprintf(stderr, "marimbo: %s: %s\n", opts.replayFile->string().c_str(),
                         parsed.error.c_str());
            return 1;
        }
        replay = std::move(parsed.data);
        // A different --seed does not stop the replay; the user is only told about it.
        if (opts.seedGiven && opts.seed != replay->seed) {
            std::fprintf(stderr, "marimbo: the replay's seed %llu is used, not --seed %llu\n",
                         static_cast<unsigned long long>(replay->seed),
                         static_cast<unsigned long long>(opts.seed));
        }
        opts.seed = replay->seed;
        opts.width = replay->width;
        opts.height = replay->height;
    }

    if (!opts.headless && !opts.seedGiven) {
        opts.seed = freshSeed();  // every window session its own world
    }
    mr::GameOptions gameOptions;
    gameOptions.seed = opts.seed;
    gameOptions.analyticsFile = opts.analyticsFile;
    gameOptions.contentDir = opts.contentDir ? *opts.contentDir : findContentDir();
    if (opts.watch) {
        // Watching touches nothing of the player's: its profile is the replay's, in memory.
    } else if (opts.dataDir) {
        gameOptions.dataDir = *opts.dataDir;
    } else if (!opts.headless) {
        gameOptions.dataDir = defaultDataDir();
    }
    // A named profile keeps its files in a folder of its own; the machine's folder holds
    // what every profile shares.
    const fs::path machineDataDir = gameOptions.dataDir;
    // An empty directory means the profile is kept in memory. Joining a profile's name to it would
    // produce a relative path and make the run write to disk.
    if (!opts.profile.empty() && !machineDataDir.empty()) {
        gameOptions.dataDir = mr::profiles::profileDataDir(machineDataDir, opts.profile);
    }

    mr::engine::Log bootLog;
    // The player's options: a window session reads and keeps them; a headless run plays
    // with the defaults unless it was given a data directory.
    mr::DesktopSettings desktop(opts.headless && !opts.dataDir ? fs::path() : gameOptions.dataDir,
                                &bootLog);
    desktop.load();
    // A watched replay stays out of this, so the recorded width and height set above are not
    // replaced by the player's stored window size.
    if (!opts.headless && !opts.watch) {
        if (!opts.sizeGiven) {
            opts.width = desktop.get(mr::DesktopSettings::WINDOW_WIDTH);
            opts.height = desktop.get(mr::DesktopSettings::WINDOW_HEIGHT);
        }
        // The option can turn fullscreen on over a stored "off", but nothing on the command line
        // turns a stored "on" off.
        opts.fullscreen = opts.fullscreen || desktop.get(mr::DesktopSettings::FULLSCREEN) != 0;
        if (opts.language.empty()) {
            opts.language = desktop.languageName();
        }
    }

    mr::engine::PlatformSettings ps;
    ps.headless = opts.headless;
    ps.headlessSound = opts.sound;
    ps.fullscreen = opts.fullscreen;
    ps.width = opts.width;
    ps.height = opts.height;
    ps.fontPath = (gameOptions.contentDir / "fonts" / "DejaVuSans.ttf").string();
    ps.renderer = opts.renderer;
    // A window session keeps its terminal quiet: every line goes to the log file in the
    // data directory, and standard error shows the start line and what is wrong.
    const bool window = !opts.headless;
    gameOptions.echoLog = !window;
    if (replay) {
        // The virtual clock has to advance by the recorded step, since a different step would
        // change the game's course and its checksum.
        ps.headlessFrameSeconds = replay->frameSeconds;
    }

    bootLog.setEchoToStderr(!window);
    // The game's own log does not exist yet. A window session's early lines are captured here and
    // handed over by forwardTo() once the Game has been made.
    bootLog.setCapture(window);
    auto platform = mr::engine::createPlatform(ps, bootLog);
    const auto soundStart = std::chrono::steady_clock::now();  // the audio device is open
    if (!platform) {
        std::fprintf(stderr, "marimbo: cannot open a window (no display?); try --headless\n");
        return 1;
    }

    // Null for a window platform. The runner near the end dereferences this pointer, which is
    // sound because window sessions return before that point and a headless one without this type
    // stops here.
    auto* headless = dynamic_cast<mr::engine::HeadlessPlatform*>(platform.get());
    if (opts.headless && !headless) {
        std::fprintf(stderr, "marimbo: no headless platform in this build\n");
        return 1;
    }
    if (replay) {
        // Watched in a window too: the recorded screen's density turns the touches into
        // the recorded swipes.
        platform->setScreenDpi(replay->dpi);
    }

    // The splash first: on screen before anything else is loaded.
    std::optional<mr::GuiLoading> loading;
    if (!opts.headless) {
        // The splash's cap on the picture's size (the quality is not known yet).
        platform->setPictureSizeRule(
            [](int w, int h) { return mr::Loading::cappedResolution(w, h, true); });
        loading.emplace(*platform, bootLog);
        loading->prepare(gameOptions.contentDir);
        loading->drawSplash();
    }

    mr::Game game(*platform, gameOptions, mr::marimboAssembly());
    if (window) {
        if (!game.log().hasFile()) {
            game.log().setEchoToStderr(true);  // nowhere else for the lines to go
        }
        bootLog.forwardTo(&game.log());
    }
    game.interfaceOptions().language = opts.language;
    game.interfaceOptions().showFps = opts.showFps;
    // The game is given the address of a local variable. desktop is declared before game and so is
    // destroyed after it, which keeps the address valid for the game's whole life.
    game.registerInstance<mr::DesktopSettings>(&desktop);
    if (replay) {
        mr::applyReplayProfile(*replay, game);  // the profile the recorded session had
    }
    std::optional<mr::RunReplays> replays;
    // A watched replay is not kept as a new one. The play loop below uses replays without a test,
    // because the watch branch returns first.
    if (!opts.headless && !opts.watch) {
        replays.emplace(game, gameOptions.dataDir, MARIMBO_VERSION);
        game.registerInstance<mr::RunReplays>(&*replays);
    }
    game.profileOptions().profileName = opts.profile;
    game.profileOptions().machineDataDir = machineDataDir;
    std::string switchTo;
    bool switchProfile = false;
    if (!opts.headless) {
        // Called from inside the running game, so it only notes the name and asks the loop to end.
        // The restart waits until the window settings are stored. switchProfile is a separate flag
        // because an empty name is a valid choice, the default profile.
        game.profileOptions().switchProfile = [&](const std::string& name) {
            switchTo = name;
            switchProfile = true;
            game.engine().requestQuit();
        };
    }
    // The machine's quality, decided before any part reads it.
    const long long memoryMB = mr::Loading::machineMemoryMB();
    game.quality() = mr::Loading::decideQuality(memoryMB, opts.lowQuality);
    if (loading) {
        // The loading scene's cap, by the quality, kept for the rest of the session.
        platform->setPictureSizeRule([useHQ = game.quality().useHQ](int w, int h) {
            return mr::Loading::cappedResolution(w, h, useHQ);
        });
        game.log().line("First frame on screen " +
                        std::to_string(static_cast<long>(processAgeSeconds() * 1000.0)) +
                        " ms after the start");
        game.log().line("Quality: " + std::string(game.quality().useHQ ? "high" : "low") +
                        (game.quality().hasLowMemory ? ", low memory" : "") + " (" +
                        std::to_string(memoryMB) + " MB" +
                        (opts.lowQuality ? ", --low-quality" : "") + ")");
    }
    // Boot returns an empty text on success and the reason on failure. With a splash on screen,
    // each step also reports its name and how much is done, which moves the loading screen along.
    const std::string bootProblem =
        loading
            ? game.boot([&](std::string_view step, float done) { loading->progress(step, done); })
            : game.boot();
    if (!bootProblem.empty()) {
        game.log().problem("Cannot start: " + bootProblem);
        return 1;
    }
    if (loading) {
        loading->finish();
        // The window may have been closed while loading. That is a normal end, so the status is 0
        // and no play loop starts.
        if (loading->quitRequested()) {
            return 0;
        }
    }

    if (!opts.headless && !opts.watch) {
        // The command line's language and fullscreen win over the stored ones this time.
        mr::DesktopSettings session = desktop;
        session.set(mr::DesktopSettings::FULLSCREEN, opts.fullscreen ? 1 : 0);
        // opts.language already holds either the typed name or the stored one and was passed to
        // the game before boot, so the stored language is neutralised here and cannot override it.
        session.set(mr::DesktopSettings::LANGUAGE, mr::DesktopSettings::LANGUAGE_DESKTOP);
        session.apply(game);
        if (opts.virtualGamepad && platform->attachVirtualGamepad()) {
            game.log().line("A virtual gamepad is plugged in");
        }
    }

    // The trace of a run with sound: seconds since the audio device opened.
    mr::engine::Subscription soundTrace;
    if (auto* sounds = game.find<mr::SoundLibrary>(); opts.sound && sounds) {
        soundTrace = sounds->onPlayed.subscribe([soundStart](std::string_view name) {
            const std::chrono::duration<double> t = std::chrono::steady_clock::now() - soundStart;
            // A string_view need not end in a zero byte, so the length is passed along with the
            // pointer. A line looks like "sound 1.250 NAME".
            std::printf("sound %.3f %.*s\n", t.count(), static_cast<int>(name.size()), name.data());
        });
    }

    // Lives in main()'s scope because the option acts later, when the first run starts, and not
    // while it is being set up.
    std::optional<mr::StartAreaOption> startArea;
    if (opts.startArea) {
        startArea.emplace(game, *opts.startArea);
    }

    if (opts.watch) {
        mr::ReplayScript script(*replay);
        platform->setScript(&script);
        mr::StateChecksum checksum;
        long frames = 0;
        while (game.frame()) {
            // One addition per finished frame, so the value depends on the whole course of the
            // session and not only on its last state.
            checksum.add(game);
            ++frames;
        }
        // script is a local of this block; the platform must let go of its address before the
        // block ends.
        platform->setScript(nullptr);
        // Watched to its end, it says whether the window showed the recorded session.
        if (frames == replay->frames && replay->checksum) {
            if (*replay->checksum != checksum.value()) {
                std::fprintf(stderr,
                             "marimbo: replay diverged: recorded checksum %016llx, got %016llx\n",
                             static_cast<unsigned long long>(*replay->checksum),
                             static_cast<unsigned long long>(checksum.value()));
                return 1;
            }
            std::printf("replay ok\n");
        }
        return 0;
    }
    if (!opts.headless) {
        setWindowIcon(*platform, gameOptions.contentDir, game.log());
        const std::string_view saved = game.localization().get("screenshotSaved");
        platform->setScreenshots((gameOptions.dataDir / "screenshots").string(),
                                 std::string(saved));
        // The one line a player sees: what the machine gave the game, the seed to play this
        // world again, and where the rest of the log is.
        std::string start = std::string("marimbo ") + MARIMBO_VERSION + ": " + platform->summary() +
                            "; seed " + std::to_string(opts.seed) + " (--seed " +
                            std::to_string(opts.seed) + " plays this world again)";
        if (game.log().hasFile()) {
            start += "; log in " + (gameOptions.dataDir / "marimbo.log").string();
        }
        game.log().line(start);
        // With a log file, echoing to standard error is off, so the line is printed here by hand.
        // Without one, echoing was turned on above and the line has already appeared; printing it
        // again would double it.
        if (game.log().hasFile()) {
            std::fprintf(stderr, "%s\n", start.c_str());
        }
        const double playStart = platform->realtimeSeconds();
        // Frames counted during loading are subtracted at the end, so the rate covers play alone.
        const long bootFrames = game.clock().frameCount();
        long frames = 0;
        while (game.frame()) {
            replays->frameDone();
            // The button goes down on frame 30 of each 120 and is reported up on frames 31 to 36.
            // Frame 150 presses it again, two seconds after frame 30 at 60 frames a second.
            if (opts.virtualGamepad && frames % 120 >= 30 && frames % 120 <= 36) {
                // The virtual gamepad's A goes down and up every two seconds.
                platform->setVirtualGamepadButton(0, frames % 120 == 30);
            }
            ++frames;
        }
        const double seconds = platform->realtimeSeconds() - playStart;
        char end[128];
        // The test for seconds above zero avoids dividing by zero when the loop ends at once. 3600
        // frames in 60 s print as "60.0 per second".
        std::snprintf(end, sizeof end, "Window session: %ld frames in %.1f s (%.1f per second)",
                      game.clock().frameCount() - bootFrames, seconds,
                      seconds > 0.0
                          ? static_cast<double>(game.clock().frameCount() - bootFrames) / seconds
                          : 0.0);
        game.log().line(end);
        // Reads the window while the platform still exists, then writes the settings out. Both
        // must come before the profile switch, which closes the platform and replaces the process.
        desktop.rememberWindow(*platform);
        desktop.flush();
        if (switchProfile) {
            // The same game again, as the chosen profile (the lock on this profile's folder
            // goes with this process image).
            const std::vector<std::string> args = argumentsForProfile(argc, argv, switchTo);
            // These pointers refer into the strings of args, which must stay alive and unchanged
            // until execv(). The list ends with a null pointer, as execv() requires, and the
            // const_cast is there only to fit its parameter type.
            std::vector<char*> argvNew;
            for (const std::string& arg : args) {
                argvNew.push_back(const_cast<char*>(arg.c_str()));
            }
            argvNew.push_back(nullptr);
            game.log().line("Switching to the profile " +
                            (switchTo.empty() ? std::string("default") : switchTo));
            // A successful execv() runs no destructors, so the window is closed explicitly first.
            platform.reset();
            // Returns only on failure, so whatever follows is the error path. The /proc link
            // starts the same binary again even if argv[0] was a bare name or a relative path.
            execv("/proc/self/exe", argvNew.data());
            std::fprintf(stderr, "marimbo: cannot start again as another profile: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }

    // These modes need the runner's reports, checks or input. A headless run with none of them
    // falls through to the simple loop at the end.
    if (opts.autoplay || opts.recordFile || replay || opts.checkInvariants) {
        mr::RunnerOptions ro;
        ro.autoplay = opts.autoplay;
        ro.runs = opts.autoplay ? opts.runs : 1;
        ro.maxRunSeconds = opts.autoplay ? opts.maxSeconds : -1.0;
        if (replay) {
            // The recorded session may have had its runs cut off by the runner, and the replay
            // must cut them at the same time. Zero in the file means there was no limit, which the
            // runner expects as -1.
            ro.maxRunSeconds = replay->runLimitSeconds > 0.0 ? replay->runLimitSeconds : -1.0;
        }
        // The condition covers both sides of the "or": a typed --frames counts in every mode,
        // otherwise a bot run or replay gets -1 for no limit. --autoplay alone gives -1,
        // --autoplay --frames 100 gives 100, and --check-invariants alone gives 600.
        ro.maxFrames = opts.framesGiven || !(opts.autoplay || replay) ? opts.frames : -1;
        ro.checkInvariants = opts.checkInvariants;
        mr::ReplayData recording;
        if (opts.recordFile) {
            recording.version = MARIMBO_VERSION;
            recording.seed = opts.seed;
            recording.frameSeconds = ps.headlessFrameSeconds;
            // Size and density are asked of the platform, so the file holds what the session
            // really ran with and not what was requested.
            recording.width = headless->screenWidth();
            recording.height = headless->screenHeight();
            recording.dpi = headless->screenDpi();
            // The reverse of the replay's reading above: -1 for no limit is stored as 0, and 900
            // stays 900.
            recording.runLimitSeconds = ro.maxRunSeconds > 0.0 ? ro.maxRunSeconds : 0.0;
            // The runner fills this object through the pointer, so it must outlive run(). The
            // frame count and checksum are added afterwards, since they are known only then.
            ro.record = &recording;
        }
        ro.replay = replay ? &*replay : nullptr;
        if (!opts.autoplay && !replay) {
            ro.runs = 1L << 40;  // only the frame count ends a session without the bot
        }
        mr::HeadlessRunner runner(game, *headless, ro);
        // Prints a line as each run ends. The flush makes it appear at once when the output goes
        // to a pipe or a file, where it would otherwise sit in a buffer.
        runner.onRunEnded = [](const mr::RunReport& r) {
            std::printf("%s\n", mr::formatRunLine(r).c_str());
            std::fflush(stdout);
        };
        const mr::RunnerResult result = runner.run();
        std::printf("%s\n",
                    mr::formatSummary(result.runs, result.frames, result.gameSeconds).c_str());
        std::printf("checksum %016llx frames=%ld\n",
                    static_cast<unsigned long long>(result.checksum), result.frames);
        int status = 0;
        // A broken invariant sets the status but does not return, so the recording below is still
        // written and the failing session can be played back.
        if (!result.failure.empty()) {
            std::fprintf(stderr, "marimbo: invariant broken at %s\n", result.failure.c_str());
            status = 1;
        }
        if (opts.recordFile) {
            recording.frames = result.frames;
            recording.checksum = result.checksum;
            // Written only after the session, in one atomic step, so an interrupted write does not
            // leave half a replay under this name.
            if (const std::string problem =
                    mr::engine::writeFileAtomically(*opts.recordFile, mr::formatReplay(recording));
                !problem.empty()) {
                std::fprintf(stderr, "marimbo: %s\n", problem.c_str());
                status = 1;
            }
        }
        if (replay) {
            // The frame counts are compared first, because checksums over different numbers of
            // frames say nothing about where the sessions parted. A replay without a stored
            // checksum passes on its frame count alone.
            if (result.frames != replay->frames) {
                std::fprintf(stderr, "marimbo: replay ran %ld of %ld frames\n", result.frames,
                             replay->frames);
                status = 1;
            } else if (replay->checksum && *replay->checksum != result.checksum) {
                std::fprintf(stderr,
                             "marimbo: replay diverged: recorded checksum %016llx, got %016llx\n",
                             static_cast<unsigned long long>(*replay->checksum),
                             static_cast<unsigned long long>(result.checksum));
                status = 1;
            } else {
                std::printf("replay ok\n");
            }
        }
        return status;
    }

    // Calls frame() exactly opts.frames times and ignores its result, unlike the window loops,
    // which stop when it returns false. With --frames 0 the summary shows the state straight after
    // boot.
    for (long f = 0; f < opts.frames; ++f) {
        game.frame();
    }
    const mr::GameLogic* logic = game.find<mr::GameLogic>();
    const mr::GameStats* stats = game.find<mr::GameStats>();
    // One line of name=value pairs for scripts to read. If the game has no logic or stats
    // registered, the state prints as -1 and the numbers as 0, so the line keeps its shape.
    std::printf(
        "marimbo headless: seed=%llu frames=%ld state=%d meters=%.2f bananas=%d "
        "score=%d time=%.3f\n",
        static_cast<unsigned long long>(opts.seed), opts.frames,
        logic ? static_cast<int>(logic->gameState()) : -1, logic ? logic->meters : 0.0f,
        stats ? stats->getBananas() : 0, stats ? stats->getScore() : 0, game.clock().time());
    return 0;
}
