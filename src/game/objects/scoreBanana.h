#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/objects/MRObject.h"

namespace mr {

// The flying copy of a collected banana (BANANA_SCORE): it speeds towards the banana
// counter's place on screen and, on arrival, goes back to its pool and tells the run loop
// (addBanana, one step of the power-dash bar). Outside a run it goes back at once.
//
// The counter's place is the world point under the viewport point `cameraPos` of the
// screen (0, 1 is the top-left corner, where the in-run counter sits), seen through the
// game camera, so it moves with the view.
//
// Template fields: "speed", "accel", "cameraPos" [x, y(, z)], "particle" (a child object
// with the trail effect, off without the high-quality setting).
class scoreBanana : public MRObject {
  public:
    // Closer than this to the counter counts as arrived.
    static constexpr float ARRIVAL_DISTANCE = 0.1f;

    explicit scoreBanana(Game& game) : MRObject(game) {}

    // Empty when fine, else "field: what is wrong".
    std::string readJson(const nlohmann::json& data);

    void onInit() override;

    // The world point the banana flies to now.
    engine::Vec2 targetPoint() const;

    float speed = 20.0f;
    float accel = 1.0f;
    engine::Vec3 cameraPos{0.0f, 1.0f, 0.0f};
    int bananaValue = 1;
    std::string particleName;
    engine::SceneObject* particle = nullptr;
    float _defaultSpeed = 20.0f;
    float _defaultAccel = 1.0f;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void update();
    void arrive();

    engine::Subscription _updateToken;
};

}  // namespace mr
