/*
 * Runs the frame loop by calling the clock, platform, scene, triggers and events in a fixed order.
 */
#include "engine/core/Engine.h"

namespace mr::engine {

Engine::Engine(Platform& platform) : platform_(&platform) {}

bool Engine::frame() {
    // A frame runs on the duration measured at the end of the previous one; the first uses the
    // initial 1/60 s.
    frameStartSeconds_ = lastFrameSeconds_;
    clock_.beginFrame(lastFrameSeconds_);
    if (!platform_->pollEvents(input_)) {
        quit_ = true;
    }
    scene_.runPendingStarts();
    const int steps = clock_.takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        triggers_.step();
        onFixedStep.fire();
    }
    onFrame.fire();
    onLateFrame.fire();
    onRender.fire();
    scene_.flushDestroyed();
    if (quit_ && !quitAnnounced_) {
        quitAnnounced_ = true;
        onQuit.fire();
    }
    lastFrameSeconds_ = platform_->endFrameAndMeasure();
    return !quit_;
}

}  // namespace mr::engine
