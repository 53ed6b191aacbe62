/*
 * Draws the boot screen directly through the renderer and keeps the window's events moving while
 * the game loads. prepare fills the atlas first, since draw finds the picture there; drawSplash,
 * progress and finish then all go through draw, which polls, paints and times one frame. The fill,
 * the step name and the time of the last drawing carry over between calls, so a step too early to
 * be drawn still shows in the next frame.
 */
#include "game/gui/GuiLoading.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/AtlasBuilder.h"
#include "game/services/Loading.h"

namespace mr {

namespace {

constexpr engine::Color kBackdrop{31, 97, 41, 255};
constexpr engine::Color kBarFrame{41, 26, 10, 255};
constexpr engine::Color kBarEmpty{245, 230, 184, 255};
constexpr engine::Color kBarFill{255, 209, 51, 255};
constexpr engine::Color kText{255, 247, 219, 255};

}  // namespace

GuiLoading::GuiLoading(engine::Platform& platform, engine::Log& log)
    : _platform(platform), _log(log) {}

std::string GuiLoading::prepare(const std::filesystem::path& contentDir) {
    // The picture is rasterised for the window's height against 720 and not below its own size:
    // 1080 gives 1.5, 600 stays at 1.
    const float scale = std::max(1.0f, static_cast<float>(_platform.screenHeight()) / 720.0f);
    std::string problem =
        engine::loadArtDirectory(contentDir / SPLASH_FOLDER, _platform.renderer(), _atlas, scale);
    if (!problem.empty()) {
        _log.line("Loading: no splash picture: " + problem);
    }
    return problem;
}

void GuiLoading::drawSplash() {
    draw(false);
}

void GuiLoading::progress(std::string_view step, float done) {
    // Fill and step are stored before the time check, so a skipped redraw loses nothing. A full
    // bar passes the check however recent the last frame is, and a negative _lastDraw means
    // nothing has been drawn yet.
    _fill = Loading::nextFill(_fill, done);
    _step.assign(step);
    const double now = _platform.realtimeSeconds();
    if (_lastDraw >= 0.0 && now - _lastDraw < REDRAW_INTERVAL && _fill < 1.0f) {
        return;
    }
    draw(true);
}

void GuiLoading::finish() {
    _fill = Loading::nextFill(_fill, 1.0f);
    draw(true);
    _log.line("Loading complete");
}

void GuiLoading::draw(bool withBar) {
    // A close request is only remembered: _quit stays set and the frame is still drawn.
    if (!_platform.pollEvents(_input)) {
        _quit = true;
    }
    engine::Renderer& r = _platform.renderer();
    const float w = static_cast<float>(_platform.screenWidth());
    const float h = static_cast<float>(_platform.screenHeight());
    r.beginFrame(kBackdrop);
    if (const engine::Sprite* logo = _atlas.find(SPLASH_SPRITE)) {
        // Scales the logo to 45% of the window's shorter side: in 1280x720 a source 162 high gets
        // 324 / 162 = 2. The lower limit of 1 avoids dividing by a zero height.
        const float side = std::min(w, h) * 0.45f / std::max(logo->source.h, 1.0f);
        const float lw = logo->source.w * side;
        const float lh = logo->source.h * side;
        engine::SpriteDraw d;
        d.texture = logo->texture;
        d.source = logo->source;
        d.destination = {(w - lw) * 0.5f, h * 0.56f - lh * 0.5f, lw, lh};
        r.drawSprite(d);
    }
    // The splash is the picture alone: opening the font is left to the frames after it.
    if (withBar) {
        const int titleSize = std::max(18, static_cast<int>(h * 0.07f));
        const engine::Vec2 title = r.measureText("Marimbo", titleSize);
        r.drawText("Marimbo", {(w - title.x) * 0.5f, h * 0.8f}, titleSize, kText);
        const float bw = w * 0.5f;
        const float bh = std::max(12.0f, h * 0.035f);
        const engine::Rect frame{(w - bw) * 0.5f - 4.0f, h * 0.2f - 4.0f, bw + 8.0f, bh + 8.0f};
        r.fillRect(frame, kBarFrame);
        r.fillRect({(w - bw) * 0.5f, h * 0.2f, bw, bh}, kBarEmpty);
        r.fillRect({(w - bw) * 0.5f, h * 0.2f, bw * _fill, bh}, kBarFill);
        const int textSize = std::max(12, static_cast<int>(h * 0.03f));
        const std::string label = "Loading " + _step + "...";
        const engine::Vec2 size = r.measureText(label, textSize);
        r.drawText(label, {(w - size.x) * 0.5f, h * 0.2f - size.y - 10.0f}, textSize, kText);
    }
    r.endFrame();
    ++_framesDrawn;
    // Taken after endFrame, so the redraw interval runs from the end of one drawing and excludes
    // its cost.
    _lastDraw = _platform.realtimeSeconds();
    if (_firstFrameSeconds < 0.0) {
        _firstFrameSeconds = _lastDraw;
    }
}

}  // namespace mr
