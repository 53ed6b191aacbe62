#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace mr::engine {
class BoxTrigger;
}

namespace mr {

class Game;
class MainCharacter;
class ParticleManager;
class UnderWater;

// What the underwater creatures share: the sea's band, the camera's edges, the ape's speed,
// the area's turtle-end event and the water crocodile. Every call tolerates a missing part
// (a test scene, a tool) and then answers a neutral value.
namespace underwater {

// The band the creatures swim in: from the sea bed (the Underwater area's floor + 0.46) up
// to 5.87 above it.
inline constexpr float BAND_HEIGHT = 5.87f;
float seaBed(Game& game);

float cameraLeft(Game& game);
float cameraRight(Game& game);
// Strictly between the camera's left and right edges.
bool withinView(Game& game, float x);

engine::Vec2 apePosition(Game& game);
float apeDesiredSpeed(Game& game);
MainCharacter* ape(Game& game);
UnderWater* area(Game& game);
ParticleManager* particles(Game& game);
float meters(Game& game);

// The water crocodile was touched by a creature.
void hitCrocodile(Game& game);

bool tagged(const engine::BoxTrigger& other, std::string_view tag);

}  // namespace underwater

}  // namespace mr
