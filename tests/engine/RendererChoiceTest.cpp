/*
 * Checks how the program settles on the software renderer or OpenGL. An option's text is parsed to
 * a RendererChoice, a driver's renderer string is judged to be a processor rasteriser or not, and
 * decideRenderer() combines the two into a flag and a reason in words.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/RendererChoice.h"

using mr::engine::decideRenderer;
using mr::engine::isSoftwareGl;
using mr::engine::parseRendererChoice;
using mr::engine::RendererChoice;

// Letter case is ignored but the whole word must match, so "soft" is refused. An empty text gives
// no value rather than Auto, which leaves the default to the caller.
TEST(RendererChoice, ParsesTheOptionsValues) {
    struct Case {
        const char* text;
        std::optional<RendererChoice> want;
    };
    const Case cases[] = {
        {"auto", RendererChoice::Auto},
        {"gl", RendererChoice::Gl},
        {"OpenGL", RendererChoice::Gl},
        {"software", RendererChoice::Software},
        {"SOFTWARE", RendererChoice::Software},
        {"", std::nullopt},
        {"vulkan", std::nullopt},
        {"soft", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseRendererChoice(c.text), c.want) << c.text;
    }
}

// Renderer strings as drivers report them: Mesa's processor rasterisers, and graphics
// cards whose strings mention LLVM (radeonsi compiles its shaders with it) or "Mesa".
TEST(RendererChoice, TellsASoftwareOpenGlFromAGraphicsCard) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The rows rule out simple shortcuts: a search for "LLVM" would take the Radeon for software,
    // and one for "Mesa" would take the Intel card.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"GDI Generic", true},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
    }
}

// An empty renderer string means that no OpenGL was found. Auto then falls back to software, but
// an explicit Gl stays Gl even so, just as it does on llvmpipe. An explicit Software wins over a
// working graphics card.
TEST(RendererChoice, AutoFollowsTheMachineAndAChoiceOverridesIt) {
    struct Case {
        RendererChoice choice;
        const char* glRenderer;
        bool software;
        // A fragment the reason must contain, so its full wording can change without breaking the
        // table.
        const char* reasonHas;
    };
    const Case cases[] = {
        {RendererChoice::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "llvmpipe"},
        {RendererChoice::Auto, "", true, "no OpenGL"},
        {RendererChoice::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false,
         "Mesa Intel(R) UHD Graphics 620"},
        {RendererChoice::Gl, "llvmpipe (LLVM 15.0.6, 256 bits)", false, "asked for"},
        {RendererChoice::Gl, "", false, "asked for"},
        {RendererChoice::Software, "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", true, "asked for"},
    };
    for (const Case& c : cases) {
        const auto d = decideRenderer(c.choice, c.glRenderer);
        EXPECT_EQ(d.software, c.software) << c.glRenderer;
        // Under Auto the reason has to name the renderer found, or say that there is none. For an
        // explicit choice it says that it was asked for.
        EXPECT_NE(d.reason.find(c.reasonHas), std::string::npos) << d.reason;
    }
    // The start line names the renderer, not the driver's build details.
    EXPECT_EQ(decideRenderer(RendererChoice::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)")
                  .reason.find("LLVM 15"),
              std::string::npos);
}
