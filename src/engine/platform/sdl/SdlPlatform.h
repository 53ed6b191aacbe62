#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/GestureSynth.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace mr::engine {

class Log;
class NullAudioDevice;
class SdlRenderer;

// The windowed backend: an SDL window and renderer, SDL_mixer sound, and every input
// device turned into touches. The mouse is finger 0 while its left button is down, real
// touches are fingers 1 and up, and keys and gamepad buttons drive the synthetic finger of
// a GestureSynth. Positions are renderer output pixels with the origin at the bottom left.
class SdlPlatform final : public Platform {
  public:
    // nullptr when SDL cannot start or there is no display (one log line says why).
    static std::unique_ptr<Platform> create(const PlatformSettings& settings, Log& log);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool pollEvents(Input& input) override;
    double endFrameAndMeasure() override;
    double realtimeSeconds() const override;
    int screenWidth() const override { return outputWidth_; }
    int screenHeight() const override { return outputHeight_; }
    float screenDpi() const override { return dpi_; }
    void setScreenDpi(float dpi) override {
        dpi_ = dpi;
        dpiHeld_ = true;
    }
    bool setClipboardText(const std::string& text) override;
    Renderer& renderer() override;
    AudioDevice& audio() override { return *audio_; }
    bool openUrl(const std::string& url) override;
    bool isHeadless() const override { return false; }
    bool takeResized() override;
    void setKeepAwake(bool awake) override;
    std::string summary() const override;
    void setWindowIcon(int width, int height, const std::uint32_t* rgba) override;
    void setScreenshots(const std::string& folder, const std::string& savedNote) override;
    std::string keyName(int code) const override;
    void setFullscreen(bool fullscreen) override;
    int windowedWidth() const override { return windowedWidth_; }
    int windowedHeight() const override { return windowedHeight_; }
    bool gamepadConnected() const override { return !controllers_.empty(); }
    bool attachVirtualGamepad() override;
    void setVirtualGamepadButton(int button, bool down) override;
    void setPictureSizeRule(PictureSizeRule rule) override;

    static constexpr int kMouseFinger = 0;
    static constexpr int kMaxFingers = 11;  // the mouse and ten touches

  private:
    struct Finger {
        bool down = false;
        bool reported = false;  // has a touch this frame
        std::int64_t device = 0;
        std::int64_t sdlId = 0;
        Vec2 position;
    };
    // Sources that hold the synthetic finger down; it lifts when the last one lets go.
    enum HoldSource : unsigned { kHoldPadA = 4u, kHoldPadUp = 8u };

    SdlPlatform(const PlatformSettings& settings, Log& log, SDL_Window* window,
                SDL_Renderer* renderer);
    void handle(const SDL_Event& event, Input& input);
    void refreshSizes();
    void hold(unsigned source);
    void letGo(unsigned source);
    void fingerTouch(int finger, TouchPhase phase, Vec2 position);
    int touchFinger(std::int64_t device, std::int64_t sdlId, bool allocate);
    Vec2 mousePixels(int x, int y) const;
    void cancelFingers();
    void takeScreenshot();
    void showNote(const std::string& text);
    void updateNote();
    void openController(int deviceIndex);
    void closeController(int instanceId);
    void keyDown(int code, Input& input);
    void keyUp(int code);

    Log* log_;
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<AudioDevice> audio_;
    NullAudioDevice* silentAudio_ = nullptr;  // audio_ when there is no sound device
    std::vector<SDL_GameController*> controllers_;
    GestureSynth gestures_;
    Finger fingers_[kMaxFingers];
    std::vector<Touch> frameTouches_;
    std::uint64_t startCounter_ = 0;
    std::uint64_t lastFrameCounter_ = 0;
    int frameRateLimit_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int outputWidth_ = 1;  // the game's picture
    int outputHeight_ = 1;
    int fullOutputWidth_ = 1;  // the window's own output
    int fullOutputHeight_ = 1;
    float dpi_ = 0.0f;
    bool dpiHeld_ = false;  // the density was set, not read from the screen
    int windowedWidth_ = 1280;
    int windowedHeight_ = 720;
    int windowedX_ = 0;  // where the window was before fullscreen
    int windowedY_ = 0;
    int virtualGamepad_ = -1;  // device index of the virtual gamepad, -1: none
    bool resized_ = false;
    std::string rendererNote_;  // why this renderer, for the start line
    std::string screenshotFolder_;
    std::string screenshotNote_ = "Screenshot saved:";
    double noteUntil_ = 0.0;  // real seconds; the note fades out before then
};

}  // namespace mr::engine
