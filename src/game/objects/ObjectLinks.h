#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Stats.h"

namespace mr::engine {
class BoxTrigger;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class Game;
class IMainCharacter;
class MainCharacter;

// What world objects read from and ask of the rest of the run: the ape, its position, the
// fast sounds (through the character's sound link) and the run statistics. Every call
// tolerates a missing part (a test scene, a tool) and then does nothing or answers 0.
namespace objectlinks {

MainCharacter* mainCharacter(Game& game);
// The ape as obstacles see it: the run loop's character, through its interface.
IMainCharacter* ape(Game& game);
// The ape's feet; the main character's object when there is no MainCharacter component.
engine::Vec2 apePosition(Game& game);
void playFastSound(Game& game, std::string_view sound);
// The name of a fast sound by its number (1 "Balloon1" .. 46 "CrocodileBite2"); empty
// for 0 and for numbers outside the table.
std::string_view fastSoundName(int id);
void addStat(Game& game, Stats stat, int value);
// The top edge of a trigger box in world units.
float top(const engine::BoxTrigger& box);
// The trigger box on `object` itself (not on its children), or null.
engine::BoxTrigger* ownCollider(const engine::SceneObject& object);
// A named child of `root` (searched through the subtree), or null for an empty name.
engine::SceneObject* findInChildren(const engine::SceneObject& root, std::string_view name);
void setActive(engine::SceneObject* object, bool active);

}  // namespace objectlinks

}  // namespace mr
