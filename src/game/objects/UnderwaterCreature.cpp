/*
 * Gives the underwater creatures one place to ask about the sea, the camera, the ape and the
 * crocodile. The functions keep no state and look their objects up through Game on each call, so
 * callers need no pointers of their own. Where an object is missing, numbers fall back to 0 and
 * actions do nothing.
 */
#include "game/objects/UnderwaterCreature.h"

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ParticleManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/world/UnderWater.h"
#include "game/world/WaterCrocodile.h"

namespace mr::underwater {

float seaBed(Game& game) {
    const UnderWater* water = area(game);
    // Without an area the floor counts as 0, so the bed lies at GROUND_HEIGHT.
    return (water ? water->AreaBottom : 0.0f) + ConstantsMR::GROUND_HEIGHT;
}

float cameraLeft(Game& game) {
    const MRCamera* camera = game.find<MRCamera>();
    return camera ? camera->cameraLeft : 0.0f;
}

float cameraRight(Game& game) {
    const MRCamera* camera = game.find<MRCamera>();
    return camera ? camera->cameraRight : 0.0f;
}

bool withinView(Game& game, float x) {
    // Without a camera both edges are 0, so no x is in view.
    return x > cameraLeft(game) && x < cameraRight(game);
}

engine::Vec2 apePosition(Game& game) {
    return objectlinks::apePosition(game);
}

float apeDesiredSpeed(Game& game) {
    const IMainCharacter* character = objectlinks::ape(game);
    // This is the speed the ape aims for, which need not be his present one.
    return character ? character->getDesiredVelocity() : 0.0f;
}

MainCharacter* ape(Game& game) {
    return objectlinks::mainCharacter(game);
}

UnderWater* area(Game& game) {
    return game.find<UnderWater>();
}

ParticleManager* particles(Game& game) {
    return game.find<ParticleManager>();
}

float meters(Game& game) {
    const GameLogic* logic = game.find<GameLogic>();
    return logic ? logic->meters : 0.0f;
}

void hitCrocodile(Game& game) {
    // With no crocodile in the game the touch has no effect.
    if (auto* croc = game.find<WaterCrocodile>()) {
        croc->collideWithWaterEnemy();
    }
}

bool tagged(const engine::BoxTrigger& other, std::string_view tag) {
    return other.gameObject().tag() == tag;
}

}  // namespace mr::underwater
