#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mr::engine {
class ComponentFactory;
class RenderSystem;
}  // namespace mr::engine

namespace mr::engine::ui {

class UiRoot;
class UiWidget;

// Registers the interface components content may name. Every field is optional; a field the
// type does not know is a problem, and so is a number outside its range. Sprites are
// looked up in the render system's atlas (without an atlas, names are accepted and draw
// nothing). Colours are "#rrggbb", "#rrggbbaa" or [r, g, b, a].
//
// Every widget (all but UiTween, UiGrid, UiProgressBar) reads:
//   size [w, h] (interface pixels, 0..8192), pivot [x, y] (-4..4), color, alpha (0..1),
//   depth (-10000..10000, higher in front), anchor [x, y] (0..1 of the parent's box or the
//   screen; the position becomes the offset from that point), raycastTarget, visible
// "UiSprite":  the widget fields, sprite (name), border [left, bottom, right, top] (texels,
//              0..4096), fillMethod ("None", "Horizontal", "Vertical", "Radial360"),
//              fillAmount (0..1), fillFromEnd, flipX, pixelPerfect (size from the sprite)
// "UiButton":  the UiSprite fields, normalSprite, pressedSprite, disabledSprite (names;
//              normalSprite defaults to sprite), isEnabled, hitPadding [x, y] (0..1024)
// "UiToggle":  the UiButton fields, toggle, onNormalSprite, onPressedSprite
// "UiTween":   kind ("Position", "Scale", "Alpha", "Rotation"), from, to ([x], [x, y] or
//              [x, y, z], each -100000..100000), delay (0..60 s), duration (0..60 s), curve
//              ("Linear", "EaseIn", "EaseOut", "EaseInOut", "BackOut", "Bounce"), style
//              ("Once", "Loop", "PingPong"), tag (-1000..1000), enabled (default false: the
//              tween waits to be played; true plays it as soon as its object is active),
//              ignoreTimeScale (accepted; the interface always runs on unscaled time)
// "UiScrollView": the widget fields, horizontal, vertical, content (name of the child that
//              moves; default the first child), clipping (default true), momentumDamping
//              (0..100 per second), springStrength (0..100 per second)
// "UiClipPanel": the widget fields, clipping
// "UiGrid":    cellSize [w, h] (0..8192), columns (0..1000), rows (0..1000), sorting
//              ("None", "Name"), hideInactive
// "UiProgressBar": foreground (name of the object below with the fill's UiSprite; default
//              this object's), thumb (name of an object below), value (0..1)
// "UiInputBlocker": depth (default 10000)
void registerUiComponents(ComponentFactory& factory, RenderSystem& system, UiRoot& root);

// The widget fields above, for other widget types' builders (a label): whether a key is
// one, and reading them into `widget` ("field: what is wrong", empty when fine).
bool isWidgetField(std::string_view key);
std::string readWidgetFields(const nlohmann::json& data, UiWidget& widget);

}  // namespace mr::engine::ui
