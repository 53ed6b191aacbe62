#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// The carnivorous plant that hangs from the top of the view over the beach's rope line.
// Its stem is hung from the top of the camera view when it is placed.
//
// Template fields: "stem" (the child object to hang), "hitResistSound", "hitKillSound"
// (clips).
class CanopyPlant : public Obstacle {
  public:
    static constexpr float STEM_TOP_MARGIN = 0.15f;

    explicit CanopyPlant(Game& game) : Obstacle(game) {}

    void readFields(engine::FieldReader& fields);

    void onInit() override;
    void onPlayerHit(bool hasExtraLives) override;

    std::string stemName;
    engine::SceneObject* stem = nullptr;
    std::string hitResistSound;
    std::string hitKillSound;

  protected:
    void onAwake() override;
};

}  // namespace mr
