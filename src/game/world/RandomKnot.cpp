/*
 * Reads a list of object names, turns them into objects the first time the component is enabled,
 * and leaves one of them active, drawn anew on each enable.
 */
#include "game/world/RandomKnot.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr {

// Returns an empty string on success and a problem text otherwise; a missing list counts as
// success.
std::string RandomKnot::readJson(const nlohmann::json& data) {
    auto list = data.find("knots");
    if (list == data.end()) {
        return {};
    }
    if (!list->is_array()) {
        return "knots: must be an array of object names";
    }
    for (const auto& k : *list) {
        if (!k.is_string()) {
            return "knots: must be an array of object names";
        }
        _knotNames.push_back(k.get<std::string>());
    }
    return {};
}

void RandomKnot::onEnable() {
    // Names are looked up the first time, when every object of the piece exists.
    for (const std::string& name : _knotNames) {
        engine::SceneObject* o = gameObject().findChild(name);
        if (o == nullptr) {
            o = gameObject().scene().find(name);
        }
        if (o == nullptr) {
            game().log().line("RandomKnot " + gameObject().name() + ": no knot \"" + name + "\"");
            continue;
        }
        knots.push_back(o);
    }
    // Emptied so that a later enable skips the lookup and draws again from the knots already
    // found.
    _knotNames.clear();
    if (knots.empty()) {
        return;
    }
    const int chosen = game().rng().range(0, static_cast<int>(knots.size()));
    for (std::size_t i = 0; i < knots.size(); ++i) {
        knots[i]->setActive(static_cast<int>(i) == chosen);
    }
}

}  // namespace mr
