/*
 * Tests whether the ape touches a pickup and gives the concrete kinds shared access to the rest of
 * the game. awake() works out the pick distance and finds the sprite, onInit() prepares each
 * placement, and checkUpdate() then leads through checkPick() to onPick(). The remaining helpers
 * look up a manager or the ape at each call and do nothing, or return null or 0, when it is
 * absent.
 */
#include "game/objects/Pickup.h"

#include "engine/render/Renderable.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

void Pickup::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("radius", radius)
        .optional("collisionHeight", collisionHeight)
        .optional("spriteRenderer", spriteRendererName);
}

void Pickup::awake() {
    const float reach = radius + GORRILA_PICKUP_RADIUS;
    // Computed once from the template fields: the default radius gives 0.12 + 0.44 = 0.56, squared
    // 0.3136. A later change to radius has no effect on the test.
    distToCheckSqr = reach * reach;
    if (engine::SceneObject* look = findLook(spriteRendererName)) {
        // A named child without a Renderable leaves this null; the pickup's own sprite is used
        // only when the child is not found.
        spriteRenderer = lookSprite(look);
    } else {
        spriteRenderer = gameObject().getComponent<engine::Renderable>();
    }
    MRObject::awake();
}

void Pickup::reset() {
    MRObject::reset();
    setSpriteVisible(spriteRenderer, true);
}

void Pickup::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    const auto* logic = game().find<GameLogic>();
    engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    mainCharacter = ape ? ape->getComponent<MainCharacter>() : nullptr;
    picked = false;
}

bool Pickup::checkUpdate() {
    if (!gameObject().activeInHierarchy()) {
        return false;
    }
    // The answer reflects the state before the test, so it is true even if onPick() switches the
    // object off.
    checkPick();
    return true;
}

void Pickup::checkPick() {
    if (picked) {
        return;
    }
    // Uses the current position, not the _position saved at placement, so a pickup that moves is
    // tested where it is now.
    const engine::Vec3 p = gameObject().position();
    const auto* camera = game().find<MRCamera>();
    // A pickup beyond the right edge of the view cannot be taken yet; without a camera this limit
    // does not apply.
    if (camera && p.x > camera->cameraRight) {
        return;
    }
    const MainCharacter* ape = character();
    if (!ape) {
        return;
    }
    const engine::Vec2 feet = ape->getPosition();
    const float dx = feet.x - p.x;
    const float dy = feet.y + GORRILA_CENTER_HEIGHT - (p.y + collisionHeight);
    // Squared distances avoid a square root. With default sizes and feet level with the pickup, dy
    // is 0.44: at dx 0.3 the sum is 0.2836 and it is picked, at dx 0.4 it is 0.3536 and it is not.
    if (dx * dx + dy * dy <= distToCheckSqr) {
        // Set before onPick(), so a nested check cannot collect it twice.
        picked = true;
        onPick();
    }
}

void Pickup::setSpriteVisible(engine::Renderable* sprite, bool visible) {
    if (sprite) {
        sprite->setEnabled(visible);
    }
}

engine::Renderable* Pickup::lookSprite(engine::SceneObject* look) {
    return look ? look->getComponentInChildren<engine::Renderable>() : nullptr;
}

engine::SceneObject* Pickup::findLook(const std::string& name) const {
    return name.empty() ? nullptr : gameObject().findChild(name);
}

MainCharacter* Pickup::character() const {
    if (mainCharacter) {
        return mainCharacter;
    }
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

PowerupManager* Pickup::powerups() const {
    return game().find<PowerupManager>();
}

ObjectManager* Pickup::objects() const {
    return game().find<ObjectManager>();
}

int Pickup::itemLevel(ShopItems item) const {
    if (const auto* shop = game().find<ShopManager>()) {
        return shop->getItemLevel(item);
    }
    // Without a shop the level comes straight from the profile; the cast relies on ShopItems and
    // ProfileData using the same number for an item.
    const auto* profile = game().find<ProfileManager>();
    return profile ? profile->getData(static_cast<ProfileData>(item)) : 0;
}

float Pickup::dt() const {
    return game().globals().customDt;
}

void Pickup::addStat(Stats stat, int value) const {
    if (auto* stats = game().find<GameStats>()) {
        stats->addValue(stat, value);
    }
}

void Pickup::playFastSound(std::string_view sound) const {
    const MainCharacter* ape = character();
    if (ape && ape->links.playFastSound) {
        ape->links.playFastSound(sound);
    }
}

void Pickup::playClip(const std::string& clip) const {
    const MainCharacter* ape = character();
    if (!clip.empty() && ape && ape->links.playCharacterSound) {
        ape->links.playCharacterSound(clip);
    }
}

void Pickup::payBananas(engine::Vec3 pos, int amount, bool shouldCount) const {
    if (auto* manager = objects()) {
        manager->onPickBanana(pos, amount, shouldCount);
    }
}

}  // namespace mr
