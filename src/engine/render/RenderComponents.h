#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace mr::engine {

class ComponentFactory;
class RenderSystem;
class Rng;

// Registers the drawing components content may name:
//   "SpriteRenderer": sprite (atlas name), color ("#rrggbb", "#rrggbbaa" or [r, g, b, a]),
//                     alpha (0..1), flipX, sortingLayer (name), sortingOrder, visible
//   "RectRenderer":   size [w, h], pivot [x, y], color, sortingLayer, sortingOrder, visible
//   "ParticleEmitter": the fields of ParticleEmitter::Settings by name, sprite, sortingLayer,
//                     sortingOrder
// Sprites are looked up in the system's atlas, which must be set before content is built.
void registerRenderComponents(ComponentFactory& factory, RenderSystem& system, Rng& rng);

// Reads a colour as above; empty on success, else what is wrong.
std::string readColor(const nlohmann::json& value, Color& out);

}  // namespace mr::engine
