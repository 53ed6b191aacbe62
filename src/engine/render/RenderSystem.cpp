/*
 * Keeps an unordered registry of renderables and, each frame, draws the visible ones in sorted
 * order through two cameras. add() and remove() maintain two-way links: the registry points at the
 * renderable, and its slot_ holds its index there. render() copies the visible entries into
 * order_, sorts them, then culls and draws in one pass, filling any bars between the world layers
 * and the UI. The registry holds raw pointers, so an entry must leave it before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace mr::engine {

RenderSystem::RenderSystem(std::size_t expected) {
    registry_.reserve(expected);
    order_.reserve(expected);
}

RenderSystem::~RenderSystem() {
    // Renderables that outlive the system must not reach back into it.
    for (Renderable* r : registry_) {
        r->slot_ = -1;
    }
}

void RenderSystem::add(Renderable& renderable) {
    if (renderable.registered()) {
        return;
    }
    renderable.slot_ = static_cast<int>(registry_.size());
    // A fresh number on every registration means that disabling and re-enabling a renderable moves
    // it in front of its ties.
    renderable.sequence_ = nextSequence_++;
    registry_.push_back(&renderable);
}

void RenderSystem::remove(Renderable& renderable) {
    if (!renderable.registered()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(renderable.slot_);
    Renderable* last = registry_.back();
    // The last entry fills the hole, so removal takes constant time but reorders the registry.
    // When the renderable is itself last, it gets its own slot back here, which is why slot_
    // becomes -1 only at the end.
    registry_[slot] = last;
    last->slot_ = static_cast<int>(slot);
    registry_.pop_back();
    renderable.slot_ = -1;
}

void RenderSystem::render(Renderer& renderer, const Camera2D& world, const Camera2D* ui) {
    order_.clear();
    if (order_.capacity() < registry_.size()) {
        order_.reserve(registry_.size() * 2);
    }
    for (Renderable* r : registry_) {
        if (r->visible) {
            order_.push_back(r);
        }
    }
    // std::sort is not stable; the unique sequence_ decides ties, so equal layers and orders
    // cannot flicker between frames.
    std::sort(order_.begin(), order_.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingLayer != b->sortingLayer) {
            return a->sortingLayer < b->sortingLayer;
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->sequence_ < b->sequence_;
    });
    drawn_ = 0;
    culled_ = 0;
    const Rect worldBox = world.visibleBox();
    const Camera2D& uiCamera = ui ? *ui : world;
    const Rect uiBox = uiCamera.visibleBox();
    // A view with bars around it draws the world inside its own rectangle only; the bars
    // are filled before the interface, which spans the whole window.
    const bool bars = ui && (world.viewportX() != 0 || world.viewportY() != 0);
    const Rect view = world.viewport();
    bool barsDrawn = !bars;
    if (bars) {
        renderer.setClip(&view);
    }
    auto drawBars = [&] {
        renderer.setClip(nullptr);
        const float w = static_cast<float>(ui->screenWidth());
        const float h = static_cast<float>(ui->screenHeight());
        const Color black{0, 0, 0, 255};
        // With a 600 pixel high window and a view at y 75 of height 450, the bars cover 0 to 75
        // and 525 to 600.
        if (view.y > 0.0f) {
            renderer.fillRect({0.0f, 0.0f, w, view.y}, black);
            renderer.fillRect({0.0f, view.y + view.h, w, h - view.y - view.h}, black);
        }
        if (view.x > 0.0f) {
            renderer.fillRect({0.0f, 0.0f, view.x, h}, black);
            renderer.fillRect({view.x + view.w, 0.0f, w - view.x - view.w, h}, black);
        }
        barsDrawn = true;
    };
    for (const Renderable* r : order_) {
        const bool isUi = r->sortingLayer == SortingLayer::UI;
        if (isUi && !barsDrawn) {
            drawBars();
        }
        const Camera2D& camera = isUi ? uiCamera : world;
        Rect bounds;
        if (!r->worldBounds(bounds) || !bounds.overlaps(isUi ? uiBox : worldBox)) {
            ++culled_;
            continue;
        }
        r->draw(renderer, camera);
        ++drawn_;
    }
    // Reached with bars pending when no UI renderable was in the list; this also lifts the clip.
    if (!barsDrawn) {
        drawBars();
    }
}

}  // namespace mr::engine
