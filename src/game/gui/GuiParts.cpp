/*
 * Drives the shared menu parts that need code of their own: a back button, a backdrop coloured by
 * area, a frame-rate readout and a locker that pauses the run. Widgets are found on awake, and
 * state is set up on each enable, so a part shown again starts afresh.
 */
#include "game/gui/GuiParts.h"

#include <cstdio>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"

namespace mr {

// Back button.

void GuiPartBackButton::onAwake() {
    GuiMenuPartBase::onAwake();
    if (auto* button = widget<engine::ui::UiButton>("backButton")) {
        _click = button->onClick.subscribe([this] { onClickBack(); });
    }
}

void GuiPartBackButton::onClickBack() {
    GuiController* c = controller();
    if (!c || c->isMenuAnimating() || !c->menuHasBackButton()) {
        return;
    }
    c->onPressBackButton();
}

// Backdrop.

void GuiPartGreenBackground::onAwake() {
    GuiMenuPartBase::onAwake();
    _green = requiredObject("green");
    _blue = requiredObject("blue");
}

void GuiPartGreenBackground::onEnableActions() {
    const auto* logic = game().find<GameLogic>();
    // Without a GameLogic the area counts as jungle, which gives the green backdrop.
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    _blueShown = area == eArea::BEACH || area == eArea::CAVE || area == eArea::UNDERWATER;
    if (_green) {
        _green->setActive(!_blueShown);
    }
    if (_blue) {
        _blue->setActive(_blueShown);
    }
    GuiMenuPartBase::onEnableActions();
}

// Frame rate.

void GuiPartFps::onAwake() {
    GuiMenuPartBase::onAwake();
    _label = widget<engine::ui::UiLabel>("fpsLabel");
}

void GuiPartFps::onEnableActions() {
    _accumulated = 0.0f;
    _frames = 0;
    _timeLeft = UPDATE_INTERVAL;
    GuiMenuPartBase::onEnableActions();
}

void GuiPartFps::onUpdate(float unscaledDt) {
    GuiMenuPartBase::onUpdate(unscaledDt);
    const engine::Clock& clock = game().clock();
    const float smooth = clock.smoothDeltaTime();
    if (smooth > 0.0f) {
        // Each frame adds its own rate: a smoothed frame of 0.02 adds 50 at time scale 1 and 25 at
        // time scale 0.5. The check above keeps a zero frame time out of the division.
        _accumulated += clock.timeScale() / smooth;
    }
    ++_frames;
    _timeLeft -= unscaledDt;
    if (_timeLeft > 0.0f) {
        return;
    }
    const float average = _frames > 0 ? _accumulated / static_cast<float>(_frames) : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f FPS", static_cast<double>(average));
    if (_label) {
        _label->setText(text);
    }
    // The next interval starts in full; time overrun in this one is not carried over.
    _timeLeft = UPDATE_INTERVAL;
    _accumulated = 0.0f;
    _frames = 0;
}

// Black input locker.

void GuiPartBlackBackground::onEnableActions() {
    auto* logic = game().find<GameLogic>();
    // Remembers whether the pause is this part's own, so a run that was already paused stays
    // paused when the part is hidden.
    _pausedIt = logic && !logic->isPaused();
    if (_pausedIt) {
        logic->Pause(true);
    }
    GuiMenuPartBase::onEnableActions();
}

void GuiPartBlackBackground::onDisableActions() {
    if (_pausedIt) {
        // Cleared first, so another disable without a new enable cannot unpause a second time.
        _pausedIt = false;
        if (auto* logic = game().find<GameLogic>()) {
            logic->Pause(false);
        }
    }
    GuiMenuPartBase::onDisableActions();
}

}  // namespace mr
