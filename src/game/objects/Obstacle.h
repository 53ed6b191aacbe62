#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/Stats.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticleId.h"

namespace mr::engine {
class Animator;
class BoxTrigger;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class IMainCharacter;
class SpriteAnimator;

// A land obstacle: what the ape's contacts read (how it reacts to a hit, from which sides
// it counts, whether it kills), its hit sequence (looks, bananas, effects, sounds, slow
// down, area entrances) and the statistics a hit counts, once per obstacle. Most
// obstacles are plain ones whose template settings choose the behaviour; the kinds with
// a motion or trigger of their own derive from it.
//
// Template fields: "liveSprite", "deathSprite" (child objects shown before and after the
// hit), "bananas", "killonHit", "explode", "shakeOnExplode", "slowOnHit",
// "destructionSound" (a clip, played by name), "destructionSoundId", "particles" (a
// particle id) with "particleOffsetX" / "particleOffsetY", "isCrab",
// "hitFromAllDirections", "hitReactionType". The animator and the sprite animator are
// the first ones on the object or its children.
class Obstacle : public MRObject {
  public:
    enum class ReactionTypes : int { None = 0, AlwaisBreak = 1, HeightBreak = 2, Unbreakable = 3 };

    static constexpr int MAX_BANANA_PICKUPS = 5;
    static constexpr float BANANA_SPREAD_RADIUS = 0.2f;
    static constexpr float EXPLODE_SHAKE_STRENGTH = 2.0f;
    static constexpr float EXPLODE_SHAKE_DURATION = 0.133333f;

    explicit Obstacle(Game& game, Family family = Family::Obstacle) : MRObject(game, family) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;

    // The ape hit the obstacle; `hasExtraLives` means the ape survives the hit (an extra
    // life, or a ride that absorbed it).
    virtual void onPlayerHit(bool hasExtraLives);
    // A contact reported by a child trigger of the obstacle; empty in the base.
    virtual void hitSomething(engine::BoxTrigger& collider) { (void)collider; }
    // Counts a hit's statistics, once per obstacle; the contact dispatch calls it after
    // every hit it hands to the obstacle.
    void countObstacleStat(bool obstacleDestroyed);
    // The frog's bounce (BEACH_FROG), called by the contact dispatch after the hit; the
    // frog kind overrides it.
    virtual void hitFrog() {}

    engine::BoxTrigger* collider() const { return _collider; }
    engine::Animator* animator() const { return _animator; }

    std::string liveSpriteName;
    std::string deathSpriteName;
    int bananas = 0;
    bool killonHit = false;
    bool explode = true;
    bool _shakeOnExplode = true;
    float _slowOnHit = 0.0f;
    std::string _destructionSound;
    int destructionSoundId = 0;
    MRParticleId _particles = MRParticleId::NOT_ASSIGNED;
    engine::Vec2 _particleOffset;
    bool isCrab = false;
    bool hitFromAllDirections = false;
    ReactionTypes _hitReactionType = ReactionTypes::None;
    bool alreadyCollided = false;

    engine::SceneObject* liveSprite = nullptr;
    engine::SceneObject* deathSprite = nullptr;
    SpriteAnimator* spriteAnimator = nullptr;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

    // Kinds that move or wait for the ape set this in their constructor; they are then
    // stepped on every unpaused frame with the custom time step.
    bool _updateEveryFrame = false;
    virtual void obstacleUpdate(float dt) { (void)dt; }

    IMainCharacter* mainCharacter() const;
    engine::Vec2 apePosition() const;
    void playFastSound(std::string_view sound) const;
    void addStat(Stats stat, int value) const;
    void shakeCamera(float strength, float duration) const;

    engine::BoxTrigger* _collider = nullptr;
    engine::Animator* _animator = nullptr;

  private:
    void payBananas(const IMainCharacter* character);
    void addGenericCount(bool obstacleDestroyed, const IMainCharacter* character);

    engine::Subscription _updateToken;
};

}  // namespace mr
