/*
 * Opens the SDL window, renderer and sound output, turns SDL's events into the game's Input, and
 * paces and measures frames. create() starts SDL and picks a renderer, then hands the window and
 * renderer to the constructor, which adds the rest and from then on owns them. pollEvents() runs
 * once per frame: handle() collects mouse and finger changes in frameTouches_ and passes keys and
 * gamepad buttons to gestures_, and the result goes into Input at the end. refreshSizes() keeps
 * the window, output and picture sizes that the pointer conversions rely on. endFrameAndMeasure()
 * closes the frame by waiting for the rate limit and returning the time that passed.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/AlsaQuiet.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace mr::engine {

namespace {

// The OpenGL renderer string (GL_RENDERER) of a context on a small hidden window; empty
// when the machine has no OpenGL.
std::string probeGlRenderer() {
    // Needs SDL's video part running, so create() calls this after SDL_Init. The window is
    // destroyed again before the real one is made.
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16,
                                         16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return {};
    }
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe); context != nullptr) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        // The function's address is asked from SDL, so the program needs no OpenGL library of its
        // own at link time. It can be used because SDL_GL_CreateContext has made the new context
        // current.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
        if (text != nullptr) {
            // The text belongs to the OpenGL context, so it is copied before the context is
            // deleted.
            name = reinterpret_cast<const char*>(text);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// A file name for a new screenshot in `folder`: the local date and time, and a counter when
// several are taken in one second. Empty when no free name is found.
std::string screenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "marimbo-%Y%m%d-%H%M%S", &local);
    // The first try has no counter, the next ones add it: "<stamp>.png", then "<stamp>-2.png" up
    // to "<stamp>-99.png". After these 99 names the result is empty and takeScreenshot gives up.
    for (int i = 1; i < 100; ++i) {
        const std::string name =
            std::string(stamp) + (i == 1 ? "" : "-" + std::to_string(i)) + ".png";
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name and is not written through.
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec))) {
            return (folder / name).string();
        }
    }
    return {};
}

}  // namespace

// Returns nullptr after logging the reason when SDL, a display, the window or a renderer is
// lacking. Each failure path undoes what was started so far, and SDL_GetError is read before
// SDL_Quit. The hints and environment values come before the calls that read them.
std::unique_ptr<Platform> SdlPlatform::create(const PlatformSettings& settings, Log& log) {
    // Touch and mouse each report for themselves; no synthetic events of the other kind.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads the window's class (X11) and app id (Wayland) from the environment; a value
    // the player set is kept.
    if (!settings.appId.empty()) {
        // The last argument 0 tells setenv to leave an existing value alone.
        setenv("SDL_VIDEO_X11_WMCLASS", settings.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.appId.c_str(), 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        log.problem(std::string("Cannot open a window: SDL cannot start: ") + SDL_GetError());
        // SDL_Init may have started some of its parts before failing; SDL_Quit is allowed here and
        // closes them.
        SDL_Quit();
        return nullptr;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        log.problem("Cannot open a window: no display");
        SDL_Quit();
        return nullptr;
    }
    // Zero or negative sizes mean the default of 1280x720. The constructor applies the same
    // defaults to the remembered windowed size, so the two places have to change together.
    const int width = settings.width > 0 ? settings.width : 1280;
    const int height = settings.height > 0 ? settings.height : 720;
    // The probe costs an extra window and context, so it is made just for the automatic choice.
    // Otherwise decideRenderer gets an empty string, the same as on a machine without OpenGL.
    const std::string glRenderer =
        settings.renderer == RendererChoice::Auto ? probeGlRenderer() : std::string();
    const RendererDecision decision = decideRenderer(settings.renderer, glRenderer);
    if (decision.software) {
        // The software renderer draws into the window's own pixels, not into a texture of
        // an OpenGL context (which on a software OpenGL is the costly part).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (settings.renderer == RendererChoice::Gl) {
        // SDL reads this hint when the renderer is created, so it has to be set before
        // SDL_CreateRenderer below.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    }
    // A fullscreen start opens the window at its windowed size first; setFullscreen then
    // covers the display (and leaving fullscreen comes back to this size).
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        log.problem(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    std::string rendererNote = decision.reason;
    SDL_Renderer* renderer = nullptr;
    if (!decision.software) {
        // The index -1 lets SDL take the first driver that fits the flags, or the one named by the
        // hint above.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer == nullptr) {
            log.problem(std::string("No accelerated renderer (") + SDL_GetError() +
                        "), drawing in software");
            rendererNote = "no accelerated renderer";
            // The same hint as for a chosen software renderer, since this path now ends in one
            // too. The note is replaced as well, so that summary() gives the real reason for
            // drawing in software.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    // Reached with no renderer in two cases: software was decided from the start, or the
    // accelerated attempt has just failed.
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        log.problem(std::string("Cannot open a window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    auto platform = std::unique_ptr<SdlPlatform>(new SdlPlatform(settings, log, window, renderer));
    platform->rendererNote_ = rendererNote;
    return platform;
}

// Takes over the window and renderer, which the destructor destroys. The order matters: renderer_
// exists before refreshSizes() uses it, and the sizes are known before the log line prints them.
SdlPlatform::SdlPlatform(const PlatformSettings& settings, Log& log, SDL_Window* window,
                         SDL_Renderer* renderer)
    : log_(&log),
      window_(window),
      sdlRenderer_(renderer),
      renderer_(std::make_unique<SdlRenderer>(renderer, settings.fontPath, log)),
      frameRateLimit_(settings.frameRateLimit) {
    fullscreen_ = settings.fullscreen;
    windowedWidth_ = settings.width > 0 ? settings.width : 1280;
    windowedHeight_ = settings.height > 0 ? settings.height : 720;
    frameTouches_.reserve(32);
    controllers_.reserve(4);
    quietAlsa(&log);  // ALSA's complaints about a missing sound card go to the log file
    // A missing sound device does not stop the game: a silent device with the same number of
    // voices takes its place, so audio_ is set either way.
    audio_ = SdlAudioDevice::open(settings.audioVoices, log);
    if (!audio_) {
        auto silent = std::make_unique<NullAudioDevice>(settings.audioVoices, &log);
        // A second, non-owning pointer to the device that audio_ owns. Being non-null is also the
        // sign that there is no real sound, which summary() and endFrameAndMeasure() test.
        silentAudio_ = silent.get();
        audio_ = std::move(silent);
    }
    refreshSizes();
    if (settings.fullscreen) {
        setFullscreen(true);
    }
    // The clocks start after the window and sound are set up, so the first measured frame does not
    // include that time.
    startCounter_ = SDL_GetPerformanceCounter();
    lastFrameCounter_ = startCounter_;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    log_->line(std::string("Window ") + std::to_string(outputWidth_) + "x" +
               std::to_string(outputHeight_) + " pixels, renderer " +
               (info.name != nullptr ? info.name : "?") + ", " +
               (dpi_ > 0.0f ? std::to_string(static_cast<int>(dpi_)) + " dpi" : "dpi unknown"));
}

// Goes from users to what they use: the SdlRenderer before the SDL_Renderer it was built on, the
// sound before the ALSA log hook is taken away, and the renderer before its window. SDL_Quit comes
// last because the calls above it still need SDL.
SdlPlatform::~SdlPlatform() {
    renderer_.reset();
    audio_.reset();
    quietAlsa(nullptr);
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

Renderer& SdlPlatform::renderer() {
    return *renderer_;
}

// Gives the full output size first and adds the picture size when the renderer scales it up, for
// example "window 2560x1440, opengl renderer, picture 1280x720 scaled up".
std::string SdlPlatform::summary() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    const std::string name = info.name != nullptr ? info.name : "?";
    std::string text = "window " + std::to_string(fullOutputWidth_) + "x" +
                       std::to_string(fullOutputHeight_) + ", " + name + " renderer";
    if (!rendererNote_.empty()) {
        text += " (" + rendererNote_ + ")";
    }
    if (renderer_->scalesPicture()) {
        text += ", picture " + std::to_string(outputWidth_) + "x" + std::to_string(outputHeight_) +
                " scaled up";
    }
    if (silentAudio_ != nullptr) {
        text += ", no sound device";
    }
    return text;
}

void SdlPlatform::setWindowIcon(int width, int height, const std::uint32_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return;
    }
    // The surface borrows the caller's pixels instead of copying them, so they must stay valid
    // until it is freed here. Rows are taken as tightly packed, 4 bytes a pixel: a 16 pixel wide
    // icon has rows of 64 bytes. RGBA32 means the bytes lie in the order R, G, B, A on any byte
    // order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        log_->line(std::string("No window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

// An empty folder turns screenshots off. An empty note keeps the text already set.
void SdlPlatform::setScreenshots(const std::string& folder, const std::string& savedNote) {
    screenshotFolder_ = folder;
    if (!savedNote.empty()) {
        screenshotNote_ = savedNote;
    }
}

// Only prepares the picture: it finds a file name and asks the renderer for a capture. Success or
// failure of the saving is picked up later by updateNote(), which logs it and shows the note.
void SdlPlatform::takeScreenshot() {
    if (screenshotFolder_.empty()) {
        showNote("No screenshots without a data directory");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(screenshotFolder_, ec);
    // A folder that already exists is no error for create_directories. The second test makes sure
    // that the path really is a directory before a file name is searched in it.
    if (ec || !std::filesystem::is_directory(screenshotFolder_, ec)) {
        log_->problem("Cannot save a screenshot: cannot make the folder " + screenshotFolder_);
        showNote("Cannot save a screenshot: cannot make the folder " + screenshotFolder_);
        return;
    }
    const std::string path = screenshotPath(screenshotFolder_);
    if (path.empty()) {
        log_->problem("Cannot save a screenshot: no free file name in " + screenshotFolder_);
        return;
    }
    renderer_->requestCapture(path);  // saved when this frame is presented
}

void SdlPlatform::showNote(const std::string& text) {
    constexpr double kNoteSeconds = 3.0;
    renderer_->setNote(text);
    renderer_->setNoteOpacity(1.0f);
    noteUntil_ = realtimeSeconds() + kNoteSeconds;
}

// Called by pollEvents(). A finished capture is handled first, so that its note gets its opacity
// in the same call.
void SdlPlatform::updateNote() {
    SdlRenderer::CaptureResult capture;
    if (renderer_->takeCaptureResult(capture)) {
        if (capture.problem.empty()) {
            log_->line("Screenshot saved: " + capture.path);
            showNote(screenshotNote_ + " " + capture.path);
        } else {
            log_->problem("Cannot save a screenshot: " + capture.problem);
            showNote("Cannot save a screenshot: " + capture.problem);
        }
    }
    // Zero means that no note is showing; the opacity is already 0 and needs no more updates.
    if (noteUntil_ <= 0.0) {
        return;
    }
    constexpr double kFadeSeconds = 0.8;
    const double left = noteUntil_ - realtimeSeconds();
    if (left <= 0.0) {
        noteUntil_ = 0.0;
        renderer_->setNoteOpacity(0.0f);
        return;
    }
    // Full opacity until the last 0.8 seconds, then a straight fade: with 0.4 seconds left it is
    // 0.4 / 0.8 = 0.5.
    renderer_->setNoteOpacity(static_cast<float>(left < kFadeSeconds ? left / kFadeSeconds : 1.0));
}

// Reads all sizes again and passes them on to the renderer and the gestures. The window size is in
// SDL's window units, the output size in pixels; they differ on high-dpi displays. It does not set
// resized_, which is left to the callers.
void SdlPlatform::refreshSizes() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    // The size is remembered only outside fullscreen, so that leaving fullscreen has a windowed
    // size to go back to.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0 && windowWidth_ > 0 &&
        windowHeight_ > 0) {
        windowedWidth_ = windowWidth_;
        windowedHeight_ = windowHeight_;
    }
    if (SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = windowWidth_;
        outputHeight_ = windowHeight_;
    }
    // At least 1, because mousePixels() divides by these. This comes after the real values were
    // used above, so the 1 does not end up as the remembered windowed size.
    windowWidth_ = windowWidth_ > 0 ? windowWidth_ : 1;
    windowHeight_ = windowHeight_ > 0 ? windowHeight_ : 1;
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A dpi of 0 stands for unknown, as in the constructor's log line.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi < 0.0f) {
        ddpi = 0.0f;
    }
    // While the dpi is held, dpi_ keeps its value even when the window moves to another display.
    if (!dpiHeld_) {
        dpi_ = ddpi;
    }
    // The game's picture: the output's size unless the picture's rule makes it smaller.
    const int fullWidth = outputWidth_;
    const int fullHeight = outputHeight_;
    fullOutputWidth_ = fullWidth;
    fullOutputHeight_ = fullHeight;
    if (pictureRule_) {
        const ImageSize picture = pictureRule_(fullWidth, fullHeight);
        // A picture that is empty or larger than the output in either direction is ignored and the
        // full size stays. For an output of 2560x1440, a rule's 1280x720 is taken, but 3000x1000
        // is not.
        if (picture.width > 0 && picture.height > 0 && picture.width <= fullWidth &&
            picture.height <= fullHeight) {
            outputWidth_ = picture.width;
            outputHeight_ = picture.height;
        }
    }
    renderer_->setPictureSize(outputWidth_, outputHeight_, fullWidth, fullHeight);
    // The renderer has the last word. If it does not scale, the picture covers the full output,
    // and the sizes must say so or pointer positions would be computed for the wrong size.
    if (!renderer_->scalesPicture()) {
        outputWidth_ = fullWidth;
        outputHeight_ = fullHeight;
    }
    gestures_.setScreen(outputWidth_, outputHeight_);
}

// Applies the rule at once. The old size is saved before refreshSizes() overwrites it, and a
// resize is reported only if the picture's size really changed.
void SdlPlatform::setPictureSizeRule(PictureSizeRule rule) {
    pictureRule_ = std::move(rule);
    const int width = outputWidth_;
    const int height = outputHeight_;
    refreshSizes();
    if (outputWidth_ != width || outputHeight_ != height) {
        resized_ = true;
        log_->line("The picture is drawn at " + std::to_string(outputWidth_) + "x" +
                   std::to_string(outputHeight_) + " pixels" +
                   (renderer_->scalesPicture() ? " and scaled up to the window" : ""));
    }
}

// Seconds since the constructor finished its setup, from a counter that changes to the system's
// date and time do not move. Scripted frame times do not affect it.
double SdlPlatform::realtimeSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Call it once per frame, at its end. The waiting happens before the time is measured, so the
// returned seconds include it.
double SdlPlatform::endFrameAndMeasure() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (frameRateLimit_ > 0) {
        const double target = 1.0 / frameRateLimit_;
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - lastFrameCounter_) / frequency;
        if (elapsed < target) {
            // Rounded down to whole milliseconds: at a limit of 60 the target is 16.67 ms, so
            // after 10 ms of work the wait is 6 ms. A rest below 1 ms is not waited for.
            const auto ms = static_cast<Uint32>((target - elapsed) * 1000.0);
            if (ms > 0) {
                SDL_Delay(ms);
            }
        }
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastFrameCounter_) / frequency;
    lastFrameCounter_ = now;
    if (platformScript_ != nullptr) {
        seconds = platformScript_->frameSeconds();  // the recorded frame's time, paced in real time
    }
    // Uses the same seconds that the game gets, so under a script the silent clips run on the
    // script's time.
    if (silentAudio_ != nullptr) {
        silentAudio_->advance(seconds);  // its one-shots end as if they had played
    }
    return seconds;
}

bool SdlPlatform::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_->line(std::string("Could not set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Reading the flag clears it, so one or more size changes are reported once, to the first caller.
bool SdlPlatform::takeResized() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

void SdlPlatform::setKeepAwake(bool awake) {
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlPlatform::openUrl(const std::string& url) {
    // SDL hands the address to the desktop's opener directly, with no shell in between.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_->line("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// From window units with y down to picture pixels with y up. With a 640x360 window and a 1280x720
// picture, (160, 90) becomes (320, 720 - 180) = (320, 540).
Vec2 SdlPlatform::mousePixels(int x, int y) const {
    const float sx = static_cast<float>(outputWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(outputHeight_) / static_cast<float>(windowHeight_);
    return {static_cast<float>(x) * sx, static_cast<float>(outputHeight_) - y * sy};
}

// Records a change for this frame and marks the finger as reported, which keeps pollEvents() from
// also adding a Stationary touch for it. The position is kept for later Stationary and Canceled
// touches.
void SdlPlatform::fingerTouch(int finger, TouchPhase phase, Vec2 position) {
    Finger& f = fingers_[finger];
    f.position = position;
    f.reported = true;
    if (phase == TouchPhase::Moved) {
        // Several motions of a finger in one frame are one move to where it ended up.
        for (auto it = frameTouches_.rbegin(); it != frameTouches_.rend(); ++it) {
            // Only the finger's latest entry may be overwritten. Began, Moved to 10, Moved to 14
            // becomes Began, Moved to 14; a Moved right after Began gets its own entry, so the
            // starting point is kept.
            if (it->fingerId == finger) {
                if (it->phase == TouchPhase::Moved) {
                    it->position = position;
                    return;
                }
                break;
            }
        }
    }
    frameTouches_.push_back({finger, phase, position});
}

// Maps SDL's device and finger ids to a small slot number that stays the same while the finger is
// down; the mouse's slot is left out. Returns -1 when there is no slot. The caller frees a slot by
// clearing its down flag.
int SdlPlatform::touchFinger(std::int64_t device, std::int64_t sdlId, bool allocate) {
    for (int i = kMouseFinger + 1; i < kMaxFingers; ++i) {
        // Free slots still hold the ids of their last finger, so the down flag is part of the
        // match.
        if (fingers_[i].down && fingers_[i].device == device && fingers_[i].sdlId == sdlId) {
            return i;
        }
    }
    if (!allocate) {
        return -1;
    }
    for (int i = kMouseFinger + 1; i < kMaxFingers; ++i) {
        if (!fingers_[i].down) {
            fingers_[i].down = true;
            fingers_[i].device = device;
            fingers_[i].sdlId = sdlId;
            return i;
        }
    }
    return -1;  // more fingers than slots: the extra ones are ignored
}

// Covers the mouse's slot as well. With down cleared, a late release or motion of such a finger
// finds no match in handle() and is dropped, so the touch does not end twice.
void SdlPlatform::cancelFingers() {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[i].down) {
            fingers_[i].down = false;
            fingerTouch(i, TouchPhase::Canceled, fingers_[i].position);
        }
    }
}

void SdlPlatform::hold(unsigned source) {
    gestures_.hold(source);
}

void SdlPlatform::letGo(unsigned source) {
    gestures_.letGo(source);
}

// Takes a device index, which can change as devices come and go. The instance id stays with the
// device while it is connected, so that is what tells whether it is already open.
void SdlPlatform::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            return;  // already open
        }
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c == nullptr) {
        log_->line(std::string("Cannot open a gamepad: ") + SDL_GetError());
        return;
    }
    controllers_.push_back(c);
}

// Takes an instance id, not a device index: SDL's removed event carries the one and its added
// event the other. An id that was not opened here changes nothing.
void SdlPlatform::closeController(int instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            // An unplugged pad sends no more button releases, so its two holds are ended here;
            // otherwise they could stay on.
            letGo(kHoldPadA | kHoldPadUp);
            return;
        }
    }
}

// A key passes through three stages: it is noted for the options screen, then offered to the
// gestures with the player's bindings, and only if they do not take it does it reach the fixed
// keys below.
void SdlPlatform::keyDown(int code, Input& input) {
    input.notePressedKey(code);
    if (keyCapture_) {
        return;  // the options screen is choosing a key: it makes nothing else happen
    }
    if (gestures_.keyDown(code, bindings_, input)) {
        return;
    }
    switch (code) {
        case SDLK_AC_BACK:
            input.pressBack();
            break;
        case SDLK_F11:
            setFullscreen(!fullscreen_);
            break;
        case SDLK_F1:
            input.pressKey(Key::Debug1);
            break;
        case SDLK_F2:
            input.pressKey(Key::Debug2);
            break;
        case SDLK_F3:
            input.pressKey(Key::Debug3);
            break;
        case SDLK_F4:
            input.pressKey(Key::Debug4);
            break;
        case SDLK_F12:
            takeScreenshot();
            break;
        default:
            break;
    }
}

// Not stopped by keyCapture_, so a key that was held when the capture began is still let go.
void SdlPlatform::keyUp(int code) {
    gestures_.keyUp(code, bindings_);
}

// "-" stands for no key, "?" for a key that SDL has no name for.
std::string SdlPlatform::keyName(int code) const {
    if (code <= 0) {
        return "-";
    }
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
    return name != nullptr && *name != '\0' ? std::string(name) : std::string("?");
}

void SdlPlatform::setFullscreen(bool fullscreen) {
    const bool wasFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen && !wasFullscreen) {
        // The window itself is first moved over the whole display: SDL's desktop
        // fullscreen asks the window manager for it, and without one (a bare X server) the
        // window would stay at its size while SDL draws the display's size into it.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        // Saved before the window is stretched below, because afterwards SDL would report the
        // display's size as the window's.
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 &&
            bounds.h > 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_->line(std::string("Cannot change to ") + (fullscreen ? "fullscreen" : "a window") +
                   ": " + SDL_GetError());
        // Undoes the stretching above. A failed change from fullscreen to a window has moved
        // nothing and needs no undoing.
        if (fullscreen && !wasFullscreen) {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
        return;
    }
    fullscreen_ = fullscreen;
    // SDL's own windowed size may be the stretched one, so the saved size and place are set
    // explicitly.
    if (!fullscreen && wasFullscreen) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    refreshSizes();
    resized_ = true;
}

// Calling it again keeps the first gamepad. A negative virtualGamepad_ means that none is
// attached.
bool SdlPlatform::attachVirtualGamepad() {
    if (virtualGamepad_ >= 0) {
        return true;
    }
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        log_->line(std::string("Cannot attach a virtual gamepad: ") + SDL_GetError());
        return false;
    }
    virtualGamepad_ = index;
    return true;
}

void SdlPlatform::setVirtualGamepadButton(int button, bool down) {
    if (virtualGamepad_ < 0) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(virtualGamepad_);
    // SDL finds a joystick by instance id only once it is open, which happens when
    // openController() handles its added event. Until then button changes are dropped.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    if (joystick != nullptr) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
}

// Fills Input for one frame and returns false when the game should end. The event queue is emptied
// even after a quit event, and the collected touches are added afterwards, in the order in which
// they happened.
bool SdlPlatform::pollEvents(Input& input) {
    input.beginFrame();
    frameTouches_.clear();
    for (Finger& f : fingers_) {
        f.reported = false;
    }
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            keepRunning = false;
            continue;
        }
        handle(event, input);
    }
    if (platformScript_ != nullptr) {
        // Watching: the window's events only close it (or Escape); the script plays.
        // The frame the script fills last is played too.
        const bool stop = input.backKeyPressed();
        input.beginFrame();
        if (platformScript_->finished()) {
            return false;
        }
        platformScript_->fill(input);
        input.setScreenDpi(dpi_);
        return keepRunning && !stop;
    }
    for (const Touch& t : frameTouches_) {
        input.addTouch(t);
    }
    // SDL sends nothing for a finger that rests, so one that is down without a change this frame
    // is added as Stationary at its last position.
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[i].down && !fingers_[i].reported) {
            input.addTouch({i, TouchPhase::Stationary, fingers_[i].position});
        }
    }
    gestures_.emit(input);
    input.setScreenDpi(dpi_);
    updateNote();
    return keepRunning;
}

void SdlPlatform::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    refreshSizes();
                    resized_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Key and button releases after this never reach us: let go of all.
                    cancelFingers();
                    gestures_.letGoAll();
                    input.setFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.setFocus(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            input.setLastDevice(InputDevice::Pointer);
            // Mouse events that SDL makes from touches are skipped, since the finger events report
            // the same touch. The down flag makes sure that a press begins one touch only.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingers_[kMouseFinger].down) {
                fingers_[kMouseFinger].down = true;
                fingerTouch(kMouseFinger, TouchPhase::Began,
                            mousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held; a mouse that merely hovers makes
            // no touch.
            if (event.motion.which != SDL_TOUCH_MOUSEID && fingers_[kMouseFinger].down) {
                fingerTouch(kMouseFinger, TouchPhase::Moved,
                            mousePixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                fingers_[kMouseFinger].down) {
                fingers_[kMouseFinger].down = false;
                fingerTouch(kMouseFinger, TouchPhase::Ended,
                            mousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& t = event.tfinger;
            if (t.touchId == SDL_MOUSE_TOUCHID) {
                break;
            }
            const bool down = event.type == SDL_FINGERDOWN;
            if (down) {
                input.setLastDevice(InputDevice::Pointer);
            }
            // Only a finger going down may take a slot. Motion or release of a finger without one,
            // such as an extra finger or one canceled on focus loss, gives -1 and is ignored.
            const int finger = touchFinger(t.touchId, t.fingerId, down);
            if (finger < 0) {
                break;
            }
            // SDL gives finger positions as fractions from 0 to 1 with y down. On a 1280x720
            // picture, (0.25, 0.25) becomes (320, 0.75 * 720) = (320, 540), matching
            // mousePixels().
            const Vec2 pos{t.x * static_cast<float>(outputWidth_),
                           (1.0f - t.y) * static_cast<float>(outputHeight_)};
            if (down) {
                fingerTouch(finger, TouchPhase::Began, pos);
            } else if (event.type == SDL_FINGERMOTION) {
                fingerTouch(finger, TouchPhase::Moved, pos);
            } else {
                // The slot is free from here on, but its number stays valid for the Ended touch
                // recorded next.
                fingers_[finger].down = false;
                fingerTouch(finger, TouchPhase::Ended, pos);
            }
            break;
        }
        case SDL_KEYDOWN:
            // The repeats that a held key sends are dropped, so holding a key counts as one press.
            if (event.key.repeat == 0) {
                input.setLastDevice(InputDevice::Keyboard);
                keyDown(event.key.keysym.sym, input);
            }
            break;
        case SDL_KEYUP:
            keyUp(event.key.keysym.sym);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            // With another gamepad still open, the gamepad mode stays on.
            if (controllers_.empty()) {
                input.setUsingGamepad(false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            input.setUsingGamepad(true);
            switch (event.cbutton.button) {
                // A and up are held, with a source bit each, and end in the button-up case below.
                // The swipes and back happen once on the press, so their releases need no
                // handling.
                case SDL_CONTROLLER_BUTTON_A:
                    hold(kHoldPadA);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    hold(kHoldPadUp);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    gestures_.keySwipe(GestureSynth::Swipe::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    gestures_.keySwipe(GestureSynth::Swipe::Right);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    input.pressBack();
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                letGo(kHoldPadA);
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP) {
                letGo(kHoldPadUp);
            }
            break;
        default:
            break;
    }
}

}  // namespace mr::engine
