/*
 * Moves a ride-able animal and hands it over when the ape touches it. Position lives in _position:
 * onInit copies it from the scene object, and each update writes it back, so moving the object
 * from elsewhere in between has no lasting effect. Both trigger callbacks lead to touched(), which
 * stores the animal once the ape accepts the ride. Snake replaces the movement and adds the
 * avoided count and the canopy calls, reading the same _pickAnimalSuccess flag.
 */
#include "game/objects/Animal.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ObjectManager.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"

namespace mr {

void Animal::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("HorizontalVelocity", HorizontalVelocity)
        .optional("useWavePatern", useWavePatern)
        .optional("rideSign", rideSignName);
}

void Animal::onAwake() {
    if (!rideSignName.empty()) {
        rideSign = gameObject().findChild(rideSignName);
        // A name without a matching child is only logged; rideSign stays null and the animal then
        // works without a hint.
        if (!rideSign) {
            game().log().line("Animal: ride sign not found: " + rideSignName);
        }
    }
}

void Animal::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdate.subscribe([this] { animalUpdate(); });
        _switchToken = logic->onSwitchArea.subscribe([this](eArea) {
            if (inUse) {
                StoreIntoPool();
            }
        });
    }
}

void Animal::onDisable() {
    _updateToken.reset();
    _switchToken.reset();
}

void Animal::reset() {
    MRObject::reset();
    _timer = 0.0f;
    _pickAnimalSuccess = false;
    // The speed is copied here, so a later change of HorizontalVelocity takes effect at the next
    // reset.
    _velocity = {HorizontalVelocity, 0.0f};
}

void Animal::onInit() {
    _position = gameObject().position().xy();
    _height = _position.y;
    if (!rideSign) {
        return;
    }
    // The hint shows until the ride has been taken once.
    ProfileData key = ProfileData::birdShowMsg;
    switch (mrId) {
        case MRId::ANIMAL_PIG:
            key = ProfileData::hogShowMsg;
            break;
        case MRId::ANIMAL_TURTLE:
            key = ProfileData::turtleShowMsg;
            break;
        case MRId::ANIMAL_BEACH:
            key = ProfileData::snakeShowMsg;
            break;
        // Other ids keep the bird's key chosen above.
        default:
            break;
    }
    const auto* profile = game().find<ProfileManager>();
    // Without a profile manager the hint is shown.
    rideSign->setActive(!profile || profile->getData(key) == 0);
}

bool Animal::rideSignShown() const {
    return rideSign && rideSign->activeSelf();
}

void Animal::animalUpdate() {
    const float dt = game().globals().customDt;
    _timer += dt;
    _position += _velocity * dt;
    if (useWavePatern) {
        // The height is computed from _height, not added up, so the bob can't drift. At _timer =
        // 0.21 the sine is about 1 and the animal is 0.2 above its start; a full bob takes about
        // 0.84 s.
        _position.y = _height + WAVE_AMPLITUDE * std::sin(WAVE_FREQUENCY * _timer);
    }
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

MainCharacter* Animal::character() const {
    const auto* logic = game().find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

void Animal::onTriggerEnter(engine::BoxTrigger&, engine::BoxTrigger& other) {
    touched(other);
}

void Animal::onTriggerStay(engine::BoxTrigger&, engine::BoxTrigger& other) {
    // Repeating the offer during the overlap gives a ride that was refused on entry another
    // chance.
    touched(other);
}

void Animal::touched(engine::BoxTrigger& other) {
    if (_pickAnimalSuccess || !inUse) {
        return;
    }
    MainCharacter* ape = other.gameObject().getComponentInParent<MainCharacter>();
    if (!ape || !ape->isAlive()) {
        return;
    }
    if (ape->pickAnimal(mrId)) {
        // Set before storing, because Snake::onStore reads it to tell a taken ride from a snake
        // that was left behind.
        _pickAnimalSuccess = true;
        StoreIntoPool();
    }
}

// ---------------------------------------------------------------------------------------

void Snake::reset() {
    Animal::reset();
    avoided = false;
}

void Snake::onInit() {
    Animal::onInit();
    if (auto* objects = game().find<ObjectManager>(); objects && objects->links.showStartCanopy) {
        objects->links.showStartCanopy(gameObject().position());
    }
}

void Snake::onStore() {
    if (auto* objects = game().find<ObjectManager>();
        objects && objects->links.endStartCanopy && !_pickAnimalSuccess) {
        objects->links.endStartCanopy();
    }
    Animal::onStore();
}

void Snake::animalUpdate() {
    const float dt = game().globals().customDt;
    _timer += dt;
    _position += _velocity * dt;
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
    // The flag limits the count to one per placement. A snake at x = 10 counts once the ape is
    // beyond 10.8.
    if (avoided || _pickAnimalSuccess) {
        return;
    }
    const MainCharacter* ape = character();
    if (ape && ape->getPosition().x > _position.x + AVOIDED_DISTANCE) {
        avoided = true;
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::AVOIDED_SNAKES, 1);
        }
    }
}

}  // namespace mr
