/*
 * Fills the object manager's links to the character, the power-ups, the score banana and the
 * falling rocket. wirePickups needs only the object manager to exist; the other parts are looked
 * up inside each lambda at call time. Where a part is absent, questions get a neutral answer and
 * commands do nothing.
 */
#include "game/assembly/PickupWiring.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/RocketFall.h"
#include "game/objects/scoreBanana.h"
#include "game/player/MainCharacter.h"

namespace mr {

namespace {

// Goes through the object the run loop already holds, so it gives null until the run loop has one.
// That is enough here, because it is called only from inside the links and not while wiring.
MainCharacter* findCharacter(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

RocketFall* findRocketFall(Game& game) {
    const auto* objects = game.find<ObjectManager>();
    // An empty name means no rocket is configured, and the scene is not searched.
    if (!objects || objects->rocketFallName.empty()) {
        return nullptr;
    }
    engine::SceneObject* node = game.scene().find(objects->rocketFallName);
    return node ? node->getComponent<RocketFall>() : nullptr;
}

}  // namespace

void wirePickups(Game& game) {
    auto* objects = game.find<ObjectManager>();
    if (!objects) {
        return;
    }
    auto& links = objects->links;
    links.bananaMultiplier = [&game] {
        const MainCharacter* character = findCharacter(game);
        // 1 leaves a product unchanged, so a missing character neither adds nor removes bananas.
        return character ? character->getBananaMultiplier() : 1;
    };
    links.powerUpBananaMultiplier = [&game] {
        const auto* powerups = game.find<PowerupManager>();
        return powerups ? powerups->getPowerUpBananaMultiplier() : 1;
    };
    links.magnetTime = [&game] {
        const auto* powerups = game.find<PowerupManager>();
        return powerups ? powerups->magnetTimeRemaining() : 0.0f;
    };
    links.usedRevive = [&game] {
        const MainCharacter* character = findCharacter(game);
        return character && character->hasBeenRived();
    };
    links.setScoreBananaValue = [](MRObject& score, int value) {
        // The link receives any MRObject; one that is not a scoreBanana is left untouched.
        if (auto* banana = dynamic_cast<scoreBanana*>(&score)) {
            banana->bananaValue = value;
        }
    };
    links.startRocketFall = [&game] {
        if (RocketFall* fall = findRocketFall(game)) {
            fall->startRocketFall();
        }
    };
    links.selectRocket = [&game](eArea area) {
        if (RocketFall* fall = findRocketFall(game)) {
            fall->selectRocket(area);
        }
    };
    links.showNormalGorilla = [&game] {
        if (MainCharacter* character = findCharacter(game)) {
            character->showNormalGorilla();
        }
    };
}

}  // namespace mr
