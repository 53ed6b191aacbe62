#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/render/Atlas.h"

namespace mr::engine {
class Platform;
class Log;
}  // namespace mr::engine

namespace mr {

// The splash and the loading scene of a start, drawn straight through the renderer before
// the game's scene exists, so that the first frame is on screen within moments of the
// start: the splash picture (content/splash, a single small file rasterised on its own)
// on the jungle's green, then a progress bar under it that follows the real work of the
// boot (art rasterised, texts, sounds rendered, the scene built) with the step's name.
// The bar never moves backwards. The window's events are polled while it loads, so the
// desktop never takes it for hung and a close asks the game to stop once loaded.
class GuiLoading {
  public:
    static constexpr const char* SPLASH_FOLDER = "splash";
    static constexpr const char* SPLASH_SPRITE = "splash_logo";
    // The bar is redrawn at most this often (seconds of real time): drawing costs time
    // the load needs.
    static constexpr double REDRAW_INTERVAL = 1.0 / 30.0;

    GuiLoading(engine::Platform& platform, engine::Log& log);

    // Rasterises the splash picture. Empty on success (the screen still draws without it).
    std::string prepare(const std::filesystem::path& contentDir);
    // The splash: the picture alone (the first frame).
    void drawSplash();
    // A step of the load and the share of the whole done: the bar moves on (never back)
    // and the screen is redrawn when the last drawing is old enough, or at the end.
    void progress(std::string_view step, float done);
    // The load is over: logs "Loading complete".
    void finish();

    float fill() const { return _fill; }
    int framesDrawn() const { return _framesDrawn; }
    bool quitRequested() const { return _quit; }
    // Real seconds from the platform's start to the first frame presented; -1 before it.
    double firstFrameSeconds() const { return _firstFrameSeconds; }

  private:
    void draw(bool withBar);

    engine::Platform& _platform;
    engine::Log& _log;
    engine::Atlas _atlas;
    engine::Input _input;
    std::string _step;
    float _fill = 0.0f;
    double _lastDraw = -1.0;
    double _firstFrameSeconds = -1.0;
    int _framesDrawn = 0;
    bool _quit = false;
};

}  // namespace mr
