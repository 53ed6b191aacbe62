#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A swarm of bats: any contact slows the ape down and the swarm clings to him for
// `batsEndingTime` seconds, following him to the right and drifting towards his height.
//
// Template fields: "batHitSound" (a clip), "batsEndingTime".
class Bat : public Obstacle {
  public:
    static constexpr float BAT_SLOW = 0.6f;
    static constexpr float FOLLOW_RATE = 12.0f;

    explicit Bat(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onPlayerHit(bool hasExtraLives) override;

    float m_endingTime = -1.0f;
    std::string _batHitSound;
    float batsEndingTime = 1.66f;

  protected:
    void obstacleUpdate(float dt) override;
};

}  // namespace mr
