/*
 * Stands in for a window with queued input, a virtual clock and textures that are only sizes.
 * Queued touches, keys, buttons and focus changes wait until pollEvents() moves them into the
 * frame's Input, and endFrameAndMeasure() then advances the clock by one fixed frame. Both count
 * frames in their own way, so a run calls them once each per frame.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <thread>

namespace mr::engine {

// The file is not opened, so a wrong path goes unnoticed here. Every call adds a 1 x 1 entry, and
// the id is its index in sizes_.
TextureId HeadlessRenderer::loadTexture(const std::string&) {
    sizes_.push_back({1.0f, 1.0f});
    return static_cast<TextureId>(sizes_.size() - 1);
}

TextureId HeadlessRenderer::createTexture(int width, int height, const std::uint32_t*) {
    sizes_.push_back({static_cast<float>(width), static_cast<float>(height)});
    return static_cast<TextureId>(sizes_.size() - 1);
}

Vec2 HeadlessRenderer::textureSize(TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= sizes_.size()) {
        return {};
    }
    return sizes_[static_cast<std::size_t>(id)];
}

HeadlessPlatform::HeadlessPlatform(const PlatformSettings& settings)
    : audio_(settings.audioVoices),
      frameSeconds_(settings.headlessFrameSeconds),
      width_(settings.width),
      height_(settings.height) {
    realtime_ = settings.headlessSound;
    realStart_ = std::chrono::steady_clock::now();
    gestures_.setScreen(width_, height_);
}

bool HeadlessPlatform::pollEvents(Input& input) {
    input.beginFrame();
    input.setScreenDpi(dpi_);
    // Only the exact frame number is looked up, so a touch has to be scheduled for a frame not
    // polled yet.
    auto it = script_.find(framesPolled_);
    if (it != script_.end()) {
        for (const Touch& t : it->second) {
            input.addTouch(t);
            if (t.phase == TouchPhase::Began) {
                input.setLastDevice(InputDevice::Pointer);
            }
        }
        script_.erase(it);
    }
    for (const KeyCode& k : keyCodes_) {
        // A release reaches the gestures even during key capture, so a key held from before does
        // not stay down.
        if (!k.down) {
            gestures_.keyUp(k.code, bindings_);
            continue;
        }
        input.notePressedKey(k.code);
        input.setLastDevice(InputDevice::Keyboard);
        if (!keyCapture_) {
            gestures_.keyDown(k.code, bindings_, input);
        }
    }
    keyCodes_.clear();
    constexpr unsigned kHoldPadA = 4u;  // a source of its own beside the keys
    for (const KeyCode& b : padButtons_) {
        // Only button 0 is held and needs its release; the others act once, on the press.
        if (!b.down) {
            if (b.code == 0) {
                gestures_.letGo(kHoldPadA);
            }
            continue;
        }
        input.setLastDevice(InputDevice::Gamepad);
        switch (b.code) {
            case 0:
                gestures_.hold(kHoldPadA);
                break;
            case 1:
                input.pressBack();
                break;
            case 2:
            case 14:
                gestures_.keySwipe(Swipe::Right);
                break;
            case 12:
                gestures_.keySwipe(Swipe::Down);
                break;
            default:
                break;
        }
    }
    padButtons_.clear();
    // Comes after the keys and buttons, so what they started is put into this same frame.
    gestures_.emit(input);
    for (Key k : keys_) {
        input.pressKey(k);
    }
    keys_.clear();
    if (back_) {
        input.pressBack();
        back_ = false;
    }
    if (focus_ >= 0) {
        input.setFocus(focus_ == 1);
        focus_ = -1;
    }
    // Counted last, so a touch queued between polls lands on the coming one.
    ++framesPolled_;
    // Nothing resets quit_, so every later poll returns false too.
    return !quit_;
}

double HeadlessPlatform::endFrameAndMeasure() {
    virtualTime_ += frameSeconds_;
    audio_.advance(frameSeconds_);
    // The deadline is counted from the start, not from the last frame: at 1/60 s, frame 60 is due
    // one second in. A slow frame is therefore made up by shorter sleeps afterwards.
    if (realtime_) {
        // The virtual clock never runs ahead of the real one.
        const auto due =
            realStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(virtualTime_));
        std::this_thread::sleep_until(due);
    }
    return frameSeconds_;
}

// Reading clears the flag, so several size changes between two calls count as one.
bool HeadlessPlatform::takeResized() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

void HeadlessPlatform::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
    // The gestures need the new size as well, since they are given the screen's dimensions.
    gestures_.setScreen(width, height);
    resized_ = true;
}

}  // namespace mr::engine
