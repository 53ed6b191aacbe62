/*
 * Names the game's particle effects and gives each a call that places it. Every effect is a
 * ParticleTemplate member, and the inline helpers pass one such member to addParticle() with a
 * position and either a null parent or the object the caller hands in. A template carries
 * NOT_ASSIGNED until its id is filled in, which resolve() does from the particle templates.
 */
#pragma once

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/objects/MRParticleId.h"
#include "game/objects/MRType.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// A particle template reference: its key among the particle templates and the id its
// MRParticle carries (NOT_ASSIGNED when the template is missing or has none).
struct ParticleTemplate {
    std::string name;
    MRParticleId mrParticleId = MRParticleId::NOT_ASSIGNED;
    engine::Vec3 position;  // the template's own position
    bool hasParticle = false;
};

// The particle catalogue: named effects placed from the particle pool.
class ParticleManager : public Singleton<ParticleManager> {
  public:
    explicit ParticleManager(Game& game);

    void readFields(engine::FieldReader& fields);

    // The template is taken by const reference, so one entry serves any number of placements
    // unchanged. Null is a legal parent: the helpers for effects that stay where they are put pass
    // it.
    void addParticle(const ParticleTemplate& particle, engine::Vec3 pos,
                     engine::SceneObject* parent);

    void Explosion(engine::Vec3 pos, MRType type);
    void playWaterSplash();
    void playLavaSplash();
    // The caller chooses only x here; height and depth are not its to give, unlike in the helpers
    // that take a Vec3.
    void playWaterSplashSmall(float posX);
    void playLavaSplashSmall(float posX);
    void releaseJellyfish(engine::Vec3 pos) { addParticle(jellyfish, pos, nullptr); }
    void releaseSquid(engine::Vec3 pos) { addParticle(squid, pos, nullptr); }
    void explosionGround(engine::Vec3 pos);
    void addDeadPiranha(engine::Vec3 pos) { addParticle(deadPiranha, pos, nullptr); }
    void addDeadPiranhaForward(engine::Vec3 pos) { addParticle(deadPiranhaForward, pos, nullptr); }
    void addDeadCrab(engine::Vec3 pos) { addParticle(deadCrab, pos, nullptr); }
    void addThorns(engine::Vec3 pos) { addParticle(thorns, pos, nullptr); }
    void addTurtleShell(engine::Vec3 pos) { addParticle(turtleShell, pos, nullptr); }
    void addShockwave(engine::Vec3 pos) { addParticle(shockwave, pos, nullptr); }
    void addBananaShower(engine::Vec3 pos) { addParticle(bananaShower, pos, nullptr); }
    void addCaveEntranceRocks(engine::Vec3 pos) { addParticle(caveEntranceRocks, pos, nullptr); }
    // The object passed becomes the effect's parent argument, which sets this helper and the three
    // after it apart from those above.
    void addBubbles(engine::Vec3 pos, engine::SceneObject* player) {
        addParticle(normalBubbles, pos, player);
    }
    void addFastFallBubbles(engine::Vec3 pos, engine::SceneObject* player) {
        addParticle(fastFallBubbles, pos, player);
    }
    void addHitParticle(engine::Vec3 pos, engine::SceneObject* player) {
        addParticle(hitParticle, pos, player);
    }
    void addPalmBananaParticle(engine::Vec3 pos, engine::SceneObject* palm) {
        addParticle(palmBananaParticle, pos, palm);
    }

    // The inline helpers refer to these entries by member, so a new effect needs an entry here as
    // well as a helper.
    ParticleTemplate rockParticles, smallrockParticles, woodParticles, waterSplash,
        waterSplashSmall, jellyfish, breakGroundJungle, breakGroundBeach, deadPiranha,
        deadPiranhaForward, deadCrab, thorns, turtleShell, shockwave, caveEntranceRocks, squid,
        normalBubbles, fastFallBubbles, hitParticle, palmBananaParticle, lavaSplashSmall,
        lavaSplash, bananaShower;

    // Looks a template up among the particle templates: its id and own position.
    void resolve(ParticleTemplate& particle);

  protected:
    void start() override;

  private:
    float apeX() const;
};

}  // namespace mr
