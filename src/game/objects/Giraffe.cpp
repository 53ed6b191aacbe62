#include "game/objects/Giraffe.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"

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

void Giraffe::findParts() {
    if (!_animator) {
        _animator = gameObject().getComponentInChildren<engine::Animator>();
    }
    if (!_renderer) {
        _renderer = gameObject().getComponentInChildren<engine::SpriteRenderer>();
    }
}

void Giraffe::onAwake() {
    findParts();
}

void Giraffe::onEnable() {
    findParts();
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdate.subscribe([this] { giraffeUpdate(); });
        _animationToken = logic->onUpdateAnimations.subscribe([this] { updateAnimation(); });
    }
    // Shown in the treetop, it starts out of sight and rises once the camera is there.
    _rise = 0.0f;
    if (_animator) {
        _animator->setTrigger(GameLogic::ResetHash);
    }
    if (const IMainCharacter* ape = apeOf(game())) {
        const engine::Vec3 p = gameObject().position();
        gameObject().setPosition({ape->getPosition().x, p.y, p.z});
    }
    _belowGround = WAITING_DROP;
    place();
    // The ape's fall out of the treetop asks the giraffe in the world for a bounce.
    game().registerInstance<Giraffe>(this);
}

void Giraffe::onDisable() {
    _updateToken.reset();
    _animationToken.reset();
    game().unregisterInstance<Giraffe>(this);
}

float Giraffe::groundLine() const {
    const auto* logic = game().find<GameLogic>();
    return (logic ? logic->currentYoffset : 0.0f) + ConstantsMR::GROUND_HEIGHT;
}

bool Giraffe::cameraArrived() const {
    const auto* camera = game().find<MRCamera>();
    return !camera || std::fabs(camera->cameraOffset.y - camera->newYOffset) <= CAMERA_ARRIVED;
}

void Giraffe::place() {
    // Eased, so the head slows down as it comes up into view.
    const float eased = _rise * _rise * (3.0f - 2.0f * _rise);
    const engine::Vec3 p = gameObject().position();
    gameObject().setPosition(
        {p.x, groundLine() - (1.0f - eased) * HIDDEN_DEPTH - _belowGround, p.z});
    if (_renderer) {
        _renderer->visible = _rise > 0.0f;
    }
}

void Giraffe::giraffeUpdate() {
    const IMainCharacter* ape = apeOf(game());
    const bool following = bounces > 0 && ape;
    if (following) {
        const engine::Vec3 p = gameObject().position();
        gameObject().setPosition({ape->getPosition().x, p.y, p.z});
    }
    // Up while it has a bounce to give and the camera shows the treetop; after the last
    // bounce it finishes its toss before it sinks.
    const bool tossing = _animator && _animator->isInState(GameLogic::HitHash);
    const bool up = (bounces > 0 && cameraArrived()) || (tossing && _rise > 0.0f);
    const float step = game().globals().customDt / RISE_TIME;
    _rise = std::clamp(_rise + (up ? step : -step), 0.0f, 1.0f);
    // An ape falling onto the head presses it down with him; otherwise it settles back to
    // where it waits (from the ground line after a bounce).
    const float waiting = groundLine() - WAITING_DROP;
    const float dip = following ? std::clamp(waiting - ape->getPosition().y, 0.0f, MAX_DIP) : 0.0f;
    if (dip > 0.0f) {
        _belowGround = WAITING_DROP + dip;
    } else {
        const float settle = SETTLE_SPEED * game().globals().customDt;
        _belowGround = std::clamp(WAITING_DROP, _belowGround - settle, _belowGround + settle);
    }
    place();
}

void Giraffe::updateAnimation() {
    if (_animator && _animator->isActiveAndEnabled()) {
        _animator->update(game().globals().customDt);
    }
}

bool Giraffe::tryBounce() {
    IMainCharacter* ape = apeOf(game());
    if (bounces <= 0 || !ape) {
        return false;
    }
    ape->forceMoveToHeight(groundLine());
    ape->forceJump(BOUNCE_FACTOR, BOUNCE_FACTOR);
    // The head is under him, up at the ground line, whether or not it had risen yet.
    const engine::Vec3 p = gameObject().position();
    gameObject().setPosition({ape->getPosition().x, p.y, p.z});
    _rise = 1.0f;
    _belowGround = 0.0f;
    place();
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
