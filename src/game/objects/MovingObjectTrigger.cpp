/*
 * Builds an obstacle's moving box from template data and passes its contacts up to the obstacle.
 * The build step validates everything before it touches the object; on awake the component looks
 * up the obstacle among its parents, and without one it logs a line and ignores contacts.
 */
#include "game/objects/MovingObjectTrigger.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/Obstacle.h"

namespace mr {

std::string readTriggerPair(const nlohmann::json& data, const char* key, engine::Vec2& out,
                            bool required) {
    auto it = data.find(key);
    if (it == data.end()) {
        return required ? std::string(key) + ": is missing" : std::string();
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return std::string(key) + ": must be [x, y]";
    }
    const float x = (*it)[0].get<float>();
    const float y = (*it)[1].get<float>();
    // A number too large for a float, such as 1e39, turns infinite in the conversion and is
    // refused here.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::string(key) + ": must be [x, y]";
    }
    // The output is written only on success, so an absent optional pair leaves the caller's value
    // as it was.
    out = {x, y};
    return {};
}

std::string MovingObjectTrigger::build(engine::SceneObject& object, const nlohmann::json& data,
                                       Game& game) {
    engine::Vec2 size;
    engine::Vec2 offset;
    std::string problem = readTriggerPair(data, "size", size, true);
    if (problem.empty()) {
        problem = readTriggerPair(data, "offset", offset, false);
    }
    // Reached only when both pairs were read without a problem, so the first problem found is the
    // one reported.
    if (problem.empty() && (size.x <= 0.0f || size.y <= 0.0f)) {
        problem = "size: must be above 0";
    }
    if (!problem.empty()) {
        return problem;
    }
    // Past this point nothing is refused, so a failed build leaves the object without a half-made
    // trigger.
    object.addComponent<engine::BoxTrigger>(game.engine().triggers(), offset, size, true);
    object.addComponent<MovingObjectTrigger>(game);
    return {};
}

void MovingObjectTrigger::awake() {
    obstacle = gameObject().getComponentInParent<Obstacle>();
    if (!obstacle) {
        game().log().line("MovingObjectTrigger without an obstacle: " + gameObject().name());
    }
}

void MovingObjectTrigger::onTriggerEnter(engine::BoxTrigger&, engine::BoxTrigger& other) {
    if (obstacle) {
        obstacle->hitSomething(other);
    }
}

void MovingObjectTrigger::onTriggerStay(engine::BoxTrigger&, engine::BoxTrigger& other) {
    if (obstacle) {
        obstacle->hitSomething(other);
    }
}

}  // namespace mr
