#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/input/GestureSynth.h"
#include "engine/platform/Platform.h"

namespace mr::engine {

// Draws nothing and plays nothing, but answers every query. Time is virtual: every frame
// lasts exactly `headlessFrameSeconds`, so a run is the same for the same seed and inputs.
class HeadlessRenderer final : public Renderer {
  public:
    void beginFrame(Color) override { calls_ = 0; }
    void fillRect(const Rect&, Color) override { ++calls_; }
    void drawSprite(const SpriteDraw&) override { ++calls_; }
    void drawGeometry(TextureId, const Vertex*, int count) override {
        calls_ += count >= 3 ? 1 : 0;
    }
    void endFrame() override { lastCalls_ = calls_; }
    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const std::uint32_t*) override;
    Vec2 textureSize(TextureId id) const override;
    int drawCallsLastFrame() const override { return lastCalls_; }
    bool drawsPixels() const override { return false; }

  private:
    std::vector<Vec2> sizes_;
    int calls_ = 0;
    int lastCalls_ = 0;
};

class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(const PlatformSettings& settings = {});

    bool pollEvents(Input& input) override;
    double endFrameAndMeasure() override;
    double realtimeSeconds() const override { return virtualTime_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    float screenDpi() const override { return dpi_; }
    // Keeps the text (clipboardText) and says true.
    bool setClipboardText(const std::string& text) override {
        clipboard_ = text;
        return true;
    }
    const std::string& clipboardText() const { return clipboard_; }
    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return external_ ? *external_ : audio_; }
    // Plays through `device` instead of the silent one (see headlessSound).
    void useAudio(std::unique_ptr<AudioDevice> device) { external_ = std::move(device); }
    // The same device, with its test queries; its virtual time follows the frames.
    NullAudioDevice& nullAudio() { return audio_; }
    bool isHeadless() const override { return true; }
    bool takeResized() override;
    // Keeps the address (openedUrls) and says true.
    bool openUrl(const std::string& url) override {
        openedUrls_.push_back(url);
        return true;
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Scripting: touches delivered on a given frame (0-based count of pollEvents calls),
    // or on the next poll.
    void scheduleTouch(long frame, const Touch& touch) { script_[frame].push_back(touch); }
    void queueTouch(const Touch& touch) { scheduleTouch(framesPolled_, touch); }
    void queueBackKey() { back_ = true; }
    void queueFocus(bool focus) { focus_ = focus; }
    void queueKey(Key key) { keys_.push_back(key); }
    // A keyboard key (by its key code) going down or up on the next poll: it goes through
    // the key bindings as in a window.
    void queueKeyCode(int code, bool down) { keyCodes_.push_back({code, down}); }
    // A virtual gamepad, as in a window: plugged in at once; its buttons (0 = A, 1 = B,
    // 2 = X, 12 = D-pad down, 14 = D-pad right) act on the next poll as a real gamepad's.
    bool attachVirtualGamepad() override {
        gamepad_ = true;
        return true;
    }
    bool gamepadConnected() const override { return gamepad_; }
    void setVirtualGamepadButton(int button, bool down) override {
        if (gamepad_) {
            padButtons_.push_back({button, down});
        }
    }
    // The window's close button: the next poll asks the game to quit.
    void queueQuit() { quit_ = true; }
    GestureSynth& gestures() { return gestures_; }

    void setScreenDpi(float dpi) override { dpi_ = dpi; }
    void setScreenSize(int width, int height);
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    long framesPolled() const { return framesPolled_; }

  private:
    HeadlessRenderer renderer_;
    NullAudioDevice audio_;
    std::unique_ptr<AudioDevice> external_;
    bool realtime_ = false;
    std::chrono::steady_clock::time_point realStart_;
    GestureSynth gestures_;
    std::map<long, std::vector<Touch>> script_;
    std::vector<Key> keys_;
    struct KeyCode {
        int code;
        bool down;
    };
    std::vector<KeyCode> keyCodes_;
    std::vector<KeyCode> padButtons_;
    bool gamepad_ = false;
    std::vector<std::string> openedUrls_;
    double frameSeconds_;
    double virtualTime_ = 0.0;
    long framesPolled_ = 0;
    int width_;
    int height_;
    float dpi_ = 0.0f;
    std::string clipboard_;
    bool back_ = false;
    bool quit_ = false;
    int focus_ = -1;  // -1: no change queued
    bool resized_ = false;
};

}  // namespace mr::engine
