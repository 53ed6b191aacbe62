#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/objects/MRParticleId.h"
#include "game/objects/Pickup.h"

namespace mr {

// A balloon full of bananas (BALLOON_SMALL, BALLOON_BIG) bobbing up and down, drifting
// right at `horizontalVelocity` (the Beach sets it after placing the balloon). Popping it
// pays its bananas in ten pick-ups, more with the snake upgraded; passing it counts as an
// avoided balloon. While it is in the world the canopy knows it (a ride's end and a reset
// store it).
//
// Template fields: "frequencyRange" [min, max] (seconds per bob), "amplitude", "bananas",
// "particles" (the particle id of the pop), "particleOffset" [x, y], "soundId" (the fast
// sound of the pop).
class Balloon : public Pickup {
  public:
    static constexpr int BANANA_NUMBER = 10;
    static constexpr float BANANA_SPREAD = 1.0f;
    // The ape is this far right of the balloon when it counts as avoided.
    static constexpr float AVOIDED_DISTANCE = 0.8f;
    static constexpr float TWO_PI = 6.28318530718f;

    explicit Balloon(Game& game) : Pickup(game) {}

    // Empty when fine, else "field: what is wrong".
    std::string readJson(const nlohmann::json& data);

    void onInit() override;
    void onStore() override;
    void objectUpdate() override;
    void onPick() override;

    // The bananas this balloon pays now (before the banana multipliers).
    int payout() const;

    float frequencyRange[2] = {1.0f, 1.0f};
    float amplitude = 1.0f;
    float horizontalVelocity = 0.0f;
    int bananas = 30;
    MRParticleId particles = MRParticleId::NOT_ASSIGNED;
    engine::Vec2 particleOffset;
    std::string soundId = "Balloon1";
    float timer = 0.0f;
    float startHeight = 0.0f;
    float frequency = 1.0f;
    bool avoided = false;
};

}  // namespace mr
