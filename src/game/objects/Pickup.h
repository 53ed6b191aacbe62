#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Stats.h"
#include "game/objects/MRObject.h"
#include "game/progression/ItemIds.h"

namespace mr::engine {
class Renderable;
}

namespace mr {

class MainCharacter;
class ObjectManager;
class PowerupManager;

// Something the ape collects by touching it. Pickups do not use physics contacts: the
// spawner calls objectUpdate() on every live pickup each frame and the pickup compares its
// own position with the ape's (checkUpdate -> checkPick -> onPick). A pickup is picked at
// most once per placement: placement (onInit) records its position and the ape and clears
// `picked`; reuse (reset) shows its sprite again. Both virtual operations are empty here;
// the kinds fill them.
//
// Template fields: "radius", "collisionHeight", "spriteRenderer" (a child object holding
// the drawn sprite; without it the sprite on the pickup's own object).
class Pickup : public MRObject {
  public:
    // The height of the ape's centre above its feet, which is also its pick-up radius.
    static constexpr float GORRILA_CENTER_HEIGHT = 0.44f;
    static constexpr float GORRILA_PICKUP_RADIUS = 0.44f;

    explicit Pickup(Game& game) : MRObject(game, Family::Pickup) {}

    void readFields(engine::FieldReader& fields);

    virtual void objectUpdate() {}
    virtual void onPick() {}

    void reset() override;
    void onInit() override;

    // Runs the pick test when the object is active in the scene; answers whether it is.
    bool checkUpdate();
    void checkPick();

    // The sprite that is hidden once the pickup is collected (may be absent).
    engine::Renderable* spriteRenderer = nullptr;
    std::string spriteRendererName;
    float radius = 0.12f;
    float collisionHeight = 0.0f;
    MainCharacter* mainCharacter = nullptr;
    engine::Vec2 _position;
    bool picked = false;
    float distToCheckSqr = 0.0f;

  protected:
    void awake() override;

    // Shows or hides a sprite (nothing for a missing one).
    static void setSpriteVisible(engine::Renderable* sprite, bool visible);
    // The first sprite on a look object or below it.
    static engine::Renderable* lookSprite(engine::SceneObject* look);
    // A named object below the pickup's own, or null for an empty or unknown name.
    engine::SceneObject* findLook(const std::string& name) const;

    // The ape as placement recorded it, or as the run loop knows it now.
    MainCharacter* character() const;
    PowerupManager* powerups() const;
    ObjectManager* objects() const;
    int itemLevel(ShopItems item) const;
    float dt() const;
    void addStat(Stats stat, int value) const;
    // A fast sound through the ape's sound link.
    void playFastSound(std::string_view sound) const;
    // A pickup's own clip (golden banana, rocket), through the ape's clip link.
    void playClip(const std::string& clip) const;
    // Books bananas at `pos` through the object manager, which multiplies them and sends
    // a score banana to the counter.
    void payBananas(engine::Vec3 pos, int amount, bool shouldCount) const;
};

}  // namespace mr
