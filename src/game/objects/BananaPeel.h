#pragma once

#include "engine/core/Event.h"
#include "game/objects/MRObject.h"

namespace mr {

// A banana peel left behind (BANANA_PEEL): it goes back to its pool `timer` seconds of
// play after it was placed. Template field: "timer".
class BananaPeel : public MRObject {
  public:
    explicit BananaPeel(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    float timer = 2.0f;
    float remaining() const { return _remaining; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void update();

    float _remaining = 0.0f;
    engine::Subscription _updateToken;
};

}  // namespace mr
