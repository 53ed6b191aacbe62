#pragma once

namespace mr::engine {

// Frame time as the game sees it: raw (scaled) frame time, a smoothed frame time,
// unscaled time, and the time scale. Time scale 0 stops game time and fixed steps;
// unscaled time keeps running.
class Clock {
  public:
    static constexpr float kMaximumDeltaTime = 0.3333333f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // Starts a frame whose real duration was `unscaledSeconds`.
    void beginFrame(double unscaledSeconds);

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    long frameCount() const { return frameCount_; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : kDefaultFixedDeltaTime; }

    // How many fixed steps this frame owes; consumes them from the accumulator.
    int takeFixedSteps(int maxSteps = 8);
    // The frame time not yet taken by fixed steps.
    double fixedStepBacklog() const { return accumulator_; }
    // The rule takeFixedSteps follows, for a `backlog` of time (consumed): how many steps
    // of `fixedDeltaTime` it holds, at most `maxSteps` (the rest is then dropped).
    static int takeSteps(double& backlog, float fixedDeltaTime, int maxSteps = 8);

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double accumulator_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frameCount_ = 0;
};

}  // namespace mr::engine
