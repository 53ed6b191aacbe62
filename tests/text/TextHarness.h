#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"

namespace mr::test {

// A renderer with a made-up font: every glyph is a solid block, half the pixel size wide
// ("W" and "M" a whole size), 0.7 of the size high on the baseline; a space advances half
// the size and has no image; U+4E00 is not in the font. It records what it is asked.
class GlyphRenderer : public engine::Renderer {
  public:
    void beginFrame(engine::Color) override {
        sprites.clear();
        clips.clear();
    }
    void fillRect(const engine::Rect&, engine::Color) override {}
    void drawSprite(const engine::SpriteDraw& s) override { sprites.push_back(s); }
    void endFrame() override {}
    engine::TextureId loadTexture(const std::string&) override { return engine::kNoTexture; }
    engine::TextureId createTexture(int w, int h, const std::uint32_t*) override {
        created.push_back({w, h});
        return static_cast<engine::TextureId>(100 + created.size() - 1);
    }
    engine::Vec2 textureSize(engine::TextureId) const override { return {}; }
    void updateTexture(engine::TextureId id, int x, int y, int w, int h,
                       const std::uint32_t*) override {
        updates.push_back({id, x, y, w, h});
    }
    int drawCallsLastFrame() const override { return 0; }
    void setClip(const engine::Rect* pixels) override {
        clips.push_back(pixels != nullptr ? *pixels : engine::Rect{-1, -1, -1, -1});
    }

    engine::FontMetrics fontMetrics(const std::string&, int px) const override {
        return {px * 4 / 5, px / 5, px * 4 / 5 + px / 5};
    }
    static int advanceOf(char32_t cp, int px) {
        return (cp == U'W' || cp == U'M') ? px : std::max(1, px / 2);
    }
    bool rasterizeGlyph(const std::string& font, int px, char32_t cp,
                        engine::GlyphImage& out) const override {
        ++rasterized[{font, px, cp}];
        if (cp == 0x4E00) {
            return false;
        }
        out.advance = advanceOf(cp, px);
        out.bearingX = 0;
        if (cp == U' ') {
            out.width = out.height = out.bearingY = 0;
            out.coverage.clear();
            return true;
        }
        out.width = std::max(1, out.advance - 1);
        out.height = std::max(1, px * 7 / 10);
        out.bearingY = out.height;
        out.coverage.assign(static_cast<std::size_t>(out.width * out.height), 200);
        return true;
    }

    struct Update {
        engine::TextureId id;
        int x, y, w, h;
    };
    struct Key {
        std::string font;
        int px;
        char32_t cp;
        bool operator<(const Key& o) const {
            return std::tie(font, px, cp) < std::tie(o.font, o.px, o.cp);
        }
    };
    std::vector<std::pair<int, int>> created;
    std::vector<Update> updates;
    mutable std::map<Key, int> rasterized;
    std::vector<engine::SpriteDraw> sprites;
    std::vector<engine::Rect> clips;  // {-1, -1, -1, -1}: the clip lifted
};

// An interface at one screen pixel per interface pixel (a 640-pixel-high screen, camera
// half-height 1) with a label under the root.
struct LabelHarness {
    explicit LabelHarness(engine::Renderer& r, const engine::ui::Localization* loc = nullptr)
        : renderer(r), glyphs(r) {
        glyphs.setDefaultFont("fonts/Test.ttf");
        camera.orthographicSize = 1.0f;
        camera.setScreen(960, 640);
        root.setCamera(&camera);
        engine::SceneObject& rootObject = scene.createObject("ui");
        root.setRootObject(&rootObject);
        rootObject.transform().localScale = {1.0f / engine::ui::UiRoot::kPixelsPerUnit,
                                             1.0f / engine::ui::UiRoot::kPixelsPerUnit};
        labelObject = &scene.createObject("label", &rootObject);
        label = &labelObject->addComponent<engine::ui::UiLabel>(system, root, glyphs, loc);
    }
    void draw() {
        renderer.beginFrame({});
        system.render(renderer, camera, &camera);
        renderer.endFrame();
    }

    engine::Renderer& renderer;
    engine::RenderSystem system;
    engine::Camera2D camera;
    engine::ui::UiRoot root;
    engine::ui::GlyphCache glyphs;
    engine::Scene scene;  // last: its components leave the system and the root first
    engine::SceneObject* labelObject = nullptr;
    engine::ui::UiLabel* label = nullptr;
};

}  // namespace mr::test
