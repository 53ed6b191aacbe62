#pragma once

#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/objects/MRType.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// The base of every pooled world object. An instance is created once from its template,
// handed out by the pool, and returned when it leaves the screen; every reuse starts from
// the position the template gave it.
//
// Hand-out order: take (activate) -> reset() -> position -> register -> onInit().
// Return order: onStore() -> store (deactivate) -> removal from the spawner's list.
class MRObject : public GameComponent {
  public:
    // Which family a component belongs to, so the spawner can treat each without a cast.
    enum class Family { Object, Obstacle, Pickup, Animal, Platform, PlatformBreakable };

    explicit MRObject(Game& game, Family family = Family::Object)
        : GameComponent(game), _family(family) {}

    void readFields(engine::FieldReader& fields);

    // Called at the end of creation.
    virtual void onAwake() {}
    // Prepares a reused object: back to its original position; a persistent object
    // registers for the area and reset events.
    virtual void reset();
    // Called after the object has been placed.
    virtual void onInit() {}
    // Called when the object goes back to the pool; a persistent object unregisters.
    virtual void onStore();

    // Asks the spawner to drop the object from its live list and store it.
    void StoreIntoPool();

    // Persistent objects: called by the pool when an area has been switched off and its
    // backgrounds reset; stores the object unless it was placed in the current area.
    void onLateAreaDisable();
    // Persistent objects: the run was reset; forget the registration.
    void unregisterPersistence();

    Family family() const { return _family; }
    engine::SceneObject* node() const { return _node; }
    const engine::Vec3& originalPos() const { return _originalPos; }

    MRId mrId = MRId::NOT_ASSIGNED;
    MRType type = MRType::NOT_USED;
    bool persistAfterScene = false;
    float halfSize = 2.0f;
    bool inUse = false;
    eArea _areaTypeWhereSpawned = eArea::NUMBER_OF_FLOORS;
    bool isAlreadyRegistered = false;

  protected:
    void awake() override;

    engine::Vec3 _originalPos;
    engine::SceneObject* _node = nullptr;

  private:
    Family _family;
};

}  // namespace mr
