#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Rasterizer.h"

namespace mr::engine {

// The application's icon, made from one sprite of the game's own vector art: the sprite
// centred on a round backdrop, as a square SVG document (for the desktop's scalable icon)
// that the game's rasteriser draws at any size (the fixed-size icons and the window's).
struct IconSvgResult {
    std::optional<std::string> svg;  // a square document with one sprite, "icon"
    std::string error;               // names the file and the sprite when svg is empty
};

// The side of the icon's canvas in SVG pixels.
constexpr int kIconCanvas = 256;

// Builds the icon document from `artSvg` (the text of an art file called `fileName`) and
// the id of one of its top-level sprites.
IconSvgResult makeIconSvg(std::string_view artSvg, std::string_view fileName,
                          std::string_view spriteId);

// Rasterises an icon document made by makeIconSvg into a `size` x `size` image
// (straight alpha, row 0 at the top). nullopt with `error` set when it does not parse.
std::optional<RgbaImage> renderIcon(std::string_view iconSvg, int size, std::string& error);

}  // namespace mr::engine
