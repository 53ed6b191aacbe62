#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace mr::engine {

class Atlas;

// Draws every enabled, visible Renderable once per frame, back to front by sorting layer,
// then order in layer, then registration order, skipping those outside the camera's
// visible box. Renderables add themselves when enabled and leave when disabled; a frame
// sorts a reserved vector and allocates nothing once the registry has reached its size.
// The system does not begin or end the renderer's frame: its owner does.
class RenderSystem {
  public:
    explicit RenderSystem(std::size_t expected = 1024);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void add(Renderable& renderable);
    void remove(Renderable& renderable);
    std::size_t registeredCount() const { return registry_.size(); }

    // Sprites looked up by name (by components built from data).
    void setAtlas(const Atlas* atlas) { atlas_ = atlas; }
    const Atlas* atlas() const { return atlas_; }

    // Draws the world layers through `world` and the UI layer through `ui` (the world
    // camera when null).
    void render(Renderer& renderer, const Camera2D& world, const Camera2D* ui = nullptr);

    int drawnLastFrame() const { return drawn_; }
    int culledLastFrame() const { return culled_; }

  private:
    std::vector<Renderable*> registry_;
    std::vector<Renderable*> order_;
    std::uint64_t nextSequence_ = 0;
    const Atlas* atlas_ = nullptr;
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace mr::engine
