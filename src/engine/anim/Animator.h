#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Hash.h"
#include "engine/scene/Component.h"

namespace mr::engine {

struct AnimatorController;  // states, clips, parameters and transitions (data)

// An animation state machine: states play clips; transitions fire on triggers, booleans
// and integers set by hashed name, or when a clip ends; a state can be played directly
// at a normalised time; playback has a speed; clips can raise named events that reach
// the object's components. The component advances when `update(dt)` is called by its
// owner (the game drives it from its animation event, so it stops while paused).
class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void setTrigger(std::int32_t hash);
    void resetTrigger(std::int32_t hash);
    void setBool(std::int32_t hash, bool value);
    void setInteger(std::int32_t hash, int value);
    void setFloat(std::int32_t hash, float value);
    bool getBool(std::int32_t hash) const;
    int getInteger(std::int32_t hash) const;
    float getFloat(std::int32_t hash) const;
    // Whether a trigger is set and not yet consumed by a transition.
    bool isTriggerSet(std::int32_t hash) const;
    // Parameters the controller does not declare are ignored by the setters and read as
    // false / 0 by the getters.
    bool hasParameter(std::int32_t hash) const;

    // Jumps to a state (by hashed name) at a normalised time in 0..1.
    void play(std::int32_t stateHash, float normalizedTime = 0.0f);
    bool isInState(std::int32_t stateHash) const;
    std::int32_t currentStateHash() const;
    const std::string& currentStateName() const;
    float normalizedTime() const;

    float speed = 1.0f;

    // Advances by dt seconds (times speed), evaluating transitions.
    void update(float dt);

    // Current clip and frame, for the sprite that shows the animator.
    const std::string& currentClipName() const;
    int currentFrame() const;
    // Index of the current clip in the controller (-1 without states) and the sprite name
    // of the current frame (empty without states).
    int currentClipIndex() const;
    const std::string& currentSpriteName() const;
    const AnimatorController* controller() const;

    // Whenever the shown clip or frame changes (state changes, play(), update()).
    Event<> onFrameChanged;

    // Animation events of clips: (event name) when the clip passes the event's time.
    Event<const std::string&> onAnimationEvent;
    // (state hash) whenever the state changes.
    Event<std::int32_t> onStateChanged;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mr::engine
