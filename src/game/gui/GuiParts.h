#pragma once

#include "engine/core/Event.h"
#include "game/gui/GuiMenuPartBase.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
}  // namespace mr::engine::ui

namespace mr {

// The shared parts that only show something (see GuiController's part rules). Each
// finds its widgets by object name when it is built.

// The on-screen back button ("backButton"): a tap does what the back key does on a
// screen with a back button; ignored while the current screen animates.
class GuiPartBackButton : public GuiMenuPartBase {
  public:
    explicit GuiPartBackButton(Game& game) : GuiMenuPartBase(game) {}
    void onClickBack();

  protected:
    void onAwake() override;

  private:
    engine::Subscription _click;
};

// The backdrop behind the menus: its blue variant ("blue") in the Beach, Cave and
// Underwater areas, its green one ("green") elsewhere, chosen each time it is shown.
class GuiPartGreenBackground : public GuiMenuPartBase {
  public:
    explicit GuiPartGreenBackground(Game& game) : GuiMenuPartBase(game) {}
    bool showingBlue() const { return _blueShown; }

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    engine::SceneObject* _green = nullptr;
    engine::SceneObject* _blue = nullptr;
    bool _blueShown = false;
};

// The frame-rate readout ("fpsLabel"): every half second of unscaled time, the average of
// (time scale / smoothed frame time) with one decimal and " FPS".
class GuiPartFps : public GuiMenuPartBase {
  public:
    static constexpr float UPDATE_INTERVAL = 0.5f;
    explicit GuiPartFps(Game& game) : GuiMenuPartBase(game) {}

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    engine::ui::UiLabel* _label = nullptr;
    float _accumulated = 0.0f;
    float _timeLeft = UPDATE_INTERVAL;
    int _frames = 0;
};

// The full-screen black input locker (while a video ad plays): when shown it pauses the
// run loop unless it already was paused, and when hidden it unpauses only what it paused.
class GuiPartBlackBackground : public GuiMenuPartBase {
  public:
    explicit GuiPartBlackBackground(Game& game) : GuiMenuPartBase(game) {}
    bool pausedTheGame() const { return _pausedIt; }

  protected:
    void onEnableActions() override;
    void onDisableActions() override;

  private:
    bool _pausedIt = false;
};

// The invisible blocker that swallows touches while a screen animates in (its widgets
// catch the touches; the part itself only shows and hides).
class GuiPartBlockInput : public GuiMenuPartBase {
  public:
    explicit GuiPartBlockInput(Game& game) : GuiMenuPartBase(game) {}
};

}  // namespace mr
