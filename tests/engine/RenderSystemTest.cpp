/*
 * Runs a small scene through RenderSystem and compares the draw calls that come out. RenderHarness
 * owns the scene, system, atlas and camera. Its sprite() adds renderers, and a render pass sends
 * what is to be drawn to a RecordingRenderer, whose lists the tests read. Draw order, culling,
 * placement and the choice of camera are checked this way. The last two tests build components
 * from JSON and count the live particles of an emitter as time is advanced by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Rng.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RectRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Scene.h"

using namespace mr::engine;

namespace {

// Records every draw call in order.
class RecordingRenderer : public Renderer {
  public:
    void beginFrame(Color) override {}
    // Rectangles and sprites go into separate lists, so the order between a rectangle and a sprite
    // cannot be read back from here.
    void fillRect(const Rect& r, Color c) override { rects.push_back({r, c}); }
    void drawSprite(const SpriteDraw& s) override { sprites.push_back(s); }
    void endFrame() override {}
    TextureId loadTexture(const std::string&) override { return kNoTexture; }
    TextureId createTexture(int, int, const std::uint32_t*) override { return 0; }
    Vec2 textureSize(TextureId) const override { return {}; }
    int drawCallsLastFrame() const override { return 0; }

    struct FilledRect {
        Rect r;
        Color c;
    };
    std::vector<FilledRect> rects;
    std::vector<SpriteDraw> sprites;
};

// Sprite "s0" carries texture 0, "s1" texture 1 and so on, so the texture id in a recorded draw
// tells which sprite it came from. The camera shows 10 units on 1000 pixels.
struct RenderHarness {
    RenderHarness() {
        camera.position = {0, 0, 0};
        camera.orthographicSize = 5.0f;
        camera.setScreen(1000, 1000);  // 100 pixels per unit, box -5..5
        for (int i = 0; i < 4; ++i) {
            Sprite s;
            s.name = "s" + std::to_string(i);
            s.texture = i;
            s.source = {0, 0, 100, 50};  // 1 x 0.5 units
            atlas.add(s);
        }
        // The system is given the address of the atlas member, so sprites a test adds later are in
        // the same atlas.
        system.setAtlas(&atlas);
    }
    // The order of calls matters: among renderers of equal layer and order, the one added first is
    // expected to draw first. The reference returned lets a test go on to change the component.
    SpriteRenderer& sprite(const std::string& name, Vec2 at, SortingLayer layer, int order,
                           const char* spriteName = "s0") {
        SceneObject& o = scene.createObject(name);
        o.setLocalPosition({at.x, at.y, 0});
        auto& r = o.addComponent<SpriteRenderer>(system);
        r.sprite = atlas.find(spriteName);
        r.sortingLayer = layer;
        r.sortingOrder = order;
        return r;
    }
    // Each call renders into a fresh recorder, so a second call in one test shows the new state
    // alone. It also runs a frame, which is what culledLastFrame() then reports on.
    std::vector<TextureId> drawnTextures() {
        RecordingRenderer rec;
        system.render(rec, camera);
        std::vector<TextureId> out;
        for (const SpriteDraw& d : rec.sprites) {
            out.push_back(d.texture);
        }
        return out;
    }

    Scene scene;
    RenderSystem system;
    Atlas atlas;
    Camera2D camera;
};

}  // namespace

// The layer outranks the order: "back" has order 100 and still draws first, and "fg" has -5 and
// still draws last. Within World the two of order 1 (textures 2, then 0) come before the one of
// order 2 (texture 1).
TEST(RenderSystem, DrawsByLayerThenOrderThenRegistration) {
    RenderHarness h;
    h.sprite("fg", {0, 0}, SortingLayer::Foreground, -5, "s0");
    h.sprite("world2", {0, 0}, SortingLayer::World, 2, "s1");
    h.sprite("world1a", {0, 0}, SortingLayer::World, 1, "s2");
    h.sprite("back", {0, 0}, SortingLayer::Background, 100, "s3");
    // Same layer and order as world1a, registered later: drawn after it.
    h.sprite("world1b", {1, 0}, SortingLayer::World, 1, "s0");
    EXPECT_EQ(h.drawnTextures(), (std::vector<TextureId>{3, 2, 0, 1, 0}));
}

TEST(RenderSystem, SkipsHiddenDisabledInactiveAndOffScreenRenderers) {
    RenderHarness h;
    h.sprite("shown", {0, 0}, SortingLayer::World, 0, "s0");
    h.sprite("invisible", {0, 0}, SortingLayer::World, 0, "s1").visible = false;
    h.sprite("disabled", {0, 0}, SortingLayer::World, 0, "s2").setEnabled(false);
    h.sprite("inactive", {0, 0}, SortingLayer::World, 0, "s3").gameObject().setActive(false);
    h.sprite("left", {-6.1f, 0}, SortingLayer::World, 0, "s1");  // 1 unit wide, ends at -5.6
    // It spans -5.9 to -4.9, so 0.1 unit of it lies inside the left edge at -5 and it must be
    // drawn.
    h.sprite("edge", {-5.4f, 0}, SortingLayer::World, 0, "s2");  // reaches into the box
    // This is outside because the sprite stands on its position, covering 5.01 to 5.51. With a
    // centred pivot it would begin at 4.76, inside the box.
    h.sprite("above", {0, 5.01f}, SortingLayer::World, 0, "s3");
    EXPECT_EQ(h.drawnTextures(), (std::vector<TextureId>{0, 2}));
    // Just "left" and "above" count as culled. The invisible, disabled and inactive ones are left
    // out of the number.
    EXPECT_EQ(h.system.culledLastFrame(), 2);

    h.scene.find("disabled")->getComponent<SpriteRenderer>()->setEnabled(true);
    h.scene.find("inactive")->setActive(true);
    // Texture 3 is expected after the 2 of "edge", although "inactive" was created before "edge".
    // A renderer that comes back on therefore queues behind its equals and does not regain its old
    // place.
    EXPECT_EQ(h.drawnTextures(), (std::vector<TextureId>{0, 2, 2, 3}));
}

TEST(RenderSystem, DestroyedRenderersLeaveTheRegistry) {
    RenderHarness h;
    SpriteRenderer& a = h.sprite("a", {0, 0}, SortingLayer::World, 0);
    h.sprite("b", {0, 0}, SortingLayer::World, 0);
    EXPECT_EQ(h.system.registeredCount(), 2u);
    h.scene.destroy(a.gameObject());
    // The count is read after the flush, which takes down what destroy() marked. The reference a
    // must not be used from here on.
    h.scene.flushDestroyed();
    EXPECT_EQ(h.system.registeredCount(), 1u);
    EXPECT_EQ(h.drawnTextures().size(), 1u);
}

TEST(RenderSystem, PlacesSpritesByPivotScaleAndFlip) {
    RenderHarness h;
    SpriteRenderer& r = h.sprite("a", {1, 2}, SortingLayer::World, 0);
    // Works on a copy, so "s0" keeps its own pivot.
    Sprite pivoted = *h.atlas.find("s0");
    pivoted.name = "pivoted";
    pivoted.pivot = {0.25f, 0.0f};
    // The renderer holds a pointer, so it must point at the sprite stored in the atlas, which
    // add() returns by reference, and not at the local copy.
    r.sprite = &h.atlas.add(pivoted);
    // The sign of the x scale becomes the flip and its size the width: -2 on a sprite 1 unit wide
    // gives flipX and 200 pixels.
    r.gameObject().transform().localScale = {-2.0f, 1.0f};  // mirrored, twice as wide
    RecordingRenderer rec;
    h.system.render(rec, h.camera);
    ASSERT_EQ(rec.sprites.size(), 1u);
    const SpriteDraw& d = rec.sprites[0];
    EXPECT_TRUE(d.flipX);
    // 2 units wide; mirrored, the pivot is 3/4 of the way across: left edge at 1 - 1.5.
    EXPECT_FLOAT_EQ(d.destination.x, (1.0f - 1.5f + 5.0f) * 100.0f);
    // The position is 2 units above the camera and the pivot is on the bottom edge, so that edge
    // lands at 700: screen y grows upward here.
    EXPECT_FLOAT_EQ(d.destination.y, (2.0f + 5.0f) * 100.0f);
    EXPECT_FLOAT_EQ(d.destination.w, 200.0f);
    EXPECT_FLOAT_EQ(d.destination.h, 50.0f);
}

TEST(RenderSystem, RectRenderersAndTheUiLayerUseTheirCameras) {
    RenderHarness h;
    SceneObject& o = h.scene.createObject("box");
    o.setLocalPosition({20, 20, 0});  // far outside the world camera
    auto& box = o.addComponent<RectRenderer>(h.system);
    box.size = {2, 1};
    box.pivot = {0, 0};
    box.sortingLayer = SortingLayer::UI;
    Camera2D ui;
    ui.position = {20, 20, 0};
    ui.orthographicSize = 5.0f;
    ui.setScreen(1000, 1000);
    RecordingRenderer rec;
    // With the UI camera the box's corner is at its centre: (20 - 20 + 5) * 100 = 500 pixels, and
    // 2 units make 200.
    h.system.render(rec, h.camera, &ui);
    ASSERT_EQ(rec.rects.size(), 1u);
    EXPECT_FLOAT_EQ(rec.rects[0].r.x, 500.0f);
    EXPECT_FLOAT_EQ(rec.rects[0].r.w, 200.0f);
    RecordingRenderer worldOnly;
    // Without a UI camera nothing may appear. The box at 20 is also far outside the world camera's
    // -5..5.
    h.system.render(worldOnly, h.camera);
    EXPECT_TRUE(worldOnly.rects.empty());
}

TEST(RenderSystem, ComponentsAreBuiltFromData) {
    RenderHarness h;
    Rng rng(3);
    ComponentFactory factory;
    registerRenderComponents(factory, h.system, rng);
    SceneObject& o = h.scene.createObject("o");
    // build() returns an empty string on success and otherwise the problem as text. The colour's
    // last two digits are its alpha, so "#ff000080" gives 0x80.
    EXPECT_EQ(factory.build(o, {{"type", "SpriteRenderer"},
                                {"sprite", "s2"},
                                {"color", "#ff000080"},
                                {"sortingLayer", "Player"},
                                {"sortingOrder", 4}}),
              "");
    auto* r = o.getComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite, h.atlas.find("s2"));
    EXPECT_EQ(r->sortingLayer, SortingLayer::Player);
    EXPECT_EQ(r->color.a, 0x80);
    struct Bad {
        nlohmann::json data;
        std::string expected;
    };
    const Bad bad[] = {
        {{{"type", "SpriteRenderer"}, {"sprite", "nope"}}, "no sprite \"nope\""},
        {{{"type", "SpriteRenderer"}, {"sortingLayer", "Top"}}, "unknown layer"},
        {{{"type", "RectRenderer"}, {"color", "red"}}, "color:"},
        {{{"type", "RectRenderer"}, {"size", {1}}}, "size: must be [x, y]"},
        {{{"type", "ParticleEmitter"}, {"maxParticles", 100000}}, "maxParticles"},
    };
    for (const Bad& b : bad) {
        // A new object for each case, so nothing an earlier build may have added can affect the
        // next.
        SceneObject& x = h.scene.createObject("x");
        EXPECT_NE(factory.build(x, b.data).find(b.expected), std::string::npos) << b.data.dump();
    }
}

TEST(ParticleEmitter, BurstsEmitsAtItsRateAndExpires) {
    RenderHarness h;
    Rng rng(7);
    SceneObject& o = h.scene.createObject("fx");
    // The emitter must be added while its object is inactive. On an active object it would play at
    // once, before the settings below are in place.
    o.setActive(false);
    auto& p = o.addComponent<ParticleEmitter>(h.system, rng);
    p.settings.burst = 5;
    p.settings.rate = 10.0f;
    p.settings.duration = 1.0f;
    p.settings.looping = false;
    // Chosen to lie between the ages checked, 0.5 s and 0.6 s, so no particle of the burst is
    // right at its limit when counted.
    p.settings.lifetime = 0.55f;
    o.setActive(true);  // plays on enable: the burst
    EXPECT_EQ(p.aliveCount(), 5);
    p.advance(0.5f);  // 5 more
    EXPECT_EQ(p.aliveCount(), 10);
    // At 0.6 s the rate has given 6 particles in all, the oldest of them still younger than 0.55
    // s. With the burst of 5 gone, 6 remain.
    p.advance(0.1f);  // the burst dies (0.6 s old), 1 more is born
    EXPECT_EQ(p.aliveCount(), 6);
    p.advance(2.0f);  // emission ends at 1 s
    EXPECT_FALSE(p.isEmitting());
    // This step is longer than the lifetime, so even a particle born at the very end of emission
    // is gone.
    p.advance(0.6f);  // and the last particles die
    EXPECT_EQ(p.aliveCount(), 0);
}
