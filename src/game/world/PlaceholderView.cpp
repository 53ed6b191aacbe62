/*
 * Draws a whole frame from rectangles and one line of text whenever the engine's render event
 * fires. start connects render and three input handlers, and onDisable removes them by their
 * tokens. The handlers only change counters and _flash, which render reads for the status text and
 * the crouch.
 */
#include "game/world/PlaceholderView.h"

#include <cstdio>

#include "game/core/ConstantsMR.h"
#include "game/core/GameLogic.h"
#include "game/player/InputManager.h"

namespace mr {

void PlaceholderView::start() {
    _renderToken = game().engine().onRender.add([this] { render(); });
    if (auto* input = game().instance<InputManager>()) {
        _tapToken = input->onTapEvent.add([this](engine::Vec2) {
            ++_taps;
            // Another tap restarts the quarter second instead of adding to it.
            _flash = 0.25f;
        });
        _pressToken = input->onPressEvent.add([this](engine::Vec2) { ++_presses; });
        _releaseToken = input->onReleaseEvent.add([this] { ++_releases; });
    }
}

void PlaceholderView::onDisable() {
    game().engine().onRender.remove(_renderToken);
    if (auto* input = game().find<InputManager>()) {
        input->onTapEvent.remove(_tapToken);
        input->onPressEvent.remove(_pressToken);
        input->onReleaseEvent.remove(_releaseToken);
    }
}

void PlaceholderView::render() {
    engine::Renderer& r = game().platform().renderer();
    const float w = static_cast<float>(game().platform().screenWidth());
    const float h = static_cast<float>(game().platform().screenHeight());
    // The play field is 6.4 units high; the camera's bottom edge sits at the area floor.
    const float ppu = h / ConstantsMR::SCREEN_HEIGHT;
    // y grows upwards from the bottom edge. On a screen 640 pixels high ppu is 100, so the ape is
    // 88.2 pixels tall, or 70 while crouching.
    const float groundY = ConstantsMR::GROUND_HEIGHT * ppu;
    // Unscaled time lets the crouch end even when game time is slowed. The value may run below
    // zero, as only its sign is tested.
    _flash -= game().clock().unscaledDeltaTime();

    r.beginFrame({112, 186, 120, 255});
    // Later rectangles cover earlier ones, so the order runs from back to front.
    r.fillRect({0, groundY, w, h * 0.35f}, {74, 140, 88, 255});  // far jungle
    r.fillRect({0, 0, w, groundY}, {102, 66, 38, 255});          // earth
    r.fillRect({0, groundY - 6, w, 6}, {60, 120, 40, 255});      // grass line

    // The ape: 0.756 x 0.882 units, standing on the ground a third into the screen.
    const float apeW = 0.756f * ppu;
    const float apeH = (_flash > 0.0f ? 0.7f : 0.882f) * ppu;
    const float apeX = w * 0.3f;
    const engine::Color fur{96, 58, 30, 255};
    const engine::Color face{222, 184, 135, 255};
    r.fillRect({apeX, groundY, apeW, apeH * 0.62f}, fur);  // body
    // The head starts at 0.6 of the height and the body ends at 0.62; the overlap prevents a gap.
    r.fillRect({apeX + apeW * 0.15f, groundY + apeH * 0.6f, apeW * 0.7f, apeH * 0.4f},
               fur);  // head
    r.fillRect({apeX + apeW * 0.45f, groundY + apeH * 0.66f, apeW * 0.4f, apeH * 0.24f}, face);
    r.fillRect({apeX + apeW * 0.62f, groundY + apeH * 0.8f, apeW * 0.1f, apeH * 0.07f},
               {20, 20, 20, 255});  // eye

    char status[160];
    const GameLogic* logic = game().find<GameLogic>();
    // A state of -1 means no GameLogic was found.
    std::snprintf(status, sizeof status, "state %d   taps %d   presses %d   releases %d",
                  logic ? static_cast<int>(logic->gameState()) : -1, _taps, _presses, _releases);
    r.drawText(status, {16.0f, h - 40.0f}, 24, {255, 255, 255, 255});
    r.endFrame();
}

}  // namespace mr
