#pragma once

#include "game/core/Game.h"
#include "game/core/eArea.h"
#include "game/world/Area.h"

namespace mr::test {

// The five areas as the main scene lays them out: floor, camera offset and the banana
// wave's height (and whether the wave runs there).
struct AreaSetup {
    const char* name;
    eArea type;
    float bottom;
    float camera;
    float waveY;
    bool wave;
};

inline constexpr AreaSetup kAreas[] = {
    {"Jungle", eArea::JUNGLE, -3.1f, 0.0f, -3.37f, true},
    {"TreeTop", eArea::TREE_TOP, 3.3f, 6.4f, 3.03f, true},
    {"Cave", eArea::CAVE, -9.7f, -6.6f, -9.97f, false},
    {"Underwater", eArea::UNDERWATER, -12.6f, -9.5f, -12.1f, false},
    {"Beach", eArea::BEACH, -3.1f, 0.0f, -3.25f, true},
};

// Builds the five area objects, inactive, under their names (the run loop's "areas").
inline void addAreas(Game& game) {
    for (const AreaSetup& d : kAreas) {
        auto& a = game.scene().createObject(d.name);
        a.setActive(false);
        auto& area = a.addComponent<Area>(game);
        area.type = d.type;
        area.AreaBottom = d.bottom;
        area.cameraOffset = d.camera;
        area.bananaBallYoffset = d.waveY;
        area.usesBananaBall = d.wave;
    }
}

}  // namespace mr::test
