#pragma once

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/Platform.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// A palm tree of the treetop: the falling ape bounces off its crown; as it leaves the
// screen on the left it throws its bananas once and falls over to the left.
//
// Template fields: "canFall".
class PalmTree : public Platform, public engine::TriggerListener {
  public:
    static constexpr float _screenLimit = 1.6f;
    static constexpr float BOUNCE_NORMAL = 1.3f;
    static constexpr float BOUNCE_FAST_FALL = 1.6f;
    static constexpr float PARTICLE_HEIGHT = 2.0f;

    explicit PalmTree(Game& game) : Platform(game) {}

    void readFields(engine::FieldReader& fields);

    void onInit() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    float lean() const;

    engine::Animator* _animator = nullptr;
    engine::BoxTrigger* myCollider = nullptr;
    bool canFall = true;
    bool throwParticles = true;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void palmUpdate();

    engine::Subscription _updateToken;
};

}  // namespace mr
