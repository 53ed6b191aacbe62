#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mr::engine {

// How the window is drawn. OpenGL costs little on a graphics card, but where OpenGL itself
// runs on the processor (Mesa's llvmpipe or softpipe) SDL's software renderer, drawing
// straight into the window, costs far less than emulating the graphics card.
enum class RendererChoice { Auto, Gl, Software };

// "auto", "gl" (or "opengl") and "software", any case; nullopt for anything else.
std::optional<RendererChoice> parseRendererChoice(std::string_view text);
const char* rendererChoiceName(RendererChoice choice);

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the
// processor: llvmpipe, softpipe, swrast, "Software Rasterizer", Windows' "GDI Generic".
bool isSoftwareGl(std::string_view glRenderer);

struct RendererDecision {
    bool software = false;
    std::string reason;  // for the start line: why this renderer
};

// What to draw with: `choice` as asked, and for Auto the machine's OpenGL as probed
// (`glRenderer` empty when there is no OpenGL at all).
RendererDecision decideRenderer(RendererChoice choice, std::string_view glRenderer);

}  // namespace mr::engine
