#include "engine/core/Clock.h"

#include <algorithm>

namespace mr::engine {

void Clock::beginFrame(double unscaledSeconds) {
    const float raw = static_cast<float>(std::max(0.0, unscaledSeconds));
    unscaledDeltaTime_ = raw;
    unscaledTime_ += raw;
    deltaTime_ = std::min(raw, kMaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    // An exponential average of the scaled frame time; the first frame seeds it.
    smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
    ++frameCount_;
}

int Clock::takeFixedSteps(int maxSteps) {
    return takeSteps(accumulator_, fixedDeltaTime_, maxSteps);
}

int Clock::takeSteps(double& backlog, float fixedDeltaTime, int maxSteps) {
    int steps = 0;
    while (backlog + 1e-7 >= fixedDeltaTime && steps < maxSteps) {
        backlog -= fixedDeltaTime;
        ++steps;
    }
    if (steps == maxSteps) {
        backlog = 0.0;  // drop the backlog rather than spiral
    }
    return steps;
}

}  // namespace mr::engine
