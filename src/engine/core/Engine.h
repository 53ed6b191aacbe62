#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

namespace mr::engine {

// The frame loop. One frame, in order:
//   poll platform events and touches -> start() of new components ->
//   zero or more fixed steps (trigger contacts, then onFixedStep) ->
//   onFrame -> onLateFrame -> onRender -> destroyed objects removed -> frame measured.
// Time scale 0 stops the fixed steps and game time; unscaled time keeps running.
class Engine {
  public:
    explicit Engine(Platform& platform);

    Platform& platform() { return *platform_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // The real time the current (or last) frame started with, as the platform measured it.
    double frameStartSeconds() const { return frameStartSeconds_; }
    Scene& scene() { return scene_; }
    TriggerWorld& triggers() { return triggers_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }

    Event<> onFixedStep;
    Event<> onFrame;
    Event<> onLateFrame;
    Event<> onRender;
    // Fired once, at the end of the frame in which the platform asked to quit, while every
    // part of the scene is still alive: the last chance to keep what must not be lost.
    Event<> onQuit;

    // Runs one frame; false when the platform asked to quit.
    bool frame();
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

  private:
    Platform* platform_;
    Clock clock_;
    Scene scene_;
    TriggerWorld triggers_;
    Input input_;
    double lastFrameSeconds_ = 1.0 / 60.0;
    double frameStartSeconds_ = 1.0 / 60.0;
    bool quit_ = false;
    bool quitAnnounced_ = false;
};

}  // namespace mr::engine
