#pragma once

#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

// A geyser on the sea bed: while the ape is in its column the character is pushed up on
// every physics step (onGeiser). The STREAM_VERTICAL pieces carry it.
class Geiser : public MRObject, public engine::TriggerListener {
  public:
    explicit Geiser(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields) { MRObject::readFields(fields); }

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    int pushes() const { return _pushes; }

  private:
    int _pushes = 0;
};

}  // namespace mr
