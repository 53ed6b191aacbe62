#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/objects/Pickup.h"

namespace mr {

// A banana lying in the world (BANANA), or a rainbow banana (BANANA_RAINBOW, `isRainbow`)
// that pays ten pick-ups of three and shows only when the power-ups allow it. While the
// ape's magnet is on, a banana within reach is magnetized for good and flies to the ape.
//
// Template fields: "isRainbow", "goldenBananaSound" (clip of the rainbow banana),
// "normalModel", "goldenModel" (child objects with the two looks; the golden one shows
// while the banana multiplier is above 1).
class Banana : public Pickup {
  public:
    static constexpr float MAGNET_DISTANCE = 1.8f;
    // Squared distance from the ape's feet below which a banana is magnetized (a reach of
    // 1.81).
    static constexpr float MAGNET_DISTANCE_SQR = 3.2761f;
    static constexpr float MAGNET_SPEED = 16.8f;
    static constexpr float MAGNET_SPEED_TURTLE = 33.6f;
    static constexpr int COLORED_BANANA_NUMBER = 10;
    static constexpr int COLORED_BANANA_VALUE = 3;
    static constexpr float COLORED_BANANA_SPREAD = 1.0f;

    explicit Banana(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void objectUpdate() override;
    void onPick() override;

    std::string goldenBananaSound;
    bool isRainbow = false;
    std::string normalModelName;
    std::string goldenModelName;
    engine::SceneObject* normalModel = nullptr;
    engine::SceneObject* goldenModel = nullptr;
    engine::Vec2 _velocity;
    bool magnetized = false;

  protected:
    void onAwake() override;

  private:
    void updateMagnet();
};

// Shows the golden look while the run's banana multiplier is above 1 and the pickup has
// one, else the normal look; answers the sprite of the look shown (null without looks).
engine::Renderable* chooseBananaLook(Game& game, engine::SceneObject* normalModel,
                                     engine::SceneObject* goldenModel);

}  // namespace mr
