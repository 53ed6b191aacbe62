/*
 * Turns the renderer setting into a decision between OpenGL and software drawing, with a reason in
 * words. An explicit choice wins without looking at the machine; only Auto examines the OpenGL
 * renderer string.
 */
#include "engine/platform/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mr::engine {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<RendererChoice> parseRendererChoice(std::string_view text) {
    const std::string t = lower(text);
    if (t == "auto") {
        return RendererChoice::Auto;
    }
    if (t == "gl" || t == "opengl") {
        return RendererChoice::Gl;
    }
    if (t == "software") {
        return RendererChoice::Software;
    }
    return std::nullopt;
}

// Gives names that parseRendererChoice() reads back to the same choice.
const char* rendererChoiceName(RendererChoice choice) {
    switch (choice) {
        case RendererChoice::Gl:
            return "gl";
        case RendererChoice::Software:
            return "software";
        case RendererChoice::Auto:
            break;
    }
    return "auto";
}

bool isSoftwareGl(std::string_view glRenderer) {
    static constexpr std::array<std::string_view, 5> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic"};
    const std::string r = lower(glRenderer);
    // A substring is enough, since drivers add details such as versions after the name.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return r.find(s) != std::string::npos; });
}

// For Auto, the reason names the renderer up to the first " (": "llvmpipe (LLVM 15.0.6, 256 bits)"
// becomes "llvmpipe". Without a parenthesis find() returns npos and the whole string stays.
RendererDecision decideRenderer(RendererChoice choice, std::string_view glRenderer) {
    switch (choice) {
        case RendererChoice::Gl:
            return {false, "asked for"};
        case RendererChoice::Software:
            return {true, "asked for"};
        case RendererChoice::Auto:
            break;
    }
    if (glRenderer.empty()) {
        return {true, "no OpenGL here"};
    }
    // "llvmpipe (LLVM 15.0.6, 256 bits)": the name is enough for a start line.
    const std::string_view name = glRenderer.substr(0, glRenderer.find(" ("));
    if (isSoftwareGl(glRenderer)) {
        return {true, "OpenGL here is " + std::string(name) + ", which runs on the processor"};
    }
    return {false, "on " + std::string(name)};
}

}  // namespace mr::engine
