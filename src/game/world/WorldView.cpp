/*
 * Paints a frame each time the engine raises onRender: the area's colour first, then the test
 * ground if the character runs on it, then whatever the render system draws, so later layers cover
 * earlier ones. The subscription made in start() drives this and ends when onDisable() resets its
 * token.
 */
#include "game/world/WorldView.h"

#include "game/core/ConstantsMR.h"
#include "game/core/GameLogic.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"

namespace mr {

namespace {

engine::Color backdrop(eArea area) {
    switch (area) {
        case eArea::CAVE:
            return {58, 44, 52, 255};
        case eArea::TREE_TOP:
            return {150, 208, 232, 255};
        case eArea::UNDERWATER:
            return {36, 96, 150, 255};
        case eArea::BEACH:
            return {250, 214, 160, 255};
        default:
            return {112, 186, 120, 255};
    }
}

}  // namespace

void WorldView::start() {
    _renderToken = game().engine().onRender.subscribe([this] { render(); });
}

void WorldView::onDisable() {
    _renderToken.reset();
}

void WorldView::render() {
    engine::Renderer& r = game().platform().renderer();
    const GameLogic* logic = game().find<GameLogic>();
    // Without a GameLogic the area counts as JUNGLE, which has no case of its own in backdrop()
    // and so gets the default green.
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    r.beginFrame(backdrop(area));
    auto* camera = game().find<MRCamera>();
    // Without a camera the frame still begins and ends, showing only the backdrop.
    if (camera) {
        const engine::Camera2D& view = camera->mainCamera();
        // The endless test ground, while the character runs on it.
        const auto* character =
            logic ? dynamic_cast<const MainCharacter*>(logic->mainCharacter()) : nullptr;
        if (character && character->flatGround && logic) {
            const engine::Rect box = view.visibleBox();
            const float ground = logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
            r.fillRect(view.worldToScreen(engine::Rect{box.x, box.y, box.w, ground - box.y}),
                       {102, 66, 38, 255});
            // Drawn after the fill because it overlaps its last 0.06 units: with ground at 1.0 the
            // strip spans 0.94 to 1.0.
            r.fillRect(view.worldToScreen(engine::Rect{box.x, ground - 0.06f, box.w, 0.06f}),
                       {60, 120, 40, 255});
        }
        game().renderSystem().render(r, view, &camera->guiCamera());
    }
    r.endFrame();
}

}  // namespace mr
