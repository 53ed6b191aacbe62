#pragma once

// A small interface on the headless platform: a 1280 x 640 screen seen through a camera of
// half-height 1, so one interface pixel is one screen pixel and interface (x, y) under the
// root is screen pixel (640 + x, 320 + y). Touches go through the platform's script and
// the real input poll.

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"

namespace mr::test {

// Records what the interface draws.
class RecordingRenderer : public engine::Renderer {
  public:
    struct Geometry {
        engine::TextureId texture;
        std::vector<engine::Vertex> vertices;
    };
    struct Clip {
        bool set;
        engine::Rect pixels;
    };

    void beginFrame(engine::Color) override {}
    void fillRect(const engine::Rect&, engine::Color) override {}
    void drawSprite(const engine::SpriteDraw& s) override { sprites.push_back(s); }
    void endFrame() override {}
    engine::TextureId loadTexture(const std::string&) override { return engine::kNoTexture; }
    engine::TextureId createTexture(int, int, const std::uint32_t*) override { return 0; }
    engine::Vec2 textureSize(engine::TextureId) const override { return {200.0f, 100.0f}; }
    int drawCallsLastFrame() const override { return 0; }
    void drawGeometry(engine::TextureId texture, const engine::Vertex* v, int count) override {
        geometry.push_back({texture, std::vector<engine::Vertex>(v, v + count)});
    }
    void setClip(const engine::Rect* pixels) override {
        clips.push_back({pixels != nullptr, pixels ? *pixels : engine::Rect{}});
    }
    void clear() {
        sprites.clear();
        geometry.clear();
        clips.clear();
    }

    std::vector<engine::SpriteDraw> sprites;
    std::vector<Geometry> geometry;
    std::vector<Clip> clips;
};

struct UiHarness {
    static constexpr float kDt = 1.0f / 60.0f;

    UiHarness() : platform(settings()) {
        camera.orthographicSize = 1.0f;
        camera.setScreen(1280, 640);
        root.setCamera(&camera);
        rootObject = &scene.createObject("UIRoot");
        root.setRootObject(rootObject);
        // Sprites on a 200 x 100 texture (the recording renderer's size).
        normal.name = "normal";
        normal.texture = 0;
        normal.source = {0, 0, 40, 20};
        pressed = normal;
        pressed.name = "pressed";
        pressed.source = {40, 0, 40, 20};
        disabled = normal;
        disabled.name = "disabled";
        disabled.source = {80, 0, 40, 20};
        on = normal;
        on.name = "on";
        on.source = {0, 20, 40, 20};
        onPressed = normal;
        onPressed.name = "onPressed";
        onPressed.source = {40, 20, 40, 20};
    }

    // The widgets leave the root as the scene goes, so the scene goes first.
    ~UiHarness() { scene.clear(); }

    static engine::PlatformSettings settings() {
        engine::PlatformSettings s;
        s.width = 1280;
        s.height = 640;
        return s;
    }

    static engine::Vec2 pixel(engine::Vec2 ui) { return {640.0f + ui.x, 320.0f + ui.y}; }

    engine::SceneObject& object(const std::string& name, engine::Vec2 at = {},
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = scene.createObject(name, parent ? parent : rootObject);
        o.setLocalPosition({at.x, at.y, 0.0f});
        return o;
    }

    engine::ui::UiButton& button(const std::string& name, engine::Vec2 at,
                                 engine::Vec2 size = {100.0f, 50.0f}, int depth = 0,
                                 engine::SceneObject* parent = nullptr) {
        auto& b = object(name, at, parent).addComponent<engine::ui::UiButton>(system, root);
        b.size = size;
        b.setDepth(depth);
        b.normalSprite = &normal;
        b.pressedSprite = &pressed;
        b.disabledSprite = &disabled;
        b.sprite = &normal;
        return b;
    }

    // One frame: the platform's poll, the interface's update, the drawing.
    void frame(float dt = kDt) {
        platform.pollEvents(input);
        step(dt);
    }
    void step(float dt) {
        root.update(input, dt);
        scene.runPendingStarts();
        if (headlessDrawing) {
            engine::Renderer& r = platform.renderer();
            r.beginFrame({});
            system.render(r, camera, &camera);
            r.endFrame();
        } else {
            recorder.clear();
            system.render(recorder, camera, &camera);
        }
        scene.flushDestroyed();
    }
    void touch(engine::TouchPhase phase, engine::Vec2 ui, int finger = 0) {
        if (directTouches) {
            // Straight into the frame's input: the platform's script keeps a map.
            input.beginFrame();
            input.addTouch({finger, phase, pixel(ui)});
            step(kDt);
            input.beginFrame();
            return;
        }
        platform.queueTouch({finger, phase, pixel(ui)});
        frame();
    }
    void tap(engine::Vec2 ui, int finger = 0) {
        touch(engine::TouchPhase::Began, ui, finger);
        touch(engine::TouchPhase::Ended, ui, finger);
    }
    // A finger from `from` to `to` in `steps` moves, then lifted at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool lift = true) {
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touch(engine::TouchPhase::Moved, from + (to - from) * t);
        }
        if (lift) {
            touch(engine::TouchPhase::Ended, to);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (directTouches) {
                step(kDt);
            } else {
                frame();
            }
        }
    }

    bool directTouches = false;    // touches bypass the platform's script
    bool headlessDrawing = false;  // draw to the headless renderer, not the recorder

    engine::Scene scene;
    engine::RenderSystem system;
    engine::ui::UiRoot root;
    engine::Camera2D camera;
    engine::HeadlessPlatform platform;
    engine::Input input;
    RecordingRenderer recorder;
    engine::SceneObject* rootObject = nullptr;
    engine::Sprite normal, pressed, disabled, on, onPressed;
};

}  // namespace mr::test
