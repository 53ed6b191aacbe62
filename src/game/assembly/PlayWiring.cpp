/*
 * Connects the movement controller, the character, the object manager, the scene manager and the
 * run loop to the world parts they ask or command. wirePlayLinks finds each holder once and stores
 * lambdas in it; the lambdas find the target part again on each call, so they keep no pointer to
 * it. A holder that is absent at wiring time is skipped and its links stay as they were. The
 * lambdas refer to the Game, which has to outlive them.
 */
#include "game/assembly/PlayWiring.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/Giraffe.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticleManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/BananaWave.h"
#include "game/world/SceneManager.h"
#include "game/world/Treetop.h"
#include "game/world/WaterCrocodile.h"

namespace mr {

// At start the run loop has not looked its character up yet: go by the name it is given.
MainCharacter* findMainCharacter(Game& game) {
    // The run loop's own character is preferred; the search by name is the fallback that lets
    // wiring work before the run loop has one. An empty name skips the search and gives null.
    if (MainCharacter* character = objectlinks::mainCharacter(game)) {
        return character;
    }
    const auto* logic = game.find<GameLogic>();
    engine::SceneObject* ape =
        logic && !logic->mainCharName.empty() ? game.scene().find(logic->mainCharName) : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

namespace {

// Has no search by name, so it gives null until the run loop knows its character. The links that
// use it then do nothing or answer false.
MoveController* moveControllerOf(Game& game) {
    MainCharacter* character = objectlinks::mainCharacter(game);
    return character ? character->moveController() : nullptr;
}

void wireMoveControllerLinks(Game& game, MoveControllerLinks& links) {
    links.stopWave = [&game] {
        if (auto* wave = game.find<BananaWave>()) {
            wave->stopWave();
        }
    };
    links.setWaveSlowdownTimer = [&game](float seconds) {
        if (auto* wave = game.find<BananaWave>()) {
            wave->temporalVelocityReduction(seconds);
        }
    };
    links.playWaveDeathSoundIfShowing = [&game] {
        const auto* wave = game.find<BananaWave>();
        // The sound depends on the wave being on screen at the moment of the call, so a death away
        // from the wave stays silent.
        if (wave && wave->isOnScreen()) {
            objectlinks::playFastSound(game, "BananaWaveDeath");
        }
    };
    links.clearOffscreenScenes = [&game](int addExtraRest, int safeZoneParts) {
        if (auto* scenes = game.find<SceneManager>()) {
            // The link carries the flag as an int while the scene manager takes a bool: 0 is
            // false, and any other value, negative ones included, is true.
            scenes->clearOffscreenScenes(addExtraRest != 0, safeZoneParts);
        }
    };
    // The splashes stand at the ape's x and the effect's own height.
    links.waterSplash = [&game](engine::Vec2) {
        if (auto* particles = game.find<ParticleManager>()) {
            particles->playWaterSplash();
        }
    };
    links.lavaSplash = [&game](engine::Vec2) {
        if (auto* particles = game.find<ParticleManager>()) {
            particles->playLavaSplash();
        }
    };
    // The treetop asks its giraffe; a scene without one asks any giraffe in the world.
    links.tryGiraffeBounce = [&game] {
        const auto* logic = game.find<GameLogic>();
        auto* treetop = logic ? dynamic_cast<Treetop*>(logic->getArea(eArea::TREE_TOP)) : nullptr;
        // With a treetop that has a giraffe, its answer is final: a refused bounce returns false
        // and does not go on to the search below. The dynamic_cast also gives null when the area
        // is absent or of another type.
        if (treetop && treetop->giraffe()) {
            return treetop->tryGiraffeBounce();
        }
        auto* giraffe = game.find<Giraffe>();
        return giraffe && giraffe->tryBounce();
    };
    links.setBananaCreator = [&game](int count, float interval, engine::Vec2 start,
                                     engine::Vec2 velocity, float gravity) {
        if (auto* objects = game.find<ObjectManager>()) {
            // The two vectors are spread into separate numbers, and gravity goes in as the last
            // argument, after a fixed 0.0f. All are plain floats, so a swapped order would still
            // compile.
            objects->setBananaCreator(count, interval, start.x, start.y, velocity.x, velocity.y,
                                      0.0f, gravity);
        }
    };
}

void wireCharacterLinks(Game& game, MainCharacterLinks& links) {
    links.waterCrocodileFinalAttack = [&game] {
        const auto* crocodile = game.find<WaterCrocodile>();
        return crocodile && crocodile->IsFinalAttacking();
    };
    links.isMagnetPowerupActive = [&game] {
        const auto* powerups = game.find<PowerupManager>();
        return powerups && powerups->isMagnetActive();
    };
}

void wireObjectManagerLinks(Game& game, ObjectManager::Links& links) {
    links.lastHitId = [&game] {
        const MainCharacter* character = objectlinks::mainCharacter(game);
        // NOT_ASSIGNED stands for "no hit known" when there is no character, so callers get a
        // valid id either way.
        return character ? character->lastHitId : MRId::NOT_ASSIGNED;
    };
    links.jumpToSafety = [&game](float strength, float velScale) {
        if (MoveController* controller = moveControllerOf(game)) {
            controller->jumpToSafety(strength, velScale);
        }
    };
}

}  // namespace

void wirePlayLinks(Game& game) {
    // Uses the search by name, because wiring runs before the run loop has looked its character
    // up; going through the run loop alone would leave both bags empty.
    if (MainCharacter* character = findMainCharacter(game)) {
        wireMoveControllerLinks(game, character->links);
        wireCharacterLinks(game, character->characterLinks);
    }
    if (auto* objects = game.find<ObjectManager>()) {
        wireObjectManagerLinks(game, objects->links);
    }
    if (auto* scenes = game.find<SceneManager>()) {
        scenes->isDashing = [&game] {
            // Reads the controller's state on each call, so the scene manager sees a dash begin
            // and end without being told.
            const MoveController* controller = moveControllerOf(game);
            return controller && controller->isOnTackle();
        };
    }
    if (auto* logic = game.find<GameLogic>()) {
        logic->powerDashStep = [&game] {
            if (auto* powerups = game.find<PowerupManager>()) {
                // Each call adds one step, so the rate at which the dash value moves is set by how
                // often the run loop calls this link.
                powerups->updatePowerDashValue(1);
            }
        };
        logic->playWaterSplash = [&game] {
            if (auto* particles = game.find<ParticleManager>()) {
                particles->playWaterSplash();
            }
        };
    }
}

}  // namespace mr
