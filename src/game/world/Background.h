#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/GameComponent.h"

namespace mr {

// The kind of a tile layer; the successor and temple rules depend on it.
enum class BackgroundType : int { BACKGROUND = 0, FOREGROUND = 1, CEILING = 2, FLOOR = 3 };

const char* backgroundTypeName(BackgroundType type);

// One tile of a tile layer (see BackgroundManager). Its kind (`index`) and its weighted
// successors decide which kind comes after it; a temple on a background layer makes the
// foreground answer with the piece that goes with it.
//
// Template fields: "index", "backgroundType" (0..3), "specialType" (0 none, 1 temple),
// "successorList": [{"bg": <tile template key of the same layer>, "probability": p}].
class Background : public GameComponent {
  public:
    enum class SpecialType : int { None = 0, Temple = 1 };
    struct Successor {
        std::string bg;  // the successor's template key
        float probability = 0.0f;
        int bgIndex = -1;  // its kind, resolved by the layer when it makes its tiles
    };

    explicit Background(Game& game) : GameComponent(game) {}

    std::string readJson(const nlohmann::json& data);

    // Half the tile's width, from its sprite's width and horizontal scale.
    void measure();
    // The kind of the tile to place after this one; -1 when the successors' probabilities
    // fall short of the draw (the layer then asks again).
    int getNextSuccesor();
    // The same with a given draw r in [0, 1] (the rule without its random number).
    int successorFor(float r) const;

    int index = -1;
    BackgroundType type = BackgroundType::BACKGROUND;
    SpecialType specialType = SpecialType::None;
    std::vector<Successor> successorList;
    float halfwidth = 0.0f;
    // The template this tile was made from.
    std::string templateKey;
};

}  // namespace mr
