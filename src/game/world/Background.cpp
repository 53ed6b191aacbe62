/*
 * Describes one tile and chooses the kind of tile that follows it. readJson fills the kind and the
 * weighted successors, measure gives the half-width used for placing, and getNextSuccesor draws a
 * random number for successorFor. A successor's bgIndex stays -1 until BackgroundManager::awake
 * resolves its key, so the choice is meaningful only after that.
 */
#include "game/world/Background.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/world/SceneManager.h"

namespace mr {

const char* backgroundTypeName(BackgroundType type) {
    switch (type) {
        case BackgroundType::BACKGROUND:
            return "BACKGROUND";
        case BackgroundType::FOREGROUND:
            return "FOREGROUND";
        case BackgroundType::CEILING:
            return "CEILING";
        case BackgroundType::FLOOR:
            return "FLOOR";
    }
    return "?";
}

std::string Background::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    int kind = 0;
    int special = 0;
    fields.optional("index", index, -1, 1000)
        .optional("backgroundType", kind, 0, 3)
        .optional("specialType", special, 0, 1);
    if (!fields.ok()) {
        return fields.error();
    }
    type = static_cast<BackgroundType>(kind);
    specialType = static_cast<SpecialType>(special);
    auto it = data.find("successorList");
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array()) {
        return "successorList: must be a list of {\"bg\", \"probability\"}";
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& s = (*it)[i];
        const std::string at = "successorList/" + std::to_string(i);
        if (!s.is_object() || !s.contains("bg") || !s["bg"].is_string() ||
            !s.contains("probability") || !s["probability"].is_number()) {
            return at + ": must be {\"bg\": template key, \"probability\": number}";
        }
        const double p = s["probability"].get<double>();
        if (!std::isfinite(p) || p < 0.0 || p > 1.0) {
            return at + "/probability: must be a number from 0 to 1";
        }
        successorList.push_back({s["bg"].get<std::string>(), static_cast<float>(p), -1});
    }
    return {};
}

void Background::measure() {
    const auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    const float width = renderer && renderer->sprite ? renderer->sprite->worldSize().x : 0.0f;
    // fabs keeps the width positive for a mirrored tile: width 4 at scale -1.5 gives 3. A tile
    // without a sprite gets 0, which the layer refuses.
    halfwidth = 0.5f * width * std::fabs(gameObject().transform().localScale.x);
}

// Walks the running sum: with probabilities 0.5 and 0.3, a draw of 0.6 passes 0.5 and stops at
// 0.8, the second entry; 0.9 finds none and gives -1. An empty list makes the tile follow itself.
int Background::successorFor(float r) const {
    if (successorList.empty()) {
        return index;
    }
    float sum = 0.0f;
    for (const Successor& s : successorList) {
        sum += s.probability;
        if (r <= sum) {
            return s.bgIndex;
        }
    }
    return -1;
}

int Background::getNextSuccesor() {
    if (successorList.empty()) {
        return index;
    }
    // While a temple is counted, foreground kind 0 is followed by kind 1 without a draw. A tile
    // with no successors has returned above and ignores temples.
    if (type == BackgroundType::FOREGROUND && index == 0) {
        const auto* scenes = game().find<SceneManager>();
        if (scenes && scenes->activeTemples > 0) {
            return 1;
        }
    }
    const float r = game().rng().value01();
    const int next = successorFor(r);
    if (next < 0) {
        game().log().line("Cant find succesor! " + gameObject().name());
    }
    return next;
}

}  // namespace mr
