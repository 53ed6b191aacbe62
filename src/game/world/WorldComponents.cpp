/*
 * Fills the component factory with the world's types, so that scene data can create them by name.
 * Most go through addComponentType(), while MRScene, BoxTrigger and RectRenderer have their own
 * readers, which take the JSON and return a problem text that is empty on success. BoxTrigger and
 * RectRenderer are added only if the factory has no such name yet, so one registered earlier stays
 * in force. Some readers keep a reference to the game, which must therefore outlive their use.
 */
#include "game/world/WorldComponents.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/render/RenderComponents.h"
#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/Obstacle.h"
#include "game/objects/ObstacleManager.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/Pickup.h"
#include "game/objects/Platform.h"
#include "game/objects/PlatformBreakable.h"
#include "game/objects/PoolManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// [x, y] of finite numbers; empty when fine or absent.
std::string readPair(const nlohmann::json& data, const char* key, engine::Vec2& out,
                     bool required) {
    // Writes to out only when the pair is good, so after an absent or bad key the caller's value
    // stands. A problem text starts with the key, which tells the content author which field to
    // mend.
    auto it = data.find(key);
    if (it == data.end()) {
        return required ? std::string(key) + ": is missing" : std::string();
    }
    // The order matters: the array and its size are checked before an element is indexed, and its
    // type before get<float>(), which throws on a non-number. The finite test comes last, on the
    // value as a float.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !std::isfinite((*it)[0].get<float>()) || !std::isfinite((*it)[1].get<float>())) {
        return std::string(key) + ": must be [x, y]";
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {};
}

}  // namespace

void registerWorldComponents(engine::ComponentFactory& factory, Game& game) {
    addComponentType<MRObject>(factory, game, "MRObject");
    addComponentType<Obstacle>(factory, game, "Obstacle");
    addComponentType<Pickup>(factory, game, "Pickup");
    addComponentType<Platform>(factory, game, "Platform");
    addComponentType<PlatformBreakable>(factory, game, "PlatformBreakable");
    addComponentType<MRParticle>(factory, game, "MRParticle");
    addComponentType<PoolManager>(factory, game, "PoolManager");
    addComponentType<ParticlePoolManager>(factory, game, "ParticlePoolManager");
    addComponentType<ParticleManager>(factory, game, "ParticleManager");
    addComponentType<ObjectManager>(factory, game, "ObjectManager");
    addComponentType<ObstacleManager>(factory, game, "ObstacleManager");
    addComponentType<SpawnManager>(factory, game, "SpawnManager");
    addComponentType<SceneManager>(factory, game, "SceneManager");
    // The piece is added to the object before its data is read, so it is there even when
    // readJson() reports a problem.
    factory.add("MRScene", [&game](engine::SceneObject& object, const nlohmann::json& data) {
        return object.addComponent<MRScene>(game).readJson(data);
    });
    // A trigger box of a world collider: "size" [w, h] (required), "offset" [x, y],
    // "dynamic" (a box that moves and meets other boxes, not only the ape's; static by default).
    if (!factory.has("BoxTrigger")) {
        factory.add("BoxTrigger", [&game](engine::SceneObject& object, const nlohmann::json& data) {
            engine::Vec2 size;
            engine::Vec2 offset;
            // The first problem found is the one returned, as each later check runs only while the
            // text is empty. A size of [2, 0] gives "size: must be above 0", and a bad offset
            // beside it would be reported instead, since it is read first.
            std::string problem = readPair(data, "size", size, true);
            if (problem.empty()) {
                problem = readPair(data, "offset", offset, false);
            }
            if (problem.empty() && (size.x <= 0.0f || size.y <= 0.0f)) {
                problem = "size: must be above 0";
            }
            bool dynamic = false;
            if (problem.empty()) {
                if (auto d = data.find("dynamic"); d != data.end()) {
                    // Only a real JSON boolean is taken; 1 or "true" is a problem.
                    if (d->is_boolean()) {
                        dynamic = d->get<bool>();
                    } else {
                        problem = "dynamic: must be true or false";
                    }
                }
            }
            // The trigger is created only once all the data has passed, so bad data never leaves a
            // half-set box on the object.
            if (problem.empty()) {
                object.addComponent<engine::BoxTrigger>(game.engine().triggers(), offset, size,
                                                        dynamic);
            }
            return problem;
        });
    }
    // Without a render system in this game the drawing data is still checked, so content
    // stays valid for the builds that draw; nothing is drawn.
    if (!factory.has("RectRenderer")) {
        factory.add("RectRenderer", [](engine::SceneObject&, const nlohmann::json& data) {
            // One scratch value serves both pairs, because only the check counts and the numbers
            // are dropped. Unlike the trigger's, this size may be absent, and zero or negative
            // numbers pass.
            engine::Vec2 v;
            std::string problem = readPair(data, "size", v, false);
            if (problem.empty()) {
                problem = readPair(data, "pivot", v, false);
            }
            if (problem.empty()) {
                if (auto c = data.find("color"); c != data.end()) {
                    engine::Color color;
                    // readColor() names no field itself, so the key is put in front to match the
                    // texts from readPair().
                    if (std::string p = engine::readColor(*c, color); !p.empty()) {
                        problem = "color: " + p;
                    }
                }
            }
            return problem;
        });
    }
}

}  // namespace mr
