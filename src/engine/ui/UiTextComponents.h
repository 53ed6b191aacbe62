#pragma once

namespace mr::engine {
class ComponentFactory;
class RenderSystem;
}  // namespace mr::engine

namespace mr::engine::ui {

class GlyphCache;
class Localization;
class UiRoot;

// Registers the text component content may name. A field it does not know is a problem.
//   "UiLabel": the widget fields of the toolkit (size, pivot, color, alpha, depth, anchor,
//              raycastTarget, visible; see UiComponents.h), text (at most 4096 bytes), key
//              (a localisation key: its text is shown, looked up again when the language
//              changes), fontSize (4..256), minFontSize (1..fontSize), alignment ("left",
//              "center", "right"), overflow ("clamp", "shrink", "resizeFreely",
//              "resizeHeight"), effectColor ("#rrggbb", "#rrggbbaa" or [r, g, b, a]), effect
//              ("shadow", "outline"), maxLines (0..1000), spacingY (-256..256), markup
//              (true/false), font (a font file relative to the content folder; empty: the
//              default font)
void registerUiTextComponents(ComponentFactory& factory, RenderSystem& system, UiRoot& root,
                              GlyphCache& glyphs, const Localization& localization);

}  // namespace mr::engine::ui
