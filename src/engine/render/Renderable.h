#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Component.h"

namespace mr::engine {

class Camera2D;
class RenderSystem;
class Renderer;

// Base of everything the RenderSystem draws: a sorting layer and order, a visible flag,
// a world-space box for culling and a draw call. It joins its system's registry while it
// is enabled, so drawing never walks the scene.
class Renderable : public Component {
  public:
    explicit Renderable(RenderSystem& system) : system_(&system) {}
    ~Renderable() override;

    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
    bool visible = true;

    RenderSystem& system() const { return *system_; }
    bool registered() const { return slot_ >= 0; }

    // The box drawn this frame, in world units; false when there is nothing to draw.
    virtual bool worldBounds(Rect& out) const = 0;
    // Draws through `camera`, which maps world units to screen pixels.
    virtual void draw(Renderer& renderer, const Camera2D& camera) const = 0;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderSystem;
    RenderSystem* system_;
    int slot_ = -1;               // index in the system's registry, -1 when not registered
    std::uint64_t sequence_ = 0;  // registration order: ties of layer and order keep it
};

}  // namespace mr::engine
