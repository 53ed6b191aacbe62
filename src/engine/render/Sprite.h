#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace mr::engine {

// A picture cut from an atlas texture: the texels it takes, the point that sits on the
// object's position (normalised, from the bottom-left corner) and its authoring scale.
struct Sprite {
    std::string name;
    TextureId texture = kNoTexture;
    Rect source;             // texels, origin top-left of the texture
    Vec2 pivot{0.5f, 0.0f};  // 0..1 of the width and height, from the bottom-left
    float pixelsPerUnit = 100.0f;

    // Size in world units at scale 1.
    Vec2 worldSize() const {
        const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
        return {source.w / ppu, source.h / ppu};
    }
};

}  // namespace mr::engine
