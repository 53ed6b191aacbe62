#pragma once

#include <string>

#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

// A water current. While the swimming ape is in it the character is offered the ride
// (hitStream); once he has entered it the stream's box goes off and the grab counts. A
// stream the ape never touched, stored while the run is under water, breaks the series of
// streams taken in a row and counts as avoided.
//
// Template fields: "streamSound".
class Stream : public MRObject, public engine::TriggerListener {
  public:
    explicit Stream(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onStore() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    bool collided() const { return _collided; }
    bool colliderOn() const { return _collider && _collider->enabled(); }

    std::string _streamSound;

  protected:
    void onAwake() override;

  private:
    engine::BoxTrigger* _collider = nullptr;
    bool _collided = false;
};

}  // namespace mr
