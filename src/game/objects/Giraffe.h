#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/objects/MRObject.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// The treetop's safety net: while it has bounces left it stays under the ape, and when
// the ape falls out of the treetop it throws him back up. The treetop area sets its
// bounces from the shop item at the first treetop entry of a run.
class Giraffe : public MRObject {
  public:
    static constexpr float BOUNCE_FACTOR = 1.6f;

    explicit Giraffe(Game& game) : MRObject(game) {}

    // Scene fields: MRObject's and "bounces".
    void readFields(engine::FieldReader& fields);

    // The ape fell out of the treetop: false with no bounce left; otherwise the ape is put
    // on the treetop's ground line and bounced up.
    bool tryBounce();
    void giraffeUpdate();

    int bounces = 1;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Animator* _animator = nullptr;
    engine::Subscription _updateToken;
};

}  // namespace mr
