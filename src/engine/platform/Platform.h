#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/ImageScale.h"
#include "engine/render/Renderer.h"

namespace mr::engine {

class Log;

struct PlatformSettings {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string title = "Marimbo";
    // The desktop's name for the program (its desktop entry's id), so task bars put the
    // window under the installed entry and its icon.
    std::string appId = "org.marimbo.Marimbo";
    double headlessFrameSeconds = 1.0 / 60.0;
    int frameRateLimit = 60;  // 0: unlimited
    // TrueType font for Renderer::drawText (relative paths are from the working directory).
    std::string fontPath = "content/fonts/DejaVuSans.ttf";
    // Mixer voices; the game shares them out (its fast pool alone takes the default 8).
    int audioVoices = 24;
    // Headless: play through the machine's audio device (when built with SDL) and pace the
    // frames to real time, so what it plays can be heard or recorded as it happens.
    bool headlessSound = false;
    // How the window is drawn (Auto: OpenGL on a graphics card, software where OpenGL
    // itself runs on the processor).
    RendererChoice renderer = RendererChoice::Auto;
};

// Something other than the player drives a window (watching a recorded session): each
// frame's input and real time come from it. The window's own events still close it.
class PlatformScript {
  public:
    virtual ~PlatformScript() = default;
    // Fills the input of the next frame (the input arrives cleared).
    virtual void fill(Input& input) = 0;
    // The real time of the frame that just ended.
    virtual double frameSeconds() = 0;
    virtual bool finished() const = 0;
};

// What the engine needs from the machine: events and touches, frame timing, a renderer,
// the screen's size and density. SDL and headless backends implement it.
class Platform {
  public:
    virtual ~Platform() = default;

    // Polls the machine's events into `input` (touches of this frame, back key, focus).
    // Returns false when the player asked to quit.
    virtual bool pollEvents(Input& input) = 0;
    // Waits for the frame limiter if any, and returns the real duration of the frame
    // just finished in seconds.
    virtual double endFrameAndMeasure() = 0;
    // Real seconds since the platform was created.
    virtual double realtimeSeconds() const = 0;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Dots per inch; 0 when unknown.
    virtual float screenDpi() const = 0;
    // Holds the density at `dpi` whatever the screen says, as a replay needs that recorded
    // another screen: touches turn into the same swipes only at the same density.
    virtual void setScreenDpi(float dpi) = 0;
    // Puts a text on the desktop's clipboard; false when it could not. A backend without
    // a desktop keeps the text and says true.
    virtual bool setClipboardText(const std::string&) { return false; }

    virtual Renderer& renderer() = 0;
    // Sound output; a backend without a sound device hands out a silent one that keeps state.
    virtual AudioDevice& audio() = 0;
    virtual bool isHeadless() const = 0;
    // Whether the window changed size since the last call.
    virtual bool takeResized() = 0;
    // Keeps the screen awake (no-op where meaningless).
    virtual void setKeepAwake(bool) {}
    // Opens a web address with the desktop's own opener (never through a shell); false
    // when it could not. A backend without a desktop keeps the address and says true.
    virtual bool openUrl(const std::string&) { return false; }
    // What the player's machine gave the game, for the start line ("window 1280x720,
    // software renderer (...), no sound device"); empty for a backend without a window.
    virtual std::string summary() const { return {}; }
    // The picture in the window's title bar and task bar: `width` x `height` RGBA8 pixels
    // (bytes R, G, B, A; row 0 at the top).
    virtual void setWindowIcon(int /*width*/, int /*height*/, const std::uint32_t* /*rgba*/) {}
    // Where the screenshot key saves its PNG files, and the note shown after a save (the
    // file's path follows it). A backend without a window saves none.
    virtual void setScreenshots(const std::string& /*folder*/, const std::string& /*savedNote*/) {}

    // Desktop window and keyboard; a backend without a window keeps what it is told.
    // The keys that make the gestures and the back key.
    virtual void setKeyBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& keyBindings() const { return bindings_; }
    // While on, keys only report their code (Input::pressedKeyCode) and make no gesture.
    virtual void setKeyCapture(bool capture) { keyCapture_ = capture; }
    bool keyCapture() const { return keyCapture_; }
    // A key code's name as a player reads it ("Space", "Left Shift"); "?" when unknown.
    virtual std::string keyName(int code) const { return code > 0 ? std::to_string(code) : "-"; }
    // Desktop fullscreen on or off; the interface refits through takeResized().
    virtual void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    virtual bool isFullscreen() const { return fullscreen_; }
    // The window's size in desktop pixels when not fullscreen (what a restart reopens).
    virtual int windowedWidth() const { return screenWidth(); }
    virtual int windowedHeight() const { return screenHeight(); }
    // Whether a gamepad is plugged in now.
    virtual bool gamepadConnected() const { return false; }
    // Plugs in a gamepad that exists only in this program (for trying the gamepad path on
    // a machine without one); it comes in through the same hot-plug events as a real one.
    // False where there are no gamepads.
    virtual bool attachVirtualGamepad() { return false; }
    // Presses (true) or lets go of a button of that gamepad (0 = A, 1 = B, 2 = X, ...).
    virtual void setVirtualGamepadButton(int /*button*/, bool /*down*/) {}

    // The size the game draws its picture at, from the output's size in pixels: a window
    // draws the picture at that size and scales it up to the whole window (the desktop's
    // display mode is never changed); screenWidth()/screenHeight() and touches are then
    // the picture's. A size that is not positive or larger than the output means the
    // output's own; so does no rule. The window applies it again whenever its size
    // changes, and reports a resize (takeResized) when the picture's size changes. A
    // backend without a window keeps its own size.
    using PictureSizeRule = std::function<ImageSize(int outputWidth, int outputHeight)>;
    virtual void setPictureSizeRule(PictureSizeRule rule) { pictureRule_ = std::move(rule); }

    // Hands the window's input and frame times to a script (nullptr: back to the player).
    virtual void setScript(PlatformScript* script) { platformScript_ = script; }

  protected:
    PlatformScript* platformScript_ = nullptr;
    PictureSizeRule pictureRule_;
    KeyBindings bindings_;
    bool keyCapture_ = false;
    bool fullscreen_ = false;
};

// Picks the SDL backend when built with it and not asked for headless.
std::unique_ptr<Platform> createPlatform(const PlatformSettings& settings, Log& log);

}  // namespace mr::engine
