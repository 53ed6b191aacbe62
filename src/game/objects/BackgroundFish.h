#pragma once

#include "engine/core/Event.h"
#include "game/objects/MRObject.h"

namespace mr {

// A harmless little fish swimming right in the background at a random 3.72..4.32; the
// fast ones (above 4.08) are drawn at half size. It touches nothing.
class BackgroundFish : public MRObject {
  public:
    static constexpr float MIN_SPEED = 3.72f;
    static constexpr float MAX_SPEED = 4.32f;
    static constexpr float SMALL_ABOVE = 4.08f;

    explicit BackgroundFish(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields) { MRObject::readFields(fields); }

    void reset() override;
    void onInit() override;
    void fishUpdate(float dt);

    engine::Vec2 velocity() const { return _velocity; }
    engine::Vec2 position() const { return _position; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    engine::Subscription _updateToken;
};

}  // namespace mr
