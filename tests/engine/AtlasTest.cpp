#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Renderer.h"

using namespace mr::engine;

namespace {

// Keeps the textures it is asked to create.
class TextureRecorder : public Renderer {
  public:
    void beginFrame(Color) override {}
    void fillRect(const Rect&, Color) override {}
    void drawSprite(const SpriteDraw&) override {}
    void endFrame() override {}
    TextureId loadTexture(const std::string&) override { return kNoTexture; }
    TextureId createTexture(int w, int h, const std::uint32_t* rgba) override {
        textures.push_back({w, h, std::vector<std::uint32_t>(rgba, rgba + w * h)});
        return static_cast<TextureId>(textures.size() - 1);
    }
    Vec2 textureSize(TextureId id) const override {
        const auto& t = textures[static_cast<std::size_t>(id)];
        return {static_cast<float>(t.w), static_cast<float>(t.h)};
    }
    int drawCallsLastFrame() const override { return 0; }

    struct Texture {
        int w, h;
        std::vector<std::uint32_t> texels;
    };
    std::vector<Texture> textures;
};

}  // namespace

TEST(Atlas, ShelfPackingKeepsRectanglesApartAndOnTheirPage) {
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 60; ++i) {
        sizes.emplace_back(10 + (i * 37) % 90, 8 + (i * 53) % 70);
    }
    const int maxSize = 256;
    const int padding = 2;
    const ShelfPacking p = shelfPack(sizes, maxSize, padding);
    ASSERT_EQ(p.error, "");
    ASSERT_GT(p.pages.size(), 1u);  // more than one page's worth
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PackedRect& a = p.rects[i];
        const auto [pw, ph] = p.pages[static_cast<std::size_t>(a.page)];
        EXPECT_LE(pw, maxSize);
        EXPECT_LE(ph, maxSize);
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + sizes[i].first, pw);
        EXPECT_LE(a.y + sizes[i].second, ph);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const PackedRect& b = p.rects[j];
            if (a.page != b.page) {
                continue;
            }
            const bool apart =
                a.x + sizes[i].first + padding <= b.x || b.x + sizes[j].first + padding <= a.x ||
                a.y + sizes[i].second + padding <= b.y || b.y + sizes[j].second + padding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(Atlas, ShelfPackingRefusesAnImageLargerThanAPage) {
    EXPECT_NE(shelfPack({{10, 10}, {300, 10}}, 256, 2).error, "");
    EXPECT_NE(shelfPack({{0, 10}}, 256, 2).error, "");
}

TEST(Atlas, BuilderCopiesEveryImageToItsSourceRect) {
    AtlasBuilder builder;
    const std::uint32_t colours[] = {0x11111111u, 0x22222222u, 0x33333333u};
    const std::pair<int, int> sizes[] = {{5, 3}, {4, 7}, {9, 2}};
    for (int i = 0; i < 3; ++i) {
        RgbaImage img(sizes[i].first, sizes[i].second);
        std::fill(img.pixels.begin(), img.pixels.end(), colours[i]);
        builder.add("s" + std::to_string(i), std::move(img), {0.5f, 0.0f}, 100.0f);
    }
    TextureRecorder renderer;
    Atlas atlas;
    ASSERT_EQ(builder.build(renderer, atlas), "");
    ASSERT_EQ(renderer.textures.size(), 1u);
    const auto& tex = renderer.textures[0];
    std::size_t coloured = 0;
    for (std::uint32_t t : tex.texels) {
        coloured += t != 0 ? 1 : 0;
    }
    EXPECT_EQ(coloured, 15u + 28u + 18u);  // nothing overlaps, nothing is lost
    for (int i = 0; i < 3; ++i) {
        const Sprite* s = atlas.find("s" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->source.w, sizes[i].first);
        EXPECT_EQ(s->source.h, sizes[i].second);
        for (int y = 0; y < sizes[i].second; ++y) {
            for (int x = 0; x < sizes[i].first; ++x) {
                const auto at =
                    static_cast<std::size_t>((static_cast<int>(s->source.y) + y) * tex.w +
                                             static_cast<int>(s->source.x) + x);
                EXPECT_EQ(tex.texels[at], colours[i]);
            }
        }
    }
}
