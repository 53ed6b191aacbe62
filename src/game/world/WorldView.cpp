#include "game/world/WorldView.h"

#include <cstdio>

#include "game/core/ConstantsMR.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/PowerupManager.h"
#include "game/player/InputManager.h"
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
    if (auto* input = game().find<InputManager>()) {
        _tapToken = input->onTapEvent.subscribe([this](engine::Vec2) { ++_taps; });
        _pressToken = input->onPressEvent.subscribe([this](engine::Vec2) { ++_presses; });
    }
}

void WorldView::onDisable() {
    _renderToken.reset();
    _tapToken.reset();
    _pressToken.reset();
}

void WorldView::render() {
    engine::Renderer& r = game().platform().renderer();
    const GameLogic* logic = game().find<GameLogic>();
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    r.beginFrame(backdrop(area));
    auto* camera = game().find<MRCamera>();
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
            r.fillRect(view.worldToScreen(engine::Rect{box.x, ground - 0.06f, box.w, 0.06f}),
                       {60, 120, 40, 255});
        }
        game().renderSystem().render(r, view, &camera->guiCamera());
    }
    if (overlay && !game().platform().isHeadless()) {
        drawOverlay();
    }
    r.endFrame();
}

void WorldView::drawOverlay() {
    engine::Renderer& r = game().platform().renderer();
    const float h = static_cast<float>(game().platform().screenHeight());
    const GameLogic* logic = game().find<GameLogic>();
    const GameStats* stats = game().find<GameStats>();
    const PowerupManager* powerups = game().find<PowerupManager>();
    const float bar = powerups ? powerups->getPowerDashValue() : 0.0f;
    char line[160];
    std::snprintf(line, sizeof line, "%d m   bananas %d   state %d   taps %d",
                  logic ? static_cast<int>(logic->meters) : 0, stats ? stats->getBananas() : 0,
                  logic ? static_cast<int>(logic->gameState()) : -1, _taps);
    _line.assign(line);  // reuses its buffer: no allocation in a steady frame
    r.drawText(_line, {16.0f, h - 40.0f}, 24, {255, 255, 255, 255});
    if (logic && (logic->isOnMainMenu() || logic->IsOnGameOver())) {
        const char* prompt =
            logic->isOnMainMenu() ? "Tap or press Space to run" : "Game over - tap to run again";
        const engine::Vec2 size = r.measureText(prompt, 40);
        const float w = static_cast<float>(game().platform().screenWidth());
        r.drawText(prompt, {(w - size.x) * 0.5f, h * 0.62f}, 40, {255, 255, 255, 255});
    }
    // Power-dash bar: grey frame, yellow fill.
    r.fillRect({16.0f, h - 64.0f, 200.0f, 14.0f}, {40, 40, 40, 200});
    r.fillRect({18.0f, h - 62.0f, 196.0f * bar, 10.0f}, {250, 210, 40, 255});
}

}  // namespace mr
