#pragma once

#include "engine/core/FieldReader.h"
#include "engine/physics/BoxTrigger.h"
#include "game/core/GameComponent.h"

namespace mr {

class Rope;

// On the liana's child collider: when the ape's box touches it, the liana is caught.
class RopeTrigger : public GameComponent, public engine::TriggerListener {
  public:
    explicit RopeTrigger(Game& game) : GameComponent(game) {}

    void readFields(engine::FieldReader&) {}

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    Rope* rope = nullptr;

  protected:
    void awake() override;
};

}  // namespace mr
