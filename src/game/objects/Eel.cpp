/*
 * Moves itself from its own 2D position on GameLogic's update event and answers trigger contacts
 * separately. onInit copies the placed position and sets the speed, so later moves of the scene
 * object in x or y are overwritten by the next update.
 */
#include "game/objects/Eel.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/player/MainCharacter.h"

namespace mr {

void Eel::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("electrocution", _electrocution);
}

void Eel::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        // The callback captures this, so onDisable has to drop the subscription.
        _updateToken = logic->onUpdate.subscribe([this] { eelUpdate(game().globals().customDt); });
    }
}

void Eel::onDisable() {
    _updateToken.reset();
}

void Eel::reset() {
    MRObject::reset();
    _velocity = {};
    _playerHit = false;
}

void Eel::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _velocity = {-SPEED, 0.0f};
    _playerHit = false;
}

void Eel::eelUpdate(float dt) {
    if (!inUse) {
        return;
    }
    _position += _velocity * dt;
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void Eel::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    if (!inUse) {
        return;
    }
    if (underwater::tagged(other, "Player")) {
        if (_playerHit) {
            return;
        }
        // Latched before the ape is looked up, so staying in contact adds no second shock, sound
        // or pair of statistics until reset or onInit clears it.
        _playerHit = true;
        if (MainCharacter* character = underwater::ape(game())) {
            character->hitWaterEel();
        }
        objectlinks::playFastSound(game(), _electrocution);
        objectlinks::addStat(game(), Stats::COLLISION_WITH_UNDERWATER_OBSTACLE, 1);
        objectlinks::addStat(game(), Stats::COLLISION_WITH_EEL, 1);
    } else if (underwater::tagged(other, "Crocodile")) {
        underwater::hitCrocodile(game());
    }
}

void Eel::onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    // Catches an ape whose first contact came while the eel was not in use. The crocodile is left
    // out because it has no latch and would be bumped on every step.
    if (underwater::tagged(other, "Player")) {
        onTriggerEnter(self, other);
    }
}

}  // namespace mr
