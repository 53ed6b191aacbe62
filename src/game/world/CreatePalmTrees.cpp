/*
 * Turns a JSON list of offsets into pooled palm trees placed relative to this object, with canFall
 * cleared on each palm. readJson must fill treePositions before onEnable walks it; an empty list
 * spawns nothing.
 */
#include "game/world/CreatePalmTrees.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/MRId.h"
#include "game/objects/PalmTree.h"
#include "game/objects/PoolManager.h"

namespace mr {

std::string CreatePalmTrees::readJson(const nlohmann::json& data) {
    auto it = data.find("treePositions");
    if (it == data.end()) {
        // The key is optional: an empty string means success, so only malformed data yields a
        // message.
        return {};
    }
    if (!it->is_array()) {
        return "treePositions: must be a list of [x, y, z]";
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& p = (*it)[i];
        // Two numbers are enough: [4, 2] is stored as (4, 2, 0).
        const bool ok = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                        std::all_of(p.begin(), p.end(), [](const nlohmann::json& v) {
                            return v.is_number() && std::isfinite(v.get<double>());
                        });
        if (!ok) {
            return "treePositions/" + std::to_string(i) + ": must be [x, y, z]";
        }
        treePositions.push_back(
            {p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f});
    }
    return {};
}

void CreatePalmTrees::onEnable() {
    auto* pool = game().find<PoolManager>();
    if (!pool) {
        return;
    }
    const engine::Vec3 at = gameObject().position();
    for (const engine::Vec3& offset : treePositions) {
        MRObject* obj =
            pool->spawnObject(MRId::PALM_TREE, {at.x + offset.x, at.y + offset.y, at.z}, true);
        // The cast gives null for a null obj or another type, so canFall is touched only on a real
        // PalmTree.
        if (auto* palm = dynamic_cast<PalmTree*>(obj)) {
            palm->canFall = false;
        }
    }
}

}  // namespace mr
