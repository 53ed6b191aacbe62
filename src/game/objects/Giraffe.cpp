#include "game/objects/Giraffe.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/IMainCharacter.h"

namespace mr {

namespace {
IMainCharacter* apeOf(Game& game) {
    return objectlinks::ape(game);
}
}  // namespace

void Giraffe::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("bounces", bounces);
}

void Giraffe::onAwake() {
    _animator = gameObject().getComponentInChildren<engine::Animator>();
}

void Giraffe::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdate.subscribe([this] { giraffeUpdate(); });
    }
    // The ape's fall out of the treetop asks the giraffe in the world for a bounce.
    game().registerInstance<Giraffe>(this);
}

void Giraffe::onDisable() {
    _updateToken.reset();
    game().unregisterInstance<Giraffe>(this);
}

void Giraffe::giraffeUpdate() {
    const IMainCharacter* ape = apeOf(game());
    if (bounces <= 0 || !ape) {
        return;
    }
    const engine::Vec3 p = gameObject().position();
    gameObject().setPosition({ape->getPosition().x, p.y, p.z});
}

bool Giraffe::tryBounce() {
    IMainCharacter* ape = apeOf(game());
    if (bounces <= 0 || !ape) {
        return false;
    }
    const auto* logic = game().find<GameLogic>();
    ape->forceMoveToHeight((logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT);
    ape->forceJump(BOUNCE_FACTOR, BOUNCE_FACTOR);
    if (_animator) {
        _animator->setTrigger(GameLogic::HitHash);
    }
    objectlinks::playFastSound(game(), "GiraffeBounce");
    --bounces;
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(Stats::BOUNCES_GIRAFFE, 1);
    }
    return true;
}

}  // namespace mr
