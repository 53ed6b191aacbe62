/*
 * Gives world objects short ways to reach the ape, its sounds, the statistics and named parts of
 * the object tree. The ape is looked up on each call, from GameLogic to its object to the
 * component, so no pointer is kept here between calls. Sounds take the same path and so need a
 * MainCharacter whose sound link is set.
 */
#include "game/objects/ObjectLinks.h"

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MainCharacter.h"

namespace mr::objectlinks {

MainCharacter* mainCharacter(Game& game) {
    const auto* logic = game.find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

IMainCharacter* ape(Game& game) {
    const auto* logic = game.find<GameLogic>();
    engine::SceneObject* object = logic ? logic->mainCharacterObject() : nullptr;
    // Asks for the interface, so a character object without a MainCharacter can still answer.
    return object ? object->getComponent<IMainCharacter>() : nullptr;
}

engine::Vec2 apePosition(Game& game) {
    if (const MainCharacter* character = mainCharacter(game)) {
        return character->getPosition();
    }
    // Reached when there is no MainCharacter: the object's own position serves instead, and the
    // origin when there is no object either.
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    if (!ape) {
        return {};
    }
    const engine::Vec3 p = ape->position();
    return {p.x, p.y};
}

void playFastSound(Game& game, std::string_view sound) {
    if (sound.empty()) {
        return;
    }
    const MainCharacter* character = mainCharacter(game);
    if (character && character->links.playFastSound) {
        character->links.playFastSound(sound);
    }
}

std::string_view fastSoundName(int id) {
    // A sound's number is its index here, so a name inserted in the middle would shift the numbers
    // of those after it.
    static constexpr std::string_view kNames[] = {
        "None",
        "Balloon1",
        "Balloon2",
        "Stroke",
        "ObjectFallLava",
        "CoconutCrash",
        "SnakeHitVine",
        "SolidHit",
        "Jump",
        "Roll",
        "SwipeDown",
        "EatBanana",
        "HitButton",
        "PauseThreeTwo",
        "PauseOne",
        "PickPig",
        "BreakRock",
        "BreakWood",
        "FlowerBounce",
        "HitSpiderweb",
        "GiraffeBounce",
        "PalmTreeBounce",
        "RocketCrash",
        "HitSandCastle",
        "WaterSwipeDown",
        "PickBanana",
        "ToucanFlap",
        "PickToucan",
        "ObjectFallWater",
        "FrogBounce",
        "SwingVine",
        "CrocodileBite",
        "CrocodileRoar",
        "PigHit1",
        "PigHit2",
        "PigHitLava",
        "BananaWaveDeath",
        "LuckyCharmHit",
        "RedFishScream",
        "UnderwaterPiranhaHit",
        "ToucanHit",
        "OpenChest",
        "JellyFishHit",
        "SquidHit",
        "ExitCave",
        "HitLeaves",
        "CrocodileBite2",
    };
    constexpr int count = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
    // For example, 42 gives "JellyFishHit", while -1, 0 and 47 give an empty name, which
    // playFastSound ignores.
    return id > 0 && id < count ? kNames[id] : std::string_view();
}

void addStat(Game& game, Stats stat, int value) {
    if (auto* stats = game.find<GameStats>()) {
        stats->addValue(stat, value);
    }
}

float top(const engine::BoxTrigger& box) {
    return box.worldRect().top();
}

engine::BoxTrigger* ownCollider(const engine::SceneObject& object) {
    return object.getComponent<engine::BoxTrigger>();
}

engine::SceneObject* findInChildren(const engine::SceneObject& root, std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    for (engine::SceneObject* child : root.children()) {
        // The search goes depth first: a child's whole subtree comes before its next sibling, so
        // among equal names the first in that order wins. The root's own name is not tested.
        if (child->name() == name) {
            return child;
        }
        if (engine::SceneObject* found = findInChildren(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void setActive(engine::SceneObject* object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

}  // namespace mr::objectlinks
