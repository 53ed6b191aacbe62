/*
 * Fills the callback links of the character, the spawner, the scene manager, the object manager
 * and the canopy manager, so that they reach each other only through the game. wireCanopy() looks
 * up the holders of the links once, when it runs, and skips a holder that is absent; the callbacks
 * look up their target at each call. They hold the game by reference, so it must outlive the
 * links.
 */
#include "game/assembly/CanopyWiring.h"

#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ObjectManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/CanopyManager.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// May return null, so each caller tests the result before using it.
CanopyManager* canopy(const Game& game) {
    return game.find<CanopyManager>();
}

void wireSnakeQuestions(Game& game, MoveControllerLinks& links) {
    // On solid ground the ape goes to the rope under him; with none there (and none held)
    // he stays on the ground.
    links.forceCanopyRope = [&game](float x, float& ropeHeight) {
        CanopyManager* c = canopy(game);
        if (!c) {
            return false;
        }
        // forceRope() must come before the currentRope() test, which reads its outcome. On both
        // false returns `ropeHeight` is left as the caller set it.
        c->forceRope(x);
        if (!c->currentRope()) {
            return false;
        }
        ropeHeight = c->getRopeHigh(x);
        return true;
    };
    links.canopyIsOnRope = [&game](float x) {
        CanopyManager* c = canopy(game);
        return c && c->isOnRope(x);
    };
    links.canopyRopeHeight = [&game](float x) {
        const CanopyManager* c = canopy(game);
        return c ? c->getRopeHigh(x) : 0.0f;
    };
    links.canopyCheckRopeCollision = [&game](engine::Vec2 feet) {
        CanopyManager* c = canopy(game);
        return c && c->checkRopeCollision(feet);
    };
    links.canopyLoseRope = [&game](bool force, bool isFastFall) {
        if (CanopyManager* c = canopy(game)) {
            c->loseRope(force, isFastFall);
        }
    };
    links.canopySpeedMultiplier = [&game] {
        CanopyManager* c = canopy(game);
        // Without a canopy the factor is 1, which leaves a speed multiplied by it unchanged.
        return c ? c->getSpeedMultiplier() : 1.0f;
    };
}

}  // namespace

void wireCanopy(Game& game) {
    if (MainCharacter* character = findMainCharacter(game)) {
        wireSnakeQuestions(game, character->links);
        character->characterLinks.canopyRemoveOffscreen = [&game] {
            if (CanopyManager* c = canopy(game)) {
                c->removeOffScreenObjects();
            }
        };
    }
    if (auto* spawner = game.find<SpawnManager>()) {
        spawner->addCanopyRope = [&game](engine::Vec2 start, engine::Vec2 end) {
            if (CanopyManager* c = canopy(game)) {
                c->addRope(start, end, false);
            }
        };
        spawner->addCanopyPole = [&game](engine::Vec3 position) {
            if (CanopyManager* c = canopy(game)) {
                c->addPole(position, false);
            }
        };
    }
    if (auto* scenes = game.find<SceneManager>()) {
        scenes->canopyDifficulty = [&game] {
            CanopyManager* c = canopy(game);
            // -1 stands for no canopy on the scene, so the receiver has to tell it from a real
            // difficulty.
            return c ? c->getCurrentDifficulty() : -1;
        };
    }
    if (auto* objects = game.find<ObjectManager>()) {
        auto& links = objects->links;
        links.showStartCanopy = [&game](engine::Vec3 snakePos) {
            if (CanopyManager* c = canopy(game)) {
                c->showStartCanopy(snakePos);
            }
        };
        links.endStartCanopy = [&game] {
            if (CanopyManager* c = canopy(game)) {
                c->endStartCanopy();
            }
        };
        links.addActiveBalloon = [&game](Balloon& balloon) {
            if (CanopyManager* c = canopy(game)) {
                // The link passes a reference and the manager takes a pointer, so the address
                // given here and in removeActiveBalloon is that of the same balloon object.
                c->addActiveBalloon(&balloon);
            }
        };
        links.removeActiveBalloon = [&game](Balloon& balloon) {
            if (CanopyManager* c = canopy(game)) {
                c->removeActiveBalloon(&balloon);
            }
        };
    }
    // Unlike the callbacks above, this needs the canopy to exist already: the link is stored in
    // the manager found now, and a manager created later would need wireCanopy() to run again. The
    // character and his controller are looked up only at the fall, and either may be null.
    if (CanopyManager* c = canopy(game)) {
        // The ape falls: the snake mode takes it from there.
        c->links.fallFromRope = [&game] {
            MainCharacter* character = objectlinks::mainCharacter(game);
            if (MoveController* controller = character ? character->moveController() : nullptr) {
                controller->setFalling(true);
            }
        };
    }
}

}  // namespace mr
