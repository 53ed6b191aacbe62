#pragma once

#include "engine/core/Event.h"
#include "game/objects/MRObject.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// The crocodile in a jungle pit: it snaps once when the ape comes within `playerDistance`
// of it. It is made ready again on reuse and whenever the run switches to the Underwater
// area or the Cave.
//
// Template fields: "playerDistance". The animator is the first one on the object or its
// children.
class jungleCroc : public MRObject {
  public:
    explicit jungleCroc(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    bool active() const { return _active; }

    float playerDistance = 1.2f;
    engine::Animator* animator = nullptr;
    // Fires when it snaps at the ape (its sound hangs here).
    engine::Event<> onSnap;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void fixedUpdate();
    void resetCroc();

    bool _active = true;
    engine::Subscription _fixedToken;
    engine::Subscription _switchToken;
};

}  // namespace mr
