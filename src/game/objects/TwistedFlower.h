#pragma once

#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// A flower the falling ape bounces off, high. It stands at a fixed height and switches
// its collider off after a bounce until it is reused.
class TwistedFlower : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float FLOWER_HEIGHT = -2.6f;
    static constexpr float BOUNCE_NORMAL = 1.3f;
    static constexpr float BOUNCE_FAST_FALL = 1.6f;

    explicit TwistedFlower(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields) { MRObject::readFields(fields); }

    void reset() override;
    void onInit() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    engine::Animator* animator = nullptr;
    engine::BoxTrigger* myCollider = nullptr;

  protected:
    void onAwake() override;
};

}  // namespace mr
