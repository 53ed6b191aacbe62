/*
 * Runs a rocket pickup from placement to the end of its flight. After the pool has reset and
 * placed it, onInit either sends it back or shows the look for the current area. Picking it up
 * subscribes updateFlight to GameLogic's update, and that subscription is itself the flying state.
 * The flight ends when the flying part reaches the top of the camera view, or early when the
 * rocket is reset, stored or disabled.
 */
#include "game/objects/Rocket.h"

#include "engine/anim/Animator.h"
#include "engine/render/Renderable.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"

namespace mr {

namespace {

// Every drawn part of an exhaust effect goes in front of the world.
void putInForeground(engine::SceneObject* effect) {
    if (!effect) {
        return;
    }
    // An effect object without a Renderable is skipped, but its children are still visited.
    if (engine::Renderable* r = effect->getComponent<engine::Renderable>()) {
        r->sortingLayer = engine::SortingLayer::Foreground;
        r->sortingOrder = 1;
    }
    for (engine::SceneObject* child : effect->children()) {
        putInForeground(child);
    }
}

void setLookActive(engine::SceneObject* look, bool active) {
    if (look) {
        look->setActive(active);
    }
}

}  // namespace

void Rocket::readFields(engine::FieldReader& fields) {
    Pickup::readFields(fields);
    fields.optional("animator", animatorName)
        .optional("ps1", ps1Name)
        .optional("ps2", ps2Name)
        .optional("ps3", ps3Name)
        .optional("jungleRocket", jungleRocketName)
        .optional("beachRocket", beachRocketName)
        .optional("flyingPart", flyingPartName)
        .optional("rocketSound", rocketSound)
        .optional("liftSpeed", liftSpeed);
}

void Rocket::onAwake() {
    engine::SceneObject* animated = findLook(animatorName);
    // Without a named child the search starts at the rocket's own object, so the animator may stay
    // null and onPick has to test it.
    animator = (animated ? animated : &gameObject())->getComponentInChildren<engine::Animator>();
    ps1 = findLook(ps1Name);
    ps2 = findLook(ps2Name);
    ps3 = findLook(ps3Name);
    for (engine::SceneObject* effect : {ps1, ps2, ps3}) {
        putInForeground(effect);
    }
    jungleRocket = findLook(jungleRocketName);
    beachRocket = findLook(beachRocketName);
    _flyingPart = findLook(flyingPartName);
    if (!_flyingPart) {
        _flyingPart = &gameObject();
    }
    // Remembered so that reset can bring the part back down after a flight raised it.
    _flyingPartStart = _flyingPart->localPosition();
}

void Rocket::reset() {
    stopFlight();
    // When the rocket's own object is the flying part, its position belongs to whoever places the
    // rocket and must not be restored here.
    if (_flyingPart && _flyingPart != &gameObject()) {
        _flyingPart->setLocalPosition(_flyingPartStart);
    }
    Pickup::reset();
    setLookActive(jungleRocket, false);
    setLookActive(beachRocket, false);
}

void Rocket::onInit() {
    Pickup::onInit();
    auto* manager = powerups();
    const MainCharacter* ape = character();
    // canShowRocket records the distance when it agrees, so it is asked once per placement.
    if (!manager || !manager->canShowRocket() || (ape && ape->isOnAnimal())) {
        StoreIntoPool();
        return;
    }
    const auto* logic = game().find<GameLogic>();
    const eArea area = logic ? logic->currentAreaType : eArea::JUNGLE;
    // The look shows the destination, not the current area: in the Jungle the rocket is bound for
    // the Beach. In other areas both looks stay hidden, as reset left them.
    if (area == eArea::JUNGLE) {
        setLookActive(beachRocket, true);
    } else if (area == eArea::BEACH) {
        setLookActive(jungleRocket, true);
    }
}

void Rocket::onStore() {
    stopFlight();
    Pickup::onStore();
}

void Rocket::onDisable() {
    stopFlight();
}

void Rocket::objectUpdate() {
    checkUpdate();
}

void Rocket::onPick() {
    MainCharacter* ape = character();
    // A dead or riding ape cannot start the flight; the method leaves before anything has changed.
    if (!ape || !ape->isAlive() || ape->isOnCheeta() || ape->isOnAnimal()) {
        return;
    }
    if (animator) {
        animator->setTrigger(GameLogic::ActionHash);
    }
    startFlight();
    ape->hideNormalGorilla();
    ape->setPlayerState(PlayerState::Rocket);
    playClip(rocketSound);
    addStat(Stats::GRABBED_ROCKETS, 1);
}

void Rocket::startFlight() {
    auto* logic = game().find<GameLogic>();
    // The token test keeps a second call from subscribing twice, which would double the speed of
    // the flight.
    if (logic && !_flightToken.active()) {
        _flightToken = logic->onUpdate.subscribe([this] { updateFlight(); });
    }
}

void Rocket::stopFlight() {
    _flightToken.reset();
}

void Rocket::updateFlight() {
    const float step = dt();
    MainCharacter* ape = character();
    engine::Vec3 p = gameObject().position();
    p.x += (ape ? ape->horizontalVelocity() : 0.0f) * step;
    // The move must be written before the flying part's local position is read below. If that part
    // is the rocket's own object, an older copy would undo the step in x.
    gameObject().setPosition(p);
    // The part that flies up rises on its own; the rest keeps its height.
    engine::Vec3 local = _flyingPart->localPosition();
    local.y += liftSpeed * step;
    _flyingPart->setLocalPosition(local);
    const auto* camera = game().find<MRCamera>();
    const engine::Vec3 top = _flyingPart->position();
    // The view's top edge is its centre plus its half height: centre 5 and extent 6 give 11.
    // Without a camera there is no edge to reach and the flight goes on.
    if (!camera || top.y < camera->cameraBounds.center.y + camera->cameraBounds.extents.y) {
        return;
    }
    // Ending the updates first makes the hand-over to the object manager happen once per flight.
    stopFlight();
    if (auto* manager = objects()) {
        manager->setGlow(top);
    }
    if (ape) {
        ape->setPlayerState(PlayerState::Normal);
    }
}

}  // namespace mr
