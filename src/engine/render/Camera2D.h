#pragma once

#include "engine/core/Math.h"

namespace mr::engine {

// An orthographic camera: its centre, its half-height in world units and the aspect of
// the screen give the visible box; world units map to screen pixels (origin bottom-left).
class Camera2D {
  public:
    Vec3 position;                  // centre of the view
    float orthographicSize = 3.2f;  // half of the visible height
    float aspect = 16.0f / 9.0f;    // width / height of the screen

    float halfWidth() const { return orthographicSize * aspect; }
    Rect visibleBox() const {
        return {position.x - halfWidth(), position.y - orthographicSize, 2.0f * halfWidth(),
                2.0f * orthographicSize};
    }

    // Fits the aspect to a screen of this many pixels.
    void setScreen(int widthPixels, int heightPixels) {
        screenW_ = widthPixels > 0 ? widthPixels : 1;
        screenH_ = heightPixels > 0 ? heightPixels : 1;
        aspect = static_cast<float>(screenW_) / static_cast<float>(screenH_);
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Where the view's bottom-left corner lies in the window, in pixels: a view narrower
    // or flatter than its window is drawn in a rectangle of its own (bars around it).
    void setViewportOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    int viewportX() const { return originX_; }
    int viewportY() const { return originY_; }
    Rect viewport() const {
        return {static_cast<float>(originX_), static_cast<float>(originY_),
                static_cast<float>(screenW_), static_cast<float>(screenH_)};
    }

    float pixelsPerUnit() const { return static_cast<float>(screenH_) / (2.0f * orthographicSize); }
    Vec2 worldToScreen(Vec2 world) const {
        const Rect box = visibleBox();
        const float ppu = pixelsPerUnit();
        return {(world.x - box.x) * ppu + static_cast<float>(originX_),
                (world.y - box.y) * ppu + static_cast<float>(originY_)};
    }
    Vec2 screenToWorld(Vec2 pixel) const {
        const Rect box = visibleBox();
        const float ppu = pixelsPerUnit();
        return {box.x + (pixel.x - static_cast<float>(originX_)) / ppu,
                box.y + (pixel.y - static_cast<float>(originY_)) / ppu};
    }
    Rect worldToScreen(const Rect& world) const {
        const Vec2 p = worldToScreen(Vec2{world.x, world.y});
        const float ppu = pixelsPerUnit();
        return {p.x, p.y, world.w * ppu, world.h * ppu};
    }

  private:
    int screenW_ = 1280;
    int screenH_ = 720;
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace mr::engine
