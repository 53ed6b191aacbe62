/*
 * Turns named particle templates into pooled particles placed in the world. readFields() stores
 * only the names, start() resolves them to particle ids through the pool's templates, and
 * addParticle() spawns by id. The helpers below choose a template and a position and then go
 * through addParticle(), so effects asked for before start() have no resolved id to use.
 */
#include "game/objects/ParticleManager.h"

#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ParticlePoolManager.h"

namespace mr {

ParticleManager::ParticleManager(Game& game) : Singleton<ParticleManager>(game) {}

void ParticleManager::readFields(engine::FieldReader& fields) {
    // Pairs each field name with the slot it fills. A new effect needs an entry here and in the
    // list in start(); without the second, its name is read but never resolved.
    std::pair<const char*, ParticleTemplate*> names[] = {
        {"rockParticles", &rockParticles},
        {"smallrockParticles", &smallrockParticles},
        {"woodParticles", &woodParticles},
        {"waterSplash", &waterSplash},
        {"waterSplashSmall", &waterSplashSmall},
        {"jellyfish", &jellyfish},
        {"breakGroundJungle", &breakGroundJungle},
        {"breakGroundBeach", &breakGroundBeach},
        {"deadPiranha", &deadPiranha},
        {"deadPiranhaForward", &deadPiranhaForward},
        {"deadCrab", &deadCrab},
        {"thorns", &thorns},
        {"turtleShell", &turtleShell},
        {"shockwave", &shockwave},
        {"caveEntranceRocks", &caveEntranceRocks},
        {"squid", &squid},
        {"normalBubbles", &normalBubbles},
        {"fastFallBubbles", &fastFallBubbles},
        {"hitParticle", &hitParticle},
        {"palmBananaParticle", &palmBananaParticle},
        {"lavaSplashSmall", &lavaSplashSmall},
        {"lavaSplash", &lavaSplash},
        {"bananaShower", &bananaShower},
    };
    for (auto& [name, slot] : names) {
        fields.optional(name, slot->name);
    }
}

// Clears hasParticle first, so a missing pool, an unknown name or a template without a usable
// MRParticle component leaves the slot marked as unusable.
void ParticleManager::resolve(ParticleTemplate& particle) {
    particle.hasParticle = false;
    const auto* pool = game().find<ParticlePoolManager>();
    const engine::Template* t = pool ? pool->templates().find(particle.name) : nullptr;
    if (!t) {
        return;
    }
    const auto& data = t->data();
    // Two numbers are enough: [4, 2] becomes (4, 2, 0). The position is kept even if no particle
    // id is found afterwards.
    if (auto p = data.find("position"); p != data.end() && p->is_array() && p->size() >= 2) {
        particle.position = {(*p)[0].get<float>(), (*p)[1].get<float>(),
                             p->size() > 2 ? (*p)[2].get<float>() : 0.0f};
    }
    auto comps = data.find("components");
    if (comps == data.end() || !comps->is_array()) {
        return;
    }
    // The id must be a whole number in the template data. The loop runs on after a match, so with
    // several MRParticle components the last one decides.
    for (const auto& c : *comps) {
        if (c.is_object() && c.value("type", "") == "MRParticle" && c.contains("mrParticleId") &&
            c["mrParticleId"].is_number_integer()) {
            particle.mrParticleId = static_cast<MRParticleId>(c["mrParticleId"].get<int>());
            particle.hasParticle = true;
        }
    }
}

void ParticleManager::start() {
    for (ParticleTemplate* p :
         {&rockParticles,    &smallrockParticles, &woodParticles,     &waterSplash,
          &waterSplashSmall, &jellyfish,          &breakGroundJungle, &breakGroundBeach,
          &deadPiranha,      &deadPiranhaForward, &deadCrab,          &thorns,
          &turtleShell,      &shockwave,          &caveEntranceRocks, &squid,
          &normalBubbles,    &fastFallBubbles,    &hitParticle,       &palmBananaParticle,
          &lavaSplashSmall,  &lavaSplash,         &bananaShower}) {
        resolve(*p);
    }
}

// With a parent, pos is local to it; without one, it is a world position. An unresolved template
// is logged, but a spawn that yields no particle is dropped silently.
void ParticleManager::addParticle(const ParticleTemplate& particle, engine::Vec3 pos,
                                  engine::SceneObject* parent) {
    if (!particle.hasParticle) {
        game().log().line("particle " + particle.name +
                          "not added to the pool, or doesn't have MRParticle script");
        return;
    }
    auto* pool = game().instance<ParticlePoolManager>();
    MRParticle* p = pool ? pool->spawn(particle.mrParticleId) : nullptr;
    if (!p) {
        return;
    }
    engine::SceneObject& o = p->gameObject();
    if (parent) {
        o.setParent(parent);
        o.setLocalPosition(pos);
    } else {
        o.setPosition(pos);
    }
}

// Falls back to 0 when there is no game logic or no ape, so a splash is then placed at x = 0.
float ParticleManager::apeX() const {
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->position().x : 0.0f;
}

// Types other than the two tested use the rock particles. The burst sits 10 / 23, about 0.43, to
// the right of pos, so x = 5 becomes about 5.43.
void ParticleManager::Explosion(engine::Vec3 pos, MRType type) {
    const ParticleTemplate& t = type == MRType::MINE_TRAIL ? woodParticles
                                : type == MRType::PIG_ROCK ? smallrockParticles
                                                           : rockParticles;
    addParticle(t, {pos.x + 10.0f / 23.0f, pos.y, pos.z}, nullptr);
}

// Only x follows the ape. The height comes from the template's own position, so the splash stays
// at that level however high or low the ape is.
void ParticleManager::playWaterSplash() {
    addParticle(waterSplash, {apeX(), waterSplash.position.y, 0.0f}, nullptr);
}

void ParticleManager::playLavaSplash() {
    addParticle(lavaSplash, {apeX(), lavaSplash.position.y, 0.0f}, nullptr);
}

// Takes x from the caller, so the splash need not be at the ape; the height still comes from the
// template.
void ParticleManager::playWaterSplashSmall(float posX) {
    addParticle(waterSplashSmall, {posX, waterSplashSmall.position.y, 0.0f}, nullptr);
}

void ParticleManager::playLavaSplashSmall(float posX) {
    addParticle(lavaSplashSmall, {posX, lavaSplashSmall.position.y, 0.0f}, nullptr);
}

// Without game logic the area counts as jungle. Areas other than jungle and beach get no ground
// particles.
void ParticleManager::explosionGround(engine::Vec3 pos) {
    const auto* logic = game().find<GameLogic>();
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    if (area == eArea::JUNGLE) {
        addParticle(breakGroundJungle, pos, nullptr);
    } else if (area == eArea::BEACH) {
        addParticle(breakGroundBeach, pos, nullptr);
    }
}

}  // namespace mr
