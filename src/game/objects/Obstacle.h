#pragma once

#include "game/objects/MRObject.h"

namespace mr::engine {
class BoxTrigger;
}

namespace mr {

// A land obstacle: what the ape's contacts read (how it reacts to a hit, from which sides
// it counts, whether it kills) and the two operations a contact calls. The settings are
// template data; the kinds with a motion or trigger of their own derive from it.
class Obstacle : public MRObject {
  public:
    enum class ReactionTypes : int { None = 0, AlwaisBreak = 1, HeightBreak = 2, Unbreakable = 3 };

    explicit Obstacle(Game& game, Family family = Family::Obstacle) : MRObject(game, family) {}

    void readFields(engine::FieldReader& fields);

    // The ape hit the obstacle; `hasExtraLives` means the ape survives the hit. The base
    // class has no reaction of its own yet: kinds override it.
    virtual void onPlayerHit(bool hasExtraLives) { (void)hasExtraLives; }
    // A contact reported by a child trigger of the obstacle; empty in the base.
    virtual void hitSomething(engine::BoxTrigger& collider) { (void)collider; }
    // Counts a hit's statistics, once per obstacle; the contact dispatch calls it after
    // every hit it hands to the obstacle. The base only marks the obstacle as counted;
    // the statistics table by id fills it in.
    virtual void countObstacleStat(bool obstacleDestroyed) {
        (void)obstacleDestroyed;
        alreadyCollided = true;
    }
    // The frog's bounce (BEACH_FROG), called by the contact dispatch after the hit; the
    // frog kind overrides it.
    virtual void hitFrog() {}

    int bananas = 0;
    bool killonHit = false;
    bool explode = true;
    bool _shakeOnExplode = true;
    float _slowOnHit = 0.0f;
    int destructionSoundId = 0;
    bool isCrab = false;
    bool hitFromAllDirections = false;
    ReactionTypes _hitReactionType = ReactionTypes::None;
    bool alreadyCollided = false;
};

}  // namespace mr
